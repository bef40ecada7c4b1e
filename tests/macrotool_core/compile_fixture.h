// Compiles source text the way LoadSource does (lexer, reset, predefined constants), without a
// file, and shows code lines as words for comparison.
#pragma once
#include <string>
#include <vector>

#include "macrotool/core/compile.h"
#include "macrotool/core/macro_word.h"
#include "platform/base/text.h"

using Words = std::vector<uint16_t>;

inline int CompileText(CMyCompile& c, const std::string& utf8) {
  kavmacro::CMyWord word;
  word.ResetTokens(0, true);
  std::u16string src = plat::FromUtf8(utf8);
  size_t start = 0;
  for (;;) {
    size_t end = src.find(u'\n', start);
    std::u16string line = src.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    word.TokenizeLine(line.c_str(), 0);
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  word.FinishTokens();
  std::vector<std::u16string> tokens;
  std::vector<int> lines;
  for (int i = 0; i < word.GetTokenCount(); ++i) {
    tokens.push_back(word.GetToken(i));
    lines.push_back(word.GetTokenLine(i));
  }
  c.Reset();
  c.SetTokens(std::move(tokens), std::move(lines));
  c.AddPredefinedConsts();
  return c.Compile();
}

// The words of every code line without its line number.
inline std::vector<Words> CodeWords(const CMyCompile& c) {
  std::vector<Words> out;
  for (const MacroCodeLine& line : c.GetCodeLines()) out.emplace_back(line.words.begin() + 1, line.words.end());
  return out;
}

inline std::vector<int> CodeLineNumbers(const CMyCompile& c) {
  std::vector<int> out;
  for (const MacroCodeLine& line : c.GetCodeLines()) out.push_back(line.words[0]);
  return out;
}
