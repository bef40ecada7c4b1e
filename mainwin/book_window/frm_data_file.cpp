// The book window's books: binding a book, opening, saving, closing, the book menu and dropped
// files.
#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>

#include "core/db.h"
#include "core/global.h"
#include "core/line.h"
#include "core/paths.h"
#include "macroruntime/book_macro_file.h"
#include "mainwin/book_window/book_grid.h"
#include "book/book_file.h"
#include "book/core_util.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_obj.h"
#include "mainwin/start/frm_main.h"
#include "mainwin/book_window/wait_cursor.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"

using mainwin_core::SheetAt;
using mainwin_core::Warn;

namespace {
// Converts a Qt string into the UTF-16 std::u16string the core calls take.
std::u16string U(const QString& s) { return s.toStdU16String(); }
}  // namespace

CMyLine* TfrmData::Sheets() const { return m_book ? m_book->sheets : nullptr; }

// There are two window slots, 0 and 1. This returns the book of the other slot, or -1 when the
// slot is out of range or there is no global state; a slot holding no book is set to -1 by the
// close paths.
int TfrmData::OtherSlotBook() const {
  CMyGlobal* g = m_main->Global();
  return (g && m_slot >= 0 && m_slot <= 1) ? g->GetFormBookNo(1 - m_slot) : -1;
}

void TfrmData::SetFormNo(int slot, int book) {
  m_slot = slot;
  if (CMyGlobal* g = m_main->Global()) g->SetFormBookNo(slot, book);
}

// The existing tabs are reused and renamed, extra tabs are added or removed to match the sheet
// count, and then the stored tab is bound.
int TfrmData::ShowBook(int book) {
  BookInfo* b = m_main->GetBook(book);
  if (!b) return -1;
  m_book = b;
  m_bookNo = book;
  setWindowTitle(QStringLiteral("カヴエド(%1)").arg(plat::ToQString(b->name)));
  CMyLine* list = b->sheets;
  int count = list ? list->GetCount() : 0;
  m_updating = 1;
  for (int i = 0; i < count; ++i) {
    const SheetInfo* info = SheetAt(list, i);
    QString name = info ? plat::ToQString(info->name) : QString();
    if (i < tab_Main->count()) {
      tab_Main->setTabText(i, name);
    } else {
      tab_Main->addTab(name);
    }
  }
  while (tab_Main->count() > count) tab_Main->removeTab(tab_Main->count() - 1);
  // A stored tab outside the sheet list falls back to the first. For example, 3 sheets with
  // currentTab 5 give tab 0.
  int tab = (b->currentTab >= 0 && b->currentTab < count) ? b->currentTab : 0;
  tab_Main->setCurrentIndex(tab);
  m_updating = 0;
  BindSheetAt(tab);
  if (CMyGlobal* g = m_main->Global()) g->SetFormBookNo(m_slot, book);
  SetModifiedMark(b->modified);
  return 0;
}

// The sheet's database is attached to the grid before its saved view is restored, and the scroll
// bars, fix and filter buttons are then read from the result.
void TfrmData::BindSheetAt(int position) {
  SheetInfo* info = SheetAt(Sheets(), position);
  if (!info) return;
  m_currentTab = position;
  m_book->currentTab = position;
  m_sheetIndex = info->sheetIndex;
  m_db = m_main->Core().GetSheetDB(info->sheetIndex);
  m_grid->SetSheet(m_sheetIndex, m_db);
  m_grid->ResetView();
  m_grid->RestoreViewState(*info);
  SetBarsFromGrid();
  tbtn_Fix->setChecked(m_grid->HasFixedPanes());
  tb_Filter->setChecked(m_db && m_db->IsFilterActive());
  RefreshCardState(0);
  Redraw(0);
}

void TfrmData::StoreTabIndex() {
  if (m_book) m_book->currentTab = tab_Main->currentIndex();
}

// An installed chooser replaces both file dialogs. The save dialog does not confirm overwriting
// because SaveBook asks for itself.
QString TfrmData::ChoosePath(bool save, const QString& proposed) {
  const QString start = plat::LastFolder::StartPath(plat::FileDialogKind::Book, proposed);
  const QString filter = QStringLiteral("カヴエドファイル(*.kav);;全てのファイル(*.*)");
  QString chosen;
  if (m_chooser) {
    chosen = m_chooser(save, start);
  } else if (save) {
    chosen = QFileDialog::getSaveFileName(this, QString(), start, filter, nullptr, QFileDialog::DontConfirmOverwrite);
  } else {
    chosen = QFileDialog::getOpenFileName(this, QString(), start, filter);
  }
  plat::LastFolder::Remember(plat::FileDialogKind::Book, chosen);
  return chosen;
}

void TfrmData::SetPathChooser(std::function<QString(bool, const QString&)> chooser) {
  m_chooser = std::move(chooser);
}

int TfrmData::OpenBook(const char16_t* path) {
  // Every way of opening (menu, tool button, recent files, favourites) leaves the sheet with the
  // text being typed stored, not carried over into the book that replaces it.
  CommitEdit();
  std::u16string name;
  if (!path) {
    QString chosen = ChoosePath(false, QString());
    if (chosen.isEmpty()) return -1;
    name = U(chosen);
  } else {
    name = path;
  }
  // The name gets the .kav extension before the open and existence checks, so they test the name
  // that will actually be opened.
  ChangeFileExtension(name, u".kav", 0);
  if (!m_main->Core().IsFileNotOpen(name.c_str())) {
    Warn(u"既に開かれているファイルを指定しています。");
    return -1;
  }
  // FileExistKind gives 2 for a folder and 1 for a file; anything else is treated as a missing
  // file.
  int kind = FileExistKind(name);
  if (kind == 2) {
    Warn(u"フォルダは指定できません。");
    return -1;
  }
  if (kind != 1) {
    Warn(u"ファイルを指定してください。");
    return -1;
  }
  // The view and tab of the current book are stored only once every check has passed.
  StoreSheetView();
  StoreTabIndex();
  return OpenBookPath(name.c_str());
}

// Opening does no checks of its own. If the file cannot be opened, a new empty book is shown
// instead, so this always returns 0.
int TfrmData::OpenBookPath(const char16_t* path) {
  CommitEdit();
  int book;
  {
    WaitCursor wait;
    book = m_main->OpenBookFile(path);
  }
  if (book < 0) book = m_main->NewBook();
  ShowBook(book);
  return 0;
}

int TfrmData::SaveBook(int saveAs) {
  if (!m_book) return -1;
  CommitEdit();
  if (m_db) m_db->FlushRecord();
  StoreSheetView();
  StoreTabIndex();
  CMyMainCore& core = m_main->Core();
  if (CheckSheetsLimits(core, m_bookNo) != 0) return -1;

  // The path is copied so a cancelled or failed save leaves the book's stored path as it was.
  std::u16string path = m_book->path;
  std::u16string newName;
  if (path.empty() || saveAs) {
    // A book with a file is saved anew from its own folder.
    const QString proposed = path.empty() ? plat::ToQString(m_book->name) : QFileInfo(plat::ToQString(path)).absoluteFilePath();
    QString chosen = ChoosePath(true, proposed);
    if (chosen.isEmpty()) return -1;
    path = U(chosen);
    ChangeFileExtension(path, u".kav", 0);
    if (path.size() > size_t(kBookPathChars)) {
      Warn(u"保存できないファイルです。");
      return -1;
    }
    if (!core.IsFileNotOpen(path.c_str())) {
      Warn(u"既に開かれているファイルを指定しています。");
      return -1;
    }
    int kind = FileExistKind(path);
    if (kind == 2) {
      Warn(u"フォルダが存在するため指定できません。");
      return -1;
    }
    if (kind == 1 &&
        plat::ShowMessage(u"既にファイルがあります。上書きしてもよろしいですか？", plat::kCaptionConfirm,
                          plat::PromptIcon::Question, plat::PromptButtons::YesNo, plat::IDNO) != plat::IDYES) {
      return -1;
    }
    // The new name is the file name up to its first dot, cut to kBookNameChars. For example,
    // "report.v2.kav" gives "report".
    std::u16string_view file = GetFileNamePart(path);
    file = file.substr(0, file.find(u'.'));
    newName = std::u16string(file.substr(0, std::min<size_t>(file.size(), kBookNameChars)));
  }
  // The backup is taken before the folder check and the write.
  AutoBackup(path);
  // The file is written beside its final name and renamed over it, so the folder must take files.
  QFileInfo folder(QFileInfo(plat::ToQString(path)).absolutePath());
  if (!folder.isDir() || !folder.isWritable()) {
    Warn(u"保存できないファイルです。");
    return -1;
  }
  int result;
  {
    WaitCursor wait;
    result = SaveBookFile(core, m_bookNo, path);
  }
  // These two results have already shown their own message.
  if (result == kSaveNotOpened || result == kSavePictureUnreadable) return -1;  // its message is shown
  if (result != 0) {
    Warn(u"保存に失敗しました。(" + plat::FromUtf8(std::to_string(result)) + u")");
    return result;
  }
  // Only a written file gives the book its new name and path.
  if (!newName.empty()) {
    plat::StrCopy(m_book->name, kBookNameChars + 1, newName.c_str());
    setWindowTitle(QStringLiteral("カヴエド(%1)").arg(plat::ToQString(newName)));
  }
  plat::StrCopy(m_book->path, kBookPathUnits, path.c_str());
  CMyLine* list = Sheets();
  // After a successful save, every sheet of the book loses its modified flag.
  for (int i = 0; list && i < list->GetCount(); ++i) {
    if (const SheetInfo* info = SheetAt(list, i)) {
      if (CMyDB* db = core.GetSheetDB(info->sheetIndex)) db->ClearModified();
    }
  }
  SetModifiedMark(0);
  if (CMyGlobal* g = m_main->Global()) g->AddHistoryPath(path.c_str());
  return 0;
}

// Returns 1 when the caller may go on (not modified, saved, or answered No) and 0 when it must
// stop (Cancel or a failed save). A book that is not the one on screen is shown first so its name
// and sheets are visible while asking.
int TfrmData::AskSaveBook(int book) {
  BookInfo* b = m_main->GetBook(book);
  if (!b || !b->sheets) return 1;
  bool modified = b->modified == 1;
  for (int i = 0; !modified && i < b->sheets->GetCount(); ++i) {
    const SheetInfo* info = SheetAt(b->sheets, i);
    CMyDB* db = info ? m_main->Core().GetSheetDB(info->sheetIndex) : nullptr;
    modified = db && db->IsModified();
  }
  if (!modified) return 1;
  if (book != m_bookNo) {
    if (m_book) {
      StoreSheetView();
      StoreTabIndex();
    }
    ShowBook(book);
  }
  std::u16string text = std::u16string(b->name) + u"が更新されています。保存しますか？";
  int answer = plat::ShowMessage(text, plat::kCaptionConfirm, plat::PromptIcon::Warning,
                                 plat::PromptButtons::YesNoCancel, plat::IDYES);
  if (answer == plat::IDYES) return SaveBook(0) == 0 ? 1 : 0;
  return answer == plat::IDNO ? 1 : 0;
}

bool TfrmData::FormCloseQuery() {
  CommitEdit();
  // While the other window still shows a book, only this window's book is asked about.
  if (OtherSlotBook() != -1) return AskSaveBook(m_bookNo) == 1;
  if (!AskSaveBook(m_bookNo)) return false;
  CMyMainCore& core = m_main->Core();
  // Copied objects belong to the lists that CloseBook deletes, so the copy and list are dropped
  // first.
  ObjectController().ClearCopy();
  ObjectController().SetList(nullptr);
  core.CloseBook(m_bookNo);
  m_book = nullptr;
  m_db = nullptr;
  // Books are asked about and closed from the last to the first, stopping at the first one the
  // user does not let close.
  for (int b = core.GetBookCount() - 1; b >= 0; --b) {
    if (!core.IsBookOpen(b)) continue;
    if (!AskSaveBook(b)) return false;
    ObjectController().ClearCopy();
    ObjectController().SetList(nullptr);
    core.CloseBook(b);
    if (b == m_bookNo) {
      m_book = nullptr;
      m_db = nullptr;
    }
  }
  return true;
}

void TfrmData::FormClose() {
  m_closing = true;
  Timer1->stop();
  if (CMyGlobal* g = m_main->Global()) {
    // A maximized window stores only the maximized flag, and a minimized one stores nothing, so
    // the last normal rectangle is kept.
    if (isMaximized()) {
      g->SetWinMax(0, true);
    } else if (!isMinimized()) {
      QRect r = geometry();
      g->SetFormRect(0, r.left(), r.top(), r.width(), r.height());
    }
    g->SetRetDir(tb_Ret->isChecked());
    g->SetToolView(m_toolShown);
    if (g->SaveIni() < 0) Warn(u"書き込みに失敗しました。");
  }
  // Every run of the book macro writes and compiles it again: nothing of it needs to outlive the
  // window.
  RemoveBookMacroFiles();
  // The other slot is read before this slot is set to -1.
  int other = OtherSlotBook();
  if (CMyGlobal* g = m_main->Global()) g->SetFormBookNo(m_slot, -1);
  hide();
  // Whatever comes after this point comes late: the window is the program's no more.
  ShutOutLateEvents();
  // With no other window showing a book, closing this one ends the program through the main form.
  if (other == -1) {
    m_book = nullptr;
    m_db = nullptr;
    m_main->FormDataClosed(m_slot);
    m_main->FormClose();
    return;
  }
  // Copied objects belong to the lists the close deletes.
  ObjectController().ClearCopy();
  ObjectController().SetList(nullptr);
  if (m_book) m_main->CloseBook(m_bookNo);
  m_book = nullptr;
  m_db = nullptr;
  m_main->FormDataClosed(m_slot);
}

void TfrmData::mnuFileNewClick() {
  CommitEdit();
  StoreSheetView();
  StoreTabIndex();
  ShowBook(m_main->NewBook());
}

void TfrmData::mnuFileOpenClick() { OpenBook(nullptr); }
void TfrmData::tbtn_OpenClick() { OpenBook(nullptr); }
void TfrmData::mnuFileSaveClick() { SaveBook(0); }
void TfrmData::tbtn_SaveClick() { SaveBook(0); }
void TfrmData::mnuFileSaveAsClick() { SaveBook(1); }
void TfrmData::mnuFileQuitClick() { close(); }

// A book may only be closed when some other open book is shown in neither slot. That book is then
// shown in its place.
void TfrmData::tb_BookCloseClick() {
  CommitEdit();
  CMyMainCore& core = m_main->Core();
  core.SetCopySource(nullptr);
  CMyGlobal* g = m_main->Global();
  // Book numbers shown in the two slots are excluded so one book never appears in both windows.
  int shown0 = g ? g->GetFormBookNo(0) : -1, shown1 = g ? g->GetFormBookNo(1) : -1;
  int found = -1;
  for (int b = 0; b < core.GetBookCount() && found < 0; ++b) {
    if (core.IsBookOpen(b) && b != shown0 && b != shown1 && b != m_bookNo) found = b;
  }
  if (found < 0) {
    Warn(u"最後のファイルのため閉じることは出来ません。");
    return;
  }
  if (!AskSaveBook(m_bookNo)) return;
  ObjectController().ClearCopy();
  ObjectController().SetList(nullptr);
  core.CloseBook(m_bookNo);
  if (g) g->SetFormBookNo(m_slot, -1);
  m_book = nullptr;
  m_db = nullptr;
  ShowBook(found);
}

// At most two book windows exist, and a second one needs more than one open book.
void TfrmData::mnuFileOpenFormClick() {
  if (OtherSlotBook() != -1) {
    Warn(u"３つ以上のフォームを開くことは出来ません。");
    return;
  }
  if (m_main->GetOpenBookCount() == 1) {
    Warn(u"複数のファイルが存在しないため新しいフォームを開くことは出来ません。");
    return;
  }
  CommitEdit();
  StoreSheetView();
  StoreTabIndex();
  m_main->ShowBookWindow(1 - m_slot, -1);
}

void TfrmData::popBookPopup() {
  QList<QAction*> items = popBook->actions();
  // The first five menu entries are fixed. The book entries after them are rebuilt each time the
  // menu opens.
  for (int i = 5; i < items.size(); ++i) {
    popBook->removeAction(items[i]);
    items[i]->deleteLater();
  }
  CMyMainCore& core = m_main->Core();
  CMyGlobal* g = m_main->Global();
  for (int b = 0; b < core.GetBookCount(); ++b) {
    BookInfo* info = core.GetBook(b);
    if (!info) continue;
    QAction* a = popBook->addAction(plat::ToQString(info->name));
    a->setData(b);
    a->setCheckable(true);
    a->setChecked(g && (g->GetFormBookNo(0) == b || g->GetFormBookNo(1) == b));
    connect(a, &QAction::triggered, this, [this, b] {
      CMyGlobal* gl = m_main->Global();
      // Choosing the book already shown here or in the other window does nothing.
      if (b == m_bookNo || (gl && (gl->GetFormBookNo(0) == b || gl->GetFormBookNo(1) == b))) return;
      CommitEdit();
      StoreSheetView();
      StoreTabIndex();
      ShowBook(b);
    });
  }
}

void TfrmData::mnuFileClick() {
  mnuFileCardPreview->setEnabled(m_db && m_db->IsCardMode());
}

// Only the first dropped path is used. It is dispatched by its extension, compared
// case-insensitively in ASCII, with csv imported as kind 1 and txt as kind 2.
void TfrmData::DropFile(const QStringList& paths) {
  if (paths.isEmpty() || !m_book) return;
  CommitEdit();
  StoreSheetView();
  StoreTabIndex();
  std::u16string path = U(paths.first());
  if (path.empty() || path.size() > size_t(kBookPathChars)) {
    Warn(u"処理対象外のファイルです。");
    return;
  }
  std::u16string_view ext = GetExtPart(path);
  if (plat::StrICmpAscii(ext, u"kav") == 0) {
    OpenBookPath(path.c_str());
    return;
  }
  if (plat::StrICmpAscii(ext, u"csv") == 0 || plat::StrICmpAscii(ext, u"txt") == 0) {
    ImportFile(path.c_str(), plat::StrICmpAscii(ext, u"csv") == 0 ? 1 : 2);
    return;
  }
  for (const char16_t* picture : {u"jpg", u"jpeg", u"bmp"}) {
    // The picture becomes an image object at the cursor cell (the sheet is marked modified
    // when it was placed).
    if (plat::StrICmpAscii(ext, picture) == 0) {
      PlaceObject(kObjImage, 0, path.c_str(), 0);
      return;
    }
  }
  Warn(u"処理対象外のファイルです。");
}

void TfrmData::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TfrmData::dropEvent(QDropEvent* e) {
  QStringList paths;
  // Only local files are passed on. Other URLs are dropped.
  for (const QUrl& url : e->mimeData()->urls()) {
    if (url.isLocalFile()) paths << url.toLocalFile();
  }
  e->acceptProposedAction();
  DropFile(paths);
}
