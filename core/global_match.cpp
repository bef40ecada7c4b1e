// Text primitives of find, replace, filters and extraction. They use only their arguments, so the
// macro worker thread may call them while the user-interface thread waits.
#include "core/global.h"

namespace {

// Folds only ASCII A to Z, so a case-insensitive match treats every other unit, accented letters
// included, as it stands.
inline char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c; }

// A zero unit or a TAB ends a field, and the searches below stop at either.
inline bool FieldEnd(char16_t c) { return c == 0 || c == u'\t'; }

int Length(const char16_t* s) {
  int n = 0;
  while (s[n]) ++n;
  return n;
}

// The search of FindText / FindTextNoCase. The whole pattern is compared, however long: an
// ASCII-folded copy of a fixed size would either read past it or match on a part only.
template <bool NoCase>
int Find(int start, const char16_t* text, const char16_t* pattern) {
  if (!text) text = u"";
  if (!pattern) pattern = u"";
  if (start < 0) return -1;
  // A start at or past the end finds nothing, but a start of 0 on empty text goes on to the
  // empty-pattern rule.
  if (start > 0 && start >= Length(text)) return -1;
  // An empty pattern matches only empty text at 0: Find(0, u"", u"") gives 0, Find(0, u"a", u"")
  // gives -1.
  if (pattern[0] == 0) return (start == 0 && text[0] == 0) ? 0 : -1;
  auto fold = [](char16_t c) { return NoCase ? Lower(c) : c; };
  const char16_t first = fold(pattern[0]);
  // Candidate positions run from start up to the next TAB or the end of the text.
  for (int i = start; !FieldEnd(text[i]); ++i) {
    if (fold(text[i]) != first) continue;
    int k = 1;
    while (pattern[k] && fold(text[i + k]) == fold(pattern[k])) ++k;
    // The whole pattern matched: text u"abcab" with pattern u"cab" returns 2.
    if (pattern[k] == 0) return i;
  }
  return -1;
}

template <bool NoCase>
int InList(const char16_t* text, const char16_t* list) {
  // Gives the zero-based index of the list item equal to the whole of text; empty runs between
  // commas are not counted, so text u"b" in u"a,,b" gives 1.
  if (!text || text[0] == 0 || !list) return -1;
  auto fold = [](char16_t c) { return NoCase ? Lower(c) : c; };
  int index = 0;
  const char16_t* p = list;
  while (*p) {
    if (*p == u',') {  // runs of commas are no items
      ++p;
      continue;
    }
    const char16_t* t = text;
    while (*p && *p != u',' && *t && fold(*t) == fold(*p)) ++p, ++t;
    // Matches only when text and item end together: u"ab" against the item u"abc" stops at 'c' and
    // fails.
    if (*t == 0 && (*p == 0 || *p == u',')) return index;
    while (*p && *p != u',') ++p;
    ++index;
  }
  return -1;
}

template <bool NoCase>
int Head(const char16_t* text, const char16_t* pattern, int mode) {
  if (!text) text = u"";
  if (!pattern) pattern = u"";
  auto fold = [](char16_t c) { return NoCase ? Lower(c) : c; };
  int i = 0;
  for (; pattern[i]; ++i) {
    // Text shorter than the pattern fails here, since its zero never equals a pattern unit.
    if (fold(text[i]) != fold(pattern[i])) return -1;
  }
  // Mode 1 accepts any prefix; other modes need the field to end right after it, so u"abc" with
  // u"ab" gives 0 only in mode 1.
  if (mode == 1) return 0;
  return FieldEnd(text[i]) ? 0 : -1;
}

}  // namespace

int CMyGlobal::FindText(int start, const char16_t* text, const char16_t* pattern) {
  return Find<false>(start, text, pattern);
}

int CMyGlobal::FindTextNoCase(int start, const char16_t* text, const char16_t* pattern) {
  return Find<true>(start, text, pattern);
}

int CMyGlobal::FindInList(const char16_t* text, const char16_t* list) {
  return InList<false>(text, list);
}

int CMyGlobal::FindInListNoCase(const char16_t* text, const char16_t* list) {
  return InList<true>(text, list);
}

int CMyGlobal::FieldLength(const char16_t* text) {
  int n = 0;
  if (text) {
    while (!FieldEnd(text[n])) ++n;
  }
  return n;
}

int CMyGlobal::MatchHead(const char16_t* text, const char16_t* pattern, int mode) {
  return Head<false>(text, pattern, mode);
}

int CMyGlobal::MatchHeadNoCase(const char16_t* text, const char16_t* pattern, int mode) {
  return Head<true>(text, pattern, mode);
}

int CMyGlobal::CompareText(const char16_t* a, const char16_t* b, int n) {
  if (!a) a = u"";
  if (!b) b = u"";
  // Compares by unsigned code unit, n units at most; n of 0 or less gives 0.
  for (int i = 0; i < n; ++i) {
    if (a[i] == 0 || b[i] == 0) {
      if (a[i] == b[i]) return 0;
      // The shorter text sorts first: u"ab" against u"abc" gives -1.
      return a[i] == 0 ? -1 : 1;
    }
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

int CMyGlobal::ReplaceAll(const char16_t* text, const char16_t* find, const char16_t* replacement,
                          char16_t* out, int n, int exact) {
  if (!out) return -1;
  if (!text) text = u"";
  if (!replacement) replacement = u"";
  if (n < 0) n = 0;
  int used = 0;
  auto put = [&](char16_t c) {
    // Only n units are ever written, but the terminator after them goes to out[n], so out needs n
    // + 1 units.
    if (used >= n) return false;
    out[used++] = c;
    return true;
  };
  auto fail = [&] {
    out[used] = 0;
    return -1;
  };
  int pos = 0;
  // A null or empty find copies the text unchanged.
  if (find && find[0]) {
    const int findLen = Length(find);
    // Only the first field is changed, even when the find text itself holds a TAB.
    const int fieldEnd = FieldLength(text);
    while (pos < fieldEnd) {
      // A nonzero exact selects the case-sensitive search.
      int hit = exact ? FindText(pos, text, find) : FindTextNoCase(pos, text, find);
      if (hit < 0) break;
      for (; pos < hit; ++pos) {
        if (!put(text[pos])) return fail();
      }
      for (const char16_t* r = replacement; *r; ++r) {
        if (!put(*r)) return fail();
      }
      // The search resumes past the match, so replaced text is never searched again: u"aaa" with
      // u"aa" to u"b" gives u"ba", returning 2.
      pos = hit + findLen;
    }
  }
  // The rest, later fields included, is copied as it stands.
  for (; text[pos]; ++pos) {
    if (!put(text[pos])) return fail();
  }
  out[used] = 0;
  // The count of units written without the terminator; -1 means out held too little and keeps a
  // cut-off prefix.
  return used;
}
