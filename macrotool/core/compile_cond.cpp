// Conditions of if, else if and while: up to five comparisons joined by and / or, one IF line.
#include "macrocommon/macro_code.h"
#include "macrotool/core/compile.h"

namespace {

constexpr int kConnectorsMax = kMacroMaxIfConnectors;

// MacroCompareCode of a comparison symbol, 0 for any other symbol.
uint16_t CompareCode(std::u16string_view s) {
  // Both spellings of equal, and both of not-equal, share one code.
  if (s == u"=" || s == u"==") return 1;
  if (s == u"<=") return 2;
  if (s == u">=") return 3;
  if (s == u"<") return 4;
  if (s == u">") return 5;
  if (s == u"<>" || s == u"!=") return 9;
  return 0;
}

}  // namespace

// The IF line holds, per comparison, a head word (connector | compare code) and the left and right
// operands, and ends with the false-target label. Example: (a < b or c = d) gives [kOpIf|4, a, b,
// kOpIfOr|1, c, d, L].
int CMyCompile::CompileCondition(int t, int blockKind) {
  if (!IsSymbol(t, u"(")) {
    SetError(-1035, u"括弧を指定してください。");
    return -1;
  }
  ++t;
  std::vector<uint16_t> words;
  uint16_t connector = kOpIf;
  int connectors = 0;
  for (;;) {
    size_t head = words.size();
    words.push_back(0);
    const MacroSymbol* left = CompileExpression(t, 0);
    if (!left) {
      SetError(-1091, u"条件文を指定してください。");
      return -1;
    }
    if (Kind(t) != u'S') {
      SetError(-1036, u"等号を指定してください。");
      return -1;
    }
    uint16_t compare = CompareCode(Text(t));
    if (compare == 0) {
      SetError(-1037, u"不正な等号です。");
      return -1;
    }
    ++t;
    // A comparison's connector is the word written before it; the first comparison uses kOpIf.
    words[head] = static_cast<uint16_t>(connector | compare);
    words.push_back(left->Operand());
    const MacroSymbol* right = CompileExpression(t, 0);
    if (!right) return -1;
    words.push_back(right->Operand());

    if (IsWord(t, u"and") || IsSymbol(t, u"&&")) connector = kOpIf;
    else if (IsWord(t, u"or") || IsSymbol(t, u"||")) connector = kOpIfOr;
    else break;
    // kConnectorsMax connectors pass, so a line can hold one more comparison than that.
    if (++connectors > kConnectorsMax) {
      SetError(-1066, u"andまたはorの指定最大数を超えました。");
      return -1;
    }
    ++t;
  }
  if (!IsSymbol(t, u")")) {
    SetError(-1038, u"対応する括弧がありません。");
    return -1;
  }
  ++t;
  if (!IsSymbol(t, u"{")) {
    SetError(-1039, u"括弧の指定がありません。");
    return -1;
  }
  ++t;
  uint16_t target = TakeLabel();
  // The label is placed when the matching brace closes the block; blockKind tells
  // CompileCloseBrace which kind of block it is closing.
  if (PushBlock(blockKind, target, -1059) < 0) return -1;
  words.push_back(target);
  EmitCodeLine(words);
  return t;
}
