// The options command of the book window: fills the options dialog from the settings object and
// the sheet shown, and on OK stores every value back, applies the sheet's display settings to the
// grid view and repaints every open book window, since all of them read the same options.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <algorithm>
#include <string>

#include "core/db.h"
#include "core/global.h"
#include "core/line.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "book/book_info.h"
#include "book/core_util.h"
#include "book/main_core.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/start/frm_main.h"
#include "mainwin/dialogs/frm_option.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"

namespace {

// Item 0 of the card-sheet list: no card link.
constexpr int kNoCardItem = 0;
// Character codes of the import list after "(自動判定)", and of the export list.
constexpr int32_t kImportCodes[4] = {-1, 10, 0, 2};
constexpr int32_t kExportCodes[3] = {10, 0, 2};

void SetNumber(QLineEdit* field, int value) { field->setText(QString::number(value)); }

// A field's text as a decimal number; a text that is not one gives def.
int NumberOr(const QLineEdit* field, int def) {
  bool ok = false;
  const int value = field->text().trimmed().toInt(&ok, 10);
  return ok ? value : def;
}

// value as a list item when it lies in 0..count-1, else fallback.
int ItemOf(int value, int count, int fallback) { return value >= 0 && value < count ? value : fallback; }

int IndexOf(const int32_t* codes, int count, int32_t code, int fallback) {
  for (int i = 0; i < count; ++i)
    if (codes[i] == code) return i;
  return fallback;
}

void FillGlobalPages(TfrmOption& d, CMyGlobal& g) {
  // page 0
  const int grid = g.GetGridSize();
  // The grid size maps to a list item: sizes below 4 pick item 0, and larger ones pick (grid - 4)
  // / 2 + 1, capped at the last item. For example, 8 gives item 3. StoreGlobalPages reads the size
  // back from the item's text, so each item after 0 must show its number.
  d.cbo_GridSize->setCurrentIndex(grid < 4 ? 0 : std::min((grid - 4) / 2 + 1, d.cbo_GridSize->count() - 1));
  SetNumber(d.txt_UndoSize, g.GetUndoSize() / 1000);
  SetNumber(d.txt_FitWidthMargin, g.GetFitMarginW());
  SetNumber(d.txt_FitHeightMargin, g.GetFitMarginH());
  d.cbo_PrnKind->setCurrentIndex(ItemOf(g.GetPrnKind(), 3, 0));
  d.cbo_SimpleCalOn->setCurrentIndex(g.GetCalOn() == 0 ? 0 : 1);
  // Digit counts outside 0..5 show item 3, the same fallback that StoreGlobalPages uses.
  d.cbo_DblFormatDig->setCurrentIndex(ItemOf(g.GetDblFormDigits(), 6, 3));
  d.chk_BkFileOn->setChecked(g.GetBflOn());
  SetNumber(d.txt_BkFileMax, g.GetBackupListMax());
  SetNumber(d.txt_BkFileOneMax, g.GetBackupOneMax());
  SetNumber(d.txt_MacLoopMax, g.GetMacroLoopMax());
  // page 1
  d.chk_CpDblRetOnly->setChecked(g.GetCpDblRetOnly());
  d.chk_TabDblWarning->setChecked(g.IsTabDblWarn());
  d.chk_FileDblRetOnly->setChecked(g.GetFlDblRetOnly());
  // A stored code that is in neither table selects item 0. On the import list that is the entry
  // for code -1.
  d.cbo_ImpMoziCode->setCurrentIndex(IndexOf(kImportCodes, 4, g.GetImpCharCode(), 0));
  d.cbo_ImpExpMoziCode->setCurrentIndex(IndexOf(kExportCodes, 3, g.GetExpCharCode(), 0));
  d.cbo_ExpRetKind->setCurrentIndex(ItemOf(g.GetExpRetKind(), 3, 0));
  d.chk_ExpBom->setChecked(g.GetExpBom() != 0);
  SetNumber(d.txt_XmlXRitu, g.GetXmlXRitu());
  SetNumber(d.txt_XmlYRitu, g.GetXmlYRitu());
  // page 2
  d.chk_FuncMarkOn->setChecked(g.GetFormulaMark() == 1);
  d.chk_CellRetView->setChecked(g.IsCellRetView());
  const int cursor = g.GetCursorColorKind();
  d.cbo_SelCurCrKind->setCurrentIndex(cursor == 1 ? 1 : cursor == 9 ? 2 : 0);
  d.cbo_FindCursor->setCurrentIndex(ItemOf(g.GetFindCursorKind(), 3, 0));
  // The per-kind object defaults are copied into the dialog's own table, which the dialog edits
  // and StoreGlobalPages reads back.
  for (int k = 0; k < TfrmOption::kObjKinds; ++k)
    d.ObjectDefaults()[k] = {g.GetObjPenColor(k), g.GetObjBackColor(k), g.GetObjPenWidth(k)};
  d.chk_ObjImgWaku->setChecked(g.GetObjImgWaku() == 1);
}

// Writes every global page back into the settings. A text field that is not a decimal number gets
// the default named in its NumberOr call. A combo with no selection gives -1, which std::max or
// ItemOf turns into a valid value.
void StoreGlobalPages(TfrmOption& d, CMyGlobal& g) {
  // page 0
  const int gridItem = d.cbo_GridSize->currentIndex();
  // Item 0 stores 0, and any other item stores the number written in its text.
  g.SetGridSize(gridItem <= 0 ? 0 : d.cbo_GridSize->currentText().toInt());
  g.SetUndoSize(NumberOr(d.txt_UndoSize, 1000) * 1000);
  g.SetFitMarginW(NumberOr(d.txt_FitWidthMargin, 0));
  g.SetFitMarginH(NumberOr(d.txt_FitHeightMargin, 0));
  g.SetPrnKind(std::max(0, d.cbo_PrnKind->currentIndex()));
  g.SetCalOn(d.cbo_SimpleCalOn->currentIndex() == 1 ? -1 : 0);
  g.SetDblFormDigits(ItemOf(d.cbo_DblFormatDig->currentIndex(), 6, 3));
  g.SetBflOn(d.chk_BkFileOn->isChecked());
  g.SetBackupListMax(NumberOr(d.txt_BkFileMax, 100));
  g.SetBackupOneMax(NumberOr(d.txt_BkFileOneMax, 3));
  // With the box unchecked, the default font is cleared with a null name and zero size and weight.
  if (d.chk_DefFont->isChecked()) {
    g.SetDefaultFont(d.FontName().c_str(), d.FontHeight(), d.FontWeight());
  } else {
    g.SetDefaultFont(nullptr, 0, 0);
  }
  g.SetMacroLoopMax(NumberOr(d.txt_MacLoopMax, 100000));
  // page 1
  g.SetCpDblRetOnly(d.chk_CpDblRetOnly->isChecked());
  g.SetTabDblWarn(d.chk_TabDblWarning->isChecked());
  g.SetFlDblRetOnly(d.chk_FileDblRetOnly->isChecked());
  // ItemOf keeps index -1 out of the table before it is indexed.
  g.SetImpCharCode(kImportCodes[ItemOf(d.cbo_ImpMoziCode->currentIndex(), 4, 0)]);
  g.SetExpCharCode(kExportCodes[ItemOf(d.cbo_ImpExpMoziCode->currentIndex(), 3, 0)]);
  g.SetExpRetKind(std::max(0, d.cbo_ExpRetKind->currentIndex()));
  g.SetExpBom(d.chk_ExpBom->isChecked() ? 1 : 0);
  // The scale is held to 50..150. For example, "200" stores 150, and "abc" falls back to 75.
  g.SetXmlXRitu(std::clamp(NumberOr(d.txt_XmlXRitu, 75), 50, 150));
  g.SetXmlYRitu(std::clamp(NumberOr(d.txt_XmlYRitu, 75), 50, 150));
  // page 2
  g.SetFormulaMark(d.chk_FuncMarkOn->isChecked() ? 1 : 0);
  g.SetCellRetView(d.chk_CellRetView->isChecked());
  const int cursor = d.cbo_SelCurCrKind->currentIndex();
  g.SetCursorColorKind(cursor == d.cbo_SelCurCrKind->count() - 1 ? 9 : std::max(0, cursor));
  g.SetFindCursorKind(std::max(0, d.cbo_FindCursor->currentIndex()));
  for (int k = 0; k < TfrmOption::kObjKinds; ++k) {
    const TfrmOption::ObjDefaults& o = d.ObjectDefaults()[k];
    g.SetObjPenColor(k, o.pen);
    g.SetObjBackColor(k, o.back);
    g.SetObjPenWidth(k, o.width);
  }
  g.SetObjImgWaku(d.chk_ObjImgWaku->isChecked() ? 1 : 0);
}

void FillSheetPage(TfrmOption& d, const SheetInfo& info) {
  d.chk_SheetCellOver->setChecked(info.overflow == 1);
  d.cbo_SheetGridKind->setCurrentIndex(ItemOf(info.gridKind, 3, 0));
  d.chk_LineCurUmu->setChecked(info.cursorLine == 1);
  d.cbo_LastLine->setCurrentIndex(ItemOf(info.dataEndLine, 6, 0));
  // Band rows 1..6 select the item with the same number, and any other count selects item 0.
  d.cbo_KougoLine->setCurrentIndex(info.bandRows >= 1 && info.bandRows <= 6 ? info.bandRows : 0);
  // A stored colour of 0 means the first preset band colour.
  const uint32_t band = info.bandColor == 0 ? TfrmOption::kBandColors[0] : uint32_t(info.bandColor);
  // If no preset equals the colour, the item stays at kBandItems, one past the presets, while the
  // panel still gets the exact colour.
  int item = TfrmOption::kBandItems;
  for (int i = 0; i < TfrmOption::kBandItems; ++i)
    if (TfrmOption::kBandColors[i] == band) item = i;
  d.cbo_KougoCR->setCurrentIndex(item);
  d.SetBandPanelColor(band);
  // An out-of-range start row or column selects nothing (-1). StoreSheetPage then keeps the old
  // value.
  d.cbo_KougoStart->setCurrentIndex(ItemOf(info.bandStartRow, d.cbo_KougoStart->count(), -1));
  d.cbo_KougoColStart->setCurrentIndex(ItemOf(info.bandStartColumn, d.cbo_KougoColStart->count(), -1));
  d.UpdateBandEnabling();
}

// Stores the sheet page into the sheet's info and pushes the same values into the grid view, so
// the open sheet shows them without being reloaded.
void StoreSheetPage(TfrmOption& d, SheetInfo& info, CMyKavDraw& view) {
  info.overflow = d.chk_SheetCellOver->isChecked() ? 1 : 0;
  info.gridKind = std::max(0, d.cbo_SheetGridKind->currentIndex());
  info.cursorLine = d.chk_LineCurUmu->isChecked() ? 1 : 0;
  // Index -1 (no selection) leaves the stored value unchanged. The same rule applies to the band
  // start row and column below.
  if (d.cbo_LastLine->currentIndex() >= 0) info.dataEndLine = d.cbo_LastLine->currentIndex();
  info.bandRows = std::max(0, d.cbo_KougoLine->currentIndex());
  info.bandColor = int32_t(d.BandPanelColor());
  if (d.cbo_KougoStart->currentIndex() >= 0) info.bandStartRow = d.cbo_KougoStart->currentIndex();
  if (d.cbo_KougoColStart->currentIndex() >= 0) info.bandStartColumn = d.cbo_KougoColStart->currentIndex();
  view.SetCellOverflow(info.overflow);
  view.SetGridKind(info.gridKind);
  view.SetCursorLine(info.cursorLine);
  view.SetDataEndLine(info.dataEndLine);
  view.SetBandRows(info.bandRows);
  view.SetBandColor(plat::ColorRef(info.bandColor));
  view.SetBandStartRow(info.bandStartRow);
  view.SetBandStartCol(info.bandStartColumn);
}

void StoreRecordPage(TfrmOption& d, CMyDB& db) {
  // An unchecked record box stores 0 rows per record, which FillRecordPage reads back as "no
  // record definition".
  const int rows = d.chk_RecTg->isChecked() ? NumberOr(d.txt_TgRecGyo, 0) : 0;
  // Item 0 of the field list means no field row (-1). The top row is shown 1-based and stored
  // 0-based, so unreadable text gives row 0.
  db.SetRecordDef(rows, d.cbo_TgField->currentIndex() - 1, NumberOr(d.txt_TgDataTopRow, 1) - 1);
  db.SetAutoCopyLastRecord(d.chk_TgAutoCp->isChecked() ? 1 : 0);
  const int card = d.cbo_FromCard->currentIndex();
  if (card <= kNoCardItem) {
    db.SetCardSheet(-1);
  } else {
    db.SetCardSheet(d.cbo_FromCard->currentText().section(QLatin1Char(':'), 0, 0).trimmed().toInt() - 1);
  }
  // The list column is shown 1-based and stored 0-based. It is -1 unless a card sheet is chosen
  // and linking is checked. The stored list row is kept as it was.
  const int column = card > kNoCardItem && d.chk_LinkCardOn->isChecked() ? NumberOr(d.txt_LinkCardCol, 0) - 1 : -1;
  db.SetCardListColumn(column, db.GetCardListRow());
}

}  // namespace

void TfrmData::FillRecordPage(TfrmOption& d) {
  CMyDB& db = *m_db;
  const int rows = db.GetRowsPerRecord();
  d.chk_RecTg->setChecked(rows > 0);
  // A sheet without records still shows 1, so ticking the box gives a usable count.
  SetNumber(d.txt_TgRecGyo, rows > 0 ? rows : 1);
  const int field = db.GetFieldRow();
  // Field row r is item r + 1, because item 0 stands for "no field row". A row beyond the list
  // selects item 0.
  d.cbo_TgField->setCurrentIndex(field >= 0 && field + 1 < d.cbo_TgField->count() ? field + 1 : 0);
  SetNumber(d.txt_TgDataTopRow, db.GetRecordTopRow() + 1);
  d.chk_TgAutoCp->setChecked(db.GetAutoCopyLastRecord() != 0);
  // Other sheets of this book that have a record definition can be linked.
  d.cbo_FromCard->addItem(QStringLiteral("（カード連携しない）"));
  int selected = kNoCardItem;
  CMyLine* list = Sheets();
  // Lists every other sheet that has a record definition. The current tab and any sheet whose data
  // cannot be found are skipped.
  for (int i = 0; list && i < list->GetCount(); ++i) {
    const SheetInfo* info = mainwin_core::SheetAt(list, i);
    if (!info || i == m_currentTab) continue;
    const CMyDB* other = m_main->Core().GetSheetDB(info->sheetIndex);
    if (!other || other->GetRowsPerRecord() <= 0) continue;
    d.cbo_FromCard->addItem(plat::ToQString(plat::FormatUtf8("%d : ", i + 1) + info->name));
    // The card sheet is matched by its position i in the sheet list, the same 0-based number that
    // StoreRecordPage parses back.
    if (db.GetCardSheet() == i) selected = d.cbo_FromCard->count() - 1;
  }
  // A stored card sheet that is not listed leaves item 0, so OK would store no card link.
  d.cbo_FromCard->setCurrentIndex(selected);
  const int column = db.GetCardListColumn();
  d.chk_LinkCardOn->setChecked(column >= 0);
  SetNumber(d.txt_LinkCardCol, column >= 0 ? column + 1 : 1);
}

void TfrmData::mnuOptionOptionClick() { ExchangeOptions(m_optionPage); }

// Order matters here. An open edit is committed and the record flushed before the pages are
// filled. The page shown is remembered even on cancel, and values are stored only when the result
// is 1. Global settings are stored before the sheet and record pages, and redraws come last.
void TfrmData::ExchangeOptions(int page) {
  CMyGlobal* global = m_main->Global();
  if (!global || !m_grid) return;
  if (IsEditing()) CommitEdit();
  TfrmOption dialog(this);
  SheetInfo* info = m_book ? mainwin_core::SheetAt(m_book->sheets, m_currentTab) : nullptr;
  if (!info || !m_db) {
    mainwin_core::Warn(u"シート情報がありません。");
    return;
  }
  m_db->FlushRecord();
  FillGlobalPages(dialog, *global);
  FillSheetPage(dialog, *info);
  FillRecordPage(dialog);
  dialog.UpdateRecordEnabling();
  dialog.SelectPage(page);
  dialog.FormShow(*global);
  RunDialog(dialog);
  // The page is saved before the result check, so a cancelled dialog reopens on the same page.
  m_optionPage = dialog.CurrentPage();
  if (dialog.GetResult() != 1) return;

  StoreGlobalPages(dialog, *global);
  // New drawing objects and drags take the grid and the object defaults at once, in both windows.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    if (TfrmData* window = m_main->Window(slot)) window->ApplyObjectOptions();
  }
  StoreSheetPage(dialog, *info, m_grid->View());
  StoreRecordPage(dialog, *m_db);
  // The dialog's record and view marks decide what follows. Only the record mark causes a
  // recalculation and resets card modes, and either mark sets the modified mark.
  const bool record = dialog.IsRecordMarked(), view = dialog.IsViewMarked();
  if (record) m_db->RecalcAll();
  UpdateScrollRanges();
  Redraw(0);
  // The other window shows its own book with the same options.
  for (int slot = 0; slot < kSlotCount; ++slot) {
    TfrmData* other = m_main->Window(slot);
    if (other && other != this) other->Redraw(0);
  }
  if (record || view) SetModifiedMark(1);
  if (record) ResetCardModes();
}
