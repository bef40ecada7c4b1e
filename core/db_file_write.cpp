// Sheet part of the book file: writing a sheet's block.
#include <cstring>

#include "core/db.h"
#include "core/db_file_texts.h"
#include "core/file.h"
#include "platform/base/prompt.h"

namespace {

// Record definition, automatic copy and card link packed into decimal digits of three header values.
int InRange(int v, int low, int high) { return v >= low && v <= high ? v : 0; }

}  // namespace

// Writes the head, name, header, fonts, formats, columns, rows and end chunk in the order
// ReadSheet checks them, and returns the total bytes written, or -1 as soon as any write returns
// 0.
int CMyDB::Save(CMyFile& file) {
  using namespace sheetfile;
  FlushRecord();
  long long total = 0;
  bool failed = false;
  auto count = [&](uint32_t written) {
    // A write of 0 bytes is taken as a failure, and every later count call reports it too.
    if (written == 0) failed = true;
    total += written;
    return !failed;
  };

  if (!count(file.WriteHeader(kMagic, kVersion))) return -1;
  if (!count(file.WriteTextRecord(kChunkName, m_name))) return -1;

  uint8_t header[kHeaderBytes] = {};
  le::PutI32(header + 0, m_headerValue0);
  le::PutI32(header + 4, m_widest);
  le::PutI32(header + 8, m_columnCount);
  le::PutI32(header + 12, m_formatCount);
  // The reader skips offset 16.
  le::PutI32(header + 16, m_formatCapacity);
  le::PutI32(header + 20, m_fontCount);
  const bool fieldRow = m_fieldRow >= 0 && m_fieldRow <= 99;
  // Packed as top*100000 + (field*1000+100) + rowsPerRecord; for top 2, field 5 and 3 rows the
  // value is 205103, which the reader splits as 205103 % 100 = 3, then v = 2051 with v % 10 = 1
  // giving field 205 % 100 = 5 and top 2051 / 1000 = 2.
  le::PutI32(header + 24, InRange(m_recordTopRow, 0, 99) * 100000 +
                              (fieldRow ? m_fieldRow * 1000 + 100 : 0) +
                              InRange(m_rowsPerRecord, 0, 99));
  const bool card = m_cardSheet >= 0 && m_cardSheet <= 100;
  // The low digit 1 tells the reader a card sheet follows in the next three digits; for example
  // card 100 alone packs as 1001.
  le::PutI32(header + 28, InRange(m_autoCopy, 0, 99) * 100000 + InRange(m_extraDigit, 0, 9) * 10000 +
                              (card ? m_cardSheet * 10 + 1 : 0));
  // The list column is stored plus one, so -1 packs as 0, and the reader subtracts one again.
  le::PutI32(header + 32, InRange(m_cardListRow, 0, 99) * 1000 + InRange(m_cardListColumn + 1, 0, 999));
  if (!count(file.WriteRecord(kChunkHeader, header, kHeaderBytes))) return -1;

  for (int i = 0; i < m_fontCount; ++i) {
    uint8_t font[kFontBytes] = {};
    const CellFont* f = GetFont(i);
    std::memcpy(font, f, sizeof(CellFont));
    // The reader hands this back to SetDefaultColumnWidth when it takes font 0.
    if (i == 0) le::PutI32(font + 100, m_defaultColumnWidth);
    if (!count(file.WriteRecord(kChunkFont, font, kFontBytes))) return -1;
  }
  for (int i = 0; i < m_formatCount; ++i) {
    uint8_t format[kFormatBytes] = {};
    std::memcpy(format, &m_formats[size_t(i)], kFormatUsedBytes);
    if (!count(file.WriteRecord(kChunkFormat, format, kFormatBytes))) return -1;
  }
  for (int i = 0; i < m_columnCount; ++i) {
    const ColumnInfo* info = GetColumnInfo(i);
    ColumnInfo entry{1, {0, 0}, kDefaultColumnWidth};
    if (info) {
      entry = *info;
    } else {
      plat::ShowMessage(sheetmsg::kColumnRepaired, sheetmsg::kCaution, plat::PromptIcon::Warning);
    }
    uint8_t column[kColumnBytes] = {};
    le::PutU16(column, uint16_t(entry.format));
    le::PutI32(column + 4, entry.width);
    if (!count(file.WriteRecord(kChunkColumn, column, kColumnBytes))) return -1;
  }
  // Compact rows are written out without being expanded; an empty row is written as a chunk of
  // no data (its 8 header bytes counted).
  const long long rows = m_records.WriteRecords(file, kChunkRow);
  if (rows < 0) return -1;
  // Row bytes count toward the returned total.
  total += rows;
  if (!count(file.WriteTextRecord(kChunkEnd, u"END"))) return -1;
  // Cleared only after every chunk has been written.
  ClearModified();
  return int(total);
}
