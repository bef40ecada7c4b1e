// Cell contents: reading a cell's value or one of its text forms, and assigning a text to a cell.
#include "macroruntime/builtins_cells_run.h"

namespace {

// The sheet's cursor and selection, put back after a store that moved them.
class SavedSelection {
 public:
  explicit SavedSelection(CMyDB& db)
      : m_db(db), m_kind(db.GetSelKind()), m_block(db.IsBlockOn()),
        m_column(db.GetCursorColumn()), m_row(db.GetCursorRow()) {
    db.GetSelRange(&m_c1, &m_r1, &m_c2, &m_r2);
  }
  void Restore() {
    m_db.SetCursor(m_column, m_row, 1);
    if (!m_block) return;
    switch (m_kind) {
      case kSelRows:
        m_db.SelectRows(m_r1, m_r2);
        break;
      case kSelColumns:
        m_db.SelectColumns(m_c1, m_c2);
        break;
      case kSelSheet:
        m_db.SelectAll();
        break;
      default:
        // A block keeps the cursor in one corner and the anchor in the opposite one.
        m_db.SetSelection(m_column == m_c1 ? m_c2 : m_c1, m_row == m_r1 ? m_r2 : m_r1, m_column, m_row);
        break;
    }
  }

 private:
  CMyDB& m_db;
  DBSelKind m_kind;
  bool m_block;
  int m_column, m_row;
  int m_c1 = 0, m_r1 = 0, m_c2 = 0, m_r2 = 0;
};

// Display modes a macro may ask for: as entered, the value, the value with separators, the
// formula with card field references resolved.
bool IsTextKind(int kind) { return kind == 0 || kind == 1 || kind == 2 || kind == 9; }

int ReadCell(CellBuiltinRun& r, int column, int row, int mode) {
  if (r.db->SetCursor(column, row, 1) != 0) return r.Fail(-6405);
  r.db->BeginRead(column, row, 0);
  return r.PutText(r.db->ReadDisplayText(mode));
}

}  // namespace

namespace cellbuiltins {

int GetCell(CellBuiltinRun& r) {
  if (r.c.argCount != 2) return r.Fail(-6506);
  const int row = r.Index(0);
  const int column = r.Index(1);
  if (r.ReadError()) return r.ReadError();
  return ReadCell(r, column, row, 1);
}

int GetCellText(CellBuiltinRun& r) {
  if (!r.CountIn(2, 3)) return r.Fail(-6506);
  const int row = r.Index(0);
  const int column = r.Index(1);
  const int kind = r.c.argCount == 3 ? r.Int(2) : 0;
  if (r.ReadError()) return r.ReadError();
  if (!IsTextKind(kind)) return r.Fail(-6321);
  return ReadCell(r, column, row, kind);
}

int SetCell(CellBuiltinRun& r) {
  if (r.c.argCount != 2) return r.Fail(-6508);
  const int row = r.Index(0);
  const int column = r.Index(1);
  const char16_t* text = r.ValueText();
  if (r.ReadError()) return r.ReadError();
  // Storing moves the sheet's cursor; the assignment leaves cursor and selection as they were.
  SavedSelection saved(*r.db);
  const int result = r.db->SetCellText(column, row, text, 0);
  saved.Restore();
  return result < 0 ? r.Fail(-6301) : 0;
}

}  // namespace cellbuiltins
