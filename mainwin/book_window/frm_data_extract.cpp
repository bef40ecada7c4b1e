// The extraction into a new sheet: the command, the new sheet, and copying the records of the
// current sheet (or, through a card sheet, of its data sheet) that satisfy the conditions.
#include <QApplication>
#include <QCheckBox>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

#include "core/db.h"
#include "core/line.h"
#include "mainwin/book_window/book_grid.h"
#include "book/core_util.h"
#include "mainwin/dialogs/frm_card_where_list.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_grid.h"
#include "mainwin/start/frm_main.h"
#include "mainwin/dialogs/frm_option.h"

using mainwin_core::SheetAt;
using mainwin_core::Warn;

namespace {
// The hourglass while records are copied.
class WaitCursor {
 public:
  // Qt keeps override cursors on a stack, so each WaitCursor pushes one hourglass and its
  // destructor pops exactly that one, even on an early return.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Undo recording off for the copies into the new sheet, back as it was on every exit.
class NoUndo {
 public:
  // SetUndoRecording's return value is kept as the setting to hand back, so a sheet that was
  // already recording nothing stays that way after the copies.
  explicit NoUndo(CMyDB* db) : m_db(db), m_was(db->SetUndoRecording(0)) {}
  ~NoUndo() { m_db->SetUndoRecording(m_was); }

 private:
  CMyDB* m_db;
  uint8_t m_was;
};

// True when the record passes every condition; read(c) gives the tested cell's value text.
template <typename Read>
bool Passes(const CardWhere* conditions, int count, Read read) {
  // With zero conditions the loop never runs and every record passes.
  for (int i = 0; i < count; ++i) {
    const CardWhere& c = conditions[i];
    const char16_t* text = read(c);
    // A cell that cannot be read is tested as empty text. A condition holds only when
    // TestFilterCondition returns exactly 1, and the negate flag is applied inside that test.
    if (TfrmData::TestFilterCondition(text ? text : u"", c.text, c.negate, c.kind) != 1) return false;
  }
  return true;
}
}  // namespace

// Copies count whole rows. For example, first 3, at 0 and count 2 copy source rows 3..4 onto
// target rows 0..1. The source selection is marked for copying first, so PasteMarked on the target
// can take it from source.
void TfrmData::CopyRowsInto(CMyDB* source, int first, CMyDB* target, int at, int count) {
  source->SelectRows(first, first + count - 1);
  source->SetCopyMark(0);
  target->SelectRows(at, at + count - 1);
  // A record that cannot be pasted is left out; the extraction goes on.
  target->PasteMarked(source);
}

// Before extracting, the edit in progress and the current record are stored, so the conditions
// test what is on screen.
void TfrmData::mnuDataCardOutClick() {
  if (!m_grid || !m_db) return;
  CommitEdit();
  m_db->FlushRecord();
  // Without a record height there are no records to step through, so the options dialog opens on
  // its record page instead.
  if (m_db->GetRowsPerRecord() <= 0) {
    Warn(u"レコード定義してください。\n（[オプション]-[レコード・カード]より設定）");
    ExchangeOptions(TfrmOption::kPageRecord);
    return;
  }
  // An active filter hides rows, so extraction is refused until the filter is removed.
  if (m_db->IsFilterActive()) {
    Warn(u"フィルタ機能を解除してから実行してください。");
    return;
  }
  // A card sheet tests its linked data sheet. GetCardDataSheet returning null stops the command.
  const bool card = m_db->GetCardSheet() != -1;
  CMyDB* source = m_db;
  if (card && !(source = GetCardDataSheet(1))) return;
  TfrmCardWhereList dialog(this);
  dialog.Setup(source, m_prevExtract.showPrevious, m_prevExtract.byName, m_prevExtract.sheetName,
               m_prevExtract.count, m_prevExtract.conditions);
  RunDialog(dialog);
  // Whether previous conditions are shown is remembered even when the dialog is cancelled. The
  // conditions themselves are only remembered when it is not.
  m_prevExtract.showPrevious = dialog.chk_Prev->isChecked() ? 1 : 0;
  if (dialog.GetResult() == TfrmCardWhereList::kResultCancelled) return;
  m_prevExtract.count = dialog.GetCount();
  m_prevExtract.byName = dialog.IsByName();
  // The whole condition array is copied, not just the first count entries, so conditions past the
  // count also come back in the next dialog.
  std::copy(dialog.GetConditions(), dialog.GetConditions() + kCardWhereMax, m_prevExtract.conditions);
  // The name is taken from the current tab before extraction adds a new sheet. It is cut to
  // kPrevSheetNameUnits - 1 UTF-16 units.
  m_prevExtract.sheetName = tab_Main->tabText(tab_Main->currentIndex()).left(kPrevSheetNameUnits - 1).toStdU16String();
  const int done = card ? ExtractCardRecords(source, m_prevExtract.conditions, m_prevExtract.count)
                        : ExtractRecords(m_prevExtract.conditions, m_prevExtract.count);
  // A non-zero result means no sheet was added, so nothing is redrawn or marked modified.
  if (done != 0) return;
  m_grid->Render(scr_Bottom->value(), scr_Right->value(), 1);
  pai_Grid->update();
  tab_Main->update();
  SetModifiedMark(1);
}

// Header rows above the record top are copied as they are. Records that pass are then packed one
// after another below them. For example, top 2, height 3 and end row 14 give (14-2)/3 = 4 records
// at rows 2, 5, 8 and 11.
int TfrmData::ExtractRecords(const CardWhere* conditions, int count) {
  // The source is captured here because AddImportSheet makes the new sheet the current m_db.
  CMyDB* s = m_db;
  const int r = s->GetRowsPerRecord();
  const int t = s->GetRecordTopRow();
  if (r <= 0) return -1;
  if (AddImportSheet(u"") != 0) return -1;
  CMyDB* n = m_db;
  WaitCursor wait;
  {
    NoUndo off(n);
    n->CopySheetDefaults(s);
    n->CopyColumnDefs(s);
    if (t > 0) CopyRowsInto(s, 0, n, 0, t);
    // At least one record is always tested, even when the end row is above the top.
    const int records = std::max(1, (s->GetRecordEndRow() - t) / r);
    int next = t;
    for (int i = 0, row = t; i < records; ++i, row += r) {
      const bool pass = Passes(conditions, count, [&](const CardWhere& c) {
        s->FlushRecord();
        // Each condition reads column c.column at the record's row plus both row offsets. If
        // BeginRead fails, the cell counts as empty text.
        if (!s->BeginRead(c.column, row + c.rowOffset + c.fieldRowOffset, 0)) return static_cast<const char16_t*>(nullptr);
        return s->ReadDisplayText(1);
      });
      if (!pass) continue;
      CopyRowsInto(s, row, n, next, r);
      next += r;
    }
  }
  // The copy mark left by CopyRowsInto is cleared on the source once the copying is over and undo
  // recording is back.
  s->ClearCopyMark();
  return 0;
}

// The card sheet shows one data record at a time. Each record is brought into view with
// SetCardTopRecord, tested through its card fields, and copied from the card's rows starting at
// the record top.
int TfrmData::ExtractCardRecords(CMyDB* data, const CardWhere* conditions, int count) {
  CMyDB* k = m_db;
  const int r = k->GetRowsPerRecord();
  const int t = k->GetRecordTopRow();
  const bool switched = !k->IsCardMode();
  // Card mode is switched on only when it was off, and it is switched off again on every exit
  // after that.
  if (switched && k->SetCardMode(1, data, 0) != 0) {
    Warn(u"カード連携先のレコード定義がありません。");
    return -1;
  }
  // If no sheet can be added, a card mode that was switched on here is undone before failing.
  CMyDB* n = AddImportSheet(u"") == 0 ? m_db : nullptr;
  if (!n) {
    if (switched) k->SetCardMode(0, nullptr, 0);
    return -1;
  }
  // The displayed record is saved so the card can be returned to it after the loop.
  const int top = k->GetCardTopRecord();
  WaitCursor wait;
  {
    NoUndo off(n);
    n->CopySheetDefaults(k);
    n->CopyColumnDefs(k);
    if (t > 0) CopyRowsInto(k, 0, n, 0, t);
    const int records = std::max(1, k->GetCardRecordCount());
    int next = t;
    for (int i = 0; i < records; ++i) {
      k->SetCardTopRecord(i);
      const bool pass = Passes(conditions, count, [&](const CardWhere& c) {
        return k->GetCardFieldText(c.column, c.rowOffset, c.fieldRowOffset, 1);
      });
      if (!pass) continue;
      // The card always shows the current record at the record top row, so those r rows are what
      // gets copied.
      CopyRowsInto(k, t, n, next, r);
      next += r;
    }
  }
  if (switched) k->SetCardMode(0, nullptr, 0);
  k->SetCardTopRecord(top);
  k->ClearCopyMark();
  return 0;
}
