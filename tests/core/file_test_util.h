// Helpers of the file-layer tests: a fresh temporary folder and whole-file bytes.
#pragma once
#include <cstdlib>
#include <string>

#include "platform/base/files.h"
#include "platform/base/text.h"

namespace filetest {

inline std::u16string MakeTempDir() {
  std::string t = plat::ToUtf8(plat::TempFolder()) + "kavfileXXXXXX";
  char* d = mkdtemp(t.data());
  return plat::FromUtf8(d ? d : "/tmp") + u"/";
}

inline void WriteBytes(const std::u16string& path, const std::string& bytes) {
  plat::File f;
  if (f.Open(path, plat::File::CreateAlways)) f.Write(bytes.data(), bytes.size());
}

inline std::string ReadBytes(const std::u16string& path) {
  std::string out;
  plat::ReadWholeFile(path, out);
  return out;
}

// UTF-16LE bytes of a text.
inline std::string Utf16Bytes(std::u16string_view s) {
  std::string out;
  for (char16_t c : s) {
    out += char(c & 0xFF);
    out += char(c >> 8);
  }
  return out;
}

}  // namespace filetest
