/*
 * These tests check the builtin function table and the predefined constants, which are looked up
 * by id or by case-sensitive name. They also check CMyCompile's symbol table: Reset preloads fixed
 * rows and constants. Each variable or literal then takes the next slot of its type, and its
 * operand word is the type plus that slot index. Declaration and literal errors set an error code
 * and a text that ends with that code.
 */
#include <gtest/gtest.h>

#include "macrotool/core/builtins.h"
#include "macrotool/core/compile.h"
#include "platform/base/text.h"

namespace {

// Every pair is compared, so any duplicate id or name among the 113 entries is caught.
TEST(Builtins, TableHoldsEveryIdOnceWithItsContract) {
  auto all = MacroBuiltins();
  ASSERT_EQ(all.size(), 113u);
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      EXPECT_NE(all[i].id, all[j].id) << i << " " << j;
      EXPECT_NE(all[i].name, all[j].name);
    }
  struct Case { const char16_t* name; int id; uint16_t type; int access; int sheet; int lo; int hi; };
  const Case cases[] = {
      {u"cell", 3, 0x8000, 3, 1, 2, 2},         {u"get_cell_text", 6, 0x8000, 2, 1, 2, 3},
      {u"ins_col", 20, 0x1000, 0, 1, 1, 1},     {u"array_str", 87, 0x8000, 3, 0, 1, 2},
      {u"quit", 94, 0x1000, 0, 0, 0, 3},        {u"union", 100, 0x8000, 2, 0, 2, 5},
      {u"round", 107, 0x2000, 2, 0, 3, 3},      {u"inc_day", 200, 0x9000, 2, 0, 2, 2},
      {u"clip_board", 230, 0x8000, 3, 0, 0, 0}, {u"cb_to_cell", 231, 0x1000, 0, 1, 2, 4},
      {u"get_sel_bottom", 303, 0x1000, 2, 1, 0, 0},
  };
  for (const Case& c : cases) {
    const MacroBuiltin* b = FindMacroBuiltin(c.id);
    ASSERT_NE(b, nullptr) << c.id;
    EXPECT_EQ(b, FindMacroBuiltin(std::u16string_view(c.name)));
    EXPECT_EQ(b->type, c.type) << c.id;
    EXPECT_EQ(b->access, c.access) << c.id;
    EXPECT_EQ(b->sheet, c.sheet) << c.id;
    EXPECT_EQ(b->minArgs, c.lo) << c.id;
    EXPECT_EQ(b->maxArgs, c.hi) << c.id;
  }
  // Lookup by name is case-sensitive, and id 2 belongs to no entry.
  EXPECT_EQ(FindMacroBuiltin(u"Cell"), nullptr);
  EXPECT_EQ(FindMacroBuiltin(2), nullptr);
}

TEST(Builtins, PredefinedConstants) {
  // There are 50 predefined constants. The cases sample values, which are stored as text.
  EXPECT_EQ(MacroPredefinedConsts().size(), 50u);
  struct Case { const char16_t* name; const char16_t* value; };
  const Case cases[] = {{u"COLOR_WHITE", u"16777215"}, {u"COLOR_BLUE", u"15556683"}, {u"AS4", u"4"},
                        {u"KW_RET", u"7"}, {u"BOTTOM", u"3"}, {u"KANA", u"6"}, {u"SORT_TYPE_NUM", u"1"},
                        {u"DB_PARA_CARD_LINKSHEET_IDX", u"5"}, {u"DB_PARA_TG_AUTOCOPY_KIND", u"16"},
                        {u"CELL_TEXT_CARD", u"9"}};
  for (const Case& c : cases) {
    const MacroNamedConst* k = FindMacroPredefinedConst(c.name);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->value, std::u16string_view(c.value));
  }
}

class SymbolTable : public ::testing::Test {
 protected:
  CMyCompile c;
  const MacroSymbol* Find(const char16_t* name, int q = 0) { return c.FindSymbol(name, q); }
};

// After Reset, false and true hold int slots 0 and 1, so their operands are 0x1000 and 0x1001.
// CRLF holds string slot 0, which gives 0x8000. That is why the pool holds three constants and the
// int type counts two slots.
TEST_F(SymbolTable, ResetGivesFixedRowsAndConstants) {
  const MacroSymbol* f = Find(u"false");
  const MacroSymbol* t = Find(u"true");
  const MacroSymbol* crlf = Find(u"CRLF");
  ASSERT_TRUE(f && t && crlf);
  EXPECT_EQ(f->Operand(), 0x1000);
  EXPECT_EQ(t->Operand(), 0x1001);
  EXPECT_EQ(crlf->Operand(), 0x8000);
  ASSERT_EQ(c.GetConstPool().size(), 3u);
  EXPECT_EQ(c.GetConstPool()[2].value, u"\r\n");
  EXPECT_EQ(c.GetSlotCount(0x1000), 2);
  EXPECT_EQ(c.GetSlotCount(0x8000), 1);
  EXPECT_EQ(c.GetSlotCount(0xA000), 1);
  EXPECT_EQ(Find(u"while")->kind, MacroSymbolKind_Statement);
  EXPECT_EQ(Find(u"double")->type, 0x2000);
  EXPECT_EQ(Find(u"cell")->funcId, 3);
  EXPECT_EQ(Find(u"Cell"), nullptr);  // case-sensitive
  // Reset after additions gives the same table again.
  c.AddSymbol(u"x", MacroSymbolKind_Variable, 0x1000);
  // Reset drops anything added since and rebuilds the same preloaded table.
  c.Reset();
  EXPECT_EQ(Find(u"x"), nullptr);
  EXPECT_EQ(c.GetSlotCount(0x1000), 2);
}

// The operand is the type plus the next free slot. The int type already has two slots after Reset,
// so a gets 0x1002. 0xA000 has one, so s gets 0xA001, and double has none, so d gets 0x2000.
// Redeclaring a name fails with -1001, even with another type.
TEST_F(SymbolTable, VariablesTakeSlotsPerType) {
  EXPECT_EQ(c.AddSymbol(u"a", MacroSymbolKind_Variable, 0x1000)->Operand(), 0x1002);
  EXPECT_EQ(c.AddSymbol(u"s", MacroSymbolKind_Variable, 0xA000)->Operand(), 0xA001);
  EXPECT_EQ(c.AddSymbol(u"d", MacroSymbolKind_Variable, 0x2000)->Operand(), 0x2000);
  EXPECT_EQ(c.AddSymbol(u"a", MacroSymbolKind_Variable, 0x2000), nullptr);
  EXPECT_EQ(c.GetErrorCode(), -1001);
  EXPECT_EQ(c.GetErrorText(), u"定義済みの変数です。(-1001)");
}

// Each case uses a fresh compiler, so no earlier error code or symbol carries over. A name of 32
// characters gives -1008, while the 31-character name below is accepted.
TEST_F(SymbolTable, DeclarationErrors) {
  struct Case { const char16_t* name; uint16_t type; int code; };
  const Case cases[] = {
      {u"cell", 0x1000, -1001},      // a built-in
      {u"int", 0x1000, -1001},       // a type word
      {u"true", 0x1000, -1001},      // a named constant
      {u"v", 0x0000, -9001},         // no slots for VOID
      {u"n23456789012345678901234567890123", 0x1000, -1008},  // longer than 31 characters
  };
  for (const Case& k : cases) {
    CMyCompile fresh;
    EXPECT_EQ(fresh.AddSymbol(k.name, MacroSymbolKind_Variable, k.type), nullptr);
    EXPECT_EQ(fresh.GetErrorCode(), k.code);
  }
  CMyCompile ok;
  EXPECT_NE(ok.AddSymbol(u"n234567890123456789012345678901", MacroSymbolKind_Variable, 0x1000), nullptr);
}

// AddPredefinedConsts adds only the constants whose names appear as T tokens, and each only once,
// even though LEFT occurs twice. LEFT takes int slot 2 and COLOR_RED slot 3, and the pool grows
// from 3 to 5 entries. Once added, a constant's name can no longer be declared as a variable.
TEST_F(SymbolTable, PredefinedConstantsOnlyWhenNamed) {
  c.SetTokens({u"TLEFT", u"S=", u"TCOLOR_RED", u"TLEFT", u"Tx"}, {1, 1, 1, 1, 1});
  c.AddPredefinedConsts();
  EXPECT_EQ(Find(u"LEFT")->Operand(), 0x1002);
  EXPECT_EQ(Find(u"COLOR_RED")->Operand(), 0x1003);
  EXPECT_EQ(Find(u"RIGHT"), nullptr);
  ASSERT_EQ(c.GetConstPool().size(), 5u);
  EXPECT_EQ(c.GetConstPool()[4].value, u"3750399");
  EXPECT_EQ(c.AddSymbol(u"LEFT", MacroSymbolKind_Variable, 0x1000), nullptr);
  EXPECT_EQ(c.GetErrorCode(), -1001);
}

// A number literal that contains a point becomes a double (0x2000); otherwise it is an int, and
// its text is kept as written, so 007 stays 007. Strings may use either quote. Two backslashes
// become one, backslash-n becomes CRLF, backslash-t stays as written, and a doubled quote becomes
// one quote. The first literal row is named $1.
TEST_F(SymbolTable, Literals) {
  struct Case { const char16_t* token; char16_t kind; uint16_t type; const char16_t* value; };
  const Case cases[] = {
      {u"-0.5", u'N', 0x2000, u"-0.5"},
      {u"007", u'N', 0x1000, u"007"},
      {u"'a\\\\b'", u'T', 0x8000, u"a\\b"},
      {u"'x\\ny'", u'T', 0x8000, u"x\r\ny"},
      {u"'a\\tb'", u'T', 0x8000, u"a\\tb"},
      {u"'it''s'", u'T', 0x8000, u"it's"},
      {u"\"say 'hi' //\"", u'T', 0x8000, u"say 'hi' //"},
      {u"''", u'T', 0x8000, u""},
  };
  for (const Case& k : cases) {
    CMyCompile fresh;
    const MacroSymbol* row = fresh.AddLiteral(k.token, k.kind);
    ASSERT_NE(row, nullptr) << plat::ToUtf8(k.token);
    EXPECT_EQ(row->kind, MacroSymbolKind_Literal);
    EXPECT_EQ(row->type, k.type);
    EXPECT_EQ(row->name, u"$1");
    EXPECT_EQ(fresh.GetConstPool().back().value, k.value);
    EXPECT_EQ(fresh.GetConstPool().back().slot.type, k.type);
  }
  // Equal literals are not shared.
  EXPECT_EQ(c.AddLiteral(u"10", u'N')->Operand(), 0x1002);
  EXPECT_EQ(c.AddLiteral(u"10", u'N')->Operand(), 0x1003);
}

// These cases cover a lone quote (-1003), an unquoted word (-1004), mismatched quotes (-1005) and
// a line break inside the string (-1006). A quote in the middle gives -1007. A value of 100
// characters gives -1002, whether it is a string or a number, while 99 digits are accepted.
TEST_F(SymbolTable, LiteralErrors) {
  struct Case { std::u16string token; char16_t kind; int code; const char16_t* text; };
  const Case cases[] = {
      {u"'", u'T', -1003, u"文字列の囲みが不正です。(-1003)"},
      {u"xyz", u'T', -1004, u"xyzは定義されていません。(-1004)"},
      {u"'abc\"", u'T', -1005, u"文字列の囲みが不正です。(-1005)"},
      {u"'a\r\nb'", u'T', -1006, u"不正な文字が含まれています。(-1006)"},
      {u"'a'b'", u'T', -1007, u"文字列の囲みが不正です。(-1007)"},
      {u"'" + std::u16string(100, u'a') + u"'", u'T', -1002, u"指定した値のサイズが大きすぎます。(-1002)"},
      // The loader refuses value texts of 100 characters, so the compiler does too.
      {std::u16string(100, u'1'), u'N', -1002, u"指定した値のサイズが大きすぎます。(-1002)"},
  };
  for (const Case& k : cases) {
    CMyCompile fresh;
    EXPECT_EQ(fresh.AddLiteral(k.token, k.kind), nullptr);
    EXPECT_EQ(fresh.GetErrorCode(), k.code);
    EXPECT_EQ(fresh.GetErrorText(), k.text);
  }
  CMyCompile ok;
  EXPECT_NE(ok.AddLiteral(std::u16string(99, u'1'), u'N'), nullptr);
}

// CutName keeps names of up to 28 characters unchanged. A longer name is cut to 28 characters and
// a fixed suffix is added.
TEST_F(SymbolTable, CutNameKeepsTwentyEightCharacters) {
  EXPECT_EQ(CMyCompile::CutName(std::u16string(28, u'a')), std::u16string(28, u'a'));
  EXPECT_EQ(CMyCompile::CutName(std::u16string(29, u'a')), std::u16string(28, u'a') + u"・・・");
}

}  // namespace
