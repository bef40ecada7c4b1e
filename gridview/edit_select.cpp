/*
 * Selection, pasted text and mouse handling for the editor. A selection runs between the anchor
 * (m_anchorLine, m_anchor) and the caret. m_anchor below 0 means there is none, and an anchor
 * equal to the caret counts as empty. Mouse down places the caret and anchors there, moves extend
 * the selection while m_mouseSelecting is set, and mouse up ends it. DeleteSelected and InsertText
 * rewrite m_lines, then recount the length and scroll to the caret.
 */
#include <algorithm>

#include "core/edit_text.h"
#include "gridview/my_edit.h"

namespace {

struct Pos {
  int line, index;
};
// True when a lies strictly before b in line, then index, order.
bool Before(Pos a, Pos b) { return a.line < b.line || (a.line == b.line && a.index < b.index); }

}  // namespace

bool CMyEdit::HasSelection() const {
  return m_anchor >= 0 && (m_anchorLine != m_cur || m_anchor != m_caret);
}

void CMyEdit::StartSelection() {
  m_anchor = m_caret;
  m_anchorLine = m_cur;
}

void CMyEdit::DeleteSelected() {
  if (!HasSelection()) {
    DropSelection();
    return;
  }
  Pos a{m_anchorLine, m_anchor}, c{m_cur, m_caret};
  Pos from = Before(a, c) ? a : c, to = Before(a, c) ? c : a;
  // The start line's text before the selection is joined to the end line's text after it; the
  // lines between are removed.
  std::u16string joined = m_lines[from.line].substr(0, from.index) + m_lines[to.line].substr(to.index);
  m_lines.erase(m_lines.begin() + from.line + 1, m_lines.begin() + to.line + 1);
  m_lines[from.line] = std::move(joined);
  m_cur = from.line;
  m_caret = from.index;
  DropSelection();
  // Lines only disappear, so only scrolling up can be needed.
  if (m_cur < m_firstVisible) m_firstVisible = m_cur;
  RecountLength();
  ScrollToCaret();
}

int CMyEdit::DeleteSelection() {
  if (!HasSelection()) return 0;
  DeleteSelected();
  UpdateCaret();
  Redraw();
  return 1;
}

int CMyEdit::GetSelText(std::u16string* out) const {
  if (!HasSelection()) return 0;
  Pos a{m_anchorLine, m_anchor}, c{m_cur, m_caret};
  Pos from = Before(a, c) ? a : c, to = Before(a, c) ? c : a;
  // A selection starting at or past the end of its first line reports 0.
  if (from.index >= static_cast<int>(m_lines[from.line].size())) return 0;
  std::u16string s;
  for (int k = from.line; k <= to.line; ++k) {
    const std::u16string& l = m_lines[k];
    int b = k == from.line ? from.index : 0;
    int e = k == to.line ? std::min(to.index, static_cast<int>(l.size())) : static_cast<int>(l.size());
    // Lines are joined with CR LF as in GetText.
    if (k > from.line) s += u"\r\n";
    s.append(l, b, e - b);
  }
  if (out) *out = s;
  return static_cast<int>(s.size());
}

int CMyEdit::InsertText(std::u16string_view text) {
  if (HasSelection()) DeleteSelected();
  DropSelection();
  if (edittext::CountLines(text) == 0) return 0;
  std::vector<std::u16string> pieces;
  size_t i = 0;
  while (true) {
    size_t end = text.find(u'\r', i);
    if (end == std::u16string_view::npos) {
      pieces.emplace_back(text.substr(i));
      break;
    }
    pieces.emplace_back(text.substr(i, end - i));
    i = end + 1;
    if (i < text.size() && text[i] == u'\n') ++i;
  }
  std::u16string& line = m_lines[m_cur];
  // A single piece goes in at the caret, and the caret moves past it.
  if (pieces.size() == 1) {
    line.insert(m_caret, pieces[0]);
    m_caret += static_cast<int>(pieces[0].size());
    Widen(m_cur);
  } else {
    // With several pieces, the text after the caret moves to the end of the last piece, and the
    // caret stops before it.
    std::u16string tail = line.substr(m_caret);
    line.resize(m_caret);
    line += pieces[0];
    Widen(m_cur);
    int oldLast = LastLine();
    for (size_t k = 1; k < pieces.size(); ++k) {
      std::u16string l = pieces[k];
      if (k + 1 == pieces.size()) {
        m_caret = static_cast<int>(l.size());
        l += tail;
      }
      m_lines.insert(m_lines.begin() + m_cur + static_cast<int>(k), std::move(l));
      Widen(m_cur + static_cast<int>(k));
    }
    m_cur += static_cast<int>(pieces.size()) - 1;
    // Grow into the room below, one line at a time, as long as there is room.
    for (int k = oldLast + 1; k <= LastLine(); ++k) {
      int need = (k + 2) * m_linePitch + 2;
      if (need < m_maxH && need > m_height) {
        m_height += m_linePitch;
        ++m_visibleLines;
      }
    }
    EnsureLineVisible();
  }
  RecountLength();
  ScrollToCaret();
  UpdateCaret();
  Redraw();
  return 0;
}

int CMyEdit::HitCharacter(const std::u16string& line, int x) const {
  int n = static_cast<int>(line.size());
  if (!m_right) {
    // Before the first character whose right edge lies beyond x.
    for (int i = 0; i < n; i += CharUnits(line, i)) {
      int right = CharLeftX(line, i + CharUnits(line, i));
      if (right > x) return i;
    }
    return n;
  }
  // Right-aligned: from the right end, after a character when x lies beyond its middle.
  int i = n;
  while (i > 0) {
    int start = i - 1;
    if (start > 0 && edittext::SurrogateKind(line[start]) == 2 && edittext::SurrogateKind(line[start - 1]) == 1)
      --start;
    int l = CharLeftX(line, start), r = CharLeftX(line, i);
    if (x > (l + r) / 2) return i;
    i = start;
  }
  return 0;
}

int CMyEdit::OnMouseDown(int x, int y) {
  // Clicks outside the editor's box are not taken.
  if (!m_open || x < m_left || x >= m_left + m_width || y < m_top || y >= m_top + m_height) return 0;
  // Integer row from the top, offset by the first visible line and clamped to the text.
  int line = (y - m_top) / m_linePitch + m_firstVisible;
  m_cur = std::clamp(line, 0, LastLine());
  m_caret = HitCharacter(m_lines[m_cur], x - m_left);
  bool had = HasSelection();
  DropSelection();
  // A redraw is needed only to clear a selection that was showing.
  if (had) Redraw();
  UpdateCaret();
  StartSelection();
  m_mouseSelecting = true;
  return 1;
}

int CMyEdit::OnMouseMove(int x, int y) {
  if (!m_open || !m_mouseSelecting) return 0;
  int line = (y - m_top) / m_linePitch + m_firstVisible;
  // Integer division rounds toward zero, so a point just above the top would map to the first
  // visible line; this targets the line above it instead.
  if (y < m_top) line = m_firstVisible - 1;
  m_cur = std::clamp(line, 0, LastLine());
  m_caret = HitCharacter(m_lines[m_cur], x - m_left);
  Redraw();
  // The caret stays hidden while dragging.
  UpdateCaret(true);
  return 1;
}

void CMyEdit::OnMouseUp() {
  if (!m_mouseSelecting) return;
  m_mouseSelecting = false;
  // Shows the caret again now that dragging has ended.
  UpdateCaret();
}
