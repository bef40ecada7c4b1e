// Compact rows: whatever bytes a stored row holds, its compact form (when there is one) turns
// back into the very same bytes and says the same length; the search helpers walk it without
// running past it. The same input read as the UTF-16 cells of an import: the row the writer
// makes straight from them reads back as the stored row that the cells make.
#include <cstring>
#include <vector>

#include "core/db_limits.h"
#include "core/row_compact.h"
#include "core/row_list.h"
#include "fuzz_support.h"

namespace {

void StoredRow(const uint8_t* data, size_t size) {
  std::vector<uint8_t> compact;
  const int length = int(size);
  const int n = row_compact::Encode(data, length, compact);
  if (n == 0) return;
  if (n >= length) fuzz::Fail("a compact form is not smaller");
  // Exactly n bytes, so that the sanitizer sees any read past the compact form.
  std::vector<uint8_t> exact(compact.begin(), compact.begin() + n);
  if (row_compact::StoredLength(exact.data()) != length) fuzz::Fail("wrong stored length");
  std::vector<uint8_t> back(size);
  row_compact::Decode(exact.data(), back.data());
  if (std::memcmp(back.data(), data, size) != 0) fuzz::Fail("a compact row decodes to other bytes");
  row_compact::NeedsReading(exact.data());
  row_compact::MayHoldTextStartingWith(exact.data(), '=');
  // The same through the row list: stored, compacted, read back expanded.
  CRowList rows(64, 10);
  if (!rows.SetLine(3, data, length) || rows.Compact(0, 4) != 1) fuzz::Fail("the list did not compact the row");
  if (rows.GetLineLen(3) != length) fuzz::Fail("the list tells another length");
  const uint8_t* stored = rows.GetData(3);
  if (!stored || std::memcmp(stored, data, size) != 0) fuzz::Fail("the list hands out other bytes");
}

// Cells of UTF-16 units, ended by U+FFFF; the first unit of the input is the row format and the
// cells' format, its top bit whether single-byte texts are allowed.
void ImportedRow(const uint8_t* data, size_t size) {
  if (size < 2) return;
  std::vector<char16_t> units(size / 2);
  std::memcpy(units.data(), data, units.size() * 2);
  const int format = units[0] & 0x7FFF;
  const bool allowed = units[0] & 0x8000;
  std::vector<std::pair<size_t, size_t>> cells;  // start, end in units
  for (size_t i = 1, start = 1; i <= units.size(); ++i) {
    if (i == units.size() || units[i] == 0xFFFF) {
      cells.emplace_back(start, i);
      start = i + 1;
    }
  }
  // What the stored path writes: a single-byte text where allowed and every character fits one
  // byte, else a UTF-16 text. (Texts hold no zero unit: it ends a stored text.)
  std::vector<uint8_t> want = {0, uint8_t(format), uint8_t(format >> 8)};
  for (auto [start, end] : cells) {
    bool single = allowed && end - start <= size_t(kMaxSingleByteChars);
    for (size_t i = start; i < end; ++i) {
      if (units[i] == 0) return;
      single &= units[i] >= kSingleByteLow && units[i] <= kSingleByteHigh;
    }
    want.push_back(uint8_t(format));
    want.push_back(uint8_t((format >> 8) | (single ? 0 : 0x80)));
    for (size_t i = start; i < end; ++i) {
      want.push_back(uint8_t(units[i]));
      if (!single) want.push_back(uint8_t(units[i] >> 8));
    }
    want.push_back(0);
    if (!single) want.push_back(0);
  }
  want.push_back(0);
  want.push_back(0);
  const int capacity = int(want.size()) + int(size % 7) * 100;  // the import's bound is larger
  std::vector<uint8_t> room(size_t(row_compact::RowWriter::Bound(capacity)));
  row_compact::RowWriter writer(room.data(), capacity);
  for (auto [start, end] : cells) writer.Text(format, units.data() + start, end - start, allowed);
  const uint8_t header[3] = {0, uint8_t(format), uint8_t(format >> 8)};
  const int n = writer.Finish(header);
  if (n > int(room.size())) fuzz::Fail("the writer wrote past its bound");
  std::vector<uint8_t> exact(room.begin(), room.begin() + n);
  if (row_compact::StoredLength(exact.data()) != int(want.size())) fuzz::Fail("the writer tells another length");
  std::vector<uint8_t> back(want.size());
  row_compact::Decode(exact.data(), back.data());
  if (back != want) fuzz::Fail("a written row decodes to other bytes than the stored path writes");
  row_compact::NeedsReading(exact.data());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  StoredRow(data, size);
  ImportedRow(data, size);
  return 0;
}
