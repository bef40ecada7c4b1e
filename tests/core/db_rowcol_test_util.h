// Small helpers of the row, column and shift tests: typing a cell and reading it back.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/db.h"

namespace rowcol_test {

inline void Put(CMyDB& sheet, int c, int r, const std::u16string& text) {
  ASSERT_EQ(sheet.SetCellText(c, r, text.c_str(), 1), 0);
  sheet.FlushRecord();
}

inline std::u16string Cell(CMyDB& sheet, int c, int r) {
  sheet.FlushRecord();
  if (!sheet.BeginRead(c, r, 0)) return u"";
  return sheet.ReadText();
}

}  // namespace rowcol_test
