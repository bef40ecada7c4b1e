// Sheet part of the book file: reading a sheet's block back, refusing it whole on the first
// inconsistency, so that a sheet is either read completely or left empty.
#include <cstring>

#include "core/db.h"
#include "core/db_file_texts.h"
#include "core/file.h"
#include "core/row_intake.h"

namespace {

uint16_t U16(const uint8_t* p) { return le::GetU16(p); }

}  // namespace

void CMyDB::ResetFileState() {
  SetRecordDef(0, -1, 0);
  m_recordTopRow = 0;
  m_autoCopy = 0;
  m_extraDigit = 0;
  SetCardSheet(-1);
  SetCardListColumn(-1, 0);
  if (m_rfuncs) m_rfuncs->Clear();
  m_rfuncDirty = 0;
}

int CMyDB::Load(CMyFile& file) {
  const int result = ReadSheet(file);
  if (result < 0) {
    const std::u16string message = m_message;
    Reset();
    ResetFileState();
    m_message = message;
  }
  ClearModified();
  return result;
}

int CMyDB::ReadSheet(CMyFile& file) {
  using namespace sheetfile;
  using namespace sheetmsg;
  Reset();
  ResetFileState();
  m_message.clear();
  m_loadedBytes = 0;
  auto fail = [&](const char16_t* text) {
    m_message = text;
    return -1;
  };

  uint8_t head[12];
  if (file.Read(head, sizeof head) < sizeof head) return fail(kShort);
  m_loadedBytes = sizeof head;
  char16_t magic[5] = {};
  for (int i = 0; i < 4; ++i) magic[i] = char16_t(U16(head + 2 * i));
  if (std::u16string(magic) != kMagic) return fail(kNotSheet);

  int headerFonts = 0, headerFormats = 0, headerColumns = 0;
  bool haveHeader = false;
  int fonts = 0, formats = 0, columns = 0, rows = 0;
  // The rows are put in place and checked while the next ones are read; whatever else the
  // block holds, and any refusal, waits for the verdict of the rows before it, so that the first
  // fault in the file is the one reported.
  RowIntake intake(&TakeRecord);
  RowRunState run;
  for (;;) {
    if (run.rowsAhead) {
      if (ReadRowRun(file, rows, intake, run) < 0) return FailAfterRows(intake);
      if (run.rowsAhead) continue;
    }
    uint8_t rh[8] = {};
    const bool whole = file.Read(rh, sizeof rh) == sizeof rh;
    const uint16_t type = U16(rh);
    const uint32_t length = le::GetU32(rh + 4);
    if (whole && type == kChunkRow && length <= uint32_t(kMaxRowBytes) && rows < kMaxRows) {
      if (ReadRow(file, int(length), rows, intake) < 0) return FailAfterRows(intake);
      m_loadedBytes += int(sizeof rh + length);
      ++rows;
      run.rowsAhead = true;  // more rows are likely to follow
      continue;
    }
    if (SettleRows(intake, true) < 0) return -1;
    if (!whole) return fail(kBroken);
    if (length > kMaxChunkBytes) return fail(kChunkSize);
    const uint8_t* data = file.ReadBlock(length);
    if (!data) return fail(kNoMemory);
    m_loadedBytes += int(sizeof rh + length);

    switch (type) {
      case kChunkEnd: {
        if (formats > 1 && m_formats[1].font < fonts) {
          m_defaultRowHeight = RowHeightForFont(GetFont(m_formats[1].font)->heightValue);
        }
        // The rows lost their filtered flags as they were read; the open row's header copy
        // would bring the flag back when stored.
        if (m_rec.headerLength > 0) m_rec.header[0] &= ~kRecordExtracted;
        if (columns != headerColumns) return fail(kColumnCount);
        // Rows and columns name formats 1 and up, so a table without entry 1 is refused too.
        if (formats != headerFormats || formats < 2) return fail(kFormatCount);
        if (fonts > headerFonts || fonts < 1) return fail(kFontCount);
        return 0;
      }
      case kChunkName: {
        if (length % 2 != 0 || length < 2) return fail(kBroken);
        std::u16string name;
        for (uint32_t i = 0; i + 1 < length && U16(data + i) != 0; i += 2) name += char16_t(U16(data + i));
        if (name.size() > size_t(kMaxSheetName)) return fail(kNameOver);
        SetName(name.c_str());
        break;
      }
      case kChunkHeader: {
        if (length != kHeaderBytes || haveHeader) return fail(kBroken);
        haveHeader = true;
        m_headerValue0 = le::GetI32(data);
        const int widest = le::GetI32(data + 4);
        headerColumns = le::GetI32(data + 8);
        headerFormats = le::GetI32(data + 12);
        headerFonts = le::GetI32(data + 20);
        const int def = le::GetI32(data + 24);
        const int link = le::GetI32(data + 28);
        const int list = le::GetI32(data + 32);
        if (def >= 0) {
          const int v = def / 100;
          SetRecordDef(def % 100, v % 10 == 1 ? (v / 10) % 100 : -1, (v / 1000) % 100);
        }
        if (link >= 0) {
          const int card = (link / 10) % 1000;
          SetCardSheet(link % 10 == 1 && card <= 100 ? card : -1);
          SetExtraDigit((link / 10000) % 10);
          SetAutoCopyLastRecord((link / 100000) % 100);
        }
        if (list >= 0) SetCardListColumn(list % 1000 - 1, (list / 1000) % 100);
        if (headerColumns < 0 || headerColumns > kMaxColumns || widest < 0 || widest > kMaxColumns)
          return fail(kTooManyColumns);
        if (headerFormats < 0 || headerFormats > kMaxFormatCount) return fail(kTooManyFormats);
        if (headerFonts < 0 || headerFonts > kMaxFonts) return fail(kTooManyFonts);
        m_widest = widest;
        if (EnsureFormatCapacity(headerFormats) < 0 || int(m_formats.size()) < headerFormats)
          return fail(kNoMemory);
        break;
      }
      case kChunkFont: {
        if (length != kFontBytes) return fail(kFontSize);
        if (fonts >= headerFonts) return fail(kFontCount);
        if (m_fonts.SetLine(fonts, data, sizeof(CellFont)) == 0) return fail(kNoMemory);
        if (fonts == 0) SetDefaultColumnWidth(le::GetI32(data + 100));
        m_fontCount = ++fonts;
        break;
      }
      case kChunkFormat: {
        if (length != kFormatBytes) return fail(kFormatSize);
        if (data[12] >= fonts) return fail(kFormatFontRead);
        if (data[12] > headerFonts) return fail(kFormatFontHeader);
        if (formats >= headerFormats) return fail(kFormatCount);
        CellFormat format = kBlankFormat;
        std::memcpy(&format, data, kFormatUsedBytes);
        format.zero = 0;
        m_formats[size_t(formats)] = format;
        m_formatCount = ++formats;
        break;
      }
      case kChunkColumn: {
        if (length != kColumnBytes) return fail(kColumnSize);
        if (columns >= headerColumns) return fail(kColumnCount);
        const int16_t format = int16_t(U16(data));
        if (format <= 0 || format >= headerFormats) return fail(kFormatCount);
        ColumnInfo info{format, {0, 0}, le::GetI32(data + 4)};
        if (m_columns.SetLine(columns, &info, sizeof info) == 0) return fail(kNoMemory);
        m_columnCount = ++columns;
        break;
      }
      case kChunkRow: {  // a row ReadRow does not take: too long, or one too many
        if (length > uint32_t(kMaxRowBytes)) return fail(kRowSize);
        return fail(kBroken);
      }
      default:
        break;
    }
  }
}
