// MacroSourceLoader: the loading half of the compiler's LoadSource. It reads a macro source line
// by line in its character code, splices in "#include" files and hands every line to the lexer,
// so that the compiler gets one flat token list with the source line of every token.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "macrotool/core/macro_word.h"

namespace kavmacro {

// The longest include name (without the ".ksh" that a name without "." gets).
inline constexpr int kIncludeNameMax = 30;

// The MoziCode that sources without byte-order mark are read with, from the option object's
// "OPT-MOZI_CODE" (the built-in default when no option object exists).
int GetSourceMoziCode();

class MacroSourceLoader {
 public:
  // Loads the source read with moziCode (a MoziCode); 0, or -1 with a message in the error text.
  // onOpened runs once the file is open, before the tokens are reset (the compiler resets its
  // tables there); a file that does not open leaves tokens and tables as they were.
  int LoadSource(const std::u16string& path, int moziCode, const std::function<void()>& onOpened = {});

  const std::u16string& GetCodePageText() const { return m_codePageText; }
  const std::u16string& GetErrorText() const { return m_errorText; }
  CMyWord& Word() { return m_word; }
  const CMyWord& Word() const { return m_word; }
  // The token list and the line of every token, as the compiler stores them.
  void CopyTokens(std::vector<std::u16string>& tokens, std::vector<int>& lines) const;

  // The text after "#<word>" when the line starts with "#" and the word, followed by a blank,
  // TAB, CR, LF or the end of the line; null otherwise.
  static const char16_t* MatchDirective(const char16_t* line, std::u16string_view word);

 private:
  // Processes the text after "#include" (blanks skipped); 0 or -1 with the error text set.
  int IncludeFile(const char16_t* text);
  // The include file's path, or the empty text with the error text set.
  std::u16string FindIncludeFile(const char16_t* text);

  CMyWord m_word;
  std::u16string m_sourcePath;
  int m_moziCode = 10;
  std::u16string m_codePageText;
  std::u16string m_errorText;
};

}  // namespace kavmacro
