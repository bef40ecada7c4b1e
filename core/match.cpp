/*
 * Turns a MatchKind into a single test of a cell text against a pattern and then applies the
 * optional negation. The text kinds go to the CMyGlobal head, search and list matchers. The two
 * order kinds use the platform's collation compare. The number kinds compare both sides after
 * parsing them as doubles. The tail kinds are built from a whole-field head compare placed at the
 * end of the field.
 */
#include "core/match.h"

#include "core/global.h"
#include "platform/base/collate.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Kinds 2 and 7: the field ends with the pattern.
bool MatchTail(const char16_t* text, const char16_t* pattern, bool exact) {
  // The tail is measured from the end of the field as CMyGlobal::FieldLength counts it, not from
  // the end of the whole string.
  int n = CMyGlobal::FieldLength(text);
  int m = static_cast<int>(plat::StrLen(pattern));
  // A pattern longer than the field cannot be its tail, and this check also keeps from pointing
  // before text.
  if (n < m) return false;
  // Field "report.txt" (10 units) with pattern ".txt" (4 units): the compare starts at offset 6
  // and uses mode 0, the same mode the equal kinds use.
  const char16_t* from = text + (n - m);
  return (exact ? CMyGlobal::MatchHead(from, pattern, 0)
                : CMyGlobal::MatchHeadNoCase(from, pattern, 0)) == 0;
}

}  // namespace

int MatchKindTest(const char16_t* text, const char16_t* pattern, int32_t kind, bool negate,
                  bool kind11NeedsTexts) {
  // Null inputs are read as empty texts, so every kind below can index both without checking for
  // null.
  if (!text) text = u"";
  if (!pattern) pattern = u"";
  bool hit = false;
  switch (kind) {
    case kMatchEqualNoCase: hit = CMyGlobal::MatchHeadNoCase(text, pattern, 0) == 0; break;
    case kMatchHeadNoCase: hit = CMyGlobal::MatchHeadNoCase(text, pattern, 1) == 0; break;
    case kMatchTailNoCase: hit = MatchTail(text, pattern, false); break;
    case kMatchContainNoCase: hit = CMyGlobal::FindTextNoCase(0, text, pattern) >= 0; break;
    case kMatchListNoCase: hit = CMyGlobal::FindInListNoCase(text, pattern) >= 0; break;
    case kMatchEqual: hit = CMyGlobal::MatchHead(text, pattern, 0) == 0; break;
    case kMatchHead: hit = CMyGlobal::MatchHead(text, pattern, 1) == 0; break;
    case kMatchTail: hit = MatchTail(text, pattern, true); break;
    case kMatchContain: hit = CMyGlobal::FindText(0, text, pattern) >= 0; break;
    case kMatchList: hit = CMyGlobal::FindInList(text, pattern) >= 0; break;
    case kMatchSortAtOrAfter: hit = plat::CollateCompare(text, pattern) >= 0; break;
    case kMatchSortAtOrBefore:
      // With kind11NeedsTexts set, an empty text or pattern returns 0 before the negation, so even
      // a negated test fails on it.
      if (kind11NeedsTexts && (text[0] == 0 || pattern[0] == 0)) return 0;
      hit = plat::CollateCompare(text, pattern) <= 0;
      break;
    case kMatchNumEqual:
    case kMatchNumAtLeast:
    case kMatchNumAtMost:
    case kMatchNumGreater:
    case kMatchNumLess: {
      // The number kinds refuse an empty side outright, and this 0 bypasses negate.
      if (text[0] == 0 || pattern[0] == 0) return 0;
      // The text must start with a digit, after at most one minus sign: "-5" and "12a" get past
      // this, while "+5", ".5" and "abc" return 0. The pattern gets no such check.
      if (!IsDigit(text[0] == u'-' ? text[1] : text[0])) return 0;
      // The compares use parsed values, so 12 counts as greater than 9, although "12" sorts before
      // "9" as text.
      double a = plat::WcsToD(text), b = plat::WcsToD(pattern);
      switch (kind) {
        case kMatchNumEqual: hit = a == b; break;
        case kMatchNumAtLeast: hit = a >= b; break;
        case kMatchNumAtMost: hit = a <= b; break;
        case kMatchNumGreater: hit = a > b; break;
        default: hit = a < b; break;
      }
      break;
    }
    default: return 0;
  }
  // hit != negate flips the result only when negate is set: hit true with negate true gives 0.
  return (hit != negate) ? 1 : 0;
}
