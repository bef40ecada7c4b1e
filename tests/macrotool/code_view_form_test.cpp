/*
 * Checks how the debug view fills its grid and constant list from a compiled program. In mode 0
 * there is a header row, one row per code line and a blank last row. Any other mode shows only the
 * header. Both modes list every entry of the constant pool.
 */
#include "macrotool/code_view_form.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTableWidget>

#include "macrotool/core/compile.h"
#include "../macrotool_core/compile_fixture.h"
#include "platform/ui/qstring_text.h"

namespace {

// Cells with no item read as empty text so they can be compared like filled ones.
QString Cell(const QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }

TEST(CodeViewFormTest, FillsConstantsHeaderAndOneRowPerLinePlusTwo) {
  CMyCompile c;
  ASSERT_EQ(CompileText(c, "int a; a = 5;"), 0);
  TfrmDebug view(nullptr);
  EXPECT_EQ(view.windowTitle(), plat::ToQString(u"デバッグ"));
  EXPECT_EQ(view.ShowCompiled(0, c), 0);
  const int lines = static_cast<int>(c.GetCodeLines().size());
  // Row 0 is the header and row r shows code line r-1, so the last code line, END, lands on row
  // lines and row lines+1 stays empty.
  EXPECT_EQ(view.gri_Main->rowCount(), lines + 2);
  EXPECT_EQ(Cell(view.gri_Main, 0, 1), plat::ToQString(u"行番号"));
  EXPECT_EQ(Cell(view.gri_Main, 0, 4), plat::ToQString(u"内容"));
  EXPECT_EQ(Cell(view.gri_Main, 1, 0), QStringLiteral("0"));
  EXPECT_EQ(Cell(view.gri_Main, 1, 3), plat::ToQString(u"SET(HEN<=HEN)  (INT)2   ← (INT)3  "));
  EXPECT_EQ(Cell(view.gri_Main, lines, 3), QStringLiteral("END"));
  EXPECT_TRUE(Cell(view.gri_Main, lines + 1, 3).isEmpty());
  EXPECT_EQ(view.lst_Hen->count(), static_cast<int>(c.GetConstPool().size()));

  // Any other mode: constants and the header row only.
  EXPECT_EQ(view.ShowCompiled(1, c), 0);
  EXPECT_EQ(view.gri_Main->rowCount(), 1);
  EXPECT_EQ(view.lst_Hen->count(), static_cast<int>(c.GetConstPool().size()));
}

}  // namespace
