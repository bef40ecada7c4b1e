// Calls into concerns that are not built yet. Each body stands in until its own file replaces it.
#include "core/db.h"

// Until undo recording lands: nothing is recorded and the operation goes on.
int CMyDB::RecordColumnWidthUndo(int first, int last) { return 0; }

// Until undo recording lands: there is no open area to close, so the operation goes on.
int CMyDB::CloseUndoArea(int result) { return 0; }

// Until pasting between sheets lands: no format can be imported (0, as for a full table).
int CMyDB::ImportFormat(CMyDB* source, const CellFormat* format) { return 0; }

// Until pasting between sheets lands: the column entry is left as it is.
int CMyDB::CopyColumnDefFrom(int toColumn, CMyDB* source, int sourceColumn) { return 0; }

// Until copy marks land: forgetting the mark only drops its two flags.
void CMyDB::ClearCopyMark() {
  m_copyMark = false;
  m_cutMark = false;
}
