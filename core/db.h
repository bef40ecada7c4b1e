// CMyDB: one sheet of a book. Rows are kept packed, one record per row in a CMyLine; every change
// of a row goes through the sheet's one record buffer, which unpacks a row into cells, takes the
// changes and packs it back. The sheet also owns the format table, the font list, the column
// entries, the cursor and the selection. The class is split over db_*.cpp files by concern.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <memory>

#include "core/cal.h"
#include "core/db_limits.h"
#include "core/db_types.h"
#include "core/line.h"
#include "core/row_list.h"
#include "core/undo.h"

class CMyUndo;
class CMyFile;
class RowTextProbe;
class RowIntake;

// ---- Cell function types ----
// The function of a cell text: "=C:" functions work across their row, "=R:" ones down their column.
enum CellFuncKind : int {
  kFuncNone = 0,
  kFuncSum = 1,
  kFuncCalc = 2,
  kFuncTime = 3,
  kFuncUnion = 4,
  kFuncRowBase = 1000,  // "=R:" kinds are this + the "=C:" kind
  kFuncRSum = 1001,
  kFuncRCalc = 1002,
  kFuncRTime = 1003,
  kFuncRUnion = 1004,
};

// One parsed argument of the formula being evaluated.
struct FuncArg {
  int32_t kind;          // 0 empty, 1 number, 9 text
  int32_t number;
  char16_t text[66];     // at most 64 characters and the terminator
};
inline constexpr int kFuncArgEmpty = 0;
inline constexpr int kFuncArgNumber = 1;
inline constexpr int kFuncArgText = 9;
inline constexpr int kFuncArgCount = 10;
inline constexpr int kFuncArgTextChars = 64;

// One entry of the sheet's list of "=R:" cells (rows 0-based, the summed range inclusive).
struct RFuncEntry {
  int32_t column;
  int32_t row;
  int32_t firstRow;
  int32_t lastRow;
  int32_t dirty;
  int32_t kind;  // CellFuncKind
};
static_assert(sizeof(RFuncEntry) == 24);

// ---- Format changes ----
// The format changes of CMyDB::ChangeFormats.
enum FormatChangeKind : int {
  kFormatTextColor = 1,        // text colour, own-text-colour flag set
  kFormatBackColor = 2,        // back colour, own-back-colour flag set
  kFormatHAlign = 3,
  kFormatVAlign = 4,
  kFormatBorders = 5,          // side set
  kFormatFont = 6,
  kFormatFontAndColor = 7,
  kFormatResetTextColor = 8,   // text colour, own-text-colour flag cleared
  kFormatResetBackColor = 9,   // back colour, own-back-colour flag cleared
  kFormatDisplayType = 10,     // display type and its parameter byte
  kFormatThousandsSep = 11,
};
// Side set: styles of the four sides, then a mask per side.
inline constexpr int kBorderSetBytes = 8;
inline constexpr uint8_t kBorderMaskReach = 1;  // the side, and a removal reaches the neighbour
inline constexpr uint8_t kBorderMaskOnly = 2;   // the side only

// ---- Filter and sort types (db_filter.cpp, db_sort*.cpp) ----
// One condition of a sheet's column filter, kept byte for byte as the filter dialog writes it.
struct FilterCond {
  int32_t multi;        // 0 a single condition; 1 one keyword of a keyword list of the column
  int32_t column;       // 0-based column the condition tests
  int32_t startRow;     // first row the filter applies to; rows above it are headings
  int32_t match;        // MatchKind 0..16
  uint8_t except;       // 1: the rows that do not match are the ones that pass
  uint8_t reserved;
  char16_t keyword[53]; // NUL-ended, at most 50 characters
};
static_assert(sizeof(FilterCond) == 124);
static_assert(std::is_trivially_copyable_v<FilterCond>);
inline constexpr int kFilterListBlock = 2048;
inline constexpr int kFilterKeywordChars = 50;

// One sort key of a sheet: kind 2 compares numbers, any other kind texts.
struct SortKey {
  int32_t column;
  int32_t kind;
  uint8_t descending;
};
static_assert(sizeof(SortKey) == 12);
inline constexpr int kSortKeyNumeric = 2;
inline constexpr int kMaxSortKeys = 9;
inline constexpr int kMaxSortColumn = 1000;

class CMyDB {
 public:
  // ---- Lifetime (db_structure.cpp) ----
  CMyDB();
  virtual ~CMyDB();
  CMyDB(const CMyDB&) = delete;
  CMyDB& operator=(const CMyDB&) = delete;
  // Empties the sheet: rows, column entries, formats, fonts, name, cursor and selection.
  void Reset();
  // Links the sheet with the book's undo store; result the sheet number.
  int SetUndo(int16_t sheetNumber, CMyUndo* undo);
  // Switches the book's undo recording on or off; the previous state, 0 without an undo store.
  uint8_t SetUndoRecording(uint8_t on);

  // ---- Formats and fonts (db_formats.cpp) ----
  // Format entry index, entry 1 when the index is outside the table.
  const CellFormat& GetFormat(int index) const;
  const CellFormat& GetDefaultFormat() const { return GetFormat(1); }
  int GetFormatCount() const { return m_formatCount; }
  // Grows the table when count reaches its capacity; 0, or -1 out of memory (table emptied).
  int EnsureFormatCapacity(int count);
  // Index of an equal entry, appending it when none; 0 when the table is full.
  int FindOrAddFormat(const CellFormat& format);
  // Stores font 0 and sets the default row height from it; result this sheet.
  CMyDB* SetDefaultFont(const CellFont& font);
  const CellFont* GetDefaultFont() const;
  // Font entry, font 0 when the index is outside the list.
  const CellFont* GetFont(int index) const;
  int GetFontCount() const { return m_fontCount; }
  // Index of a font equal in all 100 bytes, appending it when none; -1 when the list is full.
  int FindOrAddFont(const CellFont& font);

  // ---- Columns (db_columns.cpp) ----
  int GetColumnEntryCount() const { return m_columnCount; }
  // The column's entry, made with defaults (and the ones before it) when missing; null on failure.
  ColumnInfo* ColumnDefAt(int column);
  // The column's entry, null when the column has none.
  const ColumnInfo* GetColumnInfo(int column) const;
  // Resets the entry to format 1 and the default width; result as CMyLine::SetLine.
  int ResetColumnDef(int column);
  int GetColumnWidth(int column) const;
  // 0, or -1 when the entry cannot be made.
  int SetColumnWidth(int column, int width);
  // Sets the widths of a column range with one undo step; 0, -1 refused or undo declined.
  int SetColumnWidths(int first, int last, int width);
  int GetDefaultColumnWidth() const { return m_defaultColumnWidth; }
  // 0 gives the standard width; other widths are clamped to the allowed range.
  void SetDefaultColumnWidth(int width);
  int GetDefaultRowHeight() const { return m_defaultRowHeight; }
  // Takes another sheet's default row height, column width and default format; result 0.
  int CopySheetDefaults(CMyDB* other);
  // Copies every column entry of another sheet; result its column entry count.
  int CopyColumnDefs(CMyDB* other);
  // Takes another sheet's stored row format and height into the open buffer; 0, or -1.
  int TakeRowFormatFrom(CMyDB* other, int row);

  // ---- Packed rows and the record buffer (db_rows.cpp) ----
  // Unpacks a row into the buffer, overwriting an open buffer unstored; result 0.
  int OpenRecord(int row);
  int OpenRecordNoPad(int row, bool noPad);
  // Packs the buffer as the row's record and closes it; 0, or -1 nothing open / row out of range.
  int StoreRecord();
  int FlushRecord() { return StoreRecord(); }
  void CloseRecordBuffer() { m_rec.open = false; }
  // The open row, -1 when none.
  int GetOpenRow() const { return (m_rec.open && m_rec.row >= 0 && m_rec.row < kMaxRows) ? m_rec.row : -1; }
  // Packs the buffer into the pack buffer; result the packed size.
  int PackRecord();
  // Exact size the buffer packs to.
  int GetPackedSize() const;
  const uint8_t* GetPackedData() const { return m_pack.data(); }
  // Stored rows, or the open row + 1 when that is greater.
  int GetRowCount() const;
  int GetStoredRowCount() const { return m_records.GetCount(); }
  // Bytes of a stored record's header (flags, row format, attributes) within length bytes.
  static int RecordHeaderLength(const uint8_t* record, int length);
  // Puts stored rows into their compact form (row_list.h) for about budget, going on where the
  // last call stopped (a call does at least a row); the rows the read cursors stand on and the
  // open row stay as they are. Only for moments when nothing else holds a row's bytes: the window
  // calls it when it is idle. True when a whole pass found nothing more to do.
  bool CompactRows(std::chrono::microseconds budget);
  // Whether the stored row is held in its compact form (for tests).
  bool IsRecordCompact(int row) const { return m_records.IsCompact(row); }
  int GetRecordSize(int row) const;
  const uint8_t* GetRecordData(int row) const;
  // Exact packed size of the open row if the cells of columns first..last were left out.
  int GetRecordSizeExcept(int first, int last) const;
  int GetUsedColumnCount() const;
  // 1-based column of the last cell with text, 0 when none; flag 1 reads the open buffer.
  int GetLastFilledColumn(int row, int flag) const;
  // False only when no cell of the stored row can show a text (value or formula part) holding
  // pattern: the pattern's characters appear nowhere in the row's bytes. True for an empty
  // pattern, the open row, a card sheet and a row with texts kept in an old form.
  bool RowMayContain(int row, std::u16string_view pattern) const;
  // The same with the pattern's byte forms prepared once, for a walk over many rows.
  bool RowMayContain(int row, const RowTextProbe& probe) const;
  // The first row from row on to last (step 1) or back to last (step -1), both included, that
  // is visible and may contain the text; -1 when there is none.
  int NextRowMayContain(int row, int last, int step, const RowTextProbe& probe) const;
  int GetRecordCellCount(int row) const;
  const CellFormat& GetColumnFormat(int column) const;
  const CellFormat& GetStoredRowFormat(int row) const;
  const CellFormat& GetOpenCellFormat(int column) const;
  void SetOpenCellFormat(int column, int formatIndex);
  const CellFormat& GetOpenRowFormat() const;
  void SetOpenRowFormat(int formatIndex);
  // Makes each buffer cell of the range an empty cell with the format.
  void FillEmptyCells(int first, int last, int formatIndex);
  // Copies a buffer cell (only its format with formatOnly).
  void CopyOpenCell(int source, int target, bool formatOnly);
  // Cell item walking over packed bytes.
  static int GetItemSize(const uint8_t* item);
  // Checks a cell item held in avail bytes: its size, 0 the end of the row, -1 a single-byte
  // text holds a byte outside 20..125, -2 a single-byte text of 100 bytes or more, -3 the item
  // runs past the bytes.
  static int CheckItem(const uint8_t* item, int avail);
  static const uint8_t* GetFirstItem(const uint8_t* record);
  static const uint8_t* GetNextItem(const uint8_t* item);

  // ---- Row flags and attributes (db_rowattr.cpp) ----
  // Sets an attribute of the open buffer's header (replacing the kind); result 0.
  int PutRowAttr(int kind, int value);
  // 1 removed, 0 not present.
  int DeleteRowAttr(int kind);
  // Reads an attribute of the stored record.
  bool GetRowAttr(int row, int kind, int* value) const;
  int GetRowHeight(int row) const;
  // GetRowHeight added up over the rows from..to-1.
  int SumRowHeights(int from, int to) const;
  // Changes when a stored row may have changed or moved (a store, a flag, an insertion, a
  // deletion, a sort, clearing; not a read): with the row count and the default row height
  // unchanged as well, every GetRowHeight answers as before.
  uint64_t GetRowsChangeCount() const { return m_records.GetChangeCount(); }
  // Flag kind 1 hidden, 2 hidden by extraction; true when done.
  bool SetRecordFlag(int kind, int row, bool on);
  bool SetRecordHidden(int row, bool on) { return SetRecordFlag(1, row, on); }
  bool SetRecordFiltered(int row, bool on) { return SetRecordFlag(2, row, on); }
  // Flag kind 1, 2, or 3 either.
  bool GetRecordFlag(int kind, int row) const;
  bool IsRecordHidden(int row) const { return GetRecordFlag(1, row); }
  bool IsRecordFiltered(int row) const { return GetRecordFlag(2, row); }
  bool IsRecordVisible(int row) const { return !GetRecordFlag(3, row); }
  int CountVisibleRecords(int a, int b) const;
  // Clears the extraction flag of every stored row; result the row count.
  int ClearFilteredFlags();

  // ---- Cursor and selection (db_selection.cpp) ----
  int SetCursor(int column, int row, int endBlock);
  int GetCursorColumn() const { return m_cursorColumn; }
  int GetCursorRow() const { return m_cursorRow; }
  int SetSelection(int anchorColumn, int anchorRow, int column, int row);
  int SelectAll();
  int SelectColumns(int first, int last);
  int SelectRows(int first, int last);
  bool IsBlockOn() const { return m_block; }
  DBSelKind GetSelKind() const;
  void GetSelRange(int* firstColumn, int* firstRow, int* lastColumn, int* lastRow) const;

  // ---- Accessors (db_structure.cpp) ----
  int GetSheetId() const { return m_sheetId; }
  void SetSheetId(int id) { m_sheetId = id; }
  const char16_t* GetName() const { return m_name; }
  void SetName(const char16_t* name);
  void SetYearText(const char16_t* year);
  const char16_t* GetYearText() const { return m_yearText; }
  bool IsModified() const { return m_modified != 0; }
  void SetModified() { m_modified = 1; }
  void ClearModified() { m_modified = 0; }
  const char16_t* GetMessage() const { return m_message.c_str(); }
  bool HasCopyMark() const { return m_copyMark; }
  bool IsCutMark() const { return m_cutMark; }
  int GetSortKeyCount() const { return m_sortKeyCount; }
  void SetFilterActive(int value) { m_filterActive = value; }
  int GetFilterStartRow() const { return m_filterStartRow; }
  int GetHeaderValue0() const { return m_headerValue0; }
  int GetWidestCellCount() const { return m_widest; }

  // ---- Cell functions (db_func_*.cpp) ----
  // CellFuncKind of a text: exact, case-sensitive "=C:" or "=R:" and a name with its "(".
  static int GetCalcKind(const char16_t* text);
  // 0 for a single-byte cell, else the kind of its text.
  static int GetCellCalcKind(const uint8_t* item);
  // For a function text the part after the first TAB (the end without one); other texts as given.
  static const char16_t* SkipToValue(const char16_t* text);
  // Value part of a cell of the open record; empty when the cell is missing or holds nothing.
  const char16_t* GetCellValueText(int column);
  // Fills the argument slots from the text after the first "("; the count, or -1.
  int ParseFuncArgs(const char16_t* text);
  const FuncArg& GetFuncArg(int index) const { return m_funcArgs[index]; }
  // Evaluates the open record's function cells: every "=C:" cell, the "=R:" cells when column is
  // -1 or theirs. 0, or -1 when no record is open.
  int EvalFunctions(int column);
  // Enters an "=R:" cell with its row range; the entry's index or -1.
  int RegisterRFunc(int column, int row, const uint8_t* item);
  // kind 0 removes the cell's entry (its former index or -1); any other kind adds or replaces it.
  int SetRFuncEntry(int kind, int column, int row, int firstRow, int lastRow);
  // Follows inserted (kind 0 rows, 10 columns) or deleted (1 rows, 11 columns) ranges.
  void ShiftRFuncs(int kind, int x1, int y1, int x2, int y2);
  // Marks the entries that sum this cell (nothing while their recalculation runs).
  void MarkRFuncsDirty(int column, int row);
  // Re-evaluates the marked "=R:" cells.
  void RecalcDirtyRFuncs();
  // Rebuilds the "=R:" list and re-evaluates every function cell of the sheet.
  void RecalcAll();
  int GetRFuncCount() const { return m_rfuncs ? m_rfuncs->GetCount() : 0; }
  // The entry, null when out of range.
  const RFuncEntry* GetRFuncEntry(int index) const;
  // The number as text (decimals clamped to 0..5) in a buffer that the next call overwrites.
  const char16_t* NumberToText(double value, int decimals);
  // Inserts thousands separators into a number text in place; 1 done, 0 left alone.
  static int InsertThousandsSep(char16_t* text);
  // Time texts "hh:mm" (hours 00..99).
  static bool IsTimeText(const char16_t* text);
  // 0 empty text, -1 not a time, 1 read.
  static int ParseTime(const char16_t* text, int* hour, int* minute);
  static int CompareTime(int h1, int m1, int h2, int m2);
  static void TimeDiff(int h1, int m1, int h2, int m2, int* hours, int* minutes);
  // Looks a field name up in the field rows: 0 found (column, row offset), -1 not found.
  int FindFieldName(bool braces, const char16_t* text, int* column, int* rowOffset);
  // Copies the formula with every "${name}" as "$" and the 1-based column; its length, or -1.
  int ExpandFieldRefs(std::u16string* out, const char16_t* text);
  // ---- Cell texts: storing (db_cells_store.cpp) ----
  // Stores a text in a cell: card redirect, automatic record copy, undo and, with recalc 1, the
  // row's functions. 0, -2 outside the sheet, -100 text too long, -103 row too large, or the
  // negative code of the data sheet or of the record copy.
  int SetCellText(int column, int row, const char16_t* text, int recalc);
  // The same with the text's length known (the import, which has it from the reader).
  int SetCellText(int column, int row, const char16_t* text, size_t length, int recalc);
  // Stores a text into a cell of the open record buffer (convert 1: display-type input
  // conversions first). 0, -1 no row open, -100, -103.
  int StoreCellText(int column, const char16_t* text, int convert);
  int StoreCellText(int column, const char16_t* text, size_t length, int convert);
  // Stores count terminated texts (cell c from texts + starts[c], length ends[c] - starts[c])
  // as the cells 0.. of a row that holds nothing yet, exactly as SetCellText(c, row, text,
  // length, 0) for c = 0, 1, ... would, when that needs nothing but the cells: no card sheet,
  // no record copy, no undo recording, no row functions, no input conversion, no limit near.
  // The row is stored at once, the cursor left where the last call would leave it. true done;
  // false nothing stored, and the caller stores the cells one by one.
  bool StoreNewRowCells(int row, const char16_t* texts, const size_t* starts, const size_t* ends, int count);
  // Tells the user why a typed text was not stored (caption "注意", warning icon); nothing for
  // a result of 0 or more. Returns the result.
  static int ShowStoreError(int result);

  // ---- Cell texts: input conversions (db_cells_convert.cpp) ----
  // Normalised text in the message text, or null when the text is stored as typed.
  const char16_t* ConvertDateInput(const char16_t* text);
  const char16_t* ConvertTimeInput(const char16_t* text);
  const char16_t* ConvertDecimalInput(const char16_t* text, int decimals);

  // ---- Cell texts: reading (db_cells_read.cpp) ----
  // Places the read cursor on a cell; the cell item, the row's end marker, or null.
  const uint8_t* BeginRead(int column, int row, int storedOnly);
  // Moves the cursor one column right; the next item, the end marker once, then null.
  const uint8_t* ReadNext();
  // Whole text of the cursor cell; the empty string at an end item.
  const char16_t* ReadText();
  // Mode 0 formula part, 1 value part, 2 value with thousands separators, 9 formula with card
  // references resolved; any other mode the whole text.
  const char16_t* ReadDisplayText(int mode);
  // Format in force at the cursor.
  const CellFormat& ReadFormat() const;
  void SaveReadPos(int slot);
  void RestoreReadPos(int slot);
  // Switches to the other conversion buffer so that the previous text stays valid.
  void NextTextBuffer();
  // A UTF-16 item's text in place, or a single-byte item widened into the conversion buffer.
  const char16_t* GetItemText(const uint8_t* item);
  const CellAttr& GetCellAttr(int column, int row);
  // 0 none, 1 "=C:", 2 "=R:" met by the last ReadDisplayText.
  int GetLastCalcKind() const { return m_lastCalcKind; }

  // ---- Record definition (db_recdef.cpp) ----
  void SetRecordDef(int rowsPerRecord, int fieldRow, int topRow);
  int GetRowsPerRecord() const { return m_rowsPerRecord; }
  int GetFieldRow() const { return m_fieldRow; }
  int GetRecordTopRow() const { return m_recordTopRow; }
  // Row after the last record holding data; the record top row when none; the row count
  // without a record definition.
  int GetRecordEndRow();
  void SetAutoCopyLastRecord(int value);
  int GetAutoCopyLastRecord() const { return m_autoCopy; }
  void SetExtraDigit(int value);
  int GetExtraDigit() const { return m_extraDigit; }

  // ---- Card link (db_recdef_card.cpp) ----
  void SetCardSheet(int index);
  int GetCardSheet() const { return m_cardSheet; }
  void SetCardListColumn(int column, int rowOffset);
  int GetCardListColumn() const { return m_cardListColumn; }
  int GetCardListRow() const { return m_cardListRow; }
  bool IsCardListOn() const { return m_cardMode && m_cardListColumn >= 0; }
  bool IsCardMode() const { return m_cardMode; }
  // 0, or -1 when the data sheet has no record definition or would show the card sheet's own
  // cells (a circular link).
  int SetCardMode(int on, CMyDB* data, int row);
  // True when data is the card sheet, or shows the card sheet through its own card links.
  static bool IsCircularLink(const CMyDB* card, const CMyDB* data);
  int GetCardTopRecord() const { return m_cardTopRecord; }
  void SetCardTopRecord(int record) { m_cardTopRecord = record; }
  int GetRecordsPerCard() const { return m_recordsPerCard; }
  int GetCardStartRow() const;
  int GetCardPageNo() const;
  int GetCardPageCount() const;
  int GetCardRecordCount() const;
  // New card start row, -1 outside card mode or without a record definition.
  int MoveCard(int kind, int value);
  int MoveCardVisible(int kind, int value);
  // Column of a field reference in the data sheet, -1 when none; out: n - 1 and the field row.
  static int ParseFieldRef(CMyDB* data, const char16_t* text, int* recordOffset, int* fieldOffset);
  // In card mode, the referenced data cell read in the mode; else null.
  const char16_t* ResolveCardRef(const char16_t* text, int mode);
  const char16_t* GetCardFieldText(int column, int rowInRecord, int recordOffset, int mode);

  // ---- Sheet part of the book file (db_file_*.cpp) ----
  // Writes the sheet's block; the bytes written, -1 when a write fails.
  int Save(CMyFile& file);
  // Reads a block into the sheet; 0, or -1 with the sheet empty and the reason in GetMessage.
  int Load(CMyFile& file);
  // Resets the sheet and reads the block; 0, or -1 with the reason in the message text.
  int ReadSheet(CMyFile& file);
  // Bytes of the block the last Load or ReadSheet consumed.
  int GetLoadedBytes() const { return m_loadedBytes; }

  // ---- Undo recording and playback (db_undo_*.cpp) ----
  // Recorders write the present state of a part of the sheet as one undo step before an
  // operation changes it. Each returns 0 when the operation may go on (also without a store or
  // while recording is suspended) and -1 when the step could not be written and the user
  // declined to go on without undo; the sheet is then unchanged.
  // Empties the book's history; 0, or -1 without a store.
  int ClearUndo();
  // Closes the open area: committed when result >= 0 and the commit succeeds; otherwise the
  // area is dropped and the user is asked whether to go on without undo (Yes clears the history).
  int CloseUndoArea(int result);
  int RecordCellsUndo(int selKind, int x1, int y1, int x2, int y2);
  int RecordRangeUndo(int selKind, int x1, int y1, int x2, int y2);
  int RecordFormatUndo(int selKind, int x1, int y1, int x2, int y2);
  int RecordWholeSheetUndo();
  int RecordRowAttrsUndo(int attrKind, int selKind, int x1, int y1, int x2, int y2);
  int RecordRowAttrUndo(int x1, int y1, int x2, int y2);
  // Records the current widths of columns first..last as one undo step.
  int RecordColumnWidthUndo(int first, int last);
  int RecordColumnDeleteUndo(int selKind, int x1, int y1, int x2, int y2);
  // Rows y1..y2 about to be deleted (UNDO_ROWS_DELETED), the range cut at the last stored row.
  int RecordDeletedRowsUndo(int selKind, int x1, int y1, int x2, int y2);
  // Rows or columns about to be inserted (UNDO_ROWS_INSERTED or UNDO_COLS_INSERTED): one
  // complete step; a step that cannot be stored asks the user like any other recorder.
  int RecordInsertUndo(uint8_t kind, int selKind, int x1, int y1, int x2, int y2);
  // A group of single cells: open it, record cells, close it with the last adder's result.
  int BeginUndoGroup(int x1, int y1, int x2, int y2);
  int RecordCellUndo(int column, int row);
  int ConfirmUndoResult(int result);
  // Plays a step of this sheet back; the sheet's result block, null for a null step.
  const UndoResult* ApplyUndo(const UndoStep* step);
  const UndoResult& GetUndoResult() const { return m_undoResult; }

  // ---- Filters (db_filter.cpp) ----
  // Conditions in the list, 0 while the sheet has none.
  int GetFilterCount() const;
  // Removes every condition and sets the filter-active value to 0 (nothing without a list).
  void ClearFilters();
  bool IsFilterActive() const { return m_filterActive >= 1; }
  // Appends a copy of the condition and takes its start row as the sheet's filter start row.
  void AddFilter(const FilterCond* cond);
  // column -1 clears all; else removes the column's conditions whose multi value equals multi
  // (compared as a byte), or all of the column's conditions with multi -1.
  void RemoveFilters(int column, int multi);
  // Index of the first condition of the column, -1 when none.
  int FindFilter(int column) const;
  // The condition, null without a list or for an index outside it.
  const FilterCond* GetFilter(int index) const;
  // Gives every row that fails a condition (or a whole keyword group of one column) the filtered
  // mark and takes it from the others; the rows marked.
  int MarkFilteredRows();

  // ---- Sorting (db_sort*.cpp) ----
  // Puts a key first (dropping an older key of the column, and the last when 9 exist);
  // 0, or -2 for a column outside 0..1000.
  int AddSortKey(int column, uint8_t descending, int kind);
  // The key at a priority position (0 first), null outside the list.
  const SortKey* GetSortKey(int index) const;
  // Sorts the stored rows first..last by the keys as whole rows, one undo step first and one
  // recalculation at the end; 1 sorted or nothing to sort, 0 refused (with a message) or undo
  // declined.
  int SortRecords(int first, int last);
  // Compares a row with key texts, one per key in priority order: <0, 0 or >0.
  int CompareRecord(int row, const std::u16string* keyTexts);
  // The order the sort leaves count rows in, given a comparison of two rows by their original
  // positions (<0, 0, >0): order[new position] = original position. A partitioning pass with a
  // bounded stack of pending ranges and a final insertion pass that puts each row before the
  // rows already placed that compare equal to it, so rows with equal keys are not kept in order.
  static void SortOrder(int count, const std::function<int(int, int)>& compare,
                        std::vector<int>* order);

  // ---- Format changes over the selection (db_format_*.cpp) ----
  // Applies a FormatChangeKind to the selection. sideSet: the side set for kind 5 (styles left,
  // top, right, bottom, then a mask per side: 1 also reaches the neighbour, 2 the side only),
  // the parameter byte for kind 10. 0; -1 undo declined; -3 the format table is full.
  int ChangeFormats(int kind, uint8_t value, int colour, const CellFont* font, const uint8_t* sideSet);
  // Changes one format copy as the kind says (kinds 6 and 7 find or append the font).
  void ApplyFormatChange(CellFormat* format, int kind, uint8_t value, int colour,
                         const CellFont* font, const uint8_t* sideSet);
  int SetDisplayType(uint8_t type, const uint8_t* parameter);
  int SetThousandsSep(uint8_t on);
  int SetTextColor(int colour);
  int SetBackColor(int colour);
  int ResetTextColor();
  int ResetBackColor();
  int SetHAlign(uint8_t alignment);
  int SetVAlign(uint8_t alignment);
  int SetFont(const CellFont* font);
  int SetFontAndColor(const CellFont* font, int colour);
  int SetBorders(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom);
  // side 0 left, 1 top, 2 right, 3 bottom.
  int SetBorderSide(int side, uint8_t style);
  int SetBorderLeft(uint8_t style) { return SetBorderSide(0, style); }
  int SetBorderTop(uint8_t style) { return SetBorderSide(1, style); }
  int SetBorderRight(uint8_t style) { return SetBorderSide(2, style); }
  int SetBorderBottom(uint8_t style) { return SetBorderSide(3, style); }
  // -1 when styles is null.
  int SetBordersFrom(const uint8_t* styles);
  // Draws the style along the outside of a cell or block selection (clearInside 1: all borders
  // of the block go first, in the same undo step). 0, -1 refused selection or undo declined, -3.
  int SetOuterBorder(uint8_t style, uint8_t clearInside);
  int SetBlockOuterBorder(int kind, uint8_t style);
  // Row attributes of every selected row; whole columns change nothing. 0, or -1 undo declined.
  int SetRowAttr(uint8_t attrKind, int value);
  int SetRowHeight(int height) { return SetRowAttr(kRowAttrHeight, height); }
  int RemoveRowAttr(uint8_t attrKind);
  // Rewrites the text of a cell of the open record for display type 21, 30 or 52.
  void ConvertCellForDisplayType(int column, uint8_t type, uint8_t parameter);

  // ---- Copy marks and pasting between sheets (db_copymark.cpp, db_paste*.cpp) ----
  // Marks the selection as copied (0) or cut (1); 0.
  int SetCopyMark(uint8_t cut);
  void ClearCopyMark();
  // 0 when not marked; else the kind and rectangle of the mark and 1.
  int GetCopyMark(int* kind, int* x1, int* y1, int* x2, int* y2) const;
  int16_t GetSheetNumber() const { return m_undoSheet; }
  // Pastes the source's marked range into this sheet's selection: 0, -2 no mark, -3 format or
  // font table full, -4 past column 999, -5 past the last row, -6 overlapping on the same sheet,
  // -7 shapes do not fit, -8 card mode, -9999 undo declined, or a cell store's code.
  int PasteMarked(CMyDB* source);
  // Index in this sheet of a format equal to the source's, importing its font; 0 when full.
  int ImportFormat(CMyDB* source, const CellFormat* format);
  // Copies one column entry of another sheet, importing its format; 0, or -1.
  int CopyColumnDefFrom(int toColumn, CMyDB* source, int sourceColumn);
  // Copies one row's cells from a source row (mode: selection kind; 1 and 3 take the whole row
  // with its format and height); 0 or a negative code.
  int CopyRowCellsFrom(int mode, int toColumn, int toRow, CMyDB* source, int sourceRow,
                       int firstColumn, int lastColumn);
  // Fills destination columns first..last from the source columns, repeating them; 0 or a code.
  int FillRowCellsFrom(int mode, int firstColumn, int lastColumn, int toRow, CMyDB* source,
                       int sourceRow, int firstSourceColumn, int lastSourceColumn);

  // ---- Rows and columns: clearing, inserting, deleting, shifting (db_rowcol_*.cpp, db_shift.cpp) ----
  // Removes every stored row and column entry (flag 1 records the whole sheet first); 0, or -1
  // declined. Formats, fonts, widths and the record buffer stay.
  int ClearAll(int undoFlag);
  // Empties the visible rows' cells c1..c2 of r1..r2: kind 1 texts and formats (row format),
  // any other kind the texts only. No undo of its own; result 0.
  int ClearRange(int kind, int c1, int r1, int c2, int r2);
  // ClearRange over the selection with one undo step; 0, or -1 undo declined.
  int ClearSelection(int kind);
  // Inserts rows at the selected whole rows; kind 0 empty rows, 1 like the first selected row,
  // 2 like the row above with the border under it carried down, 3 like the row above (texts
  // always empty). 0, -1 over the row limit, -2 refused selection, -3 format table full,
  // -9999 undo declined.
  int InsertRows(int kind);
  // Deletes the selected whole rows (hidden rows of the range stay); 0, or -1 refused or declined.
  int DeleteRows();
  // Inserts columns at the selected whole columns (copyFormat 1: the new cells and entries take
  // the format of the column to their right); 0, -1 over the limit, -2 refused selection,
  // -9999 undo declined.
  int InsertColumns(int copyFormat);
  // Deletes the selected whole columns; 0, or -1 refused selection or undo declined.
  int DeleteColumns();
  // kind 0 insert shifting down, 1 insert shifting right, 10 delete shifting up, 11 delete
  // shifting left; -8 in card mode, else the shift's result.
  int ShiftCells(int kind);
  // direction 0 down, 1 right: 0, -1 refused selection, -2 past the sheet's limits, -9999 undo
  // declined, or the negative code of a copy.
  int InsertCellsShift(int direction);
  // direction 0 up, 1 left: results as InsertCellsShift.
  int DeleteCellsShift(int direction);
  // 1 left, 2 right, 3 centre: how the text is aligned under the format.
  static int GetTextAlign(const char16_t* text, const CellFormat& format);

 protected:
  // ---- Sheet file state (db_file_*.cpp) ----
  // Returns the record definition, card link and "=R:" list to their empty state.
  void ResetFileState();
  int m_loadedBytes = 0;
  // Reads a row chunk's length bytes into the sheet as row row and hands it to the intake; 0, or
  // -1 with the message.
  int ReadRow(CMyFile& file, int length, int row, RowIntake& intake);
  // Where reading rows a run of the file at a time stands: whether rows are likely to come next
  // (then a run is tried), the bytes of the next run (0: the first run's), and the room runs are
  // read into.
  struct RowRunState {
    bool rowsAhead = false;
    uint32_t bytes = 0;
    std::unique_ptr<uint8_t[]> room;
    uint32_t roomBytes = 0;
  };
  // Reads the row chunks that follow, a run of the file at a time, into their places and hands
  // them to the intake, up to the first chunk a run cannot take (which is left unread); 0, or -1
  // with the message. rows: the rows read so far.
  int ReadRowRun(CMyFile& file, int& rows, RowIntake& intake, RowRunState& run);
  // Stores the row just read into the room the row list reserved as row, and hands it to the
  // checks at the address where it was placed; false when no memory was had.
  bool PlaceReadRow(int row, int length, RowIntake& intake);
  // Takes the verdict of the rows read (all: of every one of them) and lists their "=R:" cells;
  // 0, or -1 with the first failing row's message.
  int SettleRows(RowIntake& intake, bool all);
  // A failure met while reading rows: the rows before it are settled first, and a broken one
  // among them is the failure reported. -1.
  int FailAfterRows(RowIntake& intake);
  // Walks a record read from the file: 0 or the code of its first fault; onRowFunc(column, item)
  // for each "=R:" cell met. Reads the record only, so rows may be walked on several threads.
  template <typename OnRowFunc>
  static int WalkRecord(const uint8_t* record, int length, int formats, OnRowFunc&& onRowFunc);
  // RowIntake::Take of the rows of a sheet's block.
  static int TakeRecord(uint8_t* row, int length, int formats, bool* rowFuncs);

  // ---- Cell function state (db_func_*.cpp) ----
  // Result text of one function cell, appended after its formula and TAB.
  void EvalSumC(int column, const char16_t* formula, std::u16string* out);
  void EvalSumR(int column, const char16_t* formula, std::u16string* out);
  void EvalCalc(int column, const char16_t* formula, std::u16string* out);
  void EvalTime(int column, const char16_t* formula, std::u16string* out);
  void EvalUnion(const char16_t* formula, std::u16string* out);
  // Applies a display-type-21 format of the cell to a computed number text.
  void FormatFuncNumber(int column, double value, int decimals, std::u16string* out);
  // Text of an item of the open record (single-byte widened); empty for a missing cell.
  std::u16string OpenCellText(int column) const;
  bool RecordHasFunction(int row) const;
  RFuncEntry* RFuncAt(int index);
  // The heights of the rows from..to-1 (stored ones): those of their own and the count of those
  // that take the default height.
  CRowList::Tally TallyRowHeights(int from, int to) const;
  CMyLine& RFuncList();

  FuncArg m_funcArgs[kFuncArgCount] = {};
  int m_evalState = 0;  // 0 idle, 1 evaluating, 2 recalculating dirty "=R:" cells
  int m_rfuncDirty = 0;
  std::unique_ptr<CMyLine> m_rfuncs;  // made on first use
  std::unique_ptr<CMyCal> m_cal;      // made on the first CALC
  char16_t m_numberText[128] = {};
  std::u16string m_valueText;
  // ---- Cell text state (db_cells_*.cpp) ----
  // The read cursor: the item it stands on (a built-in item when none), its cell and source.
  struct ReadCursor {
    const uint8_t* item = nullptr;
    int row = 0;
    int column = 0;
    bool fromBuffer = false;
  };
  char16_t* ConversionBuffer() { return m_convert[m_convertIndex]; }
  // Copies the last complete record after it when the row lies in it; 0 or a negative code.
  int CopyLastRecord(int row);
  // Format index in force at the cursor.
  int ReadFormatIndex() const;
  const char16_t* SetMessage(const char16_t* text);
  ReadCursor m_read;
  ReadCursor m_savedRead[2];
  char16_t m_convert[2][kConvertBufferChars + 1] = {};
  int m_convertIndex = 0;
  std::u16string m_wideText[2];  // UTF-16 cell texts that lie at an odd address, per buffer
  int m_lastCalcKind = 0;

  // ---- Record definition and card link (db_recdef*.cpp) ----
  int m_rowsPerRecord = 0;
  int m_fieldRow = -1;
  int m_recordTopRow = 0;
  int m_autoCopy = 0;
  int m_extraDigit = 0;
  bool m_cardMode = false;
  CMyDB* m_cardData = nullptr;  // the linked data sheet while card mode is on, not owned
  int m_cardSheet = -1;
  int m_cardTopRecord = 0;
  int m_recordsPerCard = 1;
  int m_cardListColumn = -1;
  int m_cardListRow = 0;

  // The record buffer: the one unpacked row of the sheet.
  struct RecordBuffer {
    bool open = false;
    int row = 0;
    bool noPad = false;
    int16_t rowFormat = 1;
    uint8_t header[kHeaderCopyBytes + 1] = {};  // flags, row format, attributes, then a zero
    int headerLength = 0;                       // 0 until the buffer is first opened
    CMyLine cells{kCellListBlock};              // one item per cell; <= 2 bytes: never stored
    int cellCount = 0;
    int cellsRead = 0;    // cells the stored row held when opened (raised by stores past it)
    int runningSize = 0;  // upper bound of the packed size, kept by text stores
  };

  // Row helpers shared by the row files.
  int PaddingColumns(int cellCount, bool noPad) const;
  int ColumnFormatIndex(int column) const;
  int CellPackedSize(int column) const;
  void MakeHeaderIfMissing();
  void StoreEmptyCell(int column, int formatIndex);
  static int RowAttrValueSize(int kind);
  // The item walk of one stored row for NextRowMayContain.
  struct ItemWalk {
    const uint8_t* record;
    int pos;
    int length;
    int row;
  };
  // The first of the rows (in the order given) that holds an item in an old form or running
  // past its bytes; -1 when none does. At most 32 rows.
  static int FirstRowWithOldItems(ItemWalk* walks, int count);

  // Sheet identity.
  int m_sheetId = 0;
  char16_t m_name[kMaxSheetName + 1] = {};
  int m_headerValue0 = 0;  // kept from the book file and written back
  uint8_t m_modified = 0;
  std::u16string m_message;
  char16_t m_yearText[5] = {};

  // Rows.
  int m_widest = 0;  // widest cell count of the sheet
  CRowList m_records{kRecordListBlock, kLineGrowKavEd};
  RecordBuffer m_rec;
  std::vector<uint8_t> m_pack;
  std::vector<uint8_t> m_undoScratch;  // a compact row written out for the undo record
  int m_compactNext = 0;               // where the idle compaction's pass goes on
  uint64_t m_compactStamp = 0;         // the row list's loose stamp when the pass began
  int m_packWorking = kPackWorkingBytes;

  // Columns and rows sizes.
  int m_columnCount = 0;
  CMyLine m_columns{kColumnListBlock};
  int m_defaultColumnWidth = kDefaultColumnWidth;
  int m_defaultRowHeight = kDefaultRowHeight;

  // Format table and fonts.
  int m_formatCount = 0;
  int m_formatCapacity = 0;
  std::vector<CellFormat> m_formats;
  int m_fontCount = 0;
  CMyLine m_fonts{kFontListBlock};
  CellAttr m_cellAttr = {};

  // Undo link.
  int16_t m_undoSheet = 0;
  CMyUndo* m_undo = nullptr;  // the book's, not owned
  UndoResult m_undoResult;

  // ---- Undo helpers (db_undo_*.cpp) ----
  // True when a recorder has something to do.
  bool UndoActive() const;
  // Record adders over the open area; each the store's result (negative: stop).
  int AddUndoColumnDefs(int x1, int x2);
  int AddUndoCellRows(int x1, int y1, int x2, int y2);
  int AddUndoStoredRows(int y1, int y2, bool markMissing);
  int AddUndoFormatRows(bool wholeRows, int x1, int y1, int x2, int y2);
  // Playback pieces.
  struct UndoWalk;
  void ApplyUndoData(UndoWalk& w, const uint8_t* bytes, int length);
  void ApplyUndoDefaultFormat(const uint8_t* bytes, int length, bool takeSizes);
  void OpenUndoRow(int row);
  void DeleteStoredRows(int row, int count);

  // ---- Row and column helpers (db_rowcol_*.cpp, db_shift.cpp) ----
  // Everything an insert of rows writes, prepared before anything changes: the template row of
  // kinds 1..3 and, for kind 2, the rewritten rows above and at the insertion point (empty when
  // untouched). 0, or -3 format table full.
  struct InsertRowsPlan {
    std::vector<uint8_t> templ, above, at;
  };
  int PrepareInsertRows(int kind, int r1, InsertRowsPlan* plan);
  // Empties the texts of the open buffer's cells (formats stay), clears the hidden flags and,
  // with borders, takes the top and bottom borders off; 0, or -3 format table full.
  int BlankOpenRow(bool dropBorders);
  // Packed bytes of the open buffer.
  std::vector<uint8_t> PackedOpenRow();
  // Copies count cells (texts and formats) of the stored row fromRow, from fromColumn on, into
  // toRow from toColumn on; the source is read before the target is written, so a row may be
  // copied onto itself. 0, or -103 when the target row grows past the row size limit.
  int CopyStoredCells(int fromRow, int fromColumn, int toRow, int toColumn, int count);
  // Inserts (count > 0) or deletes (count < 0) columns at c1 in every stored row and in the
  // column entries, with undo recording suspended; moves the filter conditions along.
  void MoveColumns(int c1, int count, int copyFormat);
  // The selection of a cell shift: 0, or -1 for whole rows, whole columns or the whole sheet.
  int GetShiftSelection(DBSelKind* kind, int* x1, int* y1, int* x2, int* y2);
  // ClearRange's work without storing the buffer first or the "=R:" recalculation; hiddenToo
  // clears hidden rows as well.
  void ClearCells(int kind, int c1, int r1, int c2, int r2, bool hiddenToo);
  // Moves the filter conditions' columns for an insert (count > 0) or delete (count < 0) of
  // columns at first: conditions on deleted columns, or pushed to column 1000 or beyond, go.
  void ShiftFilterColumns(int first, int count);

  // Sort and filter state.
  int m_sortKeyCount = 0;
  SortKey m_sortKeys[kMaxSortKeys] = {};
  std::unique_ptr<CMyLine> m_filters;  // made on the first condition
  int m_filterActive = 0;
  int m_filterStartRow = kDefaultFilterStartRow;

  // Cursor and selection.
  int m_cursorColumn = 0;
  int m_cursorRow = 0;
  bool m_block = false;
  int m_selColumnFrom = 0, m_selRowFrom = 0, m_selColumnTo = 0, m_selRowTo = 0;  // -1 whole

  // Copy mark: the marked selection as GetSelRange gave it.
  bool m_copyMark = false;
  bool m_cutMark = false;
  int m_markKind = kSelCell;
  int m_markX1 = 0, m_markY1 = 0, m_markX2 = 0, m_markY2 = 0;

  // ---- Format change helpers (db_format_*.cpp) ----
  // Gives a cell of the open record the changed copy of its format; 0, or -3 table full.
  int ChangeOpenCellFormat(int column, int kind, uint8_t value, int colour, const CellFont* font,
                           const uint8_t* sideSet);
  // Whole-sheet part of ChangeFormats: the default format and what follows it.
  void ChangeDefaultFormat(int kind, uint8_t value, int colour, const CellFont* font,
                           const uint8_t* sideSet);
  // Sets (or removes) a row attribute on every selected row; as SetRowAttr.
  int ChangeRowAttrs(uint8_t attrKind, bool remove, int value);
  // Pads the open record with empty cells of the row format up to column.
  void PadOpenRecord(int column);
  // ---- Paste helpers (db_paste*.cpp) ----
  struct PastePlan;
  int PasteCells(CMyDB* source, const PastePlan& plan);
  void ClearCutSource(const PastePlan& plan);
  // Stores the source's cell at its read cursor (card sheets: text of the display mode) in a
  // column of the open record with its imported format; 0, -3 or a store's code.
  int PasteSourceCell(CMyDB* source, int column, int cardMode);
};
