// Reading and writing the window's list files (one text a line) in tests, and a path with other
// capitals.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/line.h"
#include "platform/base/text.h"

namespace mainwin_test {

// The lines of a list file; empty when it cannot be read.
inline std::vector<std::u16string> ReadListFile(const std::filesystem::path& file) {
  CMyLine list(1024);
  if (list.LoadFromFile(plat::FromUtf8(file.string())) < 0) return {};
  std::vector<std::u16string> out;
  for (int i = 0; i < list.GetCount(); ++i) out.emplace_back(list.GetString(i));
  return out;
}

inline void WriteListFile(const std::filesystem::path& file, const std::vector<std::u16string>& lines) {
  CMyLine list(1024);
  for (const std::u16string& l : lines) list.SetString(list.GetCount(), l.c_str());
  ASSERT_GE(list.SaveToFile(plat::FromUtf8(file.string())), 0);
}

inline std::u16string UpperAscii(std::u16string text) {
  for (char16_t& ch : text) ch = (ch >= u'a' && ch <= u'z') ? char16_t(ch - 32) : ch;
  return text;
}

}  // namespace mainwin_test
