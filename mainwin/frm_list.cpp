/*
 * Shows the lines of a list file in a dialog for the user to pick one, or, in delete mode, to
 * delete them and, with reordering on, to move them. The caller calls SetTexts, then LoadListFile,
 * then SetButtonMode, then runs the dialog. Every delete or move changes the CMyLine copy first,
 * then refills the list widget from it with ShowItems, then writes the file through WriteBack.
 * Once a change has happened, done() writes the file once more on any close. The chosen row and
 * whether a save worked are read back through the header's getters.
 */
#include "mainwin/frm_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/line.h"
#include "core/paths.h"

namespace {
// Passes the length explicitly, so the view needs no terminator.
QString Q(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }
}  // namespace

// Delete, Up and Down stay hidden until SetButtonMode shows them; the second label shows only when
// SetTexts gets a second text.
TfrmList::TfrmList(QWidget* owner) : QDialog(owner), m_list(std::make_unique<CMyLine>(1024)) {
  lbl_Msg = new QLabel(this);
  lbl_Msg2 = new QLabel(this);
  lbl_Msg2->hide();
  lst_Main = new QListWidget(this);
  cmd_Ok = new QPushButton(QStringLiteral("選択(&S)"), this);
  cmd_Del = new QPushButton(QStringLiteral("削除(&D)"), this);
  cmd_Up = new QPushButton(QStringLiteral("↑"), this);
  cmd_Down = new QPushButton(QStringLiteral("↓"), this);
  cmd_Close = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
  cmd_Del->hide();
  cmd_Up->hide();
  cmd_Down->hide();

  auto* side = new QVBoxLayout;
  side->addWidget(cmd_Up);
  side->addWidget(cmd_Down);
  side->addStretch();
  auto* middle = new QHBoxLayout;
  middle->addWidget(lst_Main, 1);
  middle->addLayout(side);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmd_Ok);
  buttons->addWidget(cmd_Del);
  buttons->addWidget(cmd_Close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbl_Msg);
  layout->addWidget(lbl_Msg2);
  layout->addLayout(middle, 1);
  layout->addLayout(buttons);
  resize(420, 320);

  // Delete mode hides the choose button, so a double click then picks nothing.
  connect(lst_Main, &QListWidget::itemDoubleClicked, this, [this] {
    if (cmd_Ok->isVisible()) cmd_OkClick();
  });
  connect(cmd_Ok, &QPushButton::clicked, this, &TfrmList::cmd_OkClick);
  connect(cmd_Del, &QPushButton::clicked, this, &TfrmList::cmd_DelClick);
  connect(cmd_Up, &QPushButton::clicked, this, &TfrmList::cmd_UpClick);
  connect(cmd_Down, &QPushButton::clicked, this, &TfrmList::cmd_DownClick);
  connect(cmd_Close, &QPushButton::clicked, this, &TfrmList::cmd_CloseClick);
}

TfrmList::~TfrmList() = default;

void TfrmList::SetTexts(const char16_t* caption, const char16_t* message, const char16_t* second) {
  setWindowTitle(QString::fromUtf16(caption ? caption : u""));
  m_message = QString::fromUtf16(message ? message : u"");
  lbl_Msg->setText(m_message);
  lbl_Msg2->setText(second ? QString::fromUtf16(second) : QString());
  lbl_Msg2->setVisible(second != nullptr);
}

void TfrmList::LoadListFile(const std::u16string& path, int loader) {
  (void)loader;  // only the list-file reader is needed so far
  m_path = path;
  // A failed or skipped load leaves an empty list rather than partly read lines.
  if (path.empty() || m_list->LoadFromFile(path) < 0) m_list->Clear();
  // The copy of m_message is edited, so every load replaces "$F" starting from the unchanged text.
  lbl_Msg->setText(QString(m_message).replace(QStringLiteral("$F"), Q(GetFileNamePart(path))));
  // -1 leaves no row current until the user picks one.
  ShowItems(-1);
}

void TfrmList::SetButtonMode(int deleteMode, int reorder, int actionMode) {
  (void)actionMode;  // no list of this window carries macro keywords yet
  cmd_Del->setVisible(deleteMode != 0);
  cmd_Ok->setVisible(deleteMode == 0);
  if (deleteMode != 0) cmd_Close->setText(QStringLiteral("閉じる(&C)"));
  cmd_Up->setVisible(reorder != 0);
  cmd_Down->setVisible(reorder != 0);
}

void TfrmList::ShowItems(int selected) {
  lst_Main->clear();
  for (int i = 0; i < m_list->GetCount(); ++i) lst_Main->addItem(Q(m_list->GetString(i)));
  // A row past the end falls back to the last row. For example, deleting the only line calls
  // ShowItems(0) with 0 lines, giving row -1.
  lst_Main->setCurrentRow(selected < m_list->GetCount() ? selected : m_list->GetCount() - 1);
}

void TfrmList::WriteBack() {
  // Set before the path check, so done() calls this again on close even when there is no file.
  m_changed = true;
  if (m_path.empty()) return;
  // A file that cannot be written is not reported; the list stays as shown.
  if (m_list->SaveToFile(m_path) >= 0) m_nListSaved = 1;
}

void TfrmList::cmd_OkClick() {
  const int row = lst_Main->currentRow();
  // With no current row the dialog stays open.
  if (row < 0) return;
  m_nSelected = row;
  accept();
}

void TfrmList::cmd_DelClick() {
  const int row = lst_Main->currentRow();
  if (row < 0 || row >= m_list->GetCount()) return;
  m_list->DeleteLine(row);
  ShowItems(row);
  WriteBack();
}

void TfrmList::Moved(int from, int to) {
  // Up from row 0 gives to = -1 and Down from the last row gives to = count; both return here with
  // nothing changed.
  if (from < 0 || to < 0 || to >= m_list->GetCount() || !m_list->SwapLines(from, to)) return;
  ShowItems(to);
  WriteBack();
}

void TfrmList::cmd_UpClick() { Moved(lst_Main->currentRow(), lst_Main->currentRow() - 1); }
void TfrmList::cmd_DownClick() { Moved(lst_Main->currentRow(), lst_Main->currentRow() + 1); }

void TfrmList::cmd_CloseClick() {
  m_nSelected = -1;
  reject();
}

void TfrmList::done(int r) {
  // However the dialog closes (button, Escape, the window's close box), a changed list is saved.
  if (m_changed) WriteBack();
  QDialog::done(r);
}
