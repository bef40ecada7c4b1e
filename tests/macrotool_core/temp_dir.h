// A temporary folder for one test, removed with everything in it afterwards.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/base/files.h"
#include "platform/base/text.h"

class TempDir {
 public:
  TempDir() {
    std::string t = plat::ToUtf8(plat::TempFolder()) + "kavmctestXXXXXX";
    m_path = mkdtemp(t.data()) ? t + "/" : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  // Path of a file inside, as UTF-16.
  std::u16string Path(const std::string& name = "") const { return plat::FromUtf8(m_path + name); }
  // Writes raw bytes into a file inside (creating sub-folders).
  std::u16string Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(m_path + name).parent_path());
    plat::File f;
    f.Open(Path(name), plat::File::CreateAlways);
    f.Write(bytes.data(), bytes.size());
    return Path(name);
  }

 private:
  std::string m_path;
};

// Encodings of a UTF-8 test text.
inline std::string Utf16LE(const std::string& utf8) {
  std::string out;
  for (char16_t c : plat::FromUtf8(utf8)) out += char(c & 0xFF), out += char(c >> 8);
  return out;
}
inline std::string Utf16BE(const std::string& utf8) {
  std::string out;
  for (char16_t c : plat::FromUtf8(utf8)) out += char(c >> 8), out += char(c & 0xFF);
  return out;
}
inline std::string Cp932(const std::string& utf8) {
  std::string out;
  plat::ToCp932(plat::FromUtf8(utf8), out);
  return out;
}
