/*
 * Renders the editor into its surface and presents it. Paint clears the presented area to the back
 * colour, draws the lines from m_firstVisible down, and inverts each line's part of the selection.
 * Redraw then copies the surface to the host with the caret hidden and restores the caret's state
 * afterwards.
 */
#include <algorithm>

#include "gridview/my_edit.h"
#include "platform/ui/canvas.h"

void CMyEdit::Redraw() {
  if (!m_surface || !m_open) return;
  Paint();
  if (m_host) {
    // The caret stays hidden while the surface is copied over it.
    bool shown = m_caretShown;
    SetCaret(m_caretRect, false);
    m_host->PresentEdit(*m_surface, m_left, m_top, PresentedWidth(), m_height);
    SetCaret(m_caretRect, shown);
  }
}

void CMyEdit::Paint() {
  plat::Canvas c(*m_surface);
  c.SelectFont(m_fontDesc);
  c.SetBkMode(plat::BkMode::Transparent);
  c.SetTextColor(m_textColour);
  c.FillRect({0, 0, PresentedWidth(), m_height}, m_backColour);
  bool sel = HasSelection();
  int l1 = 0, p1 = 0, l2 = 0, p2 = 0;
  if (sel) {
    // Orders anchor and caret so that (l1, p1) comes before (l2, p2).
    bool anchorFirst = m_anchorLine < m_cur || (m_anchorLine == m_cur && m_anchor < m_caret);
    l1 = anchorFirst ? m_anchorLine : m_cur;
    p1 = anchorFirst ? m_anchor : m_caret;
    l2 = anchorFirst ? m_cur : m_anchorLine;
    p2 = anchorFirst ? m_caret : m_anchor;
  }
  for (int k = m_firstVisible, row = 0; k <= LastLine(); ++k, ++row) {
    int y = row * m_linePitch + 2;
    // Stops at the first row that would start below the editor's height.
    if (y > m_height) break;
    const std::u16string& line = m_lines[k];
    int n = static_cast<int>(line.size());
    c.TextOut(CharLeftX(line, 0), y, line);
    if (sel && k >= l1 && k <= l2) {
      // Ends are clamped to the line length; lines inside the selection invert whole.
      int from = k == l1 ? std::min(p1, n) : 0;
      int to = k == l2 ? std::min(p2, n) : n;
      c.InvertRect({CharLeftX(line, from), y, CharLeftX(line, to), y + m_charH + 2});
    }
  }
}
