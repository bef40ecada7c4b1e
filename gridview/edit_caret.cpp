/*
 * Measures text and places the caret of the in-cell editor. TextWidth and CharUnits underlie the
 * rest: widths come from m_metrics in the editing font, and a surrogate pair counts as one
 * character of two units. CharLeftX maps a character index to an x on the surface. It measures
 * from the left edge for left-aligned text, and from m_width plus the scroll for right-aligned
 * text. ScrollToCaret moves m_hScroll so that x stays in view, and UpdateCaret turns the result
 * into the caret rectangle and composition point it hands to the host.
 */
#include <algorithm>

#include "core/edit_text.h"
#include "gridview/my_edit.h"

using edittext::SurrogateKind;

// Returns 0 for an empty or reversed range, otherwise the pixel width of units [from, to).
int CMyEdit::TextWidth(const std::u16string& line, int from, int to) const {
  if (to <= from) return 0;
  return m_metrics->Extent(std::u16string_view(line).substr(from, to - from)).cx;
}

int CMyEdit::CharUnits(const std::u16string& line, int i) const {
  int n = static_cast<int>(line.size());
  if (i >= n) return 0;
  // A first half followed by a second half is one character of two units; a lone half counts as
  // one.
  if (SurrogateKind(line[i]) == 1 && i + 1 < n && SurrogateKind(line[i + 1]) == 2) return 2;
  return 1;
}

int CMyEdit::CharLeftX(const std::u16string& line, int i) const {
  // x of position i on the editor surface, scroll applied.
  if (m_right) return m_width + m_hScroll - TextWidth(line, i, static_cast<int>(line.size()));
  return TextWidth(line, 0, i) - m_hScroll;
}

void CMyEdit::ScrollToCaret() {
  const std::u16string& line = m_lines[m_cur];
  int n = static_cast<int>(line.size());
  int i = m_caret;
  // A caret on the second half of a pair is measured from the pair's start.
  if (i > 0 && i < n && SurrogateKind(line[i]) == 2) --i;
  if (m_right) {
    if (i >= n) {
      m_hScroll = 0;
      return;
    }
    // The margin keeps one character width beyond the caret, unless the editor is narrower than
    // four characters. Example: m_width 100, b 130, margin 8, m_hScroll 0 gives e = -30, so
    // m_hScroll becomes 38 and the caret lands at x 8.
    int margin = 4 * m_charW >= m_width ? 0 : m_charW;
    int b = TextWidth(line, i, n);
    int e = m_hScroll + m_width - b;
    if (e - margin < 0)
      m_hScroll = b + margin - m_width;
    else if (e > m_width)
      m_hScroll = e - m_width;
    m_hScroll = std::max(0, m_hScroll);
    return;
  }
  int a = TextWidth(line, 0, i);
  int w = TextWidth(line, i, i + CharUnits(line, i));
  int x = a - m_hScroll;
  int cw = m_charW;
  // Left-aligned: a caret left of the view is scrolled to sit six characters in.
  if (x < 0) {
    m_hScroll = std::max(0, a - 6 * cw);
    if (a + w - m_hScroll > m_maxW) m_hScroll = m_maxW <= cw + 3 ? a : a - cw;
  }
  // Example: a 300, w 8, cw 8, m_maxW 200. Since 32+16+5 < 200, extra is 32 and m_hScroll becomes
  // 140, leaving the character at 160..168 with 32 px to spare.
  if (x + w + 4 * cw > m_maxW) {
    int extra = 4 * cw + 2 * w + 5 < m_maxW ? 4 * cw : (cw + w + 5 < m_maxW ? cw : 0);
    m_hScroll = a + w + extra - m_maxW;
  }
  m_hScroll = std::max(0, m_hScroll);
}

void CMyEdit::EnsureLineVisible() {
  if (m_cur < m_firstVisible) m_firstVisible = m_cur;
  if (m_cur >= m_firstVisible + m_visibleLines) m_firstVisible = m_cur - m_visibleLines + 1;
}

void CMyEdit::Widen(int line) {
  const std::u16string& s = m_lines[line];
  int cols = edittext::DisplayWidth(s);
  // Only a line at least as wide as the widest seen so far widens the editor, up to m_maxW; it
  // never narrows.
  if (cols < m_widest) return;
  m_widest = cols + 1;
  int px = TextWidth(s, 0, static_cast<int>(s.size())) + 4;
  if (px > m_width) m_width = std::min(px, m_maxW);
}

void CMyEdit::SetCaret(const plat::Rect& r, bool show) {
  m_caretRect = r;
  m_caretShown = show;
  if (m_host) m_host->CaretChanged();
}

void CMyEdit::UpdateCaret(bool fromMouse) {
  const std::u16string& line = m_lines[m_cur];
  // The caret is a 2 px bar in insert mode or at the line end; in overwrite mode it covers the
  // character under it.
  int w = 2;
  if (!m_insert && m_caret < static_cast<int>(line.size()))
    w = TextWidth(line, m_caret, m_caret + CharUnits(line, m_caret));
  // Clamped at 0, so a caret scrolled off the left stays at the left edge.
  int x = std::max(0, CharLeftX(line, m_caret));
  int y = (m_cur - m_firstVisible) * m_linePitch + m_top + 2;
  // The input method composes at the caret in the editing font.
  m_compPoint = {m_left + x, y};
  m_compFont = m_fontDesc;
  // A caret moved by mouse dragging stays hidden.
  SetCaret({m_left + x, y, m_left + x + w, y + m_charH}, m_open && !fromMouse);
}
