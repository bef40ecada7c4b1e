/*
 * Renders compiled macro code as text for the compiled-code view: one line per constant-pool
 * entry, and for each code line a row with its index, first word, word count, disassembly and hex
 * dump. A WordReader walks the words of one line. FormatCodeLine reads the opcode word, splits it
 * into opcode and sub-kind, and passes the reader on for SET, IF, GOTO/CALL, CALC, FUNC and the
 * rest. Each step pulls the operand words it expects, and a read past the end makes the whole text
 * kErrText. Nothing is kept between calls.
 */
#include "macrotool/core/code_view.h"

#include "macrotool/core/builtins.h"
#include "platform/base/number.h"

namespace codeview {
namespace {

// Hands out the words of a line one at a time and notes when one is asked for past the end.
class WordReader {
 public:
  // A negative count is treated as empty, so the first Next already marks the reader short.
  WordReader(const uint16_t* words, int count) : m_words(words), m_count(count < 0 ? 0 : count) {}
  uint16_t Next() {
    // Past the end, Next returns 0 and sets the flag instead of reading beyond the array. Readers
    // therefore continue unchecked, and the caller tests Short once at the end.
    if (m_pos >= m_count) {
      m_short = true;
      return 0;
    }
    return m_words[m_pos++];
  }
  int Left() const { return m_count - m_pos; }
  const uint16_t* Rest() const { return m_words + m_pos; }
  void Skip(int n) { m_pos += n; }
  bool Short() const { return m_short; }
  void MarkShort() { m_short = true; }

 private:
  const uint16_t* m_words;
  int m_count;
  int m_pos = 0;
  bool m_short = false;
};

std::u16string Num(unsigned value) { return plat::Format("(%u)", value); }

// A call block read from r; the reader moves past it.
std::u16string ReadFuncCall(WordReader& r) {
  const int id = r.Next() & kMacroSlotMask;
  const uint16_t packed = r.Next();
  // The second word packs sheet*100+args: 203 gives a "sheet(2)." prefix and three operands, while
  // 5 gives no prefix and five operands, so at most 99 arguments fit.
  const int sheet = packed / 100;
  const int args = packed % 100;
  std::u16string out;
  if (sheet != 0) out += plat::Format("sheet(%d).", sheet);
  const MacroBuiltin* f = FindMacroBuiltin(id);
  out += f ? std::u16string(f->name) : std::u16string(u"#ETC#");
  out += u"(";
  for (int i = 0; i < args; ++i) out += FormatOperand(r.Next());
  out += u")";
  return out;
}

std::u16string ReadSet(WordReader& r, int sub) {
  std::u16string out = u"SET";
  switch (sub) {
    case 1: {
      out += u"(HEN<=HEN)  " + FormatOperand(r.Next());
      out += u" ← " + FormatOperand(r.Next());
      return out;
    }
    case 2: {
      out += u"(HEN<=FUNC)  " + FormatOperand(r.Next());
      out += u" ← " + ReadFuncCall(r);
      return out;
    }
    case 3: {
      // The source operand comes before the call block in the words, so it is read first, even
      // though it is printed on the right of the arrow.
      const std::u16string source = FormatOperand(r.Next());
      out += u"(FUNC<=HEN)  " + ReadFuncCall(r) + u" ← " + source;
      return out;
    }
    default: return out + u"(その他)";
  }
}

std::u16string ReadIf(WordReader& r, int sub) {
  std::u16string out = u"IF " + FormatOperand(r.Next());
  out += CompareText(sub) + FormatOperand(r.Next());
  // Each extra clause takes three words (a connector and two operands), and the loop stops with
  // one word left for the ELSE target. After the opcode, 6 words give one extra clause. With 5
  // words the clause takes the last word, so the target read runs short and the line becomes
  // kErrText.
  while (r.Left() > 1) {
    const uint16_t connector = r.Next();
    // Only the connector's opcode chooses "or"; any other opcode prints "and", and the connector's
    // sub-kind supplies the comparison.
    out += OpcodeOf(connector) == kOpIfOr ? u" or " : u" and ";
    out += FormatOperand(r.Next());
    out += CompareText(SubKindOf(connector)) + FormatOperand(r.Next());
  }
  const uint16_t target = r.Next();
  return out + u" ELSE GOTO" + Num(target);
}

}  // namespace

std::u16string TypeName(uint32_t type) {
  switch (type) {
    case kMacroInt: return u"INT";
    case kMacroDbl: return u"DBL";
    case kMacroStr: return u"STR";
    case kMacroDate: return u"DATE";
    case kMacroSheet: return u"SHEET";
    default: return u"#ETC#";
  }
}

std::u16string FormatOperand(uint16_t word) {
  const uint16_t type = OperandType(word);
  const std::u16string name = type == kMacroVoid ? std::u16string(u"VOID") : TypeName(type);
  return u"(" + name + u")" + plat::Format("%d", OperandSlot(word)) + u"  ";
}

std::u16string CompareText(int code) {
  switch (code & 0xF) {
    case kCmpEq: return u" ＝ ";
    case kCmpLe: return u" ≦ ";
    case kCmpGe: return u" ≧ ";
    case kCmpLt: return u" ＜ ";
    case kCmpGt: return u" ＞ ";
    case kCmpNe: return u" ＜＞ ";
    default: return u" #ETC# ";
  }
}

std::u16string CalcText(int code) {
  switch (code & 0xF) {
    case kCalcAdd: return u" ＋ ";
    case kCalcSub: return u" \u2015 ";
    case kCalcMul: return u" ＊ ";
    case kCalcDiv: return u" ／ ";
    case kCalcMod: return u" ％ ";
    default: return u" #ETC# ";
  }
}

std::u16string FormatFuncCall(const uint16_t* words, int count) {
  WordReader r(words, count);
  std::u16string out = ReadFuncCall(r);
  return r.Short() ? std::u16string(kErrText) : out;
}

std::u16string FormatCodeLine(const uint16_t* words, int count) {
  if (count <= 0) return kErrText;
  WordReader r(words, count);
  const uint16_t op = r.Next();
  const int sub = SubKindOf(op);
  std::u16string out;
  switch (OpcodeOf(op)) {
    case kOpEnd: out = u"END"; break;
    case kOpSys: out = u"SYS"; break;
    case kOpSet: out = ReadSet(r, sub); break;
    case kOpIf: out = ReadIf(r, sub); break;
    case kOpGoto: {
      out = sub == 1 ? u"CALL" : u"GOTO";
      out += Num(r.Next());
      // The return operand is optional and is printed only when words remain after the target, so
      // a two-word GOTO is not short.
      if (r.Left() > 0) out += u" RET:" + FormatOperand(r.Next());
      break;
    }
    case kOpLabel: out = u"LABEL" + Num(r.Next()); break;
    case kOpCalc: {
      out = u"CALC " + FormatOperand(r.Next());
      out += u" = " + FormatOperand(r.Next());
      out += CalcText(sub) + FormatOperand(r.Next());
      break;
    }
    case kOpFunc: {
      r.Next();  // the placeholder word before the call block
      out = u"FUNC " + ReadFuncCall(r);
      break;
    }
    case kOpReturn: {
      out = u"RETURN ";
      const uint16_t value = r.Next();
      // A zero word means no return value, so nothing is printed after RETURN.
      if (value != 0) out += FormatOperand(value);
      break;
    }
    default: out = u"#ETC#"; break;
  }
  return r.Short() ? std::u16string(kErrText) : out;
}

std::vector<std::u16string> ConstPoolLines(std::span<const MacroConstant> pool) {
  std::vector<std::u16string> out;
  out.reserve(pool.size());
  for (const MacroConstant& c : pool) {
    out.push_back(plat::Format("%3d", static_cast<int>(c.slot.slot)) + u"(" + TypeName(static_cast<uint32_t>(c.slot.type)) +
                  u") : " + c.value);
  }
  return out;
}

CodeViewRow MakeRow(int index, const MacroCodeLine& line) {
  CodeViewRow row;
  row.no = plat::Format("%d", index);
  const int n = static_cast<int>(line.words.size());
  // The first word is the source line number and the rest is the instruction. For words {12, op,
  // a, b}, lineNo is 12, dataMax counts all 4 and FormatCodeLine receives 3.
  row.lineNo = n > 0 ? plat::Format("%u", static_cast<unsigned>(line.words[0])) : std::u16string();
  row.dataMax = plat::Format("%d", n);
  row.data = n > 0 ? FormatCodeLine(line.words.data() + 1, n - 1) : std::u16string(kErrText);
  for (uint16_t w : line.words) row.words += plat::Format("%#04X ", static_cast<unsigned>(w));
  return row;
}

}  // namespace codeview
