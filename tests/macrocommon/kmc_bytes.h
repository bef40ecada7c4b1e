// Builds compiled macro files byte by byte, so tests can write valid files and cut or corrupt
// any record of them.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/file_test_util.h"

namespace kmctest {

// The four bytes of v, in host byte order.
inline std::string I32(int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}

// A record is an 8-byte head: the tag in 2 bytes, 2 zero bytes, then the body length in 4 bytes.
// The body follows the head.
inline std::string Record(uint16_t tag, const std::string& body) {
  std::string s(2, '\0');
  std::memcpy(s.data(), &tag, 2);
  return s + std::string(2, '\0') + I32(static_cast<int32_t>(body.size())) + body;
}

// A 2-byte zero is appended after t's bytes as a terminator.
inline std::string Text(std::u16string_view t) { return filetest::Utf16Bytes(t) + std::string(2, '\0'); }

// The magic is padded with zeros or cut to 8 bytes, and the version follows it.
inline std::string FileHeader(std::u16string_view magic = u"KM", int32_t version = 100) {
  std::string m = filetest::Utf16Bytes(magic);
  m.resize(8, '\0');
  return m + I32(version);
}

// resize makes the block exactly 56 bytes, so a longer time text would be cut off.
inline std::string CompileInfo(int32_t version = 12, int32_t errorFlag = 0, int32_t flags = 2) {
  std::string s = I32(version) + I32(errorFlag) + I32(flags) + Text(u"2024/01/05 09:30:00");
  s.resize(56, '\0');
  return s;
}

// Six counts in a block fixed at 204 bytes.
inline std::string Counts(int32_t lines, int32_t ints, int32_t dbls, int32_t strs, int32_t dates, int32_t sheets) {
  std::string s = I32(lines) + I32(ints) + I32(dbls) + I32(strs) + I32(dates) + I32(sheets);
  s.resize(204, '\0');
  return s;
}

// Each constant is two records. Record 34 holds the type and slot (16 bytes in all), and record 35
// holds the value text.
inline std::string Const(int32_t type, int32_t slot, std::u16string_view value) {
  return Record(34, I32(type) + I32(slot)) + Record(35, Text(value));
}

inline std::string Line(const std::vector<uint16_t>& words) {
  std::string s(words.size() * 2, '\0');
  std::memcpy(s.data(), words.data(), s.size());
  return Record(45, s);
}

// A whole file: head records, the counts, the constant records and the code records.
struct Parts {
  std::string header = FileHeader();
  std::string info = Record(10, CompileInfo());
  std::string description = Record(11, Text(u"test macro"));
  std::string path = Record(12, Text(u"/src/test.kmt"));
  std::string counts = Record(20, Counts(2, 3, 1, 2, 1, 2));
  std::string constants = Const(0x1000, 0, u"0") + Const(0x1000, 1, u"1") + Const(0x2000, 0, u"2.5") +
                          Const(0x8000, 0, u"\r\n");
  std::string code = Line({1, 0x0021, 0x1002, 0x1001}) + Line({2, 0x0000, 0x0000});
  std::string end = Record(0, Text(u"COMP_END"));

  // Sections 30 and 40 reuse only the first 4 bytes of a record head. Their 4-byte length then
  // covers the whole section, including its closing CONST_END or COMP_END record.
  std::string Bytes() const {
    const std::string constSection = constants + Record(39, Text(u"CONST_END"));
    const std::string codeSection = code + end;
    return header + info + description + path + counts + Record(30, "").substr(0, 4) +
           I32(static_cast<int32_t>(constSection.size())) + constSection + Record(40, "").substr(0, 4) +
           I32(static_cast<int32_t>(codeSection.size())) + codeSection;
  }
};

}  // namespace kmctest
