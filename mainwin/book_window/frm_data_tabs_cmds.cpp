// The book window's sheet commands: adding, deleting, renaming, colouring, locking and copying
// sheets, deleting all data of a sheet, and keeping the card links of the book's sheets in step
// when sheets are deleted or moved.
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

#include "core/db.h"
#include "core/global.h"
#include "core/line.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "book/book_info.h"
#include "book/core_util.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_obj.h"
#include "mainwin/book_window/frm_data_grid.h"
#include "mainwin/start/frm_main.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/qstring_text.h"

using mainwin_core::SheetAt;
using mainwin_core::Warn;

namespace {
constexpr int kTabColorMade = 16;
constexpr int kSheetNameChars = 60;

bool Ask(const char16_t* text) {
  return plat::ShowMessage(text, plat::kCaptionConfirm, plat::PromptIcon::Question, plat::PromptButtons::YesNo,
                           plat::IDNO) == plat::IDYES;
}

// Where a sheet position ends up after the sheet at from was deleted (operation 0; -1 for the
// deleted one) or moved to to (operation 1).
int MovedPosition(int operation, int from, int to, int f) {
  if (operation == 0) return f == from ? -1 : (f > from ? f - 1 : f);
  if (f == from) return to;
  if (from < to && f > from && f <= to) return f - 1;
  if (to < from && f >= to && f < from) return f + 1;
  return f;
}
}  // namespace

int TfrmData::AddSheet(const char16_t* sourceName, int mode) {
  if (!m_book || !m_grid) return -1;
  StoreSheetView();
  CMyLine* list = Sheets();
  if (list->GetCount() >= kMaxBookSheets) {
    Warn(u"最大シート数に達したため追加できません。");
    return -1;
  }
  CMyMainCore& core = m_main->Core();
  const int index = core.CreateSheetDB(sourceName);
  if (index < 0) return -1;
  CMyDB* db = core.GetSheetDB(index);
  db->SetUndo(int16_t(index), m_book->undo);
  SheetInfo info;
  CMyMainCore::InitSheetInfo(index, db->GetName(), &info);
  if (mode != 0) info.tabColor = kTabColorMade;
  const int position = list->GetCount();
  // The sheet joins the book only when its record could be stored.
  if (!list->SetLine(position, &info, sizeof info)) {
    core.DeleteSheetDB(index);
    return -1;
  }
  m_db = db;
  m_sheetIndex = index;
  m_grid->SetSheet(index, db);
  m_grid->ResetView();
  if (CMyGlobal* g = m_main->Global(); !g || !g->HasDefaultFont()) m_grid->View().InitDefaultCellFont(db);
  m_updating = 1;
  tbtn_Fix->setChecked(false);
  tab_Main->addTab(plat::ToQString(db->GetName()));
  tab_Main->setCurrentIndex(position);
  m_updating = 0;
  m_currentTab = position;
  m_book->currentTab = position;
  m_grid->RestoreViewState(info);
  SetBarsFromGrid();
  RefreshCardState(0);
  Redraw(0);
  return 0;
}

void TfrmData::mnusTabNewClick() {
  if (!m_book) return;
  CommitEdit();
  if (m_db) m_db->FlushRecord();
  if (AddSheet(nullptr, 0) != 0) return;
  pai_Grid->update();
  SetModifiedMark(1);
}

void TfrmData::mnusTabDelClick() {
  if (!m_book) return;
  const int position = tab_Main->currentIndex();
  SheetInfo* info = SheetAt(Sheets(), position);
  if (tab_Main->count() <= 1) {
    Warn(u"最後のシートです。削除できません。");
    return;
  }
  // The lock is what the menu greys the item by; it holds whatever road the command comes by.
  if (info && (info->deleteLock & 7) != 0) {
    plat::Beep();
    return;
  }
  // Copied objects may belong to the list that goes with the sheet.
  ObjectController().ClearCopy();
  if (!Ask(u"シートを削除します。よろしいですか？")) return;
  // The open edit and record belong to the sheet that goes.
  CommitEdit();
  if (m_db) m_db->FlushRecord();
  RenumberCardLinks(0, position, 0);
  m_book->backTab = std::max(0, MovedPosition(0, position, 0, m_book->backTab));
  RemoveSheetAt(position, position == 0 ? 1 : 0);
  DropCopySource(0);
  SetModifiedMark(1);
  Redraw(0);
}

void TfrmData::RemoveSheetAt(int position, int show) {
  m_updating = 1;
  tab_Main->setCurrentIndex(show);
  m_updating = 0;
  tab_MainChange();
  m_updating = 1;
  tab_Main->removeTab(position);
  m_updating = 0;
  m_main->Core().RemoveSheet(m_book, Sheets(), position);
  // Positions after the removed one move down by one; the shown sheet stays the same.
  m_currentTab = tab_Main->currentIndex();
  m_book->currentTab = m_currentTab;
}

void TfrmData::PopupMenu2Popup() {
  TabPopup();
  const SheetInfo* info = SheetAt(Sheets(), tab_Main->currentIndex());
  const bool locked = info && (info->deleteLock & 7) != 0;
  mnusTabLock->setText(locked ? QStringLiteral("シート削除ロックを解除") : QStringLiteral("シート削除ロック"));
  mnusTabDel->setEnabled(!locked);
}

void TfrmData::mnusTabLockClick() {
  SheetInfo* info = SheetAt(Sheets(), tab_Main->currentIndex());
  if (!info) {
    Warn(u"シート情報がありません。");
    return;
  }
  info->deleteLock = info->deleteLock != 0 ? 0 : 1;
  m_grid->View().SetSheetDeleteLock(info->deleteLock);
  SetModifiedMark(1);
}

void TfrmData::mnusTabCrDefClick(int tag) {
  SheetInfo* info = SheetAt(Sheets(), tab_Main->currentIndex());
  if (!info) {
    Warn(u"シート情報がありません。");
    return;
  }
  info->tabColor = tag;
  m_grid->View().SetTabColor(tag);
  tab_Main->update();
  SetModifiedMark(1);
}

void TfrmData::mnusTabNameChgClick() {
  const int position = tab_Main->currentIndex();
  if (!SheetAt(Sheets(), position)) {
    Warn(u"シートを選択してください。");
    return;
  }
  std::u16string name = SheetAt(Sheets(), position)->name;
  while (AskInput(u"シート名", kSheetNameChars, &name) == 1) {
    // Cut before the check: two names that differ only past the cut would end up equal.
    if (name.size() > size_t(kSheetNameChars)) name.resize(kSheetNameChars);
    bool taken = false;
    for (int i = 0; i < Sheets()->GetCount() && !taken; ++i) {
      const SheetInfo* other = SheetAt(Sheets(), i);
      taken = i != position && other && name == other->name;
    }
    if (taken) {
      Warn(u"既に登録された名前です。");
      continue;
    }
    plat::StrCopy(SheetAt(Sheets(), position)->name, kSheetInfoNameUnits, name.c_str());
    tab_Main->setTabText(position, plat::ToQString(name));
    break;
  }
  SetModifiedMark(1);
}

void TfrmData::mnusSheetCopyClick() {
  if (!m_book || !m_db || !m_grid) return;
  if (!Ask(u"シートをコピーします。よろしいですか？")) return;
  if (m_db->IsCardMode() && !Ask(u"カードモード中は連携データをコピーします。よろしいですか？")) return;
  CommitEdit();
  m_db->FlushRecord();
  StoreSheetView();
  CMyDB* source = m_db;
  const int sourcePosition = m_currentTab;
  // The objects go with the sheet: all of them are copied before the new sheet is bound.
  SyncObjectList();
  CMyObjSyori& objects = ObjectController();
  const int copiedObjects = objects.SelectAllAndCopy();
  if (AddSheet(nullptr, 0) != 0) {
    ClearObjectSelection(sourcePosition);
    objects.ClearCopy();
    return;
  }
  CMyDB* target = m_db;
  source->SelectAll();
  source->SetCopyMark(0);
  target->SelectAll();
  const int pasted = target->PasteMarked(source);
  if (pasted != 0 && pasted != -9999) Warn(u"コピーに失敗しました。");
  if (copiedObjects > 0) {
    if (EnsureObjectList() != 0) Warn(u"オブジェクトの貼り付けに失敗しました。");
    else objects.PasteInPlace();
  } else if (copiedObjects < 0) {
    Warn(u"オブジェクトの貼り付けに失敗しました。コピー数が多い可能性があります。");
  }
  SyncObjectList();
  source->ClearCopyMark();
  // The list may have grown while the sheet was added: both records are taken afresh.
  const SheetInfo* from = SheetAt(Sheets(), sourcePosition);
  SheetInfo* to = SheetAt(Sheets(), m_currentTab);
  if (from && to) {
    for (int v : {kViewFrozenColumnStart, kViewFrozenColumnEnd, kViewFrozenRowStart, kViewFrozenRowEnd,
                  kViewRowHeaderWidth, kViewFrozenWidth, kViewFrozenHeight, kViewExtentColumns,
                  kViewExtentRows}) {
      to->view[v] = from->view[v];
    }
    to->zoom = from->zoom;
    to->overflow = from->overflow;
    to->gridKind = from->gridKind;
    to->cursorLine = from->cursorLine;
    to->bandRows = from->bandRows;
    to->bandStartRow = from->bandStartRow;
    to->bandStartColumn = from->bandStartColumn;
    to->bandColor = from->bandColor;
    to->dataEndLine = from->dataEndLine;
    m_grid->RestoreViewState(*to);
    m_grid->SetZoom(0);
    SetBarsFromGrid();
  }
  ClearObjectSelection(sourcePosition);
  ClearObjectSelection(m_currentTab);
  DropCopySource(0);
  objects.ClearCopy();
  tbtn_Fix->setChecked(m_grid->HasFixedPanes());
  UpdateScrollRanges();
  Redraw(0);
  SetModifiedMark(1);
}

void TfrmData::ClearObjectSelection(int position) {
  const SheetInfo* info = SheetAt(Sheets(), position);
  if (info && info->objects) info->objects->ClearSelection();
}

void TfrmData::mnusAllDelClick() {
  if (!m_grid || !m_db) return;
  DropCopySource(0);
  ObjectController().ClearCopy();
  RunStructureCommand([](CMyKavDraw& v, plat::Canvas& dc) { return v.DeleteAllData(dc); });
  tbtn_Fix->setChecked(false);
  tbtn_FixClick();
  MoveCursor(0, 0);
}

void TfrmData::RenumberCardLinks(int operation, int from, int to) {
  CMyLine* list = Sheets();
  for (int i = 0; list && i < list->GetCount(); ++i) {
    const SheetInfo* info = SheetAt(list, i);
    CMyDB* db = info ? m_main->Core().GetSheetDB(info->sheetIndex) : nullptr;
    if (!db || db->GetCardSheet() < 0) continue;
    db->SetCardSheet(MovedPosition(operation, from, to, db->GetCardSheet()));
  }
  ResetCardModes();
}

void TfrmData::ResetCardModes() {
  CMyLine* list = Sheets();
  bool any = false;
  for (int i = 0; list && i < list->GetCount(); ++i) {
    const SheetInfo* info = SheetAt(list, i);
    CMyDB* db = info ? m_main->Core().GetSheetDB(info->sheetIndex) : nullptr;
    if (!db || !db->IsCardMode()) continue;
    db->SetCardMode(0, nullptr, 0);
    any = true;
  }
  if (!any || !m_grid) return;
  Redraw(2);
  RefreshCardState(0);
}
