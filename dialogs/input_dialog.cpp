/*
 * A modal one-line prompt. Setup fills the label, the length limit and the initial text, and an
 * event filter on the edit drops typed characters that ModeName does not allow. OK runs CheckText
 * and either warns and refocuses the edit or records result 1 and accepts; Cancel records 0 and
 * rejects.
 */
#include "dialogs/input_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/name_key.h"
#include "platform/base/prompt.h"
#include "platform/ui/qstring_text.h"

TfrmInput::TfrmInput(QWidget* owner, OkRule rule) : QDialog(owner), m_rule(rule) {
  setWindowTitle(plat::ToQString(u"カヴエド"));
  setFixedSize(378, 126);
  lbl_Title = new QLabel(this);
  txt_Data = new QLineEdit(this);
  // The dialog filters the edit's own events, so eventFilter sees each key press before the edit
  // inserts its character.
  txt_Data->installEventFilter(this);
  cmd_Ok = new QPushButton(plat::ToQString(u"OK(&O)"), this);
  cmd_Cancel = new QPushButton(plat::ToQString(u"キャンセル(&C)"), this);
  cmd_Ok->setDefault(true);
  cmd_Ok->setAutoDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmd_Ok);
  buttons->addWidget(cmd_Cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbl_Title);
  layout->addWidget(txt_Data);
  layout->addLayout(buttons);

  connect(cmd_Ok, &QPushButton::clicked, this, &TfrmInput::cmd_OkClick);
  connect(cmd_Cancel, &QPushButton::clicked, this, &TfrmInput::cmd_CancelClick);
  // Centred on the owner: QDialog places itself over its parent when shown.
}

void TfrmInput::Setup(int mode, const std::u16string& title, int maxLength, const char16_t* text) {
  m_nMode = mode;
  m_nMaxLength = maxLength;
  lbl_Title->setText(plat::ToQString(title));
  // A maximum of 0 means "no limit" for the edit, as the callers rely on.
  txt_Data->setMaxLength(maxLength > 0 ? maxLength : 32767);
  txt_Data->setText(text ? plat::ToQString(text) : QString());
}

std::u16string TfrmInput::GetText() const { return txt_Data->text().toStdU16String(); }

bool TfrmInput::txt_DataKeyPress(char16_t key) const {
  return m_nMode != ModeName || IsNameKeyChar(key);
}

bool TfrmInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txt_Data && event->type() == QEvent::KeyPress) {
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // Only typed characters are filtered; pasted text reaches the edit unchanged.
    if (typed.size() == 1 && !txt_DataKeyPress(typed.at(0).unicode())) return true;
  }
  return QDialog::eventFilter(watched, event);
}

const char16_t* TfrmInput::CheckText(const std::u16string& text) const {
  if (text.empty()) return u"入力してください。";
  // The KavMacro rule stops after the empty check, so any non-empty text is accepted.
  if (m_rule == OkRule::KavMacro) return nullptr;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A newline is let through only at index 0, so "\nabc" passes while "a\nb" is refused; TAB and
    // CR are refused at any position.
    if (c == u'\t' || c == u'\r' || (c == u'\n' && i > 0)) return u"不正な文字が入力されています。";
  }
  return nullptr;
}

void TfrmInput::cmd_OkClick() {
  if (const char16_t* refusal = CheckText(GetText())) {
    plat::ShowMessage(refusal, plat::kCaptionWarning, plat::PromptIcon::Warning);
    txt_Data->setFocus();
    return;
  }
  m_nResult = 1;
  accept();
}

void TfrmInput::cmd_CancelClick() {
  m_nResult = 0;
  reject();
}
