// CMyWord: the word splitter behind the macro language's word functions. It splits one line of
// at most 2000 characters into numbers, words, quoted texts and symbols, keeps the start of every
// token, and returns, finds and replaces tokens. All storage is inside the object, so no call
// allocates. (KavMacro's source lexer is a different class of the same name.)
#pragma once
#include <cstdint>

#include "macrocommon/word_chars.h"

// The class of the character at a position, as ClassifyChar reports it.
enum WordCharClass : int {
  kWordEnd = 0,
  kWordSpace = 1,
  kWordTab = 2,
  kWordLineEnd = 3,
  kWordDigit = 4,
  kWordLetter = 5,
  kWordSymbol = 6,
  kWordOther = 9,
  kWordQuote = 10,
};

// The kind of a token as the splitter decides it (only the last token's kind is kept).
enum WordTokenKind : int {
  kTokenEnd = 0,
  kTokenNumber = 4,
  kTokenWord = 5,
  kTokenSymbol = 6,
  kTokenJoined = 7,
  kTokenConnector = 8,
};

class CMyWord {
 public:
  static constexpr int kMaxLine = 2000;  // characters of a line and of a returned text

  CMyWord();

  // Splitting and reading.
  int Split(const char16_t* text);  // token count, -1 for a text over 2000 characters
  int GetCount() const { return m_count; }
  char16_t GetOpenQuote() const { return m_openQuote; }  // quote left open at the end, else 0
  const char16_t* GetWord(int i, int stripQuotes);       // token i without trailing spaces
  const char16_t* GetWords(int i, int n, int trim);       // the text spanning n tokens from i

  // Searching and changing.
  int FindWord(int start, const char16_t* text, int ignoreCase) const;
  int ReplaceWord(int i, const char16_t* text);

  // Character tests (the first four are shared with KavMacro's lexer).
  static bool IsBlank(char16_t c) { return macroword::IsBlank(c); }
  static int SkipBlanks(const char16_t* text, int pos) { return macroword::SkipBlanks(text, pos); }
  static bool IsJoinSymbol(char16_t c) { return macroword::IsJoinSymbol(c); }
  static bool IsConnector(const char16_t* p) { return macroword::IsConnector(p); }
  // Class of the character at pos of the current line; *covered receives the characters it spans.
  int ClassifyChar(int pos, char16_t openQuote, bool insideToken, int* covered) const;

 private:
  int SymbolLength(int pos, bool quoted) const;
  bool MinusStartsNumber() const;
  void Record(int start, int kind);
  const char16_t* Result(int from, int to, bool trimSpaces);

  char16_t m_empty[3] = {0, 0, 0};
  int32_t m_lastKind = 0;
  char16_t m_lastChar = 0;
  int32_t m_length = 0;
  char16_t m_text[kMaxLine + 1];
  int32_t m_starts[kMaxLine + 2];
  char16_t m_result[kMaxLine + 1];
  int32_t m_count = 0;
  char16_t m_openQuote = 0;
};
