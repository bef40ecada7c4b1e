// Storing cell texts: the one entry point of every cell edit and the store into the record buffer.
#include <algorithm>
#include <cstring>
#include <string>

#include "core/db.h"
#include "core/row_compact.h"
#include "core/file.h"
#include "core/undo.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

// Short texts of plain characters are kept one byte a character; everything else UTF-16.
// Whether a text may be single-byte at all, apart from its characters.
bool SingleByteAllowed(const char16_t* text, size_t n) {
  return n < kMaxSingleByteChars + 1 && !(n > 0 && text[0] == u'=');
}

bool FitsSingleByte(const char16_t* text, size_t n) {
  if (!SingleByteAllowed(text, n)) return false;
  for (size_t i = 0; i < n; ++i) {
    if (text[i] < kSingleByteLow || text[i] > kSingleByteHigh) return false;
  }
  return true;
}

// Bytes of the item a text is stored as.
int TextItemLength(size_t n, bool single) {
  return single ? static_cast<int>(2 + n + 1) : static_cast<int>(2 + 2 * (n + 1));
}

// Writes a text's item: its header and the text, single-byte or UTF-16LE, terminated.
void WriteTextItem(uint8_t* item, int formatIndex, const char16_t* text, size_t n, bool single) {
  if (single) {
    le::PutU16(item, static_cast<uint16_t>(formatIndex));
    for (size_t i = 0; i < n; ++i) item[2 + i] = static_cast<uint8_t>(text[i]);
    item[2 + n] = 0;
  } else {
    le::PutU16(item, static_cast<uint16_t>(formatIndex | kCellUtf16));
    uint8_t* units = item + 2;
    std::memcpy(units, text, 2 * n);  // stored little-endian, as the units are in memory
    units[2 * n] = units[2 * n + 1] = 0;
  }
}

bool ConvertsInput(const CellFormat& format) {
  return format.displayType == kDisplayFixedDecimals || format.displayType == kDisplayDate ||
         format.displayType == kDisplayTime;
}

// Floor division, so that rows above the record top row give a negative record number.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

int CMyDB::CopyLastRecord(int row) {
  const int r = m_rowsPerRecord;
  const int t = m_recordTopRow;
  // b is the row after the last complete record. Only real records are copied: with no complete
  // record at or after the top row, the rows above it are headings and nothing is copied.
  const int complete = FloorDiv(GetStoredRowCount() - t, r);
  if (complete < 1) return 0;
  const int b = complete * r + t;
  if (row < b - r || row > b - 1) return 0;
  FlushRecord();
  const int lastColumn = std::max(m_widest - 1, 0);
  uint8_t previous = 0;
  if (m_undo) {
    RecordRangeUndo(kSelRows, 0, b, lastColumn, b + r - 1);
    previous = m_undo->SetRecording(0);
  }
  int result = 0;
  for (int k = 0; k < r && result >= 0; ++k) {
    result = CopyRowCellsFrom(kSelRows, 0, b + k, this, b - r + k, 0, lastColumn);
  }
  if (m_undo) m_undo->SetRecording(previous);
  return result < 0 ? result : 0;
}

int CMyDB::SetCellText(int column, int row, const char16_t* text, int recalc) {
  if (!text) text = u"";
  return SetCellText(column, row, text, plat::StrLen(text), recalc);
}

int CMyDB::SetCellText(int column, int row, const char16_t* text, size_t length, int recalc) {
  if (!text) {
    text = u"";
    length = 0;
  }
  if (SetCursor(column, row, 1) != 0) return -2;

  if (m_cardMode && m_cardData) {
    BeginRead(column, row, 0);
    const std::u16string own = ReadText();
    int recordOffset = 0, fieldOffset = 0;
    const int dataColumn = ParseFieldRef(m_cardData, own.c_str(), &recordOffset, &fieldOffset);
    if (dataColumn >= 0) {
      const int dataRow = GetCardStartRow() + recordOffset + fieldOffset;
      const int result = m_cardData->SetCellText(dataColumn, dataRow, text, 1);
      SetModified();
      return result;
    }
  }

  if (m_rowsPerRecord > 0 && m_autoCopy > 0 && text[0] != 0) {
    const int result = CopyLastRecord(row);
    if (result < 0) return result;
  }

  // The buffer may hold another row when it was opened without moving the cursor; that row is
  // stored rather than written over.
  if (GetOpenRow() != row) {
    if (GetOpenRow() >= 0) StoreRecord();
    OpenRecord(row);
  }

  if (m_undo) {
    if (column < m_rec.cellsRead) {
      const uint8_t* item = m_rec.cells.GetData(column);
      const int length = m_rec.cells.GetLineLen(column);
      if (item && length >= kEmptyCellBytes) {
        m_undo->AddData(m_undoSheet, column, row, item, length);
      } else {
        uint8_t empty[kEmptyCellBytes] = {0, 0, 0};
        le::PutU16(empty, static_cast<uint16_t>(ColumnFormatIndex(column)));
        m_undo->AddData(m_undoSheet, column, row, empty, kEmptyCellBytes);
      }
    } else {
      m_undo->AddInt(m_undoSheet, UNDO_CELLS, column, row, m_rec.cellsRead);
    }
  }

  const int result = StoreCellText(column, text, length, 1);
  if (recalc == 1) {
    EvalFunctions(column);
    RecalcDirtyRFuncs();
  }
  return result;
}

int CMyDB::StoreCellText(int column, const char16_t* text, int convert) {
  if (!text) text = u"";
  return StoreCellText(column, text, plat::StrLen(text), convert);
}

int CMyDB::StoreCellText(int column, const char16_t* text, size_t length, int convert) {
  if (GetOpenRow() < 0) return -1;
  if (column < 0 || column >= kMaxColumns) return -2;
  if (!text) {
    text = u"";
    length = 0;
  }
  RecordBuffer& r = m_rec;
  const bool grows = column >= r.cellCount;
  int formatIndex = 1;
  if (grows) {
    // The gap up to the column gets empty cells; the new cell itself is stored once, below, with
    // the row format an empty cell would have had.
    const int rowFormat = r.headerLength <= 1 ? 1 : r.rowFormat;
    for (int c = r.cellCount; c < column; ++c) StoreEmptyCell(c, rowFormat);
    formatIndex = rowFormat & kFormatIndexMask;
  } else {
    const uint8_t* cell = r.cells.GetData(column);
    if (cell && r.cells.GetLineLen(column) >= kEmptyCellBytes)
      formatIndex = (cell[0] | (cell[1] << 8)) & kFormatIndexMask;
  }

  std::u16string converted;
  if (convert == 1) {
    const CellFormat& format = GetFormat(formatIndex);
    const char16_t* result = nullptr;
    if (format.displayType == kDisplayFixedDecimals)
      result = ConvertDecimalInput(text, format.displayParam);
    else if (format.displayType == kDisplayDate)
      result = ConvertDateInput(text);
    else if (format.displayType == kDisplayTime)
      result = ConvertTimeInput(text);
    if (result) {
      converted = result;
      text = converted.c_str();
      length = converted.size();
    }
  }

  const size_t n = length;
  if (n > static_cast<size_t>(kMaxCellChars)) return -100;
  const int itemBound = 2 * (static_cast<int>(n) + 2);
  r.runningSize += itemBound;
  if (r.runningSize > kMaxRowBytes) {
    const int exact = GetRecordSizeExcept(column, column);
    if (itemBound + exact > kMaxRowBytes) {
      r.runningSize = exact + (grows ? kEmptyCellBytes : CellPackedSize(column));
      return -103;
    }
    r.runningSize = exact + itemBound;
  }

  // The item's space is reserved first and filled in place: no text is copied twice. A text
  // read from this very cell is copied out first, since its space may be released.
  std::u16string own;
  if (r.cells.ItemHolds(column, text)) {
    own.assign(text, n);
    text = own.c_str();
  }
  const bool single = FitsSingleByte(text, n);
  const int itemLength = TextItemLength(n, single);
  // A cell stored after the last one (the import fills rows so) is appended.
  uint8_t* item = column == r.cells.GetCount() ? r.cells.AppendSpace(itemLength)
                  : r.cells.SetLine(column, nullptr, itemLength) ? r.cells.GetData(column)
                                                                 : nullptr;
  if (!item) return -1;
  WriteTextItem(item, formatIndex, text, n, single);

  MarkRFuncsDirty(column, r.row);
  if (grows) r.cellCount = r.cellsRead = column + 1;
  SetModified();
  return 0;
}

bool CMyDB::StoreNewRowCells(int row, const char16_t* texts, const size_t* starts, const size_t* ends, int count) {
  if (count <= 0 || count > kMaxColumns || row < 0 || row >= kMaxRows) return false;
  if ((m_cardMode && m_cardData) || (m_rowsPerRecord > 0 && m_autoCopy > 0)) return false;
  if ((m_undo && m_undo->IsRecording()) || GetRFuncCount() > 0) return false;
  // The first call's cursor move stores the open row, if it is another one.
  if (SetCursor(0, row, 1) != 0) return false;
  if (GetOpenRow() >= 0 || m_rec.noPad) return false;
  const uint8_t* old = m_records.GetData(row);
  if (old && m_records.GetLineLen(row) > kEmptyRecordBytes) return false;
  // The opened row would get an empty cell with the column's format in every column entry, a
  // cell past them the row format (1 in a new row); each text takes its cell's format.
  const auto formatOf = [&](int c) { return c < m_columnCount ? ColumnFormatIndex(c) & kFormatIndexMask : 1; };
  const int columns = std::max(count, m_columnCount);
  // Above this bound the cell-by-cell path might refuse a cell for the row's size.
  long long bound = kRecordHeaderBytes + kRowEndBytes + static_cast<long long>(kEmptyCellBytes) * (columns - count);
  int lastFormat = -1;  // neighbouring columns mostly share a format: it is looked up once for them
  bool converts = false;
  for (int c = 0; c < count; ++c) {
    const size_t n = ends[c] - starts[c];
    if (const int format = formatOf(c); format != lastFormat) {
      lastFormat = format;
      converts = ConvertsInput(GetFormat(format));
    }
    if (n > static_cast<size_t>(kMaxCellChars) || converts) return false;
    bound += 2 * (static_cast<long long>(n) + 2);
  }
  if (bound > kMaxRowBytes) return false;
  // Written straight in the compact form, in its final place: imported rows are not read back soon.
  uint8_t* room = m_records.Reserve(row_compact::RowWriter::Bound(int(bound)));
  if (!room) return false;
  row_compact::RowWriter writer(room, int(bound));
  for (int c = 0; c < count; ++c) {
    const char16_t* text = texts + starts[c];
    const size_t n = ends[c] - starts[c];
    writer.Text(formatOf(c), text, n, SingleByteAllowed(text, n));
  }
  for (int c = count; c < columns; ++c) writer.Empty(formatOf(c));
  const uint8_t header[3] = {0, 1, 0};
  if (!m_records.PlaceCompact(row, writer.Finish(header))) return false;
  m_widest = std::max(m_widest, columns);
  m_cursorColumn = count - 1;
  SetModified();
  return true;
}

int CMyDB::ShowStoreError(int result) {
  if (result >= 0) return result;
  const char16_t* text = result == -103 ? u"１行内のデータサイズが最大値を超えたため登録出来ません。"
                                        : u"登録に失敗しました。";
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
  return result;
}
