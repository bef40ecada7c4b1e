// Macros that use the cell and sheet built-ins, compiled by KavMacro's compiler and run in KavEd's
// interpreter against two sheets.
#include <gtest/gtest.h>

#include "compile_fixture.h"
#include "core/db.h"
#include "macroruntime/macro.h"
#include "temp_dir.h"

namespace {

// The macro runs on first; second is registered under the name 集計 so that sheet-table built-ins
// and sheet variables have a second sheet to find.
struct Book {
  CMyDB first, second;
  // Runs the source on the first sheet; the run's last Step result.
  int Run(const char* source, CMyCompile& c, CMyMacro& m) {
    // Compile, save and load failures return -100, -101 and -102, which no Step result in these
    // tests uses, so a failed setup stays distinct from a macro's own stop.
    TempDir dir;
    if (CompileText(c, source) != 0) {
      ADD_FAILURE() << source << "\n" << plat::ToUtf8(c.GetErrorText());
      return -100;
    }
    if (c.SaveMacroFile(dir.Path("p.kmc")) != 0) return -101;
    MacroSheetEntry a, b;
    // The cursor is zero-based here: column 2 and row 4 come back from get_cur_col and get_cur_row
    // as 3 and 5.
    a.sheet = &first, a.name = u"Sheet1", a.cursorCol = 2, a.cursorRow = 4;
    b.sheet = &second, b.name = u"集計";
    m.AddSheet(a);
    m.AddSheet(b);
    if (m.LoadFile(dir.Path("p.kmc")) != 0) return -102;
    m.BeginRun(&first, 0);
    int r = 1;
    // Step returns 1 while the macro goes on; the loop stops at any other result, or after 100000
    // steps so that an endless macro cannot hang the test.
    for (int n = 0; r == 1 && n < 100000; ++n) r = m.Step();
    return r;
  }
  // Row and column are one-based as in the macro language; BeginRead takes the zero-based column
  // first, then the row.
  static std::u16string Text(CMyDB& db, int row, int col) {
    db.BeginRead(col - 1, row - 1, 0);
    return db.ReadDisplayText(0);
  }
};

std::u16string Var(CMyCompile& c, CMyMacro& m, const char* name) {
  const MacroSymbol* var = c.FindSymbol(plat::FromUtf8(name), 0);
  return var ? std::u16string(m.GetText(var->Operand())) : u"<none>";
}

// ins_row(2) pushes the values 20 and 30 down to rows 3 and 4, so the row maximum becomes 4 and
// cell(3, 1) reads 20.
TEST(CellBuiltinsCompiled, CellsFormatsAndRowsThroughTheLanguage) {
  Book book;
  CMyCompile c;
  CMyMacro m;
  const char* source =
      "int i, n, align; string v;\n"
      "i = 1;\n"
      "while (i <= 3) { cell(i, 1) = i * 10; i = i + 1; }\n"
      "ins_row(2);\n"
      "cell(2, 1) = \"new\";\n"
      "cell_align(2, 1) = CENTER;\n"
      "align = cell_align(2, 1);\n"
      "n = get_row_max();\n"
      "v = cell(3, 1);\n";
  ASSERT_EQ(book.Run(source, c, m), 0) << plat::ToUtf8(m.GetMessageText());
  EXPECT_EQ(Book::Text(book.first, 1, 1), u"10");
  EXPECT_EQ(Book::Text(book.first, 2, 1), u"new");
  EXPECT_EQ(Book::Text(book.first, 4, 1), u"30");
  EXPECT_EQ(Var(c, m, "n"), u"4");
  EXPECT_EQ(Var(c, m, "v"), u"20");
  EXPECT_EQ(Var(c, m, "align"), u"2");
}

TEST(CellBuiltinsCompiled, SheetVariablesAndTheSheetTable) {
  Book book;
  CMyCompile c;
  CMyMacro m;
  const char* source =
      "sheet s; string name; int count, col, row;\n"
      "count = get_sheet_max();\n"
      "name = get_sheet_name(count - 1);\n"
      "s = name;\n"
      "s.cell(1, 2) = \"there\";\n"
      "col = get_cur_col();\n"
      "row = get_cur_row();\n";
  ASSERT_EQ(book.Run(source, c, m), 0) << plat::ToUtf8(m.GetMessageText());
  EXPECT_EQ(Var(c, m, "name"), u"集計");
  EXPECT_EQ(Book::Text(book.second, 1, 2), u"there");
  // Writing through the sheet variable s reaches only the second sheet; the first stays without
  // rows.
  EXPECT_EQ(book.first.GetRowCount(), 0);
  EXPECT_EQ(Var(c, m, "col"), u"3");
  EXPECT_EQ(Var(c, m, "row"), u"5");
}

TEST(CellBuiltinsCompiled, FailingBuiltinStopsWithItsLineAndText) {
  struct Case {
    const char* source;
    const char16_t* message;
  } cases[] = {
      {"string v;\nv = cell(0, 1);", u"2行目：関数から値を取得出来ませんでした。(-5)"},
      {"int k;\nk = 1;\ncell_keisen(1, 1) = k + 3;", u"3行目：関数に指定できない値が設定されました。(-5)"},
      {"string v;\nv = get_sheet_name(2);", u"2行目：関数に指定できない値が設定されました。(-16)"},
      {"cell(1, 1) = \"x\";\nsort();", u"2行目：ソート列の指定がありません。sel_sortcol()で指定します。"},
  };
  // Each case gets a fresh book, compiler and macro, so a failed run leaves nothing behind for the
  // next one.
  for (const Case& k : cases) {
    Book book;
    CMyCompile c;
    CMyMacro m;
    // -1 is the error stop; its message carries the source line number and, for most cases, the
    // built-in's code.
    EXPECT_EQ(book.Run(k.source, c, m), -1) << k.source;
    EXPECT_EQ(std::u16string(m.GetMessageText()), k.message) << k.source;
  }
}

}  // namespace
