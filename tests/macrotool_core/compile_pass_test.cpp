/*
 * Checks the compiler by compiling text through the fixture and comparing the words it emits, then
 * checks the saved compiled file by reading its records byte by byte. The scope tests show that
 * function locals get fresh slots numbered after globals and parameters, while blocks of the main
 * code open no scope of their own. The file tests cover LoadSource, SaveMacroFile and the header
 * texts, including failed loads and includes. A robustness sweep compiles every prefix of a
 * program and many one-character substitutions, and each must either succeed with well-formed code
 * or fail with -1 and no code lines.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "compile_fixture.h"
#include "temp_dir.h"

namespace {

TEST(CompileScopes, FunctionVariablesHideGlobalsAndStayInside) {
  CMyCompile c;
  ASSERT_EQ(CompileText(c,
                        "int total, g;\n"
                        "void f(int n) {\n"
                        "  int total;\n"       // allowed: hides the global inside f
                        "  total = n;\n"
                        "  g = total;\n"       // globals stay reachable when not hidden
                        "}\n"
                        "total = 1;\n"),
            0)
      << plat::ToUtf8(c.GetErrorText());
  // global total 0x1002, g 0x1003, n 0x1004, f's total 0x1005
  std::vector<Words> code = CodeWords(c);
  ASSERT_EQ(code.size(), 8u);
  // Inside f, "total = n" assigns (0x0021) to f's own total 0x1005 and not to the global 0x1002.
  // The next line reads that same local while g still reaches the global slot 0x1003.
  EXPECT_EQ(code[2], (Words{0x0021, 0x1005, 0x1004}));
  EXPECT_EQ(code[3], (Words{0x0021, 0x1003, 0x1005}));
  // The main-code "total = 1" writes the global 0x1002 again. 0x1006 is the next int slot after
  // f's total, and it holds the value 1.
  EXPECT_EQ(code[6], (Words{0x0021, 0x1002, 0x1006}));

  CMyCompile other;
  // x is declared only inside f, so using it in g fails with the undefined-name error -1033.
  EXPECT_EQ(CompileText(other, "void f() { int x; }\nvoid g() { x = 1; }"), -1);
  EXPECT_EQ(other.GetErrorText(), u"xは定義されていません。(-1033)");
}

TEST(CompileScopes, BlocksOfTheMainCodeOpenNoScope) {
  CMyCompile c;
  // b declared inside an if block of the main code is still visible after the block. In the second
  // program the block's b and the later global b collide, so the compile fails with the duplicate
  // error -1001.
  ASSERT_EQ(CompileText(c, "int a;\nif (a = 0) { int b; }\nb = 2;"), 0);
  CMyCompile twice;
  EXPECT_EQ(CompileText(twice, "int a;\nwhile (a < 1) { int b; }\nint b;"), -1);
  EXPECT_EQ(twice.GetErrorCode(), -1001);
}

TEST(CompileCalls, VoidCallAsStatementAndValueCallResultTemporary) {
  CMyCompile c;
  ASSERT_EQ(CompileText(c, "void f() { }\nint g() { return 2; }\nf();\ng();"), 0);
  std::vector<Words> code = CodeWords(c);
  // f: GOTO, LABEL, RETURN 0, LABEL; g: GOTO, LABEL, RETURN lit, RETURN 0, LABEL; then the calls
  ASSERT_EQ(code.size(), 12u);
  // The second word of each call, 1 for f and 5 for g, equals the index of that function's entry
  // LABEL in the listing above. The last word is 0 for the void call and the result temporary
  // 0x1003 for g.
  EXPECT_EQ(code[9], (Words{0x0051, 1, 0}));
  EXPECT_EQ(code[10], (Words{0x0051, 5, 0x1003}));
}

TEST(CompileCalls, ArgumentsMayBeExpressionsCallsAndParentheses) {
  CMyCompile c;
  ASSERT_EQ(CompileText(c,
                        "int sq(int v) { return v * v; }\n"
                        "string s; int a;\n"
                        "s = substr(s, (a + 1) * 2, sq(a));"),
            0)
      << plat::ToUtf8(c.GetErrorText());
  std::vector<Words> code = CodeWords(c);
  // sq's six lines, (a + 1) * 2 in three, the call of sq in two, then the built-in's SET /2
  ASSERT_EQ(code.size(), 14u);
  EXPECT_EQ(code[10][0], 0x0051);
  const Words& get = code[11];
  EXPECT_EQ(get[0], 0x0022);
  EXPECT_EQ(get[2], 103);
  EXPECT_EQ(get[3], 3);  // three arguments, no sheet
  EXPECT_EQ(get.size(), 7u);
}

// Reads the records of a compiled file: id -> payloads in order.
std::multimap<int, std::string> Records(const std::string& bytes) {
  std::multimap<int, std::string> out;
  // The 12-byte file header is skipped. Each record then has an 8-byte head, a 16-bit id at offset
  // 0 and a 32-bit length at offset 4, both read in host byte order, followed by its payload. The
  // loop stops once fewer than 8 bytes remain.
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    uint16_t id;
    uint32_t len;
    memcpy(&id, bytes.data() + at, 2);
    memcpy(&len, bytes.data() + at + 4, 4);
    at += 8;
    // For ids 30 and 40 only the head is consumed and the length is not skipped, so the records
    // inside the section are read next.
    if (id == 30 || id == 40) continue;  // section headers have no payload of their own
    out.emplace(id, bytes.substr(at, len));
    at += len;
  }
  return out;
}

// Reads a 32-bit int in host byte order at a byte offset of a payload.
int32_t Int(const std::string& payload, size_t offset) {
  int32_t v;
  memcpy(&v, payload.data() + offset, 4);
  return v;
}

TEST(CompileFile, LoadCompileSaveWritesTheCodeAndCounts) {
  TempDir dir;
  std::u16string src = dir.Write("m.txt", "int c;\nc = COLOR_RED + 1;\nmsg('x');\n");
  CMyCompile c;
  ASSERT_EQ(c.SetSourcePath(src), 0);
  ASSERT_EQ(c.LoadSource(src), 0) << plat::ToUtf8(c.GetErrorText());
  EXPECT_FALSE(c.GetCodePageText().empty());
  ASSERT_EQ(c.Compile(), 0) << plat::ToUtf8(c.GetErrorText());
  std::u16string out = dir.Path("m.kmc");
  ASSERT_EQ(c.SaveMacroFile(out), 0);

  std::string bytes;
  ASSERT_TRUE(plat::ReadWholeFile(out, bytes));
  auto records = Records(bytes);
  const std::string& info = records.find(10)->second;
  // Record 10 holds the compile result at offset 4. Record 20 holds 32-bit counts: code lines at
  // offset 0, int slots at offset 4 and string slots at offset 12.
  EXPECT_EQ(Int(info, 4), 0);  // no error
  const std::string& counts = records.find(20)->second;
  EXPECT_EQ(Int(counts, 0), 4);   // CALC, SET, FUNC, END
  EXPECT_EQ(Int(counts, 4), 6);   // false, true, COLOR_RED, c, temp, literal 1
  EXPECT_EQ(Int(counts, 12), 2);  // CRLF, 'x'
  EXPECT_EQ(Int(counts, 20), 1);
  EXPECT_EQ(records.count(34), 6u);
  auto code = records.equal_range(45);
  std::vector<Words> written;
  for (auto it = code.first; it != code.second; ++it) {
    Words w(it->second.size() / 2);
    memcpy(w.data(), it->second.data(), it->second.size());
    written.push_back(w);
  }
  ASSERT_EQ(written.size(), 4u);
  EXPECT_EQ(written[0], (Words{2, 0x1071, 0x1004, 0x1002, 0x1005}));
  EXPECT_EQ(written[1], (Words{2, 0x0021, 0x1003, 0x1004}));
  EXPECT_EQ(written[2], (Words{3, 0x0080, 0, 90, 1, 0x8001}));
  EXPECT_EQ(written[3], (Words{3, 0x0000}));
}

TEST(CompileFile, FailedCompileSavesAnEmptyFailedFile) {
  TempDir dir;
  std::u16string src = dir.Write("bad.txt", "int a;\na = ;\n");
  CMyCompile c;
  ASSERT_EQ(c.LoadSource(src), 0);
  ASSERT_EQ(c.Compile(), -1);
  EXPECT_EQ(c.GetErrorLine(), 2);
  std::u16string out = dir.Path("bad.kmc");
  ASSERT_EQ(c.SaveMacroFile(out), 0);
  std::string bytes;
  ASSERT_TRUE(plat::ReadWholeFile(out, bytes));
  auto records = Records(bytes);
  EXPECT_EQ(Int(records.find(10)->second, 4), -1);
  const std::string& counts = records.find(20)->second;
  EXPECT_EQ(Int(counts, 0), 0);
  EXPECT_EQ(Int(counts, 4), 2);
  EXPECT_EQ(Int(counts, 12), 1);
  EXPECT_EQ(records.count(34), 3u);
  EXPECT_EQ(records.count(45), 0u);
}

TEST(CompileFile, MissingSourceLeavesTheTablesAlone) {
  CMyCompile c;
  c.AddSymbol(u"kept", MacroSymbolKind_Variable, kMacroInt);
  // LoadSource returns -1 on a missing file before touching the symbol table, so the symbol added
  // earlier is still found. SetSourcePath rejects both a missing file and a 261-character path.
  EXPECT_EQ(c.LoadSource(u"/nonexistent/none.txt"), -1);
  EXPECT_EQ(c.GetErrorText(), u"ファイルの読み込みに失敗しました。");
  EXPECT_NE(c.FindSymbol(u"kept", 0), nullptr);
  EXPECT_EQ(c.SetSourcePath(u"/nonexistent/none.txt"), -1);
  EXPECT_EQ(c.SetSourcePath(std::u16string(261, u'a')), -1);
}

TEST(CompileFile, AFailedIncludeLeavesNoTokensOfTheEarlierSource) {
  TempDir dir;
  std::u16string good = dir.Write("g.txt", "int a;\na = 1;\n");
  std::u16string bad = dir.Write("b.txt", "int a;\n#include \"missing\"\n");
  CMyCompile c;
  ASSERT_EQ(c.LoadSource(good), 0);
  EXPECT_GT(c.GetTokenCount(), 0);
  // When a later LoadSource fails on a missing #include, the tokens of the earlier successful load
  // are gone too and the token count drops to 0.
  EXPECT_EQ(c.LoadSource(bad), -1);
  EXPECT_EQ(c.GetErrorText(), u"#includeファイルが存在しません。");
  EXPECT_EQ(c.GetTokenCount(), 0);
}

TEST(CompileFile, HeaderTexts) {
  TempDir dir;
  std::u16string src = dir.Write("t.txt", "");
  CMyCompile c;
  ASSERT_EQ(c.SetSourcePath(src), 0);
  // The source time text is 19 characters long, with a slash right after the first four
  // characters.
  EXPECT_EQ(c.GetSourceTimeText().size(), 19u);
  EXPECT_EQ(c.GetSourceTimeText()[4], u'/');
  c.SetSetumei(u"a\r\nb");
  // SetSetumei ignores a 401-character text and keeps the previous description. Reset afterwards
  // keeps both the description and the source path.
  c.SetSetumei(std::u16string(401, u'x'));  // too long: the previous description stays
  EXPECT_EQ(c.GetSetumei(), u"a\r\nb");
  c.Reset();
  EXPECT_EQ(c.GetSetumei(), u"a\r\nb");
  EXPECT_EQ(c.GetSourcePath(), src);
}

}  // namespace

namespace {

// Every cut of a program, and the program with one character replaced, compiles or fails cleanly.
TEST(CompileRobustness, TruncatedAndCorruptedSourcesFailCleanly) {
  const std::string program =
      "int add(int a, int b) { return a + b * (a - 1); }\n"
      "sheet s; string v; double d; int i, j = 2;\n"
      "while (i < 3 and j != 0) { i = add(i, 1); if (i = 2) { break; } }\n"
      "if (i = 3) { v = s.cell(1, 2) + 'x'; } else if (d > 1.5) { msg(\"y\"); } else { quit(); }\n"
      "s.cell(i, LEFT) = v;\n";
  // These characters replace the program's character at every third position, one variant each.
  const std::string swaps = "(){};,=+-*.'\"a1 ";
  size_t failures = 0;
  auto check = [&](const std::string& src) {
    CMyCompile c;
    int rc = CompileText(c, src);
    if (rc != 0) {
      ++failures;
      EXPECT_EQ(rc, -1);
      EXPECT_TRUE(c.GetCodeLines().empty());
    } else {
      ASSERT_FALSE(c.GetCodeLines().empty());
      // A successful compile must end with END (word 1, right after the line number, is 0x0000)
      // and give every code line a nonzero line number.
      EXPECT_EQ(c.GetCodeLines().back().words[1], 0x0000);
      for (const MacroCodeLine& line : c.GetCodeLines()) EXPECT_NE(line.words[0], 0);
    }
  };
  // n runs up to program.size() inclusive, so both the empty text and the whole program are
  // compiled.
  for (size_t n = 0; n <= program.size(); ++n) check(program.substr(0, n));
  for (size_t i = 0; i < program.size(); i += 3)
    for (char ch : swaps) {
      std::string bent = program;
      bent[i] = ch;
      check(bent);
    }
  // At least one variant must fail, or the sweep never reaches the failure path.
  EXPECT_GT(failures, 0u);
}

}  // namespace
