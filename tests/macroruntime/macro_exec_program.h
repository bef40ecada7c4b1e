// Compiled programs for the execution tests: statements and constants put together in memory,
// written with the shared writer, loaded into an interpreter bound to a book of two real sheets.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db.h"
#include "core/file_test_util.h"
#include "macrocommon/macro_file_writer.h"
#include "macroruntime/macro.h"

namespace exectest {

constexpr MacroOperand I(int slot) { return MakeOperand(kMacroInt, slot); }
constexpr MacroOperand D(int slot) { return MakeOperand(kMacroDbl, slot); }
constexpr MacroOperand S(int slot) { return MakeOperand(kMacroStr, slot); }
constexpr MacroOperand T(int slot) { return MakeOperand(kMacroDate, slot); }
constexpr MacroOperand H(int slot) { return MakeOperand(kMacroSheet, slot); }

constexpr uint16_t kFirstLine = 10;  // source line of statement 0; statement i is on line 10 + i

struct Program {
  int32_t ints = 8, dbls = 4, strs = 4, dates = 2, sheets = 3;
  std::vector<MacroConstant> constants;
  std::vector<MacroCodeLine> code;

  // Appends a statement (words from the opcode word on); returns its index.
  int Add(std::vector<uint16_t> words) {
    words.insert(words.begin(), static_cast<uint16_t>(kFirstLine + code.size()));
    code.push_back({0, std::move(words)});
    return static_cast<int>(code.size()) - 1;
  }
  // Appends a statement exactly as given, line-number word included.
  void AddRaw(std::vector<uint16_t> words) { code.push_back({0, std::move(words)}); }
  // Initial value of a slot, loaded as a constant.
  Program& Init(MacroOperand op, std::u16string value) {
    constants.push_back({{OperandType(op), OperandSlot(op)}, std::move(value)});
    return *this;
  }
};

class ExecTest : public ::testing::Test {
 protected:
  // Writes the program as a compiled file at path.
  static void Write(const Program& p, const std::u16string& path) {
    MacroFileContent c;
    c.sourceTime = u"2024/01/05 09:30:00";
    c.description = u"exec";
    c.sourcePath = u"/src/exec.kmt";
    c.ints = p.ints, c.dbls = p.dbls, c.strs = p.strs, c.dates = p.dates, c.sheets = p.sheets;
    c.constants = p.constants;
    c.code = p.code;
    ASSERT_EQ(WriteMacroFile(path, c), 0);
  }
  // Loads the program into m, binds the book's two sheets and begins the run on the first.
  void Start(CMyMacro& m, const Program& p) {
    const std::u16string path = m_dir + u"p.kmc";
    ASSERT_NO_FATAL_FAILURE(Write(p, path));
    ASSERT_NO_FATAL_FAILURE(Load(m, path));
    ASSERT_EQ(m.BeginRun(&m_sheet1, 0), 0);
  }
  void Start(const Program& p) { Start(m, p); }
  // Binds the book's two sheets to m and loads the compiled file at path.
  void Load(CMyMacro& m, const std::u16string& path) {
    m.ClearSheets();
    MacroSheetEntry a, b;
    a.sheet = &m_sheet1, a.name = u"Sheet1";
    b.sheet = &m_sheet2, b.name = u"売上";
    m.AddSheet(a);
    m.AddSheet(b);
    ASSERT_EQ(m.LoadFile(path), 0);
  }

  // Steps until the run ends; the last result, and in *steps how many steps returned 1.
  static int Run(CMyMacro& x, long long* steps = nullptr) {
    long long n = 0;
    int r;
    while ((r = x.Step()) == 1 && n < 100000000) ++n;
    if (steps) *steps = n;
    return r;
  }
  int Run(long long* steps = nullptr) { return Run(m, steps); }
  std::u16string Message() const { return m.GetMessageText(); }

  CMyDB m_sheet1, m_sheet2;
  std::u16string m_dir = filetest::MakeTempDir();
  CMyMacro m;
};

}  // namespace exectest
