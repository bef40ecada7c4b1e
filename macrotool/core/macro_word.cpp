/*
 * Splits macro source into tokens one line at a time, each token being a kind letter followed by
 * its source text. ResetTokens must run first; TokenizeLine is then called per line and
 * FinishTokens once at the end. Block comments and quoted strings that stay open at a line's end
 * are carried in m_carry, and the next line resumes them. When the line array is on, each token
 * records the line number current when it is added, so a token completed on a later line gets that
 * later line. m_glue tells whether the previous token touches the current character, and symbol
 * kinds depend on it.
 */
#include "macrotool/core/macro_word.h"

#include <new>

#include "macrocommon/word_chars.h"
#include "platform/base/prompt.h"

namespace kavmacro {

namespace {
const std::u16string kEmpty;
// The line array grows ten entries at a time.
constexpr int kLineArrayStep = 10;
bool IsCompareChar(char16_t c) { return c == u'<' || c == u'=' || c == u'>'; }
}  // namespace

CMyWord::CMyWord() = default;

bool CMyWord::IsBlank(char16_t c) { return macroword::IsBlank(c); }
const char16_t* CMyWord::SkipBlanks(const char16_t* p) { return p + macroword::SkipBlanks(p, 0); }
bool CMyWord::IsJoinSymbol(char16_t c) { return macroword::IsJoinSymbol(c); }
bool CMyWord::IsConnector(const char16_t* p) { return macroword::IsConnector(p); }

// keepComments makes comments into tokens, and lineArray turns the per-token line numbers on.
void CMyWord::ResetTokens(int keepComments, bool lineArray) {
  m_tokens.clear();
  m_keepComments = keepComments;
  m_blockComment = false;
  m_openQuote = 0;
  m_carry.clear();
  m_nLine = 1;
  m_lines.clear();
  m_hasLines = lineArray;
  if (lineArray) m_lines.assign(kLineArrayStep, 0);
}

const std::u16string& CMyWord::GetToken(int index) const {
  if (index < 0 || index >= GetTokenCount()) return kEmpty;
  return m_tokens[index];
}

int CMyWord::GetTokenLine(int index) const {
  if (!m_hasLines || index < 0 || index >= static_cast<int>(m_lines.size())) return 0;
  return m_lines[index];
}

// Drives the minus rule: after a number, a name or ")", a '-' is a symbol, otherwise "-5" starts a
// number. So "a-1" gives a, -, 1, and "(-1" gives (, -1.
bool CMyWord::LastTokenEndsOperand() const {
  if (m_tokens.empty()) return false;
  const std::u16string& t = m_tokens.back();
  return t[0] == MacroTokenKind::Number || t[0] == MacroTokenKind::Text || t == u"S)";
}

// Returns the character class and its length in units. Inside quotes only the open quote character
// matters: doubled it is one symbol of length 2 that stays in the text, single it closes the
// string, and comments are not recognised. The longer symbols are "(+)", "!=", "&&", ":=", "||"
// and any pair of <, = and > such as "<=" or "<>".
CMyWord::CharInfo CMyWord::ClassifySourceChar(const char16_t* p, char16_t openQuote, bool minusRule) const {
  const char16_t c = p[0];
  // NUL has length 0 and ends the line; any other control character also counts as an end.
  if (c == 0) return {ClsEnd, 0};
  if (c < 32) return {ClsEnd, 1};
  if (c == u' ') return {ClsBlank, 1};
  if (c >= u'0' && c <= u'9') return {ClsDigit, 1};
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_') return {ClsLetter, 1};
  if (c == u'`' || c >= 127) return {ClsOther, 1};
  if (c == u'\'' || c == u'"') {
    if (openQuote == 0) return {ClsQuote, 1};
    if (openQuote == c) return p[1] == c ? CharInfo{ClsSymbol, 2} : CharInfo{ClsCloseQuote, 1};
    return {ClsSymbol, 1};
  }
  switch (c) {
    case u'/':
      if (openQuote == 0 && p[1] == u'*') return {ClsBlockComment, 2};
      if (openQuote == 0 && p[1] == u'/') return {ClsLineComment, 2};
      return {ClsSymbol, 1};
    case u'-':
      if (minusRule && p[1] >= u'0' && p[1] <= u'9' && !LastTokenEndsOperand()) return {ClsNumberStart, 1};
      return {ClsSymbol, 1};
    case u'(': return {ClsSymbol, (p[1] == u'+' && p[2] == u')') ? 3 : 1};
    case u'!': return {ClsSymbol, p[1] == u'=' ? 2 : 1};
    case u'&': return {ClsSymbol, p[1] == u'&' ? 2 : 1};
    case u':': return {ClsSymbol, p[1] == u'=' ? 2 : 1};
    case u'|': return {ClsSymbol, p[1] == u'|' ? 2 : 1};
    default: break;
  }
  if (IsCompareChar(c)) return {ClsSymbol, IsCompareChar(p[1]) ? 2 : 1};
  return {ClsSymbol, 1};  // the other ASCII symbols
}

// Grows the line array so the new index fits before storing the current line number in it.
void CMyWord::AddTokenText(std::u16string token) {
  const int index = GetTokenCount();
  m_tokens.push_back(std::move(token));
  if (!m_hasLines) return;
  if (index >= static_cast<int>(m_lines.size())) m_lines.resize(index + kLineArrayStep, 0);
  m_lines[index] = m_nLine;
}

void CMyWord::AddToken(char16_t kind, const char16_t* begin, const char16_t* end) {
  std::u16string token(1, kind);
  token.append(begin, end);
  AddTokenText(std::move(token));
}

bool CMyWord::CarrySet(const char16_t* begin, const char16_t* end) {
  m_carry.clear();
  return CarryAppendLine(begin, end) ;
}

// Joins carried pieces with CR LF, so a string or comment spanning lines keeps its line breaks. On
// allocation failure it drops the carry, shows a warning and returns false.
bool CMyWord::CarryAppendLine(const char16_t* begin, const char16_t* end) {
  try {
    if (!m_carry.empty()) m_carry.append(u"\r\n");
    m_carry.append(begin, end);
    return true;
  } catch (const std::bad_alloc&) {
    m_carry.clear();
    m_carry.shrink_to_fit();
    plat::ShowMessage(u"領域の確保に失敗しました。", u"単語取得中", plat::PromptIcon::Warning);
    return false;
  }
}

const char16_t* CMyWord::ScanBlockComment(const char16_t* start, const char16_t* p, bool continued) {
  while (*p && !(p[0] == u'*' && p[1] == u'/')) ++p;
  const bool closed = *p != 0;
  if (closed) p += 2;
  if (m_keepComments) {
    if (!continued) m_carry.clear();
    CarryAppendLine(start, p);
    if (closed) {
      AddTokenText(MacroTokenKind::Comment + m_carry);
      m_carry.clear();
    }
  }
  m_blockComment = !closed;
  m_glue = false;
  return p;
}

// start points at the opening quote, or at the line start when the string continues, so the
// finished token holds both quotes as AddLiteral expects.
const char16_t* CMyWord::ScanQuoted(const char16_t* start, const char16_t* p, bool continued) {
  const char16_t q = m_openQuote;
  for (;;) {
    const CharInfo ci = ClassifySourceChar(p, q, false);
    if (*p == 0) break;
    if (ci.cls == ClsCloseQuote) {
      ++p;
      if (continued) {
        CarryAppendLine(start, p);
        AddTokenText(MacroTokenKind::Text + m_carry);
        m_carry.clear();
      } else {
        AddToken(MacroTokenKind::Text, start, p);
      }
      m_openQuote = 0;
      m_glue = true;
      return p;
    }
    p += ci.cls == ClsSymbol && ci.len == 2 ? 2 : 1;  // a doubled quote is part of the text
  }
  // The line ends inside the quote: keep the piece for the next line.
  if (continued) CarryAppendLine(start, p);
  else CarrySet(start, p);
  m_glue = true;
  return p;
}

// A line first resumes any open block comment or quote. A nonzero includeFlag leaves the line
// counter unchanged.
void CMyWord::TokenizeLine(const char16_t* line, int includeFlag) {
  const char16_t* p = line ? line : u"";
  m_glue = false;
  if (m_blockComment) p = ScanBlockComment(p, p, true);
  else if (m_openQuote) p = ScanQuoted(p, p, true);

  while (*p) {
    if (IsBlank(*p)) {
      p = SkipBlanks(p);
      m_glue = false;
      continue;
    }
    const char16_t* start = p;
    const CharInfo ci = ClassifySourceChar(p, 0, true);
    switch (ci.cls) {
      case ClsDigit:
      // A number takes digits and at most one '.'. Letters or non-ASCII characters inside it turn
      // it into a text token, so "12ab" is a name token, and "1.5.2" splits into "1.5", ".", "2".
      case ClsNumberStart: {
        bool dot = false, plain = true;
        ++p;
        for (;;) {
          const CharInfo next = ClassifySourceChar(p, 0, false);
          if (next.cls == ClsDigit) {
            ++p;
          } else if (next.cls == ClsLetter || next.cls == ClsOther) {
            plain = false;
            ++p;
          } else if (*p == u'.' && !dot) {
            dot = true;
            ++p;
          } else {
            break;
          }
        }
        AddToken(plain ? MacroTokenKind::Number : MacroTokenKind::Text, start, p);
        m_glue = true;
        break;
      }
      case ClsLetter:
      case ClsOther: {
        ++p;
        for (;;) {
          const CharClass c = ClassifySourceChar(p, 0, false).cls;
          if (c != ClsDigit && c != ClsLetter && c != ClsOther) break;
          ++p;
        }
        AddToken(MacroTokenKind::Text, start, p);
        m_glue = true;
        break;
      }
      case ClsQuote:
        m_openQuote = *p;
        p = ScanQuoted(start, p + 1, false);
        break;
      case ClsLineComment:
        while (*p) ++p;
        if (m_keepComments) AddToken(MacroTokenKind::Comment, start, p);
        m_glue = false;
        break;
      case ClsBlockComment:
        m_blockComment = true;
        p = ScanBlockComment(start, p + 2, false);
        break;
      case ClsSymbol: {
        p += ci.len;
        char16_t kind = MacroTokenKind::Symbol;
        // Only a single-character symbol with no blank after it can be glued. If the previous
        // token touches it and it is a join symbol or connector, it is GlueBefore; if nothing
        // touches it before and it is a connector, it is GlueAfter.
        const bool gluedAfter = !IsBlank(start[1]);
        if (ci.len == 1 && gluedAfter) {
          if (m_glue && (IsJoinSymbol(*start) || IsConnector(start))) kind = MacroTokenKind::GlueBefore;
          else if (!m_glue && IsConnector(start)) kind = MacroTokenKind::GlueAfter;
        }
        AddToken(kind, start, p);
        m_glue = false;
        break;
      }
      default:  // ClsEnd (a control character after the blanks is impossible) and stray classes
        ++p;
        break;
    }
  }
  if (!includeFlag) ++m_nLine;
}

// TokenizeLine has already counted past the last line, so m_nLine is stepped back while a
// still-open comment or string is flushed as a token, then restored.
void CMyWord::FinishTokens() {
  // What is still open belongs to the last line read.
  const int line = m_nLine;
  if (m_nLine > 1) --m_nLine;
  if (m_blockComment) {
    if (m_keepComments) AddTokenText(MacroTokenKind::Comment + m_carry);
    m_blockComment = false;
  } else if (m_openQuote) {
    AddTokenText(MacroTokenKind::Text + m_carry);
    m_openQuote = 0;
  }
  m_carry.clear();
  m_nLine = line;
}

}  // namespace kavmacro
