// Helpers that several sheet tests share: typing a cell, reading it back, and a sheet whose
// format table can be filled to its limit without 32700 lookups.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/db.h"

namespace sheet_test {

// Stores a text and packs the row, so that later reads see the stored record.
inline void Put(CMyDB& sheet, int c, int r, const std::u16string& text, int flag = 1) {
  ASSERT_EQ(sheet.SetCellText(c, r, text.c_str(), flag), 0);
  sheet.FlushRecord();
}

// The text of a cell as the read cursor gives it (the open buffer included).
inline std::u16string ReadCell(CMyDB& sheet, int c, int r) {
  sheet.BeginRead(c, r, 0);
  return sheet.ReadText();
}

// The stored text of a cell ("" for a cell that does not exist).
inline std::u16string Cell(CMyDB& sheet, int c, int r) {
  sheet.FlushRecord();
  if (!sheet.BeginRead(c, r, 0)) return u"";
  return sheet.ReadText();
}

class FormatFillSheet : public CMyDB {
 public:
  void FillFormats(int count) {
    ASSERT_EQ(EnsureFormatCapacity(count), 0);
    for (int i = m_formatCount; i < count; ++i) {
      m_formats[i] = kBlankFormat;
      m_formats[i].textColor = i;
    }
    m_formatCount = count;
  }
};

}  // namespace sheet_test
