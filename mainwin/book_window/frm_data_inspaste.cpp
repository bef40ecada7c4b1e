// Inserting copied (or cut) whole rows or columns at the selected rows or columns: the rows are
// inserted first and the copy is pasted into them, so nothing below is overwritten. A cut on the
// same sheet moves the block: its old rows are deleted afterwards and the moved block stays marked
// as cut, so it can be moved on.
#include "core/db.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "book/main_core.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/start/frm_main.h"
#include "platform/base/prompt.h"

namespace {

void Caution(const char16_t* text) {
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
}

// One axis of the operation, so rows and columns share the steps.
struct Axis {
  bool columns;
  int Select(CMyDB* db, int first, int last) const {
    return columns ? db->SelectColumns(first, last) : db->SelectRows(first, last);
  }
  int Insert(CMyDB* db) const { return columns ? db->InsertColumns(1) : db->InsertRows(1); }
  int Delete(CMyDB* db) const { return columns ? db->DeleteColumns() : db->DeleteRows(); }
};

}  // namespace

void TfrmData::mnusColInsPasteClick() { InsertCopied(1); }

void TfrmData::mnusRowInsPasteClick() { InsertCopied(0); }

void TfrmData::InsertCopied(int columns) {
  if (!m_grid || !m_db) return;
  CommitEdit();
  const Axis axis{columns == 1};
  CMyDB* source = m_main->Core().GetCopySource();
  int kind = 0, sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
  if (!source || !source->GetCopyMark(&kind, &sx1, &sy1, &sx2, &sy2)) {
    Caution(u"コピー元がありません。");
    return;
  }
  if (kind != (axis.columns ? kSelColumns : kSelRows)) {
    Caution(u"コピー元の範囲が不正です。");
    return;
  }
  if (m_db->IsCardMode()) {
    plat::ShowMessage(u"カードモード中は処理出来ません。", plat::kCaptionStop, plat::PromptIcon::Error);
    return;
  }
  CMyKavDraw& view = m_grid->View();
  if (view.GetSelectionKind() != (axis.columns ? kViewSelColumns : kViewSelRows)) {
    Caution(u"コピー先の範囲が不正です。");
    return;
  }
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  view.GetSelectionRange(&c1, &r1, &c2, &r2);
  const int s1 = axis.columns ? sx1 : sy1, s2 = axis.columns ? sx2 : sy2;
  const int t = axis.columns ? c1 : r1;
  int n = 0;
  if (axis.columns) n = c1 == c2 ? s2 - s1 + 1 : c2 - c1 + 1;
  else n = r1 == r2 ? source->CountVisibleRecords(s1, s2) : m_db->CountVisibleRecords(r1, r2);
  if (n <= 0) {
    Caution(u"コピー先の範囲が不正です。");
    return;
  }
  m_db->FlushRecord();
  source->FlushRecord();
  const bool sameSheet = source == m_db;
  const bool cut = source->IsCutMark();
  int from = s1, to = s2;
  if (sameSheet) {
    if (t == s1) return;
    if (t > s1 && t <= s2) {
      Caution(u"コピー先の範囲が不正です。");
      return;
    }
    if (axis.columns ? view.CheckFixedColumns(1, t, t + n - 1) : view.CheckFixedRows(1, t, t + n - 1)) return;
  }
  axis.Select(m_db, t, t + n - 1);
  const int inserted = axis.Insert(m_db);
  if (inserted < 0) {
    // Nothing was inserted, so nothing may be pasted over the cells at the target.
    CMyKavDraw::ReportInsertFailure(axis.columns ? 1 : 0, inserted);
    Redraw(0);
    return;
  }
  SetModifiedMark(1);
  if (sameSheet) {
    if (t < s1) {
      from += n;
      to += n;
    }
    // The mark lies on the old place of the block; it follows the block to its new place.
    axis.Select(m_db, from, to);
    m_db->SetCopyMark(0);
  }
  axis.Select(m_db, t, t + n - 1);
  const int pasted = m_db->PasteMarked(source);
  if (pasted != 0) CMyKavDraw::ReportPasteResult(pasted);
  if (!axis.columns && m_db->IsFilterActive()) view.SelectRows(t, t + n - 1, 0, 0);
  if (sameSheet && cut && pasted == 0) {
    axis.Select(m_db, from, to);
    if (axis.Delete(m_db) == 0) {
      // The old block is gone; the moved one sits where the rows were inserted, shifted back by
      // the deleted block's size when it lay above (left of) the target.
      const int size = to - from + 1;
      const int first = from < t ? t - size : t;
      if (axis.columns) view.SelectColumns(first, first + n - 1, 1, 1);
      else view.SelectRows(first, first + n - 1, 1, 1);
    }
  }
  UpdateScrollRanges();
  Redraw(0);
}
