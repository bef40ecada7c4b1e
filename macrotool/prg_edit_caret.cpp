// The source editor's measuring, caret and scrolling.
#include <algorithm>

#include "core/edit_text.h"
#include "macrotool/prg_edit.h"

namespace {
// True for CR or LF.
bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }
}  // namespace

// Returns the pixel x at the end of the first n units. It measures runs between tabs, moves a tab
// to the next multiple of m_tabWidth, and counts a line end as one m_charW before stopping.
int CMyPrgEdit::MeasureText(std::u16string_view text, int n) const {
  n = std::min<int>(n, static_cast<int>(text.size()));
  int x = 0, run = 0;
  auto flush = [&](int end) {
    if (end > run) x += m_metrics->Extent(text.substr(run, end - run)).cx;
  };
  for (int i = 0; i < n; ++i) {
    if (IsLineEnd(text[i])) {
      flush(i);
      return x + m_charW;
    }
    if (text[i] == u'\t') {
      flush(i);
      // Example: with m_tabWidth 32, a run 14 px wide followed by a tab gives (14/32 + 1) × 32 =
      // 32.
      x = (x / m_tabWidth + 1) * m_tabWidth;
      run = i + 1;
    }
  }
  flush(n);
  return x;
}

int CMyPrgEdit::CharCellWidth(std::u16string_view text, int column) const {
  // Past the text, or at a line end, the cell is one m_charW wide.
  if (column >= static_cast<int>(text.size()) || IsLineEnd(text[column])) return m_charW;
  if (text[column] == u'\t') {
    const int x = MeasureText(text, column);
    // A tab's cell reaches to the next tab stop, e.g. at x 40 with m_tabWidth 32 it is 64 - 40 =
    // 24 px.
    return (x / m_tabWidth + 1) * m_tabWidth - x;
  }
  const int units = edittext::SurrogateKind(text[column]) == 1 && column + 1 < static_cast<int>(text.size()) ? 2 : 1;
  return m_metrics->Extent(text.substr(column, units)).cx;
}

int CMyPrgEdit::ColumnX(int column, int* width) const {
  if (width) *width = CharCellWidth(m_buf, column);
  return MeasureText(m_buf, column);
}

// Columns scrolled off to the left put the caret at x 0.
int CMyPrgEdit::CaretX(int column) const { return std::max(0, ColumnX(column, nullptr) - m_hScroll); }

// Walks the cells from the view's left edge (-m_hScroll) and returns the first column whose cell
// reaches past x, stepping over surrogate pairs whole; beyond the text it returns line.size(),
// which SetCaretColumn clamps.
int CMyPrgEdit::ColumnAtX(std::u16string_view line, int x) const {
  int pos = -m_hScroll;
  const int end = LineEndColumn(line);
  for (int i = 0; i < end;) {
    const int w = CharCellWidth(line, i);
    if (pos + w > x) return i;
    pos += w;
    i += edittext::SurrogateKind(line[i]) == 1 && i + 1 < end ? 2 : 1;
  }
  return static_cast<int>(line.size());
}

void CMyPrgEdit::UpdateCaret(bool show) {
  if (m_caretRow < 0) {
    // No caret while the current line is scrolled out above the view.
    m_caretShown = false;
    if (m_host) m_host->CaretChanged();
    return;
  }
  int width = 2;
  // In insert mode the caret is a 2 px bar; in overwrite mode it covers the cell under the caret,
  // but not at the line end.
  if (!m_insert && m_caret < LineEndColumn(m_buf)) ColumnX(m_caret, &width);
  const int x = m_areaLeft + CaretX(m_caret);
  const int y = m_caretRow * m_linePitch + m_areaTop;
  m_caretRect = {x, y, x + width, y + m_charH};
  m_caretShown = show;
  if (m_host) m_host->CaretChanged();
}

void CMyPrgEdit::SetCaretColumn(int column) {
  if (column < 0) return;
  column = std::min(column, LineEndColumn(m_buf));
  // The caret never stands between the two halves of a surrogate pair.
  if (column > 0 && column < static_cast<int>(m_buf.size()) && edittext::SurrogateKind(m_buf[column]) == 2) --column;
  m_caret = column;
  int w = 0;
  const int x = ColumnX(column, &w);
  const int cw = m_charW;
  if (x < m_hScroll) {
    // When the caret goes off to the left, scroll so that six cells stay visible to its left; if
    // the cell then still does not fit, scroll to just before it.
    m_hScroll = std::max(0, x - 6 * cw);
    if (m_areaWidth < x + w - m_hScroll) m_hScroll = cw + 3 < m_areaWidth ? x - cw : x;
  } else if (m_areaWidth < x - m_hScroll + w + 4 * cw) {
    if (4 * cw + 2 * w + 5 < m_areaWidth) {
      m_hScroll = x + w + 4 * cw - m_areaWidth;
    } else if (cw + w + 5 < m_areaWidth) {
      m_hScroll = x + w + cw - m_areaWidth;
    } else {
      m_hScroll = x + w - m_areaWidth;
    }
  }
  m_hScroll = std::max(0, m_hScroll);
  UpdateCaret(true);
}

void CMyPrgEdit::LoadLine(bool keepX) {
  // -1 means no x to keep, which happens at column 0 or when keepX is false.
  const int oldX = keepX && m_caret > 0 ? ColumnX(m_caret, nullptr) : -1;
  ReloadBuffer();
  if (oldX < 0) {
    SetCaretColumn(m_caret);
    return;
  }
  // The column whose character's middle lies at or beyond the old x (a TAB from its start).
  const int end = LineEndColumn(m_buf);
  int column = end;
  for (int i = 0; i < end;) {
    const int left = MeasureText(m_buf, i);
    const int w = CharCellWidth(m_buf, i);
    const int at = m_buf[i] == u'\t' ? left : left + w / 2;
    if (at >= oldX) {
      column = i;
      break;
    }
    i += edittext::SurrogateKind(m_buf[i]) == 1 && i + 1 < end ? 2 : 1;
  }
  if (column == end) {
    const int width = MeasureText(m_buf, end);
    // When the old x lies past the new line's end and the view is scrolled beyond its text, scroll
    // back so the end shows with 64 px to spare.
    if (m_hScroll >= width) m_hScroll = std::max(0, width + 64 - m_areaWidth);
  }
  SetCaretColumn(column);
}

// Returns -1 when the view scrolled up, 1 when it scrolled down and 0 otherwise.
int CMyPrgEdit::MoveCaret(int line, int column, bool keepSelection) {
  CommitLine();
  if (!keepSelection) ClearSelection();
  line = std::max(0, line);
  int result = 0;
  if (line < m_top) {
    m_top = line;
    result = -1;
  } else if (line >= m_top + m_visibleLines - 1) {
    const int top = std::min(std::max(0, line + 2 - m_visibleLines), line);
    if (top != m_top) result = 1;
    m_top = top;
  }
  m_cur = std::min(line, GetLastLine());
  m_caretRow = m_cur - m_top;
  ReloadBuffer();
  SetCaretColumn(column);
  UpdateCaret(true);
  Redraw();
  return result;
}

// Does not commit the line, clear the selection or redraw, and scrolls only far enough to put the
// line on the last row.
void CMyPrgEdit::GotoLine(int column, int line) {
  m_cur = std::clamp(line, 0, GetLastLine());
  if (m_cur < m_top) {
    m_top = m_cur;
  } else if (m_cur >= m_top + m_visibleLines) {
    m_top = m_cur - m_visibleLines + 1;
  }
  m_caretRow = m_cur - m_top;
  ReloadBuffer();
  SetCaretColumn(column);
}

void CMyPrgEdit::BringCurrentIntoView() {
  if (m_cur < m_top || m_cur >= m_top + m_visibleLines) MoveCaret(m_cur, m_caret, true);
}
