// The book window's print preview: the sheet shown, with its drawing objects, in the preview
// form, which is also where the sheet is printed.
#include <QTabBar>

#include "core/db.h"
#include "core/line.h"
#include "book/core_util.h"
#include "book/main_core.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/start/frm_main.h"
#include "objects/obj_syori.h"
#include "objects/preview.h"

using mainwin_core::SheetAt;

void TfrmData::tbtn_PreviewClick(int tag) { ShowPreview(tag); }

void TfrmData::ShowPreview(int cardOnly) {
  if (!m_book) return;
  CommitEdit();
  int tab = tab_Main->currentIndex();
  SheetInfo* info = SheetAt(Sheets(), tab);
  if (!info || !m_db) {
    plat::ShowMessage(u"シート情報が見つかりません。", plat::kCaptionWarning, plat::PromptIcon::Warning);
    return;
  }
  m_db->FlushRecord();
  // The preview draws the sheet's objects through a controller of its own; the class-wide view
  // that the grid set is put back afterwards.
  CMyObjSyori objects;
  objects.SetList(info->objects);
  objects.SaveView();
  {
    TfrmPreview preview(this, m_main->Global());
    preview.PrepareDateTokens();
    preview.SetSheet(tab, Sheets(), m_book->printers);
    const int sheetIndex = info->sheetIndex;
    preview.SetSheetCheck([this, sheetIndex] { return m_main->Core().GetSheetDB(sheetIndex) != nullptr; });
    preview.PreparePages(m_db, &objects, cardOnly);
    RunDialog(preview);
    if (preview.IsSettingsChanged()) SetModifiedMark(1);
  }
  objects.RestoreView();
}
