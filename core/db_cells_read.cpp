// Reading cell texts and formats through the sheet's read cursor.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/db.h"
#include "platform/base/text.h"

namespace {

// Items handed out where no stored item exists. They are never written.
const uint8_t kEndItem[4] = {0, 0, 0, 0};
// Header 1 with no text: a cell with nothing stored reads as empty text in format 1, unlike
// kEndItem, whose zero header means the cursor is past the row's end.
const uint8_t kEmptyCellItem[4] = {1, 0, 0, 0};
const char16_t kEmptyText[1] = {0};

// Item headers are little-endian 16-bit values; the low bits hold the format index and a flag bit
// marks UTF-16 text.
uint16_t ItemHeader(const uint8_t* item) { return static_cast<uint16_t>(item[0] | (item[1] << 8)); }

// Copies at most limit characters of text (up to its end or a stop character) into buffer.
const char16_t* CopyPart(char16_t* buffer, int capacity, const char16_t* text, char16_t stop,
                         int limit) {
  int n = 0;
  while (text[n] && text[n] != stop && n < limit && n < capacity) {
    buffer[n] = text[n];
    ++n;
  }
  // buffer[n] is written even when n has reached capacity, so the buffer must hold capacity + 1
  // units.
  buffer[n] = 0;
  return buffer;
}

}  // namespace

// Keeps a copy of at most kMessageChars characters. The pointer the convert methods hand back is
// this one, valid only until the next SetMessage call.
const char16_t* CMyDB::SetMessage(const char16_t* text) {
  m_message.assign(text ? text : u"");
  if (m_message.size() > static_cast<size_t>(kMessageChars)) m_message.resize(kMessageChars);
  return m_message.c_str();
}

// Points the read cursor at a cell and returns its item, or null. Unless storedOnly is set, the
// open row is read from the record buffer, so unsaved edits are seen; other rows are walked item
// by item in the stored record.
const uint8_t* CMyDB::BeginRead(int column, int row, int storedOnly) {
  m_read.column = column;
  m_read.row = row;
  // The cursor is reset before any check, so a refused read leaves it at an end item: ReadText
  // then gives empty text and ReadNext gives null.
  m_read.item = kEndItem;
  m_read.fromBuffer = false;
  if (column < 0 || row < 0) return nullptr;
  if (storedOnly == 0 && GetOpenRow() == row) {
    m_read.fromBuffer = true;
    if (column >= m_rec.cellCount) return nullptr;
    const uint8_t* cell = m_rec.cells.GetData(column);
    // A missing or too-short buffer line is a cell with nothing stored yet, read as the empty
    // item.
    m_read.item = (cell && m_rec.cells.GetLineLen(column) >= kEmptyCellBytes) ? cell : kEmptyCellItem;
    return m_read.item;
  }
  const uint8_t* rec = m_records.GetData(row);
  const int length = m_records.GetLineLen(row);
  // A record no longer than its empty form, or a column past the widest row, has no item to find.
  if (!rec || length <= kEmptyRecordBytes || column >= m_widest) return nullptr;
  int pos = RecordHeaderLength(rec, length);
  for (int c = 0;; ++c) {
    int size = CheckItem(rec + pos, length - pos);
    // m_read.item stays kEndItem even though a non-null pointer is returned, so reads through the
    // cursor see the row's end.
    if (size == 0) return rec + pos;  // the row ends before the column: its end marker
    if (size == -3) return nullptr;
    // CheckItem's -3 gives up on the row; any other negative result leaves the size to
    // GetItemSize.
    if (size < 0) size = GetItemSize(rec + pos);
    if (c == column) {
      m_read.item = rec + pos;
      return m_read.item;
    }
    pos += size;
  }
}

// Advances the cursor one column. The column count rises even when nothing is read, and once the
// cursor is on an end item every further call returns null.
const uint8_t* CMyDB::ReadNext() {
  ++m_read.column;
  if (ItemHeader(m_read.item) == 0) return nullptr;
  if (m_read.fromBuffer) {
    if (m_read.column >= m_rec.cellCount) {
      m_read.item = kEndItem;
      return nullptr;
    }
    const uint8_t* cell = m_rec.cells.GetData(m_read.column);
    const bool stored = cell && m_rec.cells.GetLineLen(m_read.column) >= kEmptyCellBytes;
    m_read.item = stored ? cell : kEmptyCellItem;
    return m_read.item;
  }
  // Stay inside the stored record: a cursor left over from a row stored since reads nothing.
  const uint8_t* rec = m_records.GetData(m_read.row);
  const int length = m_records.GetLineLen(m_read.row);
  const uint8_t* next = GetNextItem(m_read.item);
  // The + 2 keeps room for the two header bytes that ItemHeader reads from the next item.
  if (!rec || next < rec || next + 2 > rec + length) {
    m_read.item = kEndItem;
    return nullptr;
  }
  m_read.item = next;
  return next;
}

// The result may point into the stored record, one of two copy slots or the conversion buffer, so
// it is valid only until that storage is written again. NextTextBuffer switches the copy slot so
// that two texts can be held at once.
const char16_t* CMyDB::GetItemText(const uint8_t* item) {
  if (!item || ItemHeader(item) == 0) return kEmptyText;
  if (ItemHeader(item) & kCellUtf16) {
    const uint8_t* units = item + 2;
    if (reinterpret_cast<uintptr_t>(units) % alignof(char16_t) == 0)
      return reinterpret_cast<const char16_t*>(units);
    // Items of a packed row lie at any byte offset; an odd one is copied out before use.
    std::u16string& copy = m_wideText[m_convertIndex];
    size_t n = 0;
    while (units[2 * n] | units[2 * n + 1]) ++n;
    copy.resize(n);
    std::memcpy(copy.data(), units, 2 * n);  // the stored units are little-endian, as in memory
    return copy.c_str();
  }
  // A single-byte text is nearly always plain ASCII, the same characters in UTF-16: widened
  // directly. Other bytes (kept from old files) go through the code page.
  const uint8_t* bytes = item + 2;
  char16_t* buffer = ConversionBuffer();
  int n = 0;
  // The loop stops at the terminator, at the first byte of 0x80 or above, or at the buffer's size.
  while (bytes[n] && bytes[n] < 0x80 && n < kConvertBufferChars) {
    buffer[n] = bytes[n];
    ++n;
  }
  // Either the text was pure ASCII or it filled the buffer, in which case it is cut at
  // kConvertBufferChars.
  if (bytes[n] < 0x80 || n == kConvertBufferChars) {
    buffer[n] = 0;
    return buffer;
  }
  const char* text = reinterpret_cast<const char*>(bytes);
  thread_local std::u16string wide;  // scratch only: the result lives in the conversion buffer
  plat::FromCp932(std::string_view(text, std::strlen(text)), wide);
  // The whole text, ASCII head included, is converted and then copied over the widened head, cut
  // to the buffer size.
  return CopyPart(buffer, kConvertBufferChars, wide.c_str(), 0, kConvertBufferChars);
}

const char16_t* CMyDB::ReadText() {
  if (ItemHeader(m_read.item) == 0) return kEmptyText;
  return GetItemText(m_read.item);
}

// Modes 0 and 9 give the formula part, 1 the value part, and 2 the value with thousands separators
// when the format asks for them; modes 1, 2 and 9 first try ResolveCardRef. m_lastCalcKind is set
// as a side result: 0 for plain text, 2 when a function text's second character is R, and 1 for
// any other function text.
const char16_t* CMyDB::ReadDisplayText(int mode) {
  m_lastCalcKind = 0;
  if (ItemHeader(m_read.item) == 0) return kEmptyText;
  const char16_t* text = GetItemText(m_read.item);
  const bool function = GetCalcKind(text) != 0;
  if (function) m_lastCalcKind = text[1] == u'R' ? 2 : 1;
  const char16_t* value = text;
  if (function) {
    const char16_t* tab = text;
    while (*tab && *tab != u'\t') ++tab;
    // A function text holds the formula, a tab and its value; without a tab the value is empty.
    value = *tab ? tab + 1 : tab;
  }
  switch (mode) {
    case 0:
    case 9: {
      // The formula is copied up to the tab and cut at kMaxFormulaChars; plain text is returned as
      // stored.
      const char16_t* shown = function ? CopyPart(ConversionBuffer(), kConvertBufferChars, text,
                                                  u'\t', kMaxFormulaChars)
                                       : text;
      if (mode == 9) {
        if (const char16_t* resolved = ResolveCardRef(text, 0)) return resolved;
      }
      return shown;
    }
    case 1:
      if (const char16_t* resolved = ResolveCardRef(text, 1)) return resolved;
      return value;
    case 2: {
      if (const char16_t* resolved = ResolveCardRef(text, 2)) return resolved;
      if (!(ReadFormat().flags2 & kFormatThousands)) return value;
      char16_t* buffer = ConversionBuffer();
      // Only a function value short enough is copied into the buffer; a longer one is returned
      // without separators.
      if (function && plat::StrLen(value) <= static_cast<size_t>(kMaxThousandsValue)) {
        CopyPart(buffer, kConvertBufferChars, value, 0, kMaxThousandsValue);
        value = buffer;
      }
      // Separators are inserted in place only into the conversion buffer, never into record
      // storage.
      if (value == buffer) InsertThousandsSep(buffer);
      return value;
    }
    default:
      return text;
  }
}

int CMyDB::ReadFormatIndex() const {
  const uint16_t header = ItemHeader(m_read.item);
  if (header != 0) return header & kFormatIndexMask;
  // An end item has no format of its own, so the index falls back to the open row's row format (1
  // when its header is at most one byte), then the stored record's header format, then the
  // column's format.
  if (m_read.row == GetOpenRow()) return m_rec.headerLength <= 1 ? 1 : m_rec.rowFormat;
  const uint8_t* rec = m_read.row < 0 ? nullptr : m_records.GetData(m_read.row);
  if (rec && m_records.GetLineLen(m_read.row) > kEmptyRecordBytes)
    return ItemHeader(rec + 1) & kFormatIndexMask;
  return ColumnFormatIndex(m_read.column);
}

const CellFormat& CMyDB::ReadFormat() const { return GetFormat(ReadFormatIndex()); }

void CMyDB::SaveReadPos(int slot) {
  // Only slots 0 and 1 exist; any other value does nothing.
  if (slot < 0 || slot > 1) return;
  m_savedRead[slot] = m_read;
  // In card mode, the data sheet's cursor is saved along with this one; the check against this
  // keeps a sheet that is its own data from recursing without end.
  if (m_cardMode && m_cardData && m_cardData != this) m_cardData->SaveReadPos(slot);
}

void CMyDB::RestoreReadPos(int slot) {
  if (slot < 0 || slot > 1) return;
  m_read = m_savedRead[slot];
  if (m_cardMode && m_cardData && m_cardData != this) m_cardData->RestoreReadPos(slot);
}

void CMyDB::NextTextBuffer() {
  // XOR flips between the two copy slots used by GetItemText.
  m_convertIndex ^= 1;
  if (m_cardMode && m_cardData && m_cardData != this) m_cardData->NextTextBuffer();
}

const CellAttr& CMyDB::GetCellAttr(int column, int row) {
  // This moves the sheet's read cursor as a side effect, so a caller walking cells with ReadNext
  // loses its place unless it used SaveReadPos.
  BeginRead(column, row, 0);
  const CellFormat& f = ReadFormat();
  m_cellAttr.hAlign = f.align & 0x03;
  // Vertical alignment keeps its bits in place (0, 4, 8 or 12) rather than shifting them down.
  m_cellAttr.vAlign = f.align & 0x0C;
  m_cellAttr.displayType = f.displayType;
  // decimals is zero for every display type other than fixed decimals.
  m_cellAttr.decimals = f.displayType == kDisplayFixedDecimals ? f.displayParam : 0;
  m_cellAttr.colorFlags = f.colorFlags;
  m_cellAttr.textColor = f.textColor;
  m_cellAttr.backColor = f.backColor;
  // The same member is refilled on each call, so a held reference shows the attributes of the
  // latest cell asked for.
  return m_cellAttr;
}
