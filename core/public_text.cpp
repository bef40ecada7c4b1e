// CMyPublic: character-form conversion, joining texts and splitting them by a separator.
#include "core/public.h"

#include "platform/base/text.h"

namespace {

// Full-width forms of the half-width katakana U+FF61..U+FF9F.
constexpr char16_t kKanaFull[] = {
    0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30E3, 0x30E5, 0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB,
    0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1,
    0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5,
    0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x309B, 0x309C};
// The table holds one entry for each code point from U+FF61 to U+FF9F.
static_assert(sizeof(kKanaFull) / sizeof(kKanaFull[0]) == 0xFF9F - 0xFF61 + 1);

constexpr char16_t kVoiced = 0xFF9E;      // ﾞ
constexpr char16_t kSemiVoiced = 0xFF9F;  // ﾟ

// In full width the voiced form is the next code point, except for ｳ, which goes to U+30F4.
bool Voiceable(char16_t half) {  // ｳ, ｶ..ﾄ, ﾊ..ﾎ
  return half == 0xFF73 || (half >= 0xFF76 && half <= 0xFF84) || (half >= 0xFF8A && half <= 0xFF8E);
}
// ﾊ..ﾎ also take the semi-voiced mark, whose form is two code points on: ﾊ gives U+30CF and ﾊﾟ
// gives U+30D1.
bool SemiVoiceable(char16_t half) { return half >= 0xFF8A && half <= 0xFF8E; }

void ToFullWidth(const char16_t* p, std::u16string& out) {
  for (; *p; ++p) {
    char16_t c = *p;
    // Printable ASCII moves by 0xFEE0 to its full-width form ('A' U+0041 to U+FF21), except space
    // and '`', which both give U+3000, and the quotes, backslash and tilde.
    if (c >= 0x20 && c <= 0x7E) {
      switch (c) {
        case u' ': case u'`': out += char16_t(0x3000); break;
        case u'"': out += char16_t(0x201D); break;
        case u'\'': out += char16_t(0x2019); break;
        case u'\\': out += char16_t(0xFFE5); break;
        case u'~': out += char16_t(0xFFE3); break;
        default: out += static_cast<char16_t>(c + 0xFEE0);
      }
    } else if (c >= 0xFF61 && c <= 0xFF9F) {
      char16_t full = kKanaFull[c - 0xFF61];
      // A following sound mark joins the kana into one character and is skipped; a mark that
      // cannot join is widened on its own through the table.
      if (p[1] == kVoiced && Voiceable(c)) {
        out += c == 0xFF73 ? char16_t(0x30F4) : static_cast<char16_t>(full + 1);
        ++p;
      } else if (p[1] == kSemiVoiced && SemiVoiceable(c)) {
        out += static_cast<char16_t>(full + 2);
        ++p;
      } else {
        out += full;
      }
    } else {
      out += c;
    }
  }
}

// Half-width form of a katakana U+30A1..U+30F4 (base, and a sound mark or 0); base 0 keeps it.
void KanaHalf(char16_t kana, char16_t& base, char16_t& mark) {
  base = mark = 0;
  if (kana == 0x30F4) {
    base = 0xFF73;
    mark = kVoiced;
    return;
  }
  // Each h is tried plain, then voiced, then semi-voiced, and the first hit returns; a kana with
  // no match keeps base 0.
  for (char16_t h = 0xFF66; h <= 0xFF9D; ++h) {
    char16_t full = kKanaFull[h - 0xFF61];
    if (full == kana) {
      base = h;
      return;
    }
    if (Voiceable(h) && full + 1 == kana) {
      base = h;
      mark = kVoiced;
      return;
    }
    if (SemiVoiceable(h) && full + 2 == kana) {
      base = h;
      mark = kSemiVoiced;
      return;
    }
  }
}

void ToHalfWidth(const char16_t* p, std::u16string& out) {
  for (; *p; ++p) {
    char16_t c = *p;
    char16_t base = 0, mark = 0;
    // U+FF40 becomes a space, and U+FF01..U+FF5D move back by 0xFEE0, e.g. U+FF21 to 'A'.
    if (c == 0xFF40) base = u' ';
    else if (c >= 0xFF01 && c <= 0xFF5D) base = static_cast<char16_t>(c - 0xFEE0);
    else if (c >= 0x30A1 && c <= 0x30F4) KanaHalf(c, base, mark);
    else {
      switch (c) {
        case 0x3000: base = u' '; break;
        case 0x3001: base = 0xFF64; break;
        case 0x3002: base = 0xFF61; break;
        case 0x300C: base = 0xFF62; break;
        case 0x300D: base = 0xFF63; break;
        case 0x201D: base = u'"'; break;
        case 0x2019: base = u'\''; break;
        case 0x30FB: base = 0xFF65; break;
        case 0x30FC: base = 0xFF70; break;
        case 0xFFE3: base = u'~'; break;
        case 0xFFE5: base = u'\\'; break;
        case 0x309B: base = kVoiced; break;
        case 0x309C: base = kSemiVoiced; break;
        default: break;
      }
    }
    if (base == 0) {
      out += c;
      continue;
    }
    out += base;
    if (mark) out += mark;
  }
}

bool IsSeparator(char16_t c, char16_t separator, int mode) {
  // Mode 2 ignores separator and splits at ASCII or ideographic spaces.
  if (mode == 2) return c == u' ' || c == 0x3000;
  return c == separator;
}

}  // namespace

const char16_t* CMyPublic::ChgStr(const char16_t* text, int kind) {
  // The text may be an earlier result in the work buffer: convert before the buffer is remade.
  std::u16string out;
  switch (kind) {
    case kUpper:
      for (const char16_t* p = text; p && *p; ++p) {
        char16_t c = *p;
        // Only ASCII and full-width Latin letters change, by 0x20: U+FF41 becomes U+FF21.
        if ((c >= u'a' && c <= u'z') || (c >= 0xFF41 && c <= 0xFF5A)) c -= 0x20;
        out += c;
      }
      break;
    case kLower:
      for (const char16_t* p = text; p && *p; ++p) {
        char16_t c = *p;
        if ((c >= u'A' && c <= u'Z') || (c >= 0xFF21 && c <= 0xFF3A)) c += 0x20;
        out += c;
      }
      break;
    case kFullWidth:
    case kHiragana:
    case kKatakana:
      // Both kana kinds first widen the text, so ｶ becomes U+30AB, which kHiragana then moves down
      // 0x60 to U+304B.
      if (text) ToFullWidth(text, out);
      for (auto& c : out) {
        if (kind == kHiragana && c >= 0x30A1 && c <= 0x30F3) c -= 0x60;
        if (kind == kKatakana && c >= 0x3041 && c <= 0x3093) c += 0x60;
      }
      break;
    case kHalfWidth:
      if (text) ToHalfWidth(text, out);
      break;
    default:
      out = plat::View(text);
  }
  const char16_t* result = CopyToWork(out.c_str(), out.size());
  // A null from CopyToWork gives the empty text instead.
  return result ? result : m_empty;
}

// Builds a text in the work buffer across calls: restart 1 starts it with text alone, and later
// calls add the separator (none when 0) and then text.
const char16_t* CMyPublic::UnionStr(const char16_t* text, char16_t separator, int skipEmpty,
                                    int restart) {
  const std::u16string t(plat::View(text));  // a copy: text may lie in the work buffer
  if (restart == 1) {
    if (!m_work || m_workCapacity / 2 < static_cast<int32_t>(t.size() + 500)) {
      if (EnsureWork(static_cast<int>(t.size() + 500), 0) < 0) return m_empty;
    }
    t.copy(m_work, t.size());
    m_work[t.size()] = 0;
    return m_work;
  }
  size_t have = m_work ? plat::StrLen(m_work) : 0;
  // keep 1 so the joined text survives growth; 5 more leaves room for the separator and
  // terminator.
  if (EnsureWork(static_cast<int>(have + t.size() + 5), 1) < 0) return m_empty;
  // After a restart with "a", adding "" and then "b" with ',' gives "a,b" under skipEmpty and
  // "a,,b" without; under skipEmpty an empty buffer also takes its first piece with no separator
  // in front.
  if (separator && skipEmpty) {
    if (t.empty()) return m_work;
    if (have == 0) {
      t.copy(m_work, t.size());
      m_work[t.size()] = 0;
      return m_work;
    }
  }
  if (separator) m_work[have++] = separator;
  t.copy(m_work + have, t.size());
  m_work[have + t.size()] = 0;
  return m_work;
}

std::vector<std::pair<size_t, size_t>> CMyPublic::Split(const char16_t* text, char16_t separator,
                                                        int mode) {
  std::vector<std::pair<size_t, size_t>> pieces;
  size_t start = 0;
  size_t i = 0;
  while (text[i]) {
    if (!IsSeparator(text[i], separator, mode)) {
      ++i;
      continue;
    }
    pieces.emplace_back(start, i);
    do {
      ++i;
      // Outside mode 2, a CR followed by LF counts as one separator.
      if (separator == u'\r' && mode != 2 && text[i] == u'\n') ++i;
    } while (mode > 0 && text[i] && IsSeparator(text[i], separator, mode));
    start = i;
  }
  // The last piece is always added, so "a," gives "a" and an empty piece.
  pieces.emplace_back(start, i);
  return pieces;
}

int CMyPublic::GetDivCount(const char16_t* text, char16_t separator, int mode) {
  // An empty text has no pieces, although Split would give it one.
  if (!text || !*text) return 0;
  return static_cast<int>(Split(text, separator, mode).size());
}

const char16_t* CMyPublic::GetDiv(int n, const char16_t* text, char16_t separator, int mode) {
  if (!text || !*text || n < 0) return nullptr;
  auto pieces = Split(text, separator, mode);
  if (static_cast<size_t>(n) >= pieces.size()) return nullptr;
  return CopyToWork(text + pieces[n].first, pieces[n].second - pieces[n].first);
}
