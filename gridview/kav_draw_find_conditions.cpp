// The special find conditions (length, character classes, line breaks, numbers, surrogates, the
// fuzzy pattern) and the undo group a replace-all or find-all records before it writes.
#include "core/db.h"
#include "core/global.h"
#include "gridview/kav_draw.h"
#include "platform/base/text.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsHalfWidth(char16_t c) { return (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F); }

// An optional "-", then digits with at most one "."; "-" alone counts, the empty text does not.
bool IsHalfNumber(const char16_t* t) {
  if (!t[0]) return false;
  const char16_t* p = t[0] == u'-' ? t + 1 : t;
  int dots = 0;
  for (; *p; ++p) {
    if (*p == u'.') {
      if (++dots > 1) return false;
    } else if (!IsDigit(*p)) {
      return false;
    }
  }
  return true;
}

template <class Test>
bool AnyUnit(const char16_t* t, Test test) {
  for (; *t; ++t) {
    if (test(*t)) return true;
  }
  return false;
}

}  // namespace

uint8_t CMyKavDraw::TestSpecialCondition(int32_t kind, int32_t compare, const char16_t* text,
                                         int32_t length) {
  const char16_t* t = text ? text : u"";
  bool hit = false;
  switch (kind) {
    case kFindLength: {
      const int n = static_cast<int>(plat::StrLen(t));
      hit = compare == 0 ? n == length : compare == 1 ? n >= length : compare == 2 && n >= 1 && n <= length;
      break;
    }
    case kFindNonDigit: hit = AnyUnit(t, [](char16_t c) { return !IsDigit(c); }); break;
    case kFindLineBreak: hit = AnyUnit(t, [](char16_t c) { return c == u'\r' || c == u'\n'; }); break;
    case kFindNotHalfNumber: hit = t[0] != 0 && !IsHalfNumber(t); break;
    case kFindHalfNumber: hit = IsHalfNumber(t); break;
    case kFindHalfWidth: hit = AnyUnit(t, IsHalfWidth); break;
    case kFindNotHalfWidth: hit = AnyUnit(t, [](char16_t c) { return !IsHalfWidth(c); }); break;
    case kFindEmpty: hit = t[0] == 0; break;
    case kFindSurrogate: hit = AnyUnit(t, [](char16_t c) { return SurrogateKind(c) != 0; }); break;
    case kFindFuzzy: hit = m_global->MatchPattern(t) == 0; break;
    default: break;
  }
  return hit ? 1 : 0;
}

int CMyKavDraw::RecordReplaceAllUndo(uint8_t replace, std::vector<std::pair<int, int>>* hits) {
  if (!m_sheet) return -1;
  m_sheet->FlushRecord();
  // The same walk as the command that follows, so the group holds exactly the cells it changes.
  const uint8_t walk = replace ? 2 : 0;
  int col = 0, row = 0;
  const int first = Find(9, &col, &row, walk, 0, 0);
  if (first == 0) return 0;
  if (first < 0) return -1;
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  GetSelectionRange(&c1, &r1, &c2, &r2);
  if (m_sheet->BeginUndoGroup(c1, r1, c2, r2) < 0) return -1;
  return m_sheet->ConfirmUndoResult(RecordMatchesUndo(col, row, walk, hits)) < 0 ? -1 : 1;
}

int CMyKavDraw::RecordMatchesUndo(int col, int row, uint8_t walk, std::vector<std::pair<int, int>>* hits) {
  int count = 0;
  for (;;) {
    const int recorded = m_sheet->RecordCellUndo(col, row);
    if (recorded < 0) return recorded;
    if (hits) hits->emplace_back(col, row);
    ++count;
    ++col;
    const int next = Find(9, &col, &row, walk, 0, 0);
    if (next == 0) return count;
    if (next < 0) return next;
  }
}
