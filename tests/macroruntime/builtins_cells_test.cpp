// The cell, row, column and sheet built-ins run as one-statement macros against real sheets:
// their effects, their results and every refusal with its code.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/undo.h"
#include "macroruntime/macro.h"
#include "macroruntime/macro_exec_program.h"
#include "platform/base/number.h"
#include "platform/base/prompt.h"

namespace {

using namespace exectest;

// Short names for the three access kinds: a getter reads into a target, a setter assigns a value
// through the target, and a command has no target.
enum : uint16_t { kGet = kOpWordSetGet, kSet = kOpWordSetPut, kCmd = kOpWordFunc };

// Built-in ids used below.
enum : int {
  kCell = 3, kBackColor = 4, kFontColor = 5, kGetCellText = 6,
  kInsCol = 20, kDelCol = 21, kInsRow = 22, kDelRow = 23, kIsRowView = 24,
  kGetCurCol = 30, kGetCurRow = 31, kGetColMax = 32, kGetRowMax = 33, kGetColSu = 34,
  kGetSheetMax = 37, kGetSheetName = 38, kGetSelSheetIdx = 39,
  kKeisen = 40, kKeisenLeft = 41, kKeisenTop = 42, kKeisenRight = 43, kKeisenBottom = 44,
  kAlign = 45, kVAlign = 46, kColWidth = 50, kRowHeight = 70, kDefRowHeight = 71,
  kClearAll = 80, kClearRow = 81,
  kFormatComma = 116, kFormatDate = 117, kFormatTime = 118, kFormatDecimal = 120,
  kSelSortCol = 121, kSort = 122, kGetDbPara = 123,
  kSelLeft = 300, kSelTop = 301, kSelRight = 302, kSelBottom = 303,
};

constexpr MacroOperand kIntOut = I(0);   // int target or assigned int value
constexpr MacroOperand kTextOut = S(0);  // text target or assigned text

// Builds and runs a one-statement macro for each call, and keeps the interpreter so that its
// variables and message can be read afterwards.
class CellBuiltins : public ExecTest {
 protected:
  // Runs one built-in call as the only statement of a macro on sheet slot `slot` (slot 1 is bound
  // to the second sheet first) and returns the interpreter's error code. Int arguments go into
  // int variables; a setter assigns `value` through `target`.
  int Call(uint16_t op, int id, std::vector<int> args, MacroOperand target = kIntOut,
           std::u16string value = u"", int slot = 0) {
    // A new interpreter for each call, so that no variables, error code or sheet table carry over
    // from the previous call.
    x = std::make_unique<CMyMacro>();
    Program p;
    // Room for the argument variables from index 2 upward, the output at index 0 and the
    // sheet-name text at index 3.
    p.ints = 16, p.strs = 4, p.dates = 2;
    // For slot 1 the program first binds that slot by the sheet name held in a text variable, so
    // the built-in then reaches the second sheet.
    if (slot == 1) {
      p.Init(S(3), u"売上");
      p.Add({kOpWordSetVar, H(1), S(3)});
    }
    // Word layout: the access kind, the target (0 for a command), the built-in id, then the slot
    // and argument count packed into one word, followed by one word per argument.
    std::vector<uint16_t> words = {op, static_cast<uint16_t>(op == kCmd ? 0 : target), static_cast<uint16_t>(id),
                                   MacroFuncBlock::Pack(slot, static_cast<int>(args.size()))};
    for (size_t i = 0; i < args.size(); ++i) {
      // Each int argument is stored as text in int variable 2+i, so the built-in reads its
      // arguments through variables and not through literal words.
      p.Init(I(2 + static_cast<int>(i)), plat::IntToText(args[i]));
      words.push_back(I(2 + static_cast<int>(i)));
    }
    // Constant texts are short; a longer value is stored once the macro is loaded.
    if (!value.empty() && value.size() < 100) p.Init(target, value);
    // The call statement, then the end word that stops the run.
    p.Add(words);
    p.Add({kOpWordEnd});
    Start(*x, p);
    // A long value is put into the target after Start, because Start is what loads the macro and
    // creates its variables.
    if (value.size() >= 100) x->SetText(target, value.c_str());
    // A custom sheet table replaces the default entries, and BeginRun is given startIndex as the
    // table index of the running sheet. Tests set startIndex to -1 or to an index past the table
    // to reach the refusal codes.
    if (!entries.empty()) {
      x->ClearSheets();
      for (const MacroSheetEntry& e : entries) x->AddSheet(e);
      x->BeginRun(&m_sheet1, startIndex);
    }
    // Run's own result is kept in result, and the interpreter's error code is returned because
    // most tests compare that.
    result = Run(*x);
    return x->GetErrorCode();
  }
  int Get(int id, std::vector<int> args, int slot = 0) { return Call(kGet, id, std::move(args), kIntOut, u"", slot); }
  // The value goes in as text into the int target, and the setter reads it back as a number.
  int SetInt(int id, std::vector<int> args, int value) {
    return Call(kSet, id, std::move(args), kIntOut, plat::IntToText(value));
  }
  int OutInt() { return x->GetInt(kIntOut); }
  std::u16string OutText() { return x->GetText(kTextOut); }

  // Sheet helpers: 1-based row and column like the macro language.
  static void Put(CMyDB& db, int row, int col, const char16_t* text) { db.SetCellText(col - 1, row - 1, text, 1); }
  // Converts to the sheet's 0-based order, where the column comes before the row, and returns the
  // text as it is displayed.
  static std::u16string Text(CMyDB& db, int row, int col) {
    db.BeginRead(col - 1, row - 1, 0);
    return db.ReadDisplayText(0);
  }
  // Returns the format read at the cell.
  static const CellFormat& Format(CMyDB& db, int row, int col) {
    db.BeginRead(col - 1, row - 1, 0);
    return db.ReadFormat();
  }
  // Rows 1..n of column 1 hold "r1".."rn".
  static void FillRows(CMyDB& db, int n) {
    for (int r = 1; r <= n; ++r) Put(db, r, 1, (u"r" + plat::IntToText(r)).c_str());
  }
  // Block selection from (row1, col1) to the cursor at (row2, col2), 1-based.
  static void Select(CMyDB& db, int row1, int col1, int row2, int col2) {
    // The first corner is the anchor and the second is where the cursor ends up, both turned into
    // 0-based column and row.
    db.SetSelection(col1 - 1, row1 - 1, col2 - 1, row2 - 1);
  }

  std::unique_ptr<CMyMacro> x;
  int result = 0;
  // The sheet table used by the next Call when not empty.
  std::vector<MacroSheetEntry> entries;  // replaces the two plain entries when not empty
  // Table index passed to BeginRun together with entries.
  int startIndex = 0;
};

// ---- cell and get_cell_text ----

TEST_F(CellBuiltins, CellAssignmentStoresTheTextAndLeavesCursorAndSelectionAlone) {
  // 1-based rows 5..7 and columns 6..8 put the cursor at column 7, row 6 in 0-based terms. The
  // checks below expect exactly those values after the assignment.
  Select(m_sheet1, 5, 6, 7, 8);
  EXPECT_EQ(Call(kSet, kCell, {2, 3}, kTextOut, u"x"), 0);
  EXPECT_EQ(Text(m_sheet1, 2, 3), u"x");
  EXPECT_EQ(m_sheet1.GetCursorColumn(), 7);
  EXPECT_EQ(m_sheet1.GetCursorRow(), 6);
  EXPECT_TRUE(m_sheet1.IsBlockOn());
  int c1, r1, c2, r2;
  m_sheet1.GetSelRange(&c1, &r1, &c2, &r2);
  // Selection range as column and row pairs: (5, 4) to (7, 6).
  EXPECT_EQ(std::vector<int>({c1, r1, c2, r2}), std::vector<int>({5, 4, 7, 6}));

  // Whole-row selections survive as well.
  m_sheet1.SelectRows(3, 4);
  EXPECT_EQ(Call(kSet, kCell, {9, 1}, kTextOut, u"y"), 0);
  EXPECT_EQ(m_sheet1.GetSelKind(), kSelRows);
  EXPECT_EQ(Text(m_sheet1, 9, 1), u"y");
}

// A read evaluates the formula, 1234 + 5678 = 6912. It also moves the cursor to the cell it read,
// 0-based column 2 of row 0, and ends the block selection.
TEST_F(CellBuiltins, CellReadGivesTheValueAndMovesTheCursor) {
  Put(m_sheet1, 1, 1, u"1234");
  Put(m_sheet1, 1, 2, u"5678");
  Put(m_sheet1, 1, 3, u"=C:SUM(A,B)");
  Select(m_sheet1, 5, 5, 6, 6);
  EXPECT_EQ(Call(kGet, kCell, {1, 3}, kTextOut), 0);
  EXPECT_EQ(OutText(), u"6912");
  EXPECT_EQ(m_sheet1.GetCursorColumn(), 2);
  EXPECT_EQ(m_sheet1.GetCursorRow(), 0);
  EXPECT_FALSE(m_sheet1.IsBlockOn());
  // An int target takes the number.
  EXPECT_EQ(Call(kGet, kCell, {1, 1}, kIntOut), 0);
  EXPECT_EQ(OutInt(), 1234);
}

// The third argument picks what get_cell_text returns: omitted or 0 gives the text as entered, 1
// the value, and 2 the value with the thousands separator switched on above. 9 gives the formula
// when the sheet has no card link. Any other kind is refused with -6321, a count other than two or
// three arguments gives -6506, and row 0 gives -6405.
TEST_F(CellBuiltins, CellTextKinds) {
  Put(m_sheet1, 1, 1, u"1234");
  Put(m_sheet1, 1, 2, u"5678");
  Put(m_sheet1, 1, 3, u"=C:SUM(A,B)");
  m_sheet1.SetCursor(2, 0, 1);
  m_sheet1.SetThousandsSep(1);
  struct Case {
    std::vector<int> args;
    int code;
    const char16_t* text;
  } cases[] = {
      {{1, 3}, 0, u"=C:SUM(A,B)"},     // the default kind: as entered
      {{1, 3, 0}, 0, u"=C:SUM(A,B)"},
      {{1, 3, 1}, 0, u"6912"},
      {{1, 3, 2}, 0, u"6,912"},
      {{1, 3, 9}, 0, u"=C:SUM(A,B)"},  // no card link: the formula
      {{1, 3, 3}, -6321, u""},
      {{1, 3, -1}, -6321, u""},
      {{1}, -6506, u""},
      {{1, 3, 0, 0}, -6506, u""},
      {{0, 3, 1}, -6405, u""},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Call(kGet, kGetCellText, k.args, kTextOut), k.code) << k.args.size() << " " << k.args.back();
    if (k.code == 0) {
      EXPECT_EQ(OutText(), k.text);
    }
  }
}

// Rows run from 1 to 500000 and columns from 1 to 1000. Zero, negatives and the int extremes are
// refused like any other number outside that range.
TEST_F(CellBuiltins, CellAddressesAreOneBasedAndBounded) {
  struct Case {
    int row, col, code;
  } cases[] = {
      {1, 1, 0},       {0, 1, -6405},       {1, 0, -6405},       {1, 1000, 0}, {1, 1001, -6405},
      {500000, 1, 0},  {500001, 1, -6405},  {-5, 1, -6405},      {INT_MIN, 1, -6405},
      {1, INT_MIN, -6405}, {INT_MAX, INT_MAX, -6405},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Call(kGet, kCell, {k.row, k.col}, kTextOut), k.code) << k.row << "," << k.col;
    // The assignment refuses the same cells with its own code, storing nothing.
    const int setCode = k.code == 0 ? 0 : -6301;
    // Every refused address also refuses the assignment, under the setter's own code.
    EXPECT_EQ(Call(kSet, kCell, {k.row, k.col}, kTextOut, u"v"), setCode) << k.row << "," << k.col;
    if (k.code == 0) {
      EXPECT_EQ(Text(m_sheet1, k.row, k.col), u"v");
    }
  }
  // Writing to the last allowed row grows the sheet to exactly 500000 rows.
  EXPECT_EQ(m_sheet1.GetRowCount(), 500000);
}

// A wrong argument count gives -6506 for a read but -6508 for an assignment.
TEST_F(CellBuiltins, CellArgumentCountsAndRefusedValues) {
  EXPECT_EQ(Call(kGet, kCell, {1}, kTextOut), -6506);
  EXPECT_EQ(Call(kGet, kCell, {1, 2, 3}, kTextOut), -6506);
  EXPECT_EQ(Call(kSet, kCell, {1}, kTextOut, u"v"), -6508);
  EXPECT_EQ(Call(kSet, kCell, {1, 2, 3}, kTextOut, u"v"), -6508);
  // A text over the cell limit is refused and the cell keeps its text.
  Put(m_sheet1, 1, 1, u"old");
  // 2001 characters is over the cell limit, so the cell keeps its old text. The message begins
  // with the line of the statement that failed.
  EXPECT_EQ(Call(kSet, kCell, {1, 1}, kTextOut, std::u16string(2001, u'a')), -6301);
  EXPECT_EQ(Text(m_sheet1, 1, 1), u"old");
  EXPECT_EQ(std::u16string(x->GetMessageText()), u"10行目：関数に指定できない値が設定されました。(-1)");
}

TEST_F(CellBuiltins, ArgumentThatCannotBeReadStopsBeforeTheBuiltinActs) {
  // cell(date, 1) = "v": the date row stops the run with the operand's code.
  x = std::make_unique<CMyMacro>();
  Program p;
  // Row 1 of the macro table follows the chained setup of an int and a text constant.
  p.Init(I(1), u"1").Init(S(1), u"v");
  p.Add({kSet, S(1), kCell, MacroFuncBlock::Pack(0, 2), T(0), I(1)});
  Start(*x, p);
  // The run stops with -1, and the built-in never acts: no row was created on the sheet.
  EXPECT_EQ(Run(*x), -1);
  EXPECT_EQ(x->GetErrorCode(), -6101);
  EXPECT_EQ(m_sheet1.GetRowCount(), 0);
}

// Slot 1 is bound to the second sheet, so the writes and reads reach it while the first sheet
// stays empty.
TEST_F(CellBuiltins, SheetVariableCallsReachTheirOwnSheet) {
  EXPECT_EQ(Call(kSet, kCell, {2, 2}, kTextOut, u"on sheet 2", 1), 0);
  EXPECT_EQ(Text(m_sheet2, 2, 2), u"on sheet 2");
  EXPECT_EQ(m_sheet1.GetRowCount(), 0);
  Put(m_sheet2, 3, 1, u"abc");
  EXPECT_EQ(Call(kGet, kCell, {3, 1}, kTextOut, u"", 1), 0);
  EXPECT_EQ(OutText(), u"abc");
}

// ---- formats ----

TEST_F(CellBuiltins, FormatAssignmentsReadBack) {
  // Most values read back as they were set. Any nonzero comma, date or time flag reads back as 1.
  // Setting all four borders to 2 reads back as 2222, one digit for each side.
  struct Case {
    int id, value, readBack;
  } cases[] = {
      {kBackColor, 255, 255},       {kFontColor, 0x00FF00, 0x00FF00},
      {kKeisen, 2, 2222},           {kKeisenLeft, 3, 3},   {kKeisenTop, 1, 1},
      {kKeisenRight, 2, 2},         {kKeisenBottom, 3, 3}, {kAlign, 1, 1},
      {kAlign, 2, 2},               {kAlign, 3, 3},        {kAlign, 0, 0},
      {kVAlign, 1, 1},              {kVAlign, 2, 2},       {kVAlign, 3, 3},
      {kVAlign, 0, 0},              {kFormatComma, 7, 1},  {kFormatComma, 0, 0},
      {kFormatDate, 1, 1},          {kFormatDate, 0, 0},   {kFormatTime, -3, 1},
      {kFormatTime, 0, 0},          {kFormatDecimal, 0, 0}, {kFormatDecimal, 5, 5},
      {kFormatDecimal, 2, 2},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(SetInt(k.id, {4, 2}, k.value), 0) << k.id << " " << k.value;
    EXPECT_EQ(Get(k.id, {4, 2}), 0) << k.id;
    EXPECT_EQ(OutInt(), k.readBack) << k.id << " " << k.value;
  }
}

// The macro's numbers differ from the stored bits. Horizontal alignment 2 (centre) is stored as 3
// and 3 (right) as 2, in the low two bits. Vertical alignment uses the next two bits, where 2 is
// stored as 12 and 3 as 8.
TEST_F(CellBuiltins, FormatBitsAsStored) {
  EXPECT_EQ(SetInt(kAlign, {1, 1}, 2), 0);  // centre
  EXPECT_EQ(Format(m_sheet1, 1, 1).align & 0x03, 3);
  EXPECT_EQ(SetInt(kAlign, {1, 1}, 3), 0);  // right
  EXPECT_EQ(Format(m_sheet1, 1, 1).align & 0x03, 2);
  EXPECT_EQ(SetInt(kVAlign, {1, 1}, 2), 0);  // centre
  EXPECT_EQ(Format(m_sheet1, 1, 1).align & 0x0C, 12);
  EXPECT_EQ(SetInt(kVAlign, {1, 1}, 3), 0);  // bottom
  EXPECT_EQ(Format(m_sheet1, 1, 1).align & 0x0C, 8);

  m_sheet1.SetCursor(0, 2, 1);
  // Borders 1, 0, 2 and 3 on the cursor cell, 0-based column 0 of row 2, read back as the digits
  // 1023 from 1-based cell (3, 1).
  m_sheet1.SetBorders(1, 0, 2, 3);
  EXPECT_EQ(Get(kKeisen, {3, 1}), 0);
  EXPECT_EQ(OutInt(), 1023);

  EXPECT_EQ(SetInt(kFormatDecimal, {2, 2}, 3), 0);
  EXPECT_EQ(Format(m_sheet1, 2, 2).displayType, kDisplayFixedDecimals);
  EXPECT_EQ(Format(m_sheet1, 2, 2).displayParam, 3);
  // Clearing the date or time format returns any display type to standard.
  EXPECT_EQ(SetInt(kFormatDate, {2, 2}, 0), 0);
  EXPECT_EQ(Format(m_sheet1, 2, 2).displayType, kDisplayStandard);
  EXPECT_EQ(SetInt(kFormatDecimal, {2, 2}, 1), 0);
  EXPECT_EQ(SetInt(kFormatTime, {2, 2}, 0), 0);
  EXPECT_EQ(Format(m_sheet1, 2, 2).displayType, kDisplayStandard);
}

// Any negative colour, -1 or -7, puts back the sheet's default colour and clears the flag that
// marks the cell's own colour.
TEST_F(CellBuiltins, NegativeColourRestoresTheDefault) {
  const CellFormat& def = m_sheet1.GetDefaultFormat();
  ASSERT_EQ(SetInt(kBackColor, {2, 3}, 255), 0);
  ASSERT_EQ(SetInt(kFontColor, {2, 3}, 255), 0);
  EXPECT_EQ(SetInt(kBackColor, {2, 3}, -1), 0);
  EXPECT_EQ(SetInt(kFontColor, {2, 3}, -7), 0);
  const CellFormat& f = Format(m_sheet1, 2, 3);
  EXPECT_EQ(f.backColor, def.backColor);
  EXPECT_EQ(f.textColor, def.textColor);
  EXPECT_EQ(f.colorFlags & (kFormatOwnBackColor | kFormatOwnTextColor), 0);
}

// Both setters and getters move the cursor to their cell and end the block. They act on that one
// cell only and never on the selection.
TEST_F(CellBuiltins, FormatBuiltinsMoveTheCursorAndEndABlock) {
  Select(m_sheet1, 1, 1, 5, 5);
  EXPECT_EQ(SetInt(kBackColor, {2, 3}, 255), 0);
  EXPECT_EQ(m_sheet1.GetCursorColumn(), 2);
  EXPECT_EQ(m_sheet1.GetCursorRow(), 1);
  EXPECT_FALSE(m_sheet1.IsBlockOn());
  EXPECT_EQ(Format(m_sheet1, 3, 3).backColor, 0xFFFFFF);  // only the one cell changed
  Select(m_sheet1, 1, 1, 5, 5);
  EXPECT_EQ(Get(kAlign, {7, 8}), 0);
  EXPECT_EQ(m_sheet1.GetCursorColumn(), 7);
  EXPECT_EQ(m_sheet1.GetCursorRow(), 6);
  EXPECT_FALSE(m_sheet1.IsBlockOn());
}

// A value out of range is refused with the code of its family: -6305 for borders, -6313 for
// alignment and decimals. Colours have no range case because a negative value restores the
// default.
TEST_F(CellBuiltins, FormatRefusals) {
  struct Case {
    int id, row, value, code;
  } cases[] = {
      // Values outside the range.
      {kKeisen, 1, 4, -6305},        {kKeisen, 1, -1, -6305},       {kKeisenLeft, 1, 4, -6305},
      {kKeisenBottom, 1, -1, -6305}, {kAlign, 1, 4, -6313},         {kVAlign, 1, -1, -6313},
      {kFormatDecimal, 1, 6, -6313}, {kFormatDecimal, 1, -1, -6313},
      // Cells outside the sheet.
      {kBackColor, 0, 1, -6302},     {kFontColor, 0, 1, -6302},     {kKeisen, 0, 1, -6306},
      {kKeisenTop, 0, 1, -6306},     {kAlign, 0, 1, -6314},         {kVAlign, 0, 1, -6314},
      {kFormatComma, 0, 1, -6314},   {kFormatDate, 0, 1, -6314},    {kFormatTime, 0, 1, -6314},
      {kFormatDecimal, 0, 1, -6314},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(SetInt(k.id, {k.row, 1}, k.value), k.code) << k.id << " " << k.row << " " << k.value;
  }
  // An equal format count to a new sheet shows that none of the refused calls added a format.
  EXPECT_EQ(m_sheet1.GetFormatCount(), CMyDB().GetFormatCount());  // nothing was changed
  // Reads outside the sheet all give -6403, and a wrong count gives -6508 for both reads and
  // assignments.
  for (int id : {kBackColor, kFontColor, kKeisen, kKeisenLeft, kKeisenTop, kKeisenRight, kKeisenBottom, kAlign,
                 kVAlign, kFormatComma, kFormatDate, kFormatTime, kFormatDecimal}) {
    EXPECT_EQ(Get(id, {0, 1}), -6403) << id;
    EXPECT_EQ(Get(id, {1, 1001}), -6403) << id;
    EXPECT_EQ(Get(id, {1}), -6508) << id;
    EXPECT_EQ(Get(id, {1, 1, 1}), -6508) << id;
    EXPECT_EQ(SetInt(id, {1}, 0), -6508) << id;
  }
}

// ---- rows and columns ----

TEST_F(CellBuiltins, InsertAndDeleteRowsAndColumns) {
  // Inserting at row 2 moves "r2" down to row 3 and makes six rows. Deleting row 1 then brings the
  // empty inserted row to the top.
  FillRows(m_sheet1, 5);
  EXPECT_EQ(Call(kCmd, kInsRow, {2}), 0);
  EXPECT_EQ(Text(m_sheet1, 2, 1), u"");
  EXPECT_EQ(Text(m_sheet1, 3, 1), u"r2");
  EXPECT_EQ(m_sheet1.GetRowCount(), 6);
  EXPECT_EQ(Call(kCmd, kDelRow, {1}), 0);
  EXPECT_EQ(Text(m_sheet1, 1, 1), u"");
  EXPECT_EQ(Text(m_sheet1, 2, 1), u"r2");

  Put(m_sheet1, 1, 2, u"b");
  // Inserting column 1 shifts "b" to column 3 and "r2" to column 2, and deleting column 2 brings
  // "b" back.
  EXPECT_EQ(Call(kCmd, kInsCol, {1}), 0);
  EXPECT_EQ(Text(m_sheet1, 1, 3), u"b");
  EXPECT_EQ(Text(m_sheet1, 2, 2), u"r2");
  EXPECT_EQ(Call(kCmd, kDelCol, {2}), 0);
  EXPECT_EQ(Text(m_sheet1, 1, 2), u"b");
}

// With rows 1..3 and columns 1..2 frozen, inserting or deleting inside them is refused with -6350
// for rows and -6351 for columns. Counts and ranges have their own codes for rows and for columns.
TEST_F(CellBuiltins, InsertDeleteRefusals) {
  MacroSheetEntry a;
  a.sheet = &m_sheet1, a.name = u"Sheet1", a.frozenRowEnd = 3, a.frozenColEnd = 2;
  entries = {a};
  struct Case {
    int id;
    std::vector<int> args;
    int code;
  } cases[] = {
      {kInsRow, {2}, -6350},  {kInsRow, {3}, -6350},  {kDelRow, {1}, -6350},  {kInsCol, {2}, -6351},
      {kDelCol, {1}, -6351},  {kInsRow, {}, -6535},   {kDelRow, {1, 2}, -6535}, {kInsCol, {}, -6534},
      {kDelCol, {1, 2}, -6534}, {kInsRow, {500001}, -6503}, {kDelRow, {INT_MAX}, -6503},
      {kInsCol, {1001}, -6502}, {kDelCol, {INT_MAX}, -6502},
  };
  for (const Case& k : cases) {
    // The sheet is refilled and given a row selection each time, so a refused call that still
    // acted would show up in the row count or in the first cell.
    FillRows(m_sheet1, 5);
    m_sheet1.SelectRows(0, 1);  // a refused call must not act on the selection the sheet had
    EXPECT_EQ(Call(kCmd, k.id, k.args), k.code) << k.id << " " << k.args.size();
    EXPECT_EQ(m_sheet1.GetRowCount(), 5) << k.id;
    EXPECT_EQ(Text(m_sheet1, 1, 1), u"r1") << k.id;
  }
  // Past the frozen rows and columns the commands act.
  EXPECT_EQ(Call(kCmd, kInsRow, {4}), 0);
  EXPECT_EQ(Text(m_sheet1, 5, 1), u"r4");
  EXPECT_EQ(Call(kCmd, kInsCol, {3}), 0);

  // A slot whose table index has no entry.
  startIndex = 5;
  EXPECT_EQ(Call(kCmd, kInsRow, {4}), -1006);
  EXPECT_EQ(Call(kCmd, kInsCol, {4}), -1007);
  EXPECT_EQ(SetInt(kColWidth, {4}, 40), -1002);
  EXPECT_EQ(SetInt(kRowHeight, {4}, 40), -1003);
  // Without a table index there is no frozen area to keep.
  startIndex = -1;
  EXPECT_EQ(Call(kCmd, kInsRow, {1}), 0);
}

// The row argument is the first row removed. From 10 rows, clearing from row 5 leaves 4. From 3 or
// 4 rows, row 5 is past the end and nothing goes. Row 0 and INT_MIN are refused and keep all 10
// rows.
TEST_F(CellBuiltins, ClearRowDeletesFromTheRowToTheEnd) {
  struct Case {
    int rows, row, code, left;
  } cases[] = {
      {3, 5, 0, 3}, {10, 5, 0, 4}, {10, 1, 0, 0}, {10, 10, 0, 9}, {4, 5, 0, 4},
      {10, 0, -6505, 10}, {10, INT_MIN, -6505, 10},
  };
  for (const Case& k : cases) {
    m_sheet1.Reset();
    FillRows(m_sheet1, k.rows);
    EXPECT_EQ(Call(kCmd, kClearRow, {k.row}), k.code) << k.rows << " " << k.row;
    EXPECT_EQ(m_sheet1.GetRowCount(), k.left) << k.rows << " " << k.row;
    if (k.left > 0) {
      // The last row left still holds its own text, so only rows from the given one onward were
      // removed.
      EXPECT_EQ(Text(m_sheet1, k.left, 1), u"r" + plat::IntToText(k.left));
    }
  }
  EXPECT_EQ(Call(kCmd, kClearRow, {}), -6537);
  EXPECT_EQ(Call(kCmd, kClearRow, {1, 2}), -6537);
}

// Clears the rows and the column entries, such as the width set below, and takes no arguments.
TEST_F(CellBuiltins, ClearAllEmptiesTheSheet) {
  FillRows(m_sheet1, 4);
  m_sheet1.SetColumnWidth(3, 99);
  EXPECT_EQ(Call(kCmd, kClearAll, {}), 0);
  EXPECT_EQ(m_sheet1.GetRowCount(), 0);
  m_sheet1.SetCursor(0, 0, 1);  // the last row written before does not come back
  EXPECT_EQ(m_sheet1.GetRowCount(), 0);
  EXPECT_EQ(m_sheet1.GetColumnEntryCount(), 0);
  EXPECT_EQ(Call(kCmd, kClearAll, {1}), -6508);
}

// Widths are clamped to 10..1000 and heights to 10..800: a width of 5 is stored as 10 and a height
// of 2000 as 800.
TEST_F(CellBuiltins, ColumnWidthAndRowHeightAreClamped) {
  struct Case {
    int id, index, value, stored;
  } cases[] = {
      {kColWidth, 2, 5, 10},     {kColWidth, 2, 2000, 1000}, {kColWidth, 2, 120, 120},
      {kColWidth, 1000, 50, 50}, {kRowHeight, 3, 2000, 800}, {kRowHeight, 3, 1, 10},
      {kRowHeight, 3, 30, 30},   {kRowHeight, 500000, 40, 40},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(SetInt(k.id, {k.index}, k.value), 0) << k.id << " " << k.value;
    EXPECT_EQ(Get(k.id, {k.index}), 0);
    EXPECT_EQ(OutInt(), k.stored) << k.id << " " << k.value;
  }
  EXPECT_EQ(m_sheet1.GetColumnWidth(1), 120);
  EXPECT_EQ(m_sheet1.GetRowHeight(2), 30);
  // The row stays selected after its height was set.
  EXPECT_EQ(m_sheet1.GetSelKind(), kSelRows);

  EXPECT_EQ(SetInt(kColWidth, {0}, 50), -6308);
  EXPECT_EQ(SetInt(kColWidth, {1001}, 50), -6308);
  EXPECT_EQ(SetInt(kRowHeight, {0}, 50), -6309);
  EXPECT_EQ(SetInt(kRowHeight, {500001}, 50), -6309);
  EXPECT_EQ(SetInt(kColWidth, {}, 50), -6508);
  EXPECT_EQ(SetInt(kRowHeight, {1, 2}, 50), -6508);
  // The count error for reading a row height differs from the one for a column width.
  EXPECT_EQ(Get(kRowHeight, {}), -6513);
  EXPECT_EQ(Get(kColWidth, {1, 2}), -6508);
  // Outside the sheet a read gives the defaults.
  EXPECT_EQ(Get(kColWidth, {0}), 0);
  EXPECT_EQ(OutInt(), m_sheet1.GetDefaultColumnWidth());
  EXPECT_EQ(Get(kRowHeight, {INT_MIN}), 0);
  EXPECT_EQ(OutInt(), m_sheet1.GetDefaultRowHeight());
  EXPECT_EQ(Get(kDefRowHeight, {}), 0);
  EXPECT_EQ(OutInt(), m_sheet1.GetDefaultRowHeight());
  EXPECT_EQ(Get(kDefRowHeight, {1}), -6508);
}

// Record 1 (row 2) is hidden and record 2 (row 3) filtered, and both report 0 from is_row_view.
// Rows outside the sheet, 0 and 99, report 1. The hidden row's height reads 0. get_col_su gives
// the columns used in a row: 5 for row 2, whose text is in column 5, and 0 for rows past the end.
TEST_F(CellBuiltins, RowVisibilityAndCounts) {
  FillRows(m_sheet1, 4);
  Put(m_sheet1, 2, 5, u"e");
  m_sheet1.SetRecordHidden(1, true);
  m_sheet1.SetRecordFiltered(2, true);
  struct Case {
    int id;
    std::vector<int> args;
    int value;
  } cases[] = {
      {kIsRowView, {1}, 1},  {kIsRowView, {2}, 0},  {kIsRowView, {3}, 0}, {kIsRowView, {4}, 1},
      {kIsRowView, {99}, 1}, {kIsRowView, {0}, 1},  {kGetRowMax, {}, 4},  {kGetColMax, {}, 5},
      {kGetColSu, {2}, 5},   {kGetColSu, {1}, 1},   {kGetColSu, {9}, 0},  {kGetColSu, {INT_MIN}, 0},
      {kRowHeight, {2}, 0},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Get(k.id, k.args), 0) << k.id;
    EXPECT_EQ(OutInt(), k.value) << k.id << " " << (k.args.empty() ? 0 : k.args[0]);
  }
  for (int id : {kIsRowView, kGetColSu}) {
    EXPECT_EQ(Get(id, {}), -6508);
  }
  for (int id : {kGetRowMax, kGetColMax}) {
    EXPECT_EQ(Get(id, {1}), -6508);
  }
}

// ---- cursor, selection and the sheet table ----

TEST_F(CellBuiltins, CursorAndSelectionAsTheRunBegan) {
  MacroSheetEntry a, b;
  a.sheet = &m_sheet1, a.name = u"Sheet1", a.cursorCol = 4, a.cursorRow = 9;
  a.selLeft = 1, a.selRight = 6, a.selTop = 2, a.selBottom = 11;
  b.sheet = &m_sheet2, b.name = u"売上", b.cursorCol = 0, b.cursorRow = 1;
  entries = {a, b};
  struct Case {
    int id, slot, value;
  } cases[] = {
      {kGetCurCol, 0, 5}, {kGetCurRow, 0, 10}, {kSelLeft, 0, 2},  {kSelTop, 0, 3},
      {kSelRight, 0, 7},  {kSelBottom, 0, 12}, {kGetCurCol, 1, 1}, {kGetCurRow, 1, 2},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Get(k.id, {}, k.slot), 0) << k.id;
    EXPECT_EQ(OutInt(), k.value) << k.id << " slot " << k.slot;
  }
  // Moves made by the macro do not change what these report.
  m_sheet1.SetCursor(20, 30, 1);
  EXPECT_EQ(Get(kGetCurCol, {}), 0);
  EXPECT_EQ(OutInt(), 5);

  for (int id : {kGetCurCol, kGetCurRow, kSelLeft, kSelTop, kSelRight, kSelBottom}) {
    EXPECT_EQ(Get(id, {1}), -6508) << id;
    // With no table index the result is a count error, while an index with no entry has its own
    // codes for the cursor and for the selection.
    startIndex = -1;  // the slot's sheet has no table index
    EXPECT_EQ(Get(id, {}), -6508) << id;
    startIndex = 7;   // its index has no entry
    EXPECT_EQ(Get(id, {}), id == kGetCurCol || id == kGetCurRow ? -1004 : -1005) << id;
    startIndex = 0;
  }
}

// The default table has two entries, indexed from 0: "Sheet1", then the sheet-name constant used
// for slot 1.
TEST_F(CellBuiltins, SheetTable) {
  EXPECT_EQ(Get(kGetSheetMax, {}), 0);
  EXPECT_EQ(OutInt(), 2);
  EXPECT_EQ(Call(kGet, kGetSheetName, {1}, kTextOut), 0);
  EXPECT_EQ(OutText(), u"売上");
  EXPECT_EQ(Call(kGet, kGetSheetName, {0}, kTextOut), 0);
  EXPECT_EQ(OutText(), u"Sheet1");
  EXPECT_EQ(Get(kGetSelSheetIdx, {}), 0);
  EXPECT_EQ(OutInt(), 0);
  // The sheet-table built-ins work the same through another sheet slot.
  EXPECT_EQ(Get(kGetSheetMax, {}, 1), 0);
  EXPECT_EQ(OutInt(), 2);

  struct Case {
    int id;
    std::vector<int> args;
    int code;
  } cases[] = {
      {kGetSheetName, {2}, -6316}, {kGetSheetName, {-1}, -6316}, {kGetSheetName, {INT_MIN}, -6316},
      {kGetSheetName, {}, -6508},  {kGetSheetMax, {0}, -6508},    {kGetSelSheetIdx, {0}, -6508},
  };
  for (const Case& k : cases) EXPECT_EQ(Call(kGet, k.id, k.args, kTextOut), k.code) << k.id;

  // Two entries may share one sheet. The selected index is the table index given to BeginRun, not
  // the position of its sheet.
  MacroSheetEntry a, b, c;
  a.sheet = &m_sheet1, a.name = u"A";
  b.sheet = &m_sheet2, b.name = u"B";
  c.sheet = &m_sheet2, c.name = u"C";
  entries = {a, b, c};
  startIndex = 2;
  EXPECT_EQ(Get(kGetSelSheetIdx, {}), 0);
  EXPECT_EQ(OutInt(), 2);
  EXPECT_EQ(Get(kGetSheetMax, {}), 0);
  EXPECT_EQ(OutInt(), 3);
}

// Names must match exactly, with case, and no prefix matches. An unknown name gives -2, and an
// empty or null name gives -1.
TEST_F(CellBuiltins, FindSheetByExactName) {
  CMyMacro f;
  MacroSheetEntry a, b, unnamed, later;
  a.name = u"Sheet1", b.name = u"売上", later.name = u"Later";
  f.AddSheet(a);
  f.AddSheet(b);
  f.AddSheet(b);  // a duplicate name gives the first entry
  struct Case {
    const char16_t* name;
    int index;
  } cases[] = {{u"Sheet1", 0}, {u"売上", 1}, {u"sheet1", -2}, {u"Sheet", -2}, {u"Sheet11", -2},
               {u"", -1},      {nullptr, -1}};
  for (const Case& k : cases) EXPECT_EQ(f.FindSheet(k.name), k.index) << (k.name ? plat::ToUtf8(k.name) : "null");
  // An entry without a name ends the search.
  f.AddSheet(unnamed);
  f.AddSheet(later);
  EXPECT_EQ(f.FindSheet(u"Later"), -1);
  EXPECT_EQ(f.FindSheet(u"売上"), 1);
}

// ---- record definition and card values ----

TEST_F(CellBuiltins, RecordDefinitionValues) {
  struct Case {
    int n, plain, defined;
  } cases[] = {
      {0, 0, 0}, {1, 0, 0}, {2, 1, 1}, {3, 0, 0}, {5, -1, -1},
      {10, 0, 2}, {11, 0, 2}, {12, 1, 4}, {15, 0, 1}, {16, 0, 7},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Get(kGetDbPara, {k.n}), 0) << k.n;
    EXPECT_EQ(OutInt(), k.plain) << k.n;
  }
  m_sheet1.SetRecordDef(2, 1, 3);
  m_sheet1.SetAutoCopyLastRecord(1);
  m_sheet1.SetExtraDigit(7);
  for (const Case& k : cases) {
    EXPECT_EQ(Get(kGetDbPara, {k.n}), 0) << k.n;
    EXPECT_EQ(OutInt(), k.defined) << k.n;
  }
  for (int n : {4, -1, 6, 13, 17, INT_MIN}) EXPECT_EQ(Get(kGetDbPara, {n}), -6322) << n;
  EXPECT_EQ(Get(kGetDbPara, {}), -6508);
  EXPECT_EQ(Get(kGetDbPara, {0, 1}), -6508);
}

// For this linked sheet the test expects 5 from number 3 for five data rows, and 2 from number 1
// after MoveCard(1, 2).
TEST_F(CellBuiltins, CardValuesOfALinkedSheet) {
  // Data sheet: one row per record from row 2 (0-based 1), five records.
  m_sheet2.SetRecordDef(1, 0, 1);
  Put(m_sheet2, 1, 1, u"name");
  for (int r = 2; r <= 6; ++r) Put(m_sheet2, r, 1, u"x");
  m_sheet1.SetCardSheet(1);
  ASSERT_EQ(m_sheet1.SetCardMode(1, &m_sheet2, 0), 0);
  struct Case {
    int n, value;
  } cases[] = {{0, 1}, {1, 0}, {2, 1}, {3, 5}, {5, 1}};
  for (const Case& k : cases) {
    EXPECT_EQ(Get(kGetDbPara, {k.n}), 0) << k.n;
    EXPECT_EQ(OutInt(), k.value) << k.n;
  }
  m_sheet1.MoveCard(1, 2);
  EXPECT_EQ(Get(kGetDbPara, {1}), 0);
  EXPECT_EQ(OutInt(), 2);
}

// ---- sorting ----

TEST_F(CellBuiltins, SortKeysTheColumnNamedLastFirst) {
  EXPECT_EQ(Call(kCmd, kSelSortCol, {2}), 0);
  EXPECT_EQ(Call(kCmd, kSelSortCol, {1, 1, 1}), 0);
  ASSERT_EQ(m_sheet1.GetSortKeyCount(), 2);
  EXPECT_EQ(m_sheet1.GetSortKey(0)->column, 0);
  EXPECT_EQ(m_sheet1.GetSortKey(0)->kind, kSortKeyNumeric);
  EXPECT_EQ(m_sheet1.GetSortKey(0)->descending, 1);
  EXPECT_EQ(m_sheet1.GetSortKey(1)->column, 1);
  EXPECT_NE(m_sheet1.GetSortKey(1)->kind, kSortKeyNumeric);
  EXPECT_EQ(m_sheet1.GetSortKey(1)->descending, 0);
  // Type and order other than 1 give a text key in ascending order; naming a column again moves
  // it to the front.
  EXPECT_EQ(Call(kCmd, kSelSortCol, {2, 5, 7}), 0);
  EXPECT_EQ(m_sheet1.GetSortKey(0)->column, 1);
  EXPECT_NE(m_sheet1.GetSortKey(0)->kind, kSortKeyNumeric);
  EXPECT_EQ(m_sheet1.GetSortKey(0)->descending, 0);
  EXPECT_EQ(m_sheet1.GetSortKeyCount(), 2);
  // A column the sheet refuses is passed over without an error.
  EXPECT_EQ(Call(kCmd, kSelSortCol, {0}), 0);
  EXPECT_EQ(Call(kCmd, kSelSortCol, {INT_MIN}), 0);
  EXPECT_EQ(m_sheet1.GetSortKeyCount(), 2);
  // One to three arguments are allowed, and any other count gives -6553.
  EXPECT_EQ(Call(kCmd, kSelSortCol, {}), -6553);
  EXPECT_EQ(Call(kCmd, kSelSortCol, {1, 1, 1, 1}), -6553);
}

// The sort switches undo recording off, and only EndRun switches it back on.
TEST_F(CellBuiltins, SortOrdersTheRowsAndSwitchesUndoOffForTheRun) {
  CMyUndo undo;
  m_sheet1.SetUndo(0, &undo);
  const char16_t* values[] = {u"head", u"30", u"4", u"200", u"1"};
  for (int r = 0; r < 5; ++r) Put(m_sheet1, r + 1, 1, values[r]);
  m_sheet1.AddSortKey(0, 0, kSortKeyNumeric);
  // Numeric from row 2 down: the header stays and 30, 4, 200, 1 become 1, 4, 30, 200.
  EXPECT_EQ(Call(kCmd, kSort, {2}), 0);  // from row 2 to the end
  const std::vector<std::u16string> sorted = {Text(m_sheet1, 1, 1), Text(m_sheet1, 2, 1), Text(m_sheet1, 3, 1),
                                              Text(m_sheet1, 4, 1), Text(m_sheet1, 5, 1)};
  EXPECT_EQ(sorted, (std::vector<std::u16string>{u"head", u"1", u"4", u"30", u"200"}));
  EXPECT_EQ(undo.IsRecording(), 0);  // still off: EndRun has not run
  x->EndRun();
  EXPECT_EQ(undo.IsRecording(), 1);

  // A range of rows 2..3 only.
  m_sheet1.AddSortKey(0, 1, kSortKeyNumeric);
  EXPECT_EQ(Call(kCmd, kSort, {2, 3}), 0);
  EXPECT_EQ(Text(m_sheet1, 2, 1), u"4");
  EXPECT_EQ(Text(m_sheet1, 3, 1), u"1");
  EXPECT_EQ(Text(m_sheet1, 4, 1), u"30");
  x->EndRun();
  m_sheet1.SetUndo(0, nullptr);
}

// Without sort keys the sort is refused with -18 and a message naming sel_sortcol. A one-row range
// such as 3..3, a reversed range such as 4..2, or a sheet with no rows returns 0 before the keys
// are checked.
TEST_F(CellBuiltins, SortWithNothingToDoOrNoKeys) {
  FillRows(m_sheet1, 4);
  // No keys: refused unless the range is empty.
  EXPECT_EQ(Call(kCmd, kSort, {}), -18);
  EXPECT_EQ(std::u16string(x->GetMessageText()), u"10行目：ソート列の指定がありません。sel_sortcol()で指定します。");
  EXPECT_EQ(Call(kCmd, kSort, {3, 3}), 0);
  EXPECT_EQ(Call(kCmd, kSort, {4, 2}), 0);
  EXPECT_EQ(Call(kCmd, kSort, {1, 2, 3}), -6553);
  CMyDB empty;
  EXPECT_EQ(empty.GetRowCount(), 0);
  m_sheet1.Reset();
  EXPECT_EQ(Call(kCmd, kSort, {}), 0);  // an empty sheet has no rows to sort
}

// ---- dispatch ----

TEST_F(CellBuiltins, IdsOutsideTheirAccessKindAreUnknown) {
  // A getter id used as a command and so on falls through to the entry point's code.
  EXPECT_EQ(Call(kCmd, kGetRowMax, {}), -9036);
  EXPECT_EQ(Call(kSet, kGetRowMax, {}, kIntOut, u"1"), -9035);
  EXPECT_EQ(Get(kInsRow, {1}), -9030);
  EXPECT_EQ(Call(kCmd, kCell, {1, 1}), -9036);
  // The function word's high bits do not change the built-in it names.
  EXPECT_EQ(Get(0x1000 | kGetSheetMax, {}), 0);
  EXPECT_EQ(OutInt(), 2);
}

}  // namespace
