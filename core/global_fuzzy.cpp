// The fuzzy find: folding of characters by the flags of the last compile, the compiled pattern
// with its OR words, and the match of a text against it. Reads the compiled pattern, so it belongs
// to the user-interface thread.
#include "core/global.h"

#include "platform/base/text.h"

namespace {

constexpr char16_t kIdeoSpace = 0x3000;

bool IsBlank(char16_t c) { return c == u' ' || c == kIdeoSpace; }

bool IsNonZeroDigit(char16_t c) {
  return (c >= u'1' && c <= u'9') || (c >= 0xFF11 && c <= 0xFF19);
}

}  // namespace

// Fills the two tables FoldChar reads. m_foldWidth is indexed by codes 0x01 to 0xDF, and by
// half-width forms after subtracting 0xFEC0. m_foldKana is indexed by half-width kana offsets and
// by hiragana and katakana offsets.
void CMyGlobal::BuildFoldTables() {
  auto& w = m_foldWidth;
  w.fill(0);
  for (int c = 0x01; c <= 0x1B; ++c) w[c] = 0x25A0;
  for (int c = 0x80; c <= 0x8E; ++c) w[c] = 0x25A0;
  for (int c = 0xE0; c <= 0xEF; ++c) w[c] = 0x25A0;
  w[0x1C] = u'→';
  w[0x1D] = u'←';
  w[0x1E] = u'↑';
  w[0x1F] = u'↓';
  for (int c : {0x00, 0x20, 0x60, 0x7F, 0xA0}) w[c] = kIdeoSpace;
  // Each printable ASCII character moves by 0xFEE0 to its full-width form: 'A' (0x41) becomes
  // 0xFF21. The backquote keeps the space set above.
  for (int c = 0x21; c <= 0x7E; ++c) {
    if (c != 0x60) w[c] = static_cast<char16_t>(c + 0xFEE0);
  }
  // These run after the loop, so they overwrite the shifted values.
  w[0x22] = 0x201D;
  w[0x27] = 0x2019;
  w[0x2C] = 0x3001;
  w[0x5C] = 0xFFE5;
  w[0x8F] = u'┼';
  const std::u16string_view boxes = u"┴┬┤├──││┌┐└┘┌┐└┘";
  for (int i = 0; i < 16; ++i) w[0x90 + i] = boxes[i];
  const std::u16string_view halfKana =
      u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン";
  // The 61 characters fill entries 0xA1 to 0xDD; the two marks below take 0xDE and 0xDF.
  for (int i = 0; i < static_cast<int>(halfKana.size()); ++i) w[0xA1 + i] = halfKana[i];
  w[0xDE] = 0x309B;
  w[0xDF] = 0x309C;

  auto& k = m_foldKana;
  k.fill(0);
  const std::u16string_view voiced = u"ガギグゲゴザジズゼゾダヂヅデド";
  // Entries 0 to 14 hold the voiced forms, reached as ch - 0xFF76 from a half-width kana followed
  // by a voiced mark.
  for (int i = 0; i < 15; ++i) k[i] = voiced[i];
  const std::u16string_view ba = u"バビブベボパピプペポ";
  // Entries 16 to 20 take a voiced mark and entries 21 to 25 a semi-voiced mark, reached by the
  // offsets in FoldChar.
  for (int i = 0; i < 10; ++i) k[16 + i] = ba[i];
  // Entry 33 + i folds hiragana U+3041 + i and katakana U+30A1 + i.
  const std::u16string_view plain =
      u"アアイイウウエエオオカカキキククケケココササシシススセセソソタタチチツツツテテトトナニヌネノ"
      u"ハハハヒヒヒフフフヘヘヘホホホマミムメモヤヤユユヨヨラリルレロワワワエヲン";
  // Small and voiced kana fold to their plain katakana: が (0x304C) gives index 44, which holds カ.
  for (int i = 0; i < static_cast<int>(plain.size()); ++i) k[33 + i] = plain[i];
}

// Skips, as the flags say, blanks, leading zeros and ignored characters, then folds one character.
// It returns 0 at the end of the text and stores in *consumed how many characters it read.
char16_t CMyGlobal::FoldChar(const char16_t* t, int* consumed, char16_t hint) const {
  int used = 0;
  auto done = [&](char16_t result) {
    if (consumed) *consumed = used;
    return result;
  };
  if (t[used] == 0) return done(0);
  if (m_foldSpacesOn) {
    while (IsBlank(t[used])) ++used;
    if (t[used] == 0) return done(0);
  }
  // Zeros are skipped only when the pattern character compared against is 1 to 9, so with hint '7'
  // the text "007" folds to '7'.
  if (m_zeroMode != 0 && IsNonZeroDigit(hint)) {
    while (t[used] == u'0' || t[used] == 0xFF10) ++used;
    if (t[used] == 0) return done(0);
  }
  if (m_foldIgnoreOn) {
    // The list is walked once, in order. With the list "-_", the text "_-x" skips '_' but then
    // returns '-'.
    for (char16_t g : m_ignoreChars) {
      while (t[used] == g) ++used;
      if (t[used] == 0) return done(0);
    }
  }
  char16_t ch = t[used++];
  if (m_foldWidthOn) {
    // Every code in this range is replaced, so 'a' becomes 0xFF41; case folding therefore also
    // tests the full-width range.
    if (ch >= 0x0001 && ch <= 0x00DF) ch = m_foldWidth[ch];
    if (ch >= 0xFF66 && ch <= 0xFF9F) {
      const char16_t next = t[used];
      if (next == 0xFF9E && ch >= 0xFF76 && ch <= 0xFF84) {
        ch = m_foldKana[ch - 0xFF76];
        ++used;
      } else if (next == 0xFF9E && ch >= 0xFF8A && ch <= 0xFF8E) {
        ch = m_foldKana[ch - 0xFF7A];
        ++used;
      } else if (next == 0xFF9F && ch >= 0xFF8A && ch <= 0xFF8E) {
        ch = m_foldKana[ch - 0xFF75];
        ++used;
      } else {
        // Other half-width forms go through the width table: 0xFF71 reads entry 0xB1.
        ch = m_foldWidth[ch - 0xFEC0];
      }
    }
  }
  if (m_foldCaseOn) {
    if ((ch >= u'a' && ch <= u'z') || (ch >= 0xFF41 && ch <= 0xFF5A)) ch -= 0x20;
  }
  if (m_foldKanaOn) {
    if (ch >= 0x3041 && ch <= 0x3093) {
      ch = m_foldKana[ch - 0x3020];
    } else if (ch >= 0x30A1 && ch <= 0x30F3) {
      ch = m_foldKana[ch - 0x3080];
    }
  }
  if (m_foldDashOn && (ch == 0xFF0D || ch == 0x2015)) ch = 0x30FC;
  return done(ch);
}

// Returns the folded length, or -1 with the old pattern kept when the pattern is longer than
// kPatternMax. The flags stay in force for every later fold of a text.
int CMyGlobal::CompilePattern(const char16_t* pattern, int32_t positionKind, int32_t flags,
                              const char16_t* ignoreChars, uint8_t orMode) {
  if (!pattern) pattern = u"";
  const std::u16string_view p = plat::View(pattern);
  if (static_cast<int>(p.size()) > kPatternMax) return -1;

  m_wordCount = 0;
  m_words.fill(-1);
  m_orMode = orMode;
  m_folded.fill(0);
  m_curWord = 0;
  m_positionKind = positionKind;
  m_foldFlags = flags;
  m_foldWidthOn = (flags & kFoldWidth) ? 1 : 0;
  m_foldCaseOn = (flags & kFoldCase) ? 1 : 0;
  m_foldKanaOn = (flags & kFoldKana) ? 1 : 0;
  m_foldDashOn = (flags & kFoldDash) ? 1 : 0;
  m_foldSpacesOn = (flags & kFoldSpaces) ? 1 : 0;
  m_foldIgnoreOn = (flags & kFoldIgnore) ? 1 : 0;
  m_zeroMode = (flags & kFoldZero2) ? 2 : ((flags & kFoldZero1) ? 1 : 0);

  if (!ignoreChars) {
    m_ignoreChars.clear();
  } else {
    std::u16string_view g = plat::View(ignoreChars);
    if (static_cast<int>(g.size()) < kIgnoreCharsMax) {
      m_ignoreChars.assign(g);
    } else {
      m_ignoreChars.clear();
    }
  }

  // Zeros of the pattern itself stay; in OR mode the word separators must survive folding.
  const int32_t zeroMode = m_zeroMode, spacesOn = m_foldSpacesOn;
  m_zeroMode = 0;
  std::u16string source(p);
  if (orMode) {
    std::u16string rewritten;
    bool pendingGap = false;
    for (char16_t c : p) {
      if (IsBlank(c)) {
        pendingGap = !rewritten.empty();
        continue;
      }
      if (pendingGap) rewritten.push_back(kIdeoSpace);
      pendingGap = false;
      rewritten.push_back(c);
    }
    source = rewritten;
    m_foldSpacesOn = 0;
  }

  // Folding never yields more characters than it reads, so 60 characters and the two closing
  // zeros always fit.
  int length = 0;
  for (size_t pos = 0; pos < source.size();) {
    int used = 0;
    char16_t c = FoldChar(source.c_str() + pos, &used, 0);
    // Stops at the first character that folds to 0, so a pattern of only ignored characters
    // compiles to length 0.
    if (c == 0 || used <= 0) break;
    m_folded[length++] = c;
    pos += used;
  }
  m_foldedLength = length;

  if (orMode) {
    int start = -1;
    for (int i = 0; i <= length && m_wordCount < kWordMax; ++i) {
      if (i < length && m_folded[i] != kIdeoSpace) {
        if (start < 0) start = i;
        continue;
      }
      if (start >= 0) {
        m_words[m_wordCount++] = start;
        start = -1;
        // The tenth word keeps the rest of the pattern, separators and all.
        if (m_wordCount == kWordMax - 1 && i + 1 < length) {
          // Clears the separator here, because the break skips the clearing below.
          m_folded[i] = 0;
          m_words[m_wordCount++] = i + 1;
          break;
        }
      }
      if (i < length) m_folded[i] = 0;
    }
  }

  // Restored so that texts matched later fold with the dialog's settings.
  m_zeroMode = zeroMode;
  m_foldSpacesOn = spacesOn;
  return m_foldedLength;
}

const char16_t* CMyGlobal::GetWord(int i) const {
  if (i < 0 || i >= m_wordCount || m_words[i] < 0) return nullptr;
  return m_folded.data() + m_words[i];
}

// Returns 0 when the word and the text end together, and -1 on a mismatch. When the word ends
// first it returns 1 for kinds 1 and 3 and -2 otherwise. When the text ends first it returns -9.
int CMyGlobal::MatchPatternAt(const char16_t* t) const {
  const char16_t* w = m_folded.data() + m_curWord;
  while (*t) {
    if (*w == 0) return (m_positionKind == 1 || m_positionKind == 3) ? 1 : -2;
    int used = 0;
    char16_t ch = FoldChar(t, &used, *w);
    if (ch != *w) return -1;
    t += used;
    ++w;
  }
  // -9 ends the whole search, since any later start leaves less text.
  return *w == 0 ? 0 : -9;
}

int CMyGlobal::SearchPattern(const char16_t* text) const {
  const char16_t f = m_folded[m_curWord];
  // An empty word matches only an empty text.
  if (f == 0) return text[0] == 0 ? 0 : -1;
  for (const char16_t* t = text; *t;) {
    int used = 0;
    char16_t ch = FoldChar(t, &used, f);
    if (ch == f) {
      int r = MatchPatternAt(t);
      if (r == 0 || r == 1) return 0;
      if (r == -9) return -1;
    }
    // Kinds 0 and 1 try only the start of the text, so kind 0 needs the whole text and kind 1 a
    // prefix. Kind 2 scans for a match ending at the text end, and kind 3 scans for one anywhere.
    if (m_positionKind == 0 || m_positionKind == 1) return -1;
    if (used <= 0) break;
    t += used;
  }
  return -1;
}

// A null text counts as empty. In OR mode the words are tried in order, the first match wins, and
// m_curWord keeps the last word tried.
int CMyGlobal::MatchPattern(const char16_t* text) {
  if (!text) text = u"";
  if (!m_orMode) {
    m_curWord = 0;
    return SearchPattern(text);
  }
  for (int i = 0; i < m_wordCount && m_words[i] >= 0; ++i) {
    m_curWord = m_words[i];
    if (SearchPattern(text) == 0) return 0;
  }
  return -1;
}
