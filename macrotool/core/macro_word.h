// CMyWord of KavMacro: the macro source lexer. It turns the lines of a source into one flat list
// of tokens, each a kind letter (MacroTokenKind) followed by the text exactly as written, and
// remembers the source line of every token for the compiler's messages.
// Not to be confused with KavEd's word splitter of the same name: only the character tests are
// shared (macrocommon/word_chars.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kavmacro {

// The kind letters of tokens.
namespace MacroTokenKind {
inline constexpr char16_t Number = u'N';
inline constexpr char16_t Text = u'T';       // word, or a quoted text with its quotes
inline constexpr char16_t Symbol = u'S';
inline constexpr char16_t GlueBefore = u'R';  // connector glued to the word before
inline constexpr char16_t GlueAfter = u'H';   // connector glued to the word after
inline constexpr char16_t Comment = u'C';
}  // namespace MacroTokenKind

class CMyWord {
 public:
  // What ClassifySourceChar finds at a position.
  enum CharClass {
    ClsEnd, ClsBlank, ClsDigit, ClsLetter, ClsOther, ClsQuote, ClsCloseQuote, ClsSymbol,
    ClsBlockComment, ClsLineComment, ClsNumberStart
  };
  struct CharInfo {
    CharClass cls;
    int len;  // characters covered (the symbol length for symbols)
  };

  CMyWord();

  // --- token list
  // Empties the list, closes open comments and quotes, restarts at line 1; with lineArray a new
  // token line array is made (the compiler always asks for one).
  void ResetTokens(int keepComments, bool lineArray);
  // Appends the tokens of one line; includeFlag 1 marks a line of an include file, whose tokens
  // take the current line number without advancing it.
  void TokenizeLine(const char16_t* line, int includeFlag);
  // Closes a comment or quoted text still open after the last line.
  void FinishTokens();
  int GetTokenCount() const { return static_cast<int>(m_tokens.size()); }
  // Token text with its kind letter; the empty text out of range.
  const std::u16string& GetToken(int index) const;
  // The source line of a token; 0 without line array or out of its capacity.
  int GetTokenLine(int index) const;
  int GetLineNumber() const { return m_nLine; }

  // --- character tests
  static bool IsBlank(char16_t c);
  static const char16_t* SkipBlanks(const char16_t* p);
  static bool IsJoinSymbol(char16_t c);
  static bool IsConnector(const char16_t* p);
  // Class of the character at p with the open quote character and the "-" number rule.
  CharInfo ClassifySourceChar(const char16_t* p, char16_t openQuote, bool minusRule) const;

 private:
  void AddToken(char16_t kind, const char16_t* begin, const char16_t* end);
  void AddTokenText(std::u16string token);
  // Carry buffer for comments and quoted texts that span lines; false when it could not grow
  // (the buffer is then dropped after a message).
  bool CarrySet(const char16_t* begin, const char16_t* end);
  bool CarryAppendLine(const char16_t* begin, const char16_t* end);
  // Scans a block comment from p (inside the comment) to its end or the end of the line;
  // returns the position after it.
  const char16_t* ScanBlockComment(const char16_t* start, const char16_t* p, bool continued);
  // Scans a quoted text whose body starts at p; returns the position after it.
  const char16_t* ScanQuoted(const char16_t* start, const char16_t* p, bool continued);
  bool LastTokenEndsOperand() const;

  std::vector<std::u16string> m_tokens;
  std::vector<int32_t> m_lines;  // token line array; its size is its capacity
  bool m_hasLines = false;
  int m_nLine = 1;
  bool m_blockComment = false;
  char16_t m_openQuote = 0;
  std::u16string m_carry;
  int m_keepComments = 1;
  bool m_glue = false;
};

}  // namespace kavmacro
