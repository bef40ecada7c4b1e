// The find walk: one find step over the find range of the shown sheet with the settings object's
// condition, forward or backward from the cursor or a given cell, with the replacement and the
// mark colour of the hit. The book window's find commands drive the steps and report.
#include <algorithm>
#include <optional>
#include <vector>

#include "core/db.h"
#include "core/global.h"
#include "core/match.h"
#include "core/row_probe.h"
#include "gridview/kav_draw.h"

namespace {

// A replacement may make a cell at most this long.
constexpr int kReplaceCellChars = 2000;
// ReadDisplayText modes: the value part, the formula part with card references resolved.
constexpr int kReadValue = 1;
constexpr int kReadFormula = 9;

}  // namespace

bool CMyKavDraw::PatternMustOccur(int32_t kind) const {
  // Equal, head, tail and contain hold only where the pattern stands in the text; without case
  // folding, or with a pattern that has no letter to fold, it stands there as it is written.
  if (m_global->IsFindNegate() != 0) return false;
  switch (kind) {
    case kMatchEqual:
    case kMatchHead:
    case kMatchTail:
    case kMatchContain:
      return true;
    case kMatchEqualNoCase:
    case kMatchHeadNoCase:
    case kMatchTailNoCase:
    case kMatchContainNoCase:
      for (const char16_t* p = m_global->GetFindText(); *p; ++p) {
        if ((*p >= u'A' && *p <= u'Z') || (*p >= u'a' && *p <= u'z')) return false;
      }
      return true;
    default:
      return false;
  }
}

int CMyKavDraw::Find(int direction, int* col, int* row, uint8_t replace, uint8_t recalc,
                     uint8_t mark) {
  if (!m_sheet) {
    *col = *row = 0;
    return 0;
  }
  int r = 0;
  if (direction == 0) {
    r = TestCellAt(col, row, replace, recalc, mark);
  } else if (m_global->GetSpecialKind() != kFindNormal) {
    r = FindSpecialWalk(direction, col, row, mark);
  } else {
    r = FindTextWalk(direction, col, row, replace, recalc, mark);
  }
  if (r == 1 && direction != 0) NoteFoundState();
  return r;
}

void CMyKavDraw::NoteFoundState() {
  // The cursor drawing turns the state into the find frame round the cursor.
  m_global->SetFindState(m_cursorDrawn && m_global->GetFindState() < 2 ? 1 : 2);
}

int CMyKavDraw::MarkHit(int col, int row, uint8_t mark) {
  if (!m_sheet || MarkFoundCell(col, row, mark) < 0) return -1;
  NoteFoundState();
  return 1;
}

uint8_t CMyKavDraw::TestCondition(const char16_t* text, const char16_t* pattern, int32_t kind) {
  return MatchKindTest(text, pattern, kind, m_global->IsFindNegate() != 0, true) ? 1 : 0;
}

int CMyKavDraw::FindTextMode(uint8_t replace) const {
  const bool confirming = m_global->IsReplaceMode() && m_global->IsReplaceConfirm();
  const int scope = (replace != 0 || confirming) ? m_global->GetReplaceScope() : m_global->GetFindScope();
  return scope == 2 ? kReadValue : kReadFormula;
}

int CMyKavDraw::MarkFoundCell(int col, int row, uint8_t mark) {
  if (mark != 1) return 0;
  m_sheet->SetCursor(col, row, 1);
  return m_sheet->SetBackColor(static_cast<int>(m_global->GetFindMarkColor())) < 0 ? -1 : 0;
}

int CMyKavDraw::WalkFindRange(int direction, int* col, int* row, int mode,
                              const std::function<int(int, int, const char16_t*)>& hit,
                              const std::u16string* mustContain) {
  // The pattern's byte forms are made once for the whole walk, not once a row. Whether row r is
  // read: 1 yes, 0 no (hidden), -1 no row is left. With a pattern, r moves on to the next row
  // (towards last) that is visible and whose bytes may hold it, starting at column first.
  const int step = direction < 0 ? -1 : 1;
  std::optional<RowTextProbe> probe;
  if (mustContain) probe.emplace(*mustContain);
  const auto reach = [&](int& r, int last, int& startCol, int first) {
    if (!probe) return m_sheet->IsRecordVisible(r) ? 1 : 0;
    const int next = m_sheet->NextRowMayContain(r, last, step, *probe);
    if (next < 0) return -1;
    if (next != r) {
      r = next;
      startCol = first;
    }
    return 1;
  };
  int sc = *col, sr = *row;
  if (direction != 9 && direction != -9) {
    sc = m_cursorCol + step;
    sr = m_cursorRow;
  }
  *col = *row = 0;
  int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  GetSelectionRange(&c1, &r1, &c2, &r2);
  if (c1 == c2 && r1 == r2) {
    c1 = r1 = 0;
    c2 = std::max(m_sheet->GetUsedColumnCount() - 1, 0);
    r2 = std::max(m_sheet->GetRowCount() - 1, 0);
  }
  const auto report = [&](int c, int r, const char16_t* text) {
    const int answer = hit(c, r, text);
    if (answer != 0) {
      *col = c;
      *row = r;
    }
    return answer;
  };
  if (step > 0) {
    if (sc < c1) sc = c1;
    if (sc > c2) {
      sc = c1;
      ++sr;
    }
    if (sr < r1) {
      sc = c1;
      sr = r1;
    }
    for (int r = sr; r <= r2; ++r, sc = c1) {
      const int read = reach(r, r2, sc, c1);
      if (read < 0) break;
      if (read == 0) continue;
      // One read cursor per row; a row that holds no cell at the start column is passed over.
      if (!m_sheet->BeginRead(sc, r, 0)) continue;
      for (int c = sc; c <= c2; ++c) {
        if (c > sc) m_sheet->ReadNext();
        if (const int answer = report(c, r, m_sheet->ReadDisplayText(mode))) return answer;
      }
    }
    return 0;
  }
  if (sc < c1) {
    sc = c2;
    --sr;
  }
  if (sc > c2) sc = c2;
  if (sr > r2) {
    sc = c2;
    sr = r2;
  }
  for (int r = sr; r >= r1; --r, sc = c2) {
    const int read = reach(r, r1, sc, c2);
    if (read < 0) break;
    if (read == 0) continue;
    for (int c = sc; c >= c1; --c) {
      const char16_t* text = m_sheet->BeginRead(c, r, 0) ? m_sheet->ReadDisplayText(mode) : u"";
      if (const int answer = report(c, r, text)) return answer;
    }
  }
  return 0;
}

int CMyKavDraw::FindTextWalk(int direction, int* col, int* row, uint8_t replace, uint8_t recalc,
                             uint8_t mark) {
  // The pattern is copied: a replacement or a colour must not see a changed condition.
  const std::u16string pattern = m_global->GetFindText();
  const int32_t kind = m_global->GetMatchKind();
  return WalkFindRange(
      direction, col, row, FindTextMode(replace),
      [&](int c, int r, const char16_t* text) {
        return TestCondition(text, pattern.c_str(), kind) ? TakeHit(c, r, text, replace, recalc, mark) : 0;
      },
      PatternMustOccur(kind) ? &pattern : nullptr);
}

int CMyKavDraw::FindSpecialWalk(int direction, int* col, int* row, uint8_t mark) {
  const int32_t kind = m_global->GetSpecialKind();
  const int32_t compare = kind == kFindLength ? m_global->GetLengthCompare() : 0;
  const int32_t length = kind == kFindLength ? m_global->GetLengthValue() : 0;
  return WalkFindRange(direction, col, row, kReadValue, [&](int c, int r, const char16_t* text) {
    if (!TestSpecialCondition(kind, compare, text, length)) return 0;
    return MarkFoundCell(c, r, mark) < 0 ? -1 : 1;
  });
}

int CMyKavDraw::TestCellAt(int* col, int* row, uint8_t replace, uint8_t recalc, uint8_t mark) {
  const int c = *col, r = *row;
  *col = *row = 0;
  if (m_global->GetSpecialKind() != kFindNormal) return 0;
  if (c < 0 || r < 0 || c >= m_sheet->GetUsedColumnCount() || r >= m_sheet->GetRowCount()) return 0;
  if (!m_sheet->IsRecordVisible(r) || !m_sheet->BeginRead(c, r, 0)) return 0;
  const int scope = replace == 1 ? m_global->GetReplaceScope() : m_global->GetFindScope();
  const char16_t* text = m_sheet->ReadDisplayText(scope == 2 ? kReadValue : kReadFormula);
  const std::u16string pattern = m_global->GetFindText();
  if (!TestCondition(text, pattern.c_str(), m_global->GetMatchKind())) return 0;
  const int answer = TakeHit(c, r, text, replace, recalc, mark);
  if (answer != 0) {
    *col = c;
    *row = r;
  }
  return answer;
}

int CMyKavDraw::TakeHit(int col, int row, const char16_t* text, uint8_t replace, uint8_t recalc, uint8_t mark) {
  // A cell the replacement leaves as it was is no hit of a replace; one it cannot take is a hit
  // of the test walk, where the replace will fail.
  if (replace != 0) {
    const int replaced = replace == 1 ? ReplaceInCell(col, row, text, recalc) : ReplacedText(text, nullptr);
    if (replaced == 0) return 0;
    if (replaced < 0 && replace == 1) return -1;
  }
  return MarkFoundCell(col, row, mark) < 0 ? -1 : 1;
}

int CMyKavDraw::ReplacedText(const char16_t* text, std::u16string* replaced) const {
  const std::u16string source = text ? text : u"";
  std::vector<char16_t> out(kReplaceCellChars + 1);
  const int32_t kind = m_global->GetMatchKind();
  if (kind == kMatchListNoCase || kind == kMatchList) {
    // A list pattern matched the whole field as one of its items: that field is what is
    // replaced (the pattern itself, with its commas, never occurs in it).
    const std::u16string replacement = m_global->GetReplaceText();
    const std::u16string result =
        replacement + source.substr(size_t(CMyGlobal::FieldLength(source.c_str())));
    if (result.size() > size_t(kReplaceCellChars)) return -1;
    std::copy(result.begin(), result.end(), out.begin());
    out[result.size()] = 0;
  } else {
    const int exact = kind >= kMatchListNoCase ? 1 : 0;
    if (CMyGlobal::ReplaceAll(source.c_str(), m_global->GetFindText(), m_global->GetReplaceText(), out.data(),
                              kReplaceCellChars, exact) < 0) {
      return -1;
    }
  }
  if (source == out.data()) return 0;
  if (replaced) *replaced = out.data();
  return 1;
}

int CMyKavDraw::ReplaceInCell(int col, int row, const char16_t* text, uint8_t recalc) {
  // The tested text lives in the sheet's buffers: the replacement is a copy made before the
  // sheet is written.
  std::u16string out;
  const int replaced = ReplacedText(text, &out);
  if (replaced <= 0) return replaced;
  return m_sheet->SetCellText(col, row, out.c_str(), recalc) < 0 ? -1 : 1;
}
