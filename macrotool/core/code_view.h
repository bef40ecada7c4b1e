// The texts of the compiled-code view: the constant pool and every code line of a compile, decoded
// into readable text next to its raw words. Reading only; nothing here changes the compiler.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "macrocommon/macro_code.h"
#include "macrocommon/macro_file_writer.h"

// One grid row of the view for one code line.
struct CodeViewRow {
  std::u16string no;       // index of the code line, from 0
  std::u16string lineNo;   // source line number (the first word)
  std::u16string dataMax;  // word count, the line number word included
  std::u16string data;     // the decoded text
  std::u16string words;    // every word as "%#04X "
};

namespace codeview {

// Text that stands for a line whose words run out before its text is complete.
inline constexpr char16_t kErrText[] = u"#ERR#";

// Type name of an operand word's bits 12..15 (also used for pool slot types).
std::u16string TypeName(uint32_t type);
// "(TYPE)slot  " of one operand word.
std::u16string FormatOperand(uint16_t word);
// " ＝ " etc. of a comparison code (low 4 bits).
std::u16string CompareText(int code);
// " ＋ " etc. of a CALC operator (low 4 bits).
std::u16string CalcText(int code);
// The text of a built-in call block ("sheet(n).name(operands)"); kErrText when the block's words
// run past count.
std::u16string FormatFuncCall(const uint16_t* words, int count);
// The text of one code line from its opcode word on (count words, the line number excluded).
std::u16string FormatCodeLine(const uint16_t* words, int count);
// One "%3d(%s) : %s" line per pool constant.
std::vector<std::u16string> ConstPoolLines(std::span<const MacroConstant> pool);
// The five column texts of a code line's row; index is the line's position from 0.
CodeViewRow MakeRow(int index, const MacroCodeLine& line);

}  // namespace codeview
