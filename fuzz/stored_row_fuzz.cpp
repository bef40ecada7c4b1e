// Compact rows: whatever bytes a stored row holds, its compact form (when there is one) turns
// back into the very same bytes and says the same length; the search helpers walk it without
// running past it.
#include <cstring>
#include <vector>

#include "core/row_compact.h"
#include "core/row_list.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  std::vector<uint8_t> compact;
  const int length = int(size);
  const int n = row_compact::Encode(data, length, compact);
  if (n == 0) return 0;
  if (n >= length) fuzz::Fail("a compact form is not smaller");
  // Exactly n bytes, so that the sanitizer sees any read past the compact form.
  std::vector<uint8_t> exact(compact.begin(), compact.begin() + n);
  if (row_compact::StoredLength(exact.data()) != length) fuzz::Fail("wrong stored length");
  std::vector<uint8_t> back(size);
  row_compact::Decode(exact.data(), back.data());
  if (std::memcmp(back.data(), data, size) != 0) fuzz::Fail("a compact row decodes to other bytes");
  row_compact::NeedsReading(exact.data());
  // The same through the row list: stored, compacted, read back expanded.
  CRowList rows(64, 10);
  if (!rows.SetLine(3, data, length) || rows.Compact(0, 4) != 1) fuzz::Fail("the list did not compact the row");
  if (rows.GetLineLen(3) != length) fuzz::Fail("the list tells another length");
  const uint8_t* stored = rows.GetData(3);
  if (!stored || std::memcmp(stored, data, size) != 0) fuzz::Fail("the list hands out other bytes");
  return 0;
}
