/*
 * Shows a list of text lines, drawn into an image by a child paint box, and lets the user choose
 * one. A hidden 1×1 list widget keeps the keyboard focus, and its keys are filtered into selection
 * moves. The lines are either loaded from a file into a list the dialog owns (plain lines, or a
 * macro name list with loader 1) or handed in through SetLines, which the dialog does not own.
 * SetButtonMode, EnableAdd and EnableEdit choose which of delete, reorder, add (picked from a
 * second list file) and edit (typed in) are available. Adding, deleting and editing save at once,
 * a reorder only marks the list changed, done() writes changes back on any close, and m_nSelected
 * is the choice the opener reads.
 */
#include "mainwin/dialogs/frm_list.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <vector>

#include "core/line.h"
#include "core/paths.h"
#include "dialogs/input_dialog.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/font.h"
#include "platform/ui/qstring_text.h"

namespace {
}  // namespace

// The drawn list: painting and mouse go to the dialog.
class TfrmList::PaintBox : public QWidget {
 public:
  explicit PaintBox(TfrmList* form) : QWidget(form), m_form(form) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The whole list image is rebuilt on each paint.
    p.drawImage(0, 0, m_form->pai_MainPaint());
  }
  void mousePressEvent(QMouseEvent* e) override { m_form->pai_MainMouseDown(int(e->position().y())); }
  void mouseDoubleClickEvent(QMouseEvent*) override { m_form->pai_MainDblClick(); }
  // A resize recounts the rows that fit and resets the scroll bar.
  void resizeEvent(QResizeEvent*) override { m_form->FormResize(); }

 private:
  TfrmList* m_form;
};

TfrmList::TfrmList(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("リスト"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  lbl_Msg = new QLabel(QStringLiteral("選択してください。"), this);
  lbl_Msg2 = new QLabel(this);
  // The focus holder that receives the list's keys; it is kept out of sight.
  lst_File = new QListWidget(this);
  lst_File->setFixedSize(1, 1);
  // With this filter, Up, Down and Enter pressed on the hidden widget reach lst_FileKeyDown.
  lst_File->installEventFilter(this);
  pai_Main = new PaintBox(this);
  pai_Main->setFont(QFont(plat::SubstituteFace(u"ＭＳ ゴシック")));
  {
    QFont f = pai_Main->font();
    f.setPixelSize(13);
    pai_Main->setFont(f);
  }
  scr_Right = new QScrollBar(Qt::Vertical, this);
  btn_ListUp = new QPushButton(QStringLiteral("↑"), this);
  btn_ListDown = new QPushButton(QStringLiteral("↓"), this);
  cmd_Add = new QPushButton(QStringLiteral("項目追加(&A)..."), this);
  cmd_Del = new QPushButton(QStringLiteral("削除(&D)"), this);
  cmd_Edit = new QPushButton(QStringLiteral("編集(&E)"), this);
  cmd_Ok = new QPushButton(QStringLiteral("選択(&O)"), this);
  cmd_Close = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
  // These buttons stay hidden until a set-up call shows them.
  for (QPushButton* b : {btn_ListUp, btn_ListDown, cmd_Add, cmd_Del, cmd_Edit}) b->hide();
  // No button becomes the default, so Enter on the list goes through the key filter and acts as a
  // double click.
  for (QPushButton* b : {btn_ListUp, btn_ListDown, cmd_Add, cmd_Del, cmd_Edit, cmd_Ok, cmd_Close})
    b->setAutoDefault(false);

  auto* top = new QHBoxLayout;
  auto* texts = new QVBoxLayout;
  texts->addWidget(lbl_Msg);
  texts->addWidget(lbl_Msg2);
  top->addLayout(texts, 1);
  top->addWidget(lst_File);
  auto* middle = new QHBoxLayout;
  middle->setSpacing(0);
  middle->addWidget(pai_Main, 1);
  middle->addWidget(scr_Right);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(btn_ListUp);
  bottom->addWidget(btn_ListDown);
  bottom->addStretch();
  for (QPushButton* b : {cmd_Add, cmd_Del, cmd_Edit, cmd_Ok, cmd_Close}) bottom->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(middle, 1);
  layout->addLayout(bottom);
  resize(538, 353);
  // Rows that fit are counted from the paint box's size, also before the dialog is first shown.
  layout->activate();

  // The repaint is held back while UpdateScrollBar is resetting the bar.
  connect(scr_Right, &QScrollBar::valueChanged, this, [this] { scr_RightChange(); });
  // The tags -1 and +1 tell btn_ListUpClick which way to move the item.
  connect(btn_ListUp, &QPushButton::clicked, this, [this] { btn_ListUpClick(-1); });
  connect(btn_ListDown, &QPushButton::clicked, this, [this] { btn_ListUpClick(1); });
  connect(cmd_Add, &QPushButton::clicked, this, &TfrmList::cmd_AddClick);
  connect(cmd_Del, &QPushButton::clicked, this, &TfrmList::cmd_DelClick);
  connect(cmd_Edit, &QPushButton::clicked, this, &TfrmList::cmd_EditClick);
  connect(cmd_Ok, &QPushButton::clicked, this, &TfrmList::cmd_OkClick);
  connect(cmd_Close, &QPushButton::clicked, this, &TfrmList::cmd_CloseClick);
  lst_File->setFocus();
}

// Only a list the dialog owns is deleted.
TfrmList::~TfrmList() { ReleaseList(); }

void TfrmList::Warn(const char16_t* text) {
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
}

// m_runner, when set, runs the sub-dialog in place of a modal exec().
void TfrmList::RunDialog(QDialog& dialog) {
  if (m_runner) {
    m_runner(dialog);
  } else {
    dialog.exec();
  }
}

// ---- set-up ----

void TfrmList::SetTexts(const char16_t* caption, const char16_t* message, const char16_t* second) {
  // A null caption or message keeps the current text, but a null second line clears it.
  if (caption) setWindowTitle(plat::ToQString(caption));
  if (message) lbl_Msg->setText(plat::ToQString(message));
  lbl_Msg2->setText(second ? plat::ToQString(second) : QString());
}

void TfrmList::ReleaseList() {
  // A list handed in through SetLines is not deleted.
  if (m_ownsList) delete m_list;
  m_list = nullptr;
  m_ownsList = 0;
}

// The selection is cleared and the old list is replaced by a new owned one. A path of kPathMax
// characters or more is dropped, so nothing is loaded or saved. A missing file leaves an empty
// list but keeps the path, so a save creates the file. A failed load clears the path, so later
// changes are not saved.
void TfrmList::LoadListFile(const std::u16string& path, int loader) {
  m_nSelected = -1;
  m_loader = static_cast<uint8_t>(loader);
  ReleaseList();
  m_list = new CMyLine(2048);
  m_ownsList = 1;
  m_path = path.size() < kPathMax ? path : std::u16string();
  if (!m_path.empty() && plat::FileExists(m_path)) {
    if (m_loader == 1) {
      MacroNameList names;
      if (LoadMacroList(m_path, names) != 0) {
        m_path.clear();
      } else {
        m_encoding = names.encoding;
        for (const std::u16string& name : names.names) m_list->SetString(m_list->GetCount(), name.c_str());
      }
    } else if (m_list->LoadFromFile(m_path) < 0) {
      m_list->Clear();
      m_path.clear();
    }
  } else if (m_loader == 1) {
    m_encoding = MacroNameList{}.encoding;  // a new file gets the form the macro tool writes
  }
  m_modified = 0;
  QString message = lbl_Msg->text();
  // Only the first $F is replaced, and it is replaced by the file name part of the path that was
  // passed in.
  const qsizetype at = message.indexOf(QStringLiteral("$F"));
  if (at >= 0) lbl_Msg->setText(message.replace(at, 2, plat::ToQString(GetFileNamePart(path))));
  UpdateScrollBar(false);
  pai_Main->update();
}

void TfrmList::SetLines(CMyLine* list) {
  // After this the list is not owned and there is no path, so SaveList writes nothing.
  ReleaseList();
  m_list = list;
  m_nSelected = -1;
  m_path.clear();
  m_modified = 0;
  UpdateScrollBar(false);
  pai_Main->update();
}

void TfrmList::SetButtonMode(int deleteMode, int reorder, int actionMode) {
  m_deleteMode = static_cast<uint8_t>(deleteMode);
  m_reorder = static_cast<uint8_t>(reorder);
  m_actionMode = static_cast<uint8_t>(actionMode);
  // Only value 1 shows the delete button and hides OK. Any nonzero value still makes a double
  // click beep.
  if (deleteMode == 1) {
    cmd_Del->show();
    cmd_Ok->hide();
    cmd_Close->setText(QStringLiteral("閉じる(&C)"));
  }
  btn_ListUp->setVisible(reorder != 0);
  btn_ListDown->setVisible(reorder != 0);
}

// The add button appears only when the path fits. A title or message of kTitleMax characters or
// more is ignored, and the earlier one stays.
void TfrmList::EnableAdd(const std::u16string& path, const char16_t* title, const char16_t* message, int loader,
                         int maxItems, int duplicates) {
  m_secondLoader = static_cast<uint8_t>(loader);
  m_maxItems = maxItems;
  m_duplicates = static_cast<uint8_t>(duplicates);
  if (title && plat::StrLen(title) < kTitleMax) m_addTitle = title;
  if (message && plat::StrLen(message) < kTitleMax) m_addMessage = message;
  if (path.size() < kPathMax) {
    m_secondPath = path;
    m_addMode = 1;
    cmd_Add->show();
  }
}

void TfrmList::EnableEdit(const char16_t* title, int itemMax, int maxItems, int duplicates) {
  // For example, 0 or -5 gives 30, and 500 gives 260.
  m_itemMax = itemMax <= 0 ? 30 : itemMax > 260 ? 260 : itemMax;
  if (title && plat::StrLen(title) < kTitleMax) m_addTitle = title;
  m_maxItems = maxItems;
  m_duplicates = static_cast<uint8_t>(duplicates);
  // Mode 2 also turns a double click into an edit.
  m_addMode = 2;
  cmd_Edit->show();
  cmd_Add->show();
  cmd_Ok->hide();
  cmd_Close->setText(QStringLiteral("閉じる(&C)"));
}

// ---- results ----

int TfrmList::GetItemCount() const { return m_list ? m_list->GetCount() : 0; }

std::u16string TfrmList::GetItem(int row) const {
  if (!m_list || row < 0 || row >= m_list->GetCount()) return {};
  return std::u16string(plat::View(m_list->GetString(row)));
}

// Without a list a message is shown. Otherwise the result is empty when nothing is chosen, because
// GetItem(-1) returns nothing.
std::u16string TfrmList::GetSelectedText() const {
  if (!m_list) {
    plat::ShowMessage(u"PGERR:編集する準備が出来いません。", plat::kCaptionWarning, plat::PromptIcon::Warning);
    return {};
  }
  return GetItem(m_nSelected);
}

bool TfrmList::CheckListReady() {
  if (m_list) return true;
  Warn(u"PGERR:編集する準備が出来いません。");
  return false;
}

// ---- painting, choosing and scrolling ----

int TfrmList::VisibleRows() const { return pai_Main->height() / m_rowHeight; }

QImage TfrmList::pai_MainPaint() const {
  QImage image(std::max(1, pai_Main->width()), std::max(1, pai_Main->height()), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(pai_Main->font());
  p.setPen(Qt::black);
  // A disabled scroll bar means every row fits, so painting starts at row 0.
  const int first = scr_Right->isEnabled() ? scr_Right->value() : 0;
  for (int row = first, y = 3; m_list && row < m_list->GetCount() && y < image.height(); ++row, y += m_rowHeight)
    p.drawText(7, y, image.width() - 7, m_rowHeight, Qt::AlignLeft | Qt::AlignTop, plat::ToQString(plat::View(m_list->GetString(row))));
  // The selection bar inverts what lies under it, so the text stays readable.
  if (m_nSelected >= first && m_nSelected < first + VisibleRows()) {
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(QRect(2, (m_nSelected - first) * m_rowHeight + 1, image.width() - 6, m_rowHeight + 2), Qt::white);
  }
  return image;
}

// Rows outside the visible range are ignored. A visible row past the last item, such as a click
// below the list, clears the selection.
void TfrmList::SelectRow(int row, int removeOld) {
  if (removeOld == 1) m_barDrawn = 0;
  const int first = scr_Right->isEnabled() ? scr_Right->value() : 0;
  if (row < first || row >= first + VisibleRows()) return;
  if (row >= GetItemCount()) {
    m_nSelected = -1;
  } else {
    m_nSelected = row;
    m_barDrawn = 1;
  }
  pai_Main->update();
}

// Example: 30 items with 10 rows that fit give a range of 0 to 20 and a page step of 10. With
// keepPosition the old value is restored when it is below the count, and the bar clamps it to its
// range.
void TfrmList::UpdateScrollBar(bool keepPosition) {
  const int old = scr_Right->value();
  m_scrollUpdate = 1;
  scr_Right->setValue(0);
  const int fit = VisibleRows();
  const int count = GetItemCount();
  if (count > fit) {
    scr_Right->setEnabled(true);
    scr_Right->setRange(0, std::max(0, count - fit));
    scr_Right->setPageStep(std::max(1, fit));
    if (keepPosition && old < count) scr_Right->setValue(old);
  } else {
    scr_Right->setEnabled(false);
    scr_Right->setRange(0, 0);
  }
  m_scrollUpdate = 0;
}

void TfrmList::scr_RightChange() {
  if (!m_scrollUpdate) pai_Main->update();
}

void TfrmList::MoveSelection(int delta) {
  const int count = GetItemCount();
  // With nothing selected, Down starts at row 0 and Up does nothing. The view is then scrolled so
  // that the new row is visible.
  int row = m_nSelected < 0 ? (delta > 0 ? 0 : -1) : m_nSelected + delta;
  if (row < 0 || row >= count) return;
  const int first = scr_Right->value();
  const int fit = std::max(1, VisibleRows());
  if (row < first) scr_Right->setValue(row);
  if (row >= first + fit) scr_Right->setValue(row - fit + 1);
  SelectRow(row, 1);
}

void TfrmList::pai_MainMouseDown(int y) {
  const int first = scr_Right->isEnabled() ? scr_Right->value() : 0;
  // Focus goes back to the hidden widget so that the arrow keys and Enter keep working after a
  // click.
  SelectRow(y / m_rowHeight + first, 1);
  lst_File->setFocus();
}

// A double click or Enter edits in mode 2, beeps in delete mode and otherwise chooses the item.
void TfrmList::pai_MainDblClick() {
  if (m_addMode == 2) {
    cmd_EditClick();
  } else if (m_deleteMode) {
    plat::Beep();
  } else {
    cmd_OkClick();
  }
}

bool TfrmList::lst_FileKeyDown(int key) {
  switch (key) {
    case Qt::Key_Up: MoveSelection(-1); return true;
    case Qt::Key_Down: MoveSelection(1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: pai_MainDblClick(); return true;
    default: return false;
  }
}

// Keys that lst_FileKeyDown handles are swallowed here. All others go on to QDialog.
bool TfrmList::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lst_File && e->type() == QEvent::KeyPress &&
      lst_FileKeyDown(static_cast<QKeyEvent*>(e)->key()))
    return true;
  return QDialog::eventFilter(watched, e);
}

void TfrmList::FormMouseWheelDown() {
  // Each wheel event scrolls by one row, whatever the size of its delta.
  if (scr_Right->isEnabled()) scr_Right->setValue(scr_Right->value() + 1);
}

void TfrmList::FormMouseWheelUp() {
  if (scr_Right->isEnabled()) scr_Right->setValue(scr_Right->value() - 1);
}

void TfrmList::wheelEvent(QWheelEvent* e) {
  if (e->angleDelta().y() < 0) {
    FormMouseWheelDown();
  } else if (e->angleDelta().y() > 0) {
    FormMouseWheelUp();
  }
}

void TfrmList::FormResize() {
  UpdateScrollBar(true);
  pai_Main->update();
}

// ---- buttons ----

void TfrmList::cmd_CloseClick() { reject(); }

void TfrmList::reject() {
  // Escape and the window's close box cancel like "閉じる": the opener reads no choice.
  m_nSelected = -1;
  QDialog::reject();
}

void TfrmList::FormClose() {
  if (m_modified) SaveList();
}

void TfrmList::done(int r) {
  // However the dialog closes (a button, Escape, the close box), a changed list is written back.
  FormClose();
  QDialog::done(r);
}

void TfrmList::cmd_OkClick() {
  if (!CheckListReady()) return;
  if (m_nSelected < 0) {
    Warn(u"リストを選択してください。");
    return;
  }
  // Without an action mode or a parent, the dialog closes with the choice. Otherwise RunAction is
  // called and the dialog stays open.
  if (!m_actionMode || !parentWidget()) {
    accept();
    return;
  }
  RunAction(GetItem(m_nSelected));
}

// tag -1 moves the item up and +1 moves it down, with a beep at either end. The swap only marks
// the list changed, and it is written when the dialog closes.
void TfrmList::btn_ListUpClick(int tag) {
  if (m_nSelected < 0) {
    Warn(u"リストを選択してください。");
    return;
  }
  const int target = m_nSelected + tag;
  if (!m_list || target < 0 || target >= m_list->GetCount()) {
    plat::Beep();
    return;
  }
  m_list->SwapLines(m_nSelected, target);
  m_nSelected = target;
  m_modified = 1;
  const int first = scr_Right->value();
  const int fit = std::max(1, VisibleRows());
  if (target < first) scr_Right->setValue(target);
  if (target >= first + fit) scr_Right->setValue(target - fit + 1);
  pai_Main->update();
}

void TfrmList::InsertItem(const std::u16string& text) {
  // With no valid selection the text is appended and becomes the selection. Otherwise it is
  // inserted at the selected row, so the selection points at the new item.
  if (m_nSelected < 0 || m_nSelected >= m_list->GetCount()) {
    m_nSelected = m_list->GetCount();
    m_list->SetString(m_nSelected, text.c_str());
  } else {
    m_list->InsertLine(m_nSelected);
    m_list->SetString(m_nSelected, text.c_str());
  }
  m_modified = 1;
  SaveList();
  UpdateScrollBar(true);
  pai_Main->update();
}

void TfrmList::cmd_AddClick() {
  if (!CheckListReady()) return;
  // In mode 1 the item is picked from a nested TfrmList on the second file. In mode 2 it is typed,
  // limited to m_itemMax characters.
  if (m_list->GetCount() >= m_maxItems) {
    Warn(u"これ以上追加することは出来ません。");
    return;
  }
  std::u16string text;
  if (m_addMode == 1) {
    if (m_secondPath.empty()) {
      Warn(u"追加情報がありません。");
      return;
    }
    TfrmList pick(this);
    pick.SetTexts(m_addTitle.c_str(), m_addMessage.c_str(), nullptr);
    pick.LoadListFile(m_secondPath, m_secondLoader);
    RunDialog(pick);
    if (pick.GetSelectedIndex() < 0) return;
    text = pick.GetItem(pick.GetSelectedIndex());
    if (text.size() > 260) {
      Warn(u"データサイズが大きいので追加出来ません。");
      return;
    }
  } else if (m_addMode == 2) {
    TfrmInput input(this);
    input.Setup(TfrmInput::ModeAny, m_addTitle, m_itemMax);
    RunDialog(input);
    if (input.GetResult() != 1) return;
    text = input.GetText();
  } else {
    Warn(u"追加できません。");
    return;
  }
  // IsDuplicate shows its own warning. A skip of -1 compares against every line.
  if (!m_duplicates && IsDuplicate(text, -1)) return;
  InsertItem(text);
}

void TfrmList::cmd_DelClick() {
  if (!CheckListReady()) return;
  if (!m_deleteMode) {
    Warn(u"削除できません。");
    return;
  }
  if (m_nSelected < 0) {
    Warn(u"リストを選択してください。");
    return;
  }
  // No is the default answer.
  if (plat::ShowMessage(u"選択項目を削除します。よろしいですか？", plat::kCaptionConfirm, plat::PromptIcon::Question,
                        plat::PromptButtons::YesNo, plat::IDNO) != plat::IDYES)
    return;
  // m_nSelected keeps its number, so the next item moves under the bar.
  m_list->DeleteLine(m_nSelected);
  m_modified = 1;
  SaveList();
  UpdateScrollBar(true);
  pai_Main->update();
}

void TfrmList::cmd_EditClick() {
  if (!CheckListReady()) return;
  if (m_addMode != 2) {
    Warn(u"編集出来ません。");
    return;
  }
  if (m_nSelected < 0 || m_nSelected >= m_list->GetCount()) {
    Warn(u"選択してください。");
    return;
  }
  const std::u16string item = GetItem(m_nSelected);
  // Items longer than the current limit cannot be opened for editing.
  if (static_cast<int>(item.size()) > m_itemMax) {
    Warn(u"データが長すぎます。");
    return;
  }
  TfrmInput input(this);
  input.Setup(TfrmInput::ModeAny, m_addTitle, m_itemMax, item.c_str());
  RunDialog(input);
  if (input.GetResult() != 1) return;
  const std::u16string text = input.GetText();
  // The edited row is skipped so that saving the text unchanged does not count as a duplicate.
  if (!m_duplicates && IsDuplicate(text, m_nSelected)) return;
  m_list->SetString(m_nSelected, text.c_str());
  m_modified = 1;
  SaveList();
  pai_Main->update();
}

// ---- the list's storage ----

bool TfrmList::IsDuplicate(const std::u16string& text, int skip) {
  for (int i = 0; m_list && i < m_list->GetCount(); ++i) {
    if (i == skip || plat::View(m_list->GetString(i)) != text) continue;
    Warn(u"既に登録されています。");
    return true;
  }
  return false;
}

void TfrmList::SaveList() {
  // With loader 1 the list is written as a macro name list in the encoding recorded at load.
  // m_modified is cleared and m_saved is set even when there is no path or the write fails.
  if (m_list && !m_path.empty()) {
    int r;
    if (m_loader == 1) {
      MacroNameList names;
      names.encoding = m_encoding;
      for (int i = 0; i < m_list->GetCount(); ++i) names.names.emplace_back(plat::View(m_list->GetString(i)));
      r = SaveMacroList(m_path, names);
    } else {
      r = m_list->SaveToFile(m_path);
    }
    if (r < 0) Warn(u"リストの保存に失敗しました。");
  }
  m_modified = 0;
  m_saved = 1;
}
