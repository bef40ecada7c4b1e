// Stored rows put together item by item, and their trip through the compact form, for the tests
// of compact rows.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/row_compact.h"
#include "file_test_util.h"

namespace storedrow {

using Bytes = std::vector<uint8_t>;

// A stored row put together item by item.
struct Row {
  Bytes b;
  explicit Row(uint8_t flags = 0, uint16_t rowFormat = 1) { b = {flags, uint8_t(rowFormat), uint8_t(rowFormat >> 8)}; }
  // A row attribute: kind 1 (the height) carries a 2-byte value, the others none.
  Row& Attr(uint8_t kind, uint16_t value = 0) {
    b.push_back(kind);
    if ((kind & 0x7F) == 1) {
      b.push_back(uint8_t(value));
      b.push_back(uint8_t(value >> 8));
    }
    return *this;
  }
  Row& Narrow(uint16_t format, const std::string& text) {
    b.push_back(uint8_t(format));
    b.push_back(uint8_t(format >> 8));
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    return *this;
  }
  Row& Wide(uint16_t format, std::u16string_view text) {
    b.push_back(uint8_t(format));
    b.push_back(uint8_t((format >> 8) | 0x80));
    const std::string units = filetest::Utf16Bytes(text);
    b.insert(b.end(), units.begin(), units.end());
    b.push_back(0);
    b.push_back(0);
    return *this;
  }
  Row& Raw(const std::string& bytes) {
    b.insert(b.end(), bytes.begin(), bytes.end());
    return *this;
  }
  Row& End() { return Raw(std::string(2, '\0')); }
};

// A row of a few cells, enough that a compact form pays off also with damage after them.
inline Row Cells() { return Row().Narrow(1, "abc").Wide(1, u"de").Narrow(1, "f").Narrow(1, "g"); }

// Encodes and decodes; empty when the row is kept as it is.
inline Bytes RoundTrip(const Bytes& row, Bytes* compactOut = nullptr) {
  std::vector<uint8_t> compact;
  const int n = row_compact::Encode(row.data(), int(row.size()), compact);
  if (n == 0) return {};
  EXPECT_LT(n, int(row.size()));
  compact.resize(size_t(n));
  if (compactOut) *compactOut = compact;
  EXPECT_EQ(row_compact::StoredLength(compact.data()), int(row.size()));
  Bytes back(row.size());
  row_compact::Decode(compact.data(), back.data());
  return back;
}

}  // namespace storedrow
