/*
 * A modal multi-line editor capped at kMaxChars characters: a textChanged handler truncates
 * over-long content. OK converts line breaks to CR LF, stores the text and sets result 1; Cancel
 * sets result 0 and leaves the stored text unchanged.
 */
#include "dialogs/memo_dialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "platform/ui/qstring_text.h"

TfrmMemo::TfrmMemo(QWidget* owner) : QDialog(owner) {
  setWindowTitle(plat::ToQString(u"カヴエド"));
  resize(332, 128);
  txt_Memo = new QPlainTextEdit(this);
  txt_Memo->setAttribute(Qt::WA_InputMethodEnabled, true);
  Button1 = new QPushButton(plat::ToQString(u"Ok(&O)"), this);
  Button2 = new QPushButton(plat::ToQString(u"キャンセル(&C)"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(txt_Memo);
  layout->addLayout(buttons);
  connect(Button1, &QPushButton::clicked, this, &TfrmMemo::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TfrmMemo::Button2Click);
  // The memo holds at most kMaxChars characters, whether typed or pasted.
  connect(txt_Memo, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = txt_Memo->toPlainText();
    if (text.size() <= kMaxChars) return;
    // Blocking the edit's signals keeps setPlainText from re-entering this handler, and the cursor
    // is moved to the end because setPlainText resets it.
    QSignalBlocker block(txt_Memo);
    txt_Memo->setPlainText(text.left(kMaxChars));
    txt_Memo->moveCursor(QTextCursor::End);
  });
}

void TfrmMemo::Button1Click() {
  // Lines are kept with CR LF, as the rest of the program stores them.
  m_text = txt_Memo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdU16String();
  m_nResult = 1;
  accept();
}

void TfrmMemo::Button2Click() {
  m_nResult = 0;
  reject();
}
