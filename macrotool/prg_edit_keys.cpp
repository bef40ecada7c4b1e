// The source editor's keys, typed characters, mouse and the double-click word highlight.
#include <algorithm>

#include "core/edit_text.h"
#include "macrotool/prg_edit.h"

namespace {
bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }
}  // namespace

void CMyPrgEdit::StartSelectionIfNone() {
  if (HasSelection()) return;
  // The anchor is set only when there is no selection, so Shift moves extend the one that exists;
  // m_anchorX is its pixel x.
  m_anchorCol = m_caret;
  m_anchorLine = m_cur;
  m_anchorX = ColumnX(m_caret, nullptr);
}

void CMyPrgEdit::MoveLeft(bool shift) {
  if (m_caret > 0) {
    const bool had = HasSelection();
    if (shift) {
      StartSelectionIfNone();
    } else {
      ClearSelection();
    }
    // A low surrogate right before the caret, with its high half before that, is stepped over as
    // one character.
    const bool pair = m_caret >= 2 && edittext::SurrogateKind(m_buf[m_caret - 1]) == 2 &&
                      edittext::SurrogateKind(m_buf[m_caret - 2]) == 1;
    SetCaretColumn(m_caret - (pair ? 2 : 1));
    // A redraw is needed only when the selection changed.
    if (shift || had) Redraw();
    return;
  }
  // At column 0 the caret moves to the end of the previous line, and the view scrolls when the
  // caret is on the top row.
  if (m_cur == 0) return;
  CommitLine();
  --m_cur;
  if (m_caretRow > 0) {
    --m_caretRow;
  } else {
    --m_top;
  }
  ReloadBuffer();
  SetCaretColumn(LineEndColumn(m_buf));
  Redraw();
}

void CMyPrgEdit::MoveRight(bool shift) {
  const int end = LineEndColumn(m_buf);
  if (m_caret < end) {
    if (shift) {
      StartSelectionIfNone();
    } else {
      ClearSelection();
    }
    const bool pair = edittext::SurrogateKind(m_buf[m_caret]) == 1 && m_caret + 1 < end;
    SetCaretColumn(m_caret + (pair ? 2 : 1));
    Redraw();
    return;
  }
  if (m_cur >= GetLastLine()) return;
  CommitLine();
  ++m_cur;
  ReloadBuffer();
  // Scroll and caret are reset first, so that SetCaretColumn(0) starts from the left edge of the
  // new line.
  m_caret = 0;
  m_hScroll = 0;
  if (m_caretRow >= m_visibleLines - 1) {
    ++m_top;
  } else {
    ++m_caretRow;
  }
  SetCaretColumn(0);
  Redraw();
}

void CMyPrgEdit::MoveVertical(int delta, bool shift) {
  if ((delta < 0 && m_cur == 0) || (delta > 0 && m_cur >= GetLastLine())) return;
  if (shift) {
    StartSelectionIfNone();
  } else {
    ClearSelection();
  }
  CommitLine();
  m_cur += delta;
  // The row stays inside the view; any overflow moves m_top instead, and LoadLine(true) keeps the
  // caret's pixel x.
  m_caretRow += delta;
  if (m_caretRow < 0) {
    m_caretRow = 0;
    m_top = m_cur;
  } else if (m_caretRow >= m_visibleLines) {
    m_caretRow = m_visibleLines - 1;
    m_top = m_cur - m_caretRow;
  }
  LoadLine(true);
  Redraw();
}

// Returns 0 when no file is open, 10 after a font-size change and 1 otherwise.
int CMyPrgEdit::KeyDown(int key, int mods) {
  using namespace prgkey;
  if (!m_open) return 0;
  // The Right key that follows a typed character never extends a selection.
  const bool shift = (mods & kShift) && !m_typed;
  const bool ctrl = (mods & kCtrl) != 0, alt = (mods & kAlt) != 0;
  if (ctrl && (key == Add || key == Subtract)) {
    ChangeFontSize(key == Add ? 1 : -1);
    m_typed = false;
    return 10;
  }
  // Ctrl or Alt without Shift does nothing, except with Home or End.
  if ((ctrl || alt) && !shift && key != Home && key != End) {
    m_typed = false;
    return 1;
  }
  if (key == Return) {
    ClearSelection();
    SplitLine();
    UpdateCaret(true);
    Redraw();
    m_typed = false;
    return 1;
  }
  if (key == Tab) {
    if (HasSelection()) {
      // With a selection, Tab indents the lines and Shift+Tab outdents them; without one, the '\t'
      // that follows through KeyPress inserts a tab.
      IndentLines(shift ? -1 : 1);
      UpdateCaret(true);
      Redraw();
    }
    m_typed = false;
    return 1;
  }
  switch (key) {
    case Back:
      if (m_caret > 0) {
        MoveLeft(false);
        // After the move the caret is on the character to remove; a pair's high half means two
        // units.
        const int n = edittext::SurrogateKind(m_buf[m_caret]) == 1 ? 2 : 1;
        DeleteChars(m_caret, n);
        UpdateCaret(true);
        Redraw();
      } else if (m_cur > 0) {
        MoveLeft(false);
        // At column 0 the caret moves to the previous line's end, and the line it left is joined
        // onto it.
        JoinNextLine();
        Redraw();
      }
      break;
    case PageUp:
      if (m_cur > 0) {
        if (m_top > 0) {
          const int row = m_caretRow;
          m_top = std::max(0, m_top - m_visibleLines);
          MoveCaret(m_top + row, m_caret, false);
        } else {
          MoveCaret(0, m_caret, false);
        }
      }
      break;
    case PageDown:
      if (m_cur < GetLastLine()) {
        // Example: 100 lines with 20 visible gives a limit of 99 - 20 = 79.
        const int limit = GetLastLine() - m_visibleLines;
        if (m_top < limit) {
          const int row = m_caretRow;
          m_top = std::min(limit, m_top + m_visibleLines);
          MoveCaret(std::min(m_top + row, GetLastLine()), m_caret, false);
        } else {
          MoveCaret(GetLastLine(), m_caret, false);
        }
      }
      break;
    case End:
    case Home:
      if (shift) {
        StartSelectionIfNone();
      } else {
        ClearSelection();
      }
      if (ctrl) {
        if (key == End) {
          // kLineMax is clamped to the line end by SetCaretColumn; the selection was already
          // handled above, so it is kept.
          MoveCaret(GetLastLine(), kLineMax, true);
        } else {
          MoveCaret(0, 0, true);
        }
      } else if (key == End) {
        SetCaretColumn(LineEndColumn(m_buf));
      } else {
        // Home resets the scroll so column 0 is at the left edge.
        m_hScroll = 0;
        SetCaretColumn(0);
      }
      Redraw();
      break;
    case Left: MoveLeft(shift); break;
    case Right: MoveRight(shift); break;
    case Up: MoveVertical(-1, shift); break;
    case Down: MoveVertical(1, shift); break;
    case Insert:
      m_insert = !m_insert;
      UpdateCaret(true);
      break;
    case Delete:
      // With no selection, or one that is empty, Delete removes one character or pair, or at the
      // line end joins the next line.
      if (!HasSelection() || (m_anchorLine == m_cur && m_anchorCol == m_caret)) {
        ClearSelection();
        if (m_caret >= static_cast<int>(m_buf.size()) || IsLineEnd(m_buf[m_caret])) {
          JoinNextLine();
        } else {
          DeleteChars(m_caret, edittext::SurrogateKind(m_buf[m_caret]) == 1 ? 2 : 1);
        }
      } else {
        DeleteSelectionText();
      }
      UpdateCaret(true);
      Redraw();
      break;
    default: break;
  }
  // After any key, a current line that lies out of view is scrolled into it.
  if (m_cur < m_top || m_cur >= m_top + m_visibleLines) MoveCaret(m_cur, m_caret, false);
  m_typed = false;
  return 1;
}

void CMyPrgEdit::KeyPress(char16_t ch) {
  // Backspace, CR and Esc are handled as key-downs and type nothing.
  if (!m_open || ch == 8 || ch == 13 || ch == 27) return;
  if (HasSelection()) {
    // TAB with a selection indents on key-down.
    if (ch == u'\t') return;
    DeleteSelectionText();
    Redraw();
  }
  // Control characters other than tab are dropped only after any selection has been deleted.
  if (ch < 32 && ch != u'\t') return;
  const int kind = edittext::SurrogateKind(ch);
  // A low surrogate follows its high half, which was put in without moving the caret.
  const int column = m_caret + (kind == 2 ? 1 : 0);
  if (!m_insert) {
    const bool inside = column < static_cast<int>(m_buf.size());
    if (kind == 1 && inside && edittext::SurrogateKind(m_buf[column]) == 0 && !IsLineEnd(m_buf[column])) {
      // The pair then replaces one character.
      if (PutChars(column, std::u16string_view(&ch, 1), true) < 0) return;
    } else if (kind == 0 && inside && edittext::SurrogateKind(m_buf[column]) == 1) {
      // A character replaces a whole pair.
      DeleteChars(column, 1);
    }
  }
  if (PutChars(column, std::u16string_view(&ch, 1), m_insert) < 0) return;
  ClearSelection();
  if (kind != 1) Redraw();
  m_bufModified = true;
  m_typed = true;
  // A high half is neither drawn nor followed by a caret move until its low half arrives.
  if (kind == 1) return;
  if (m_host) {
    // Going through the host runs the window's key-down handler, as a real Right key would.
    m_host->SendRightKey();
  } else {
    KeyDown(prgkey::Right, 0);
  }
}

int CMyPrgEdit::OnMouseDown(int x, int y) {
  // m_mouseState is 1 after a double-click selected a word, which makes presses ignored, and 2
  // while dragging.
  if (m_mouseState == 1 || !m_open) return 0;
  if (x < m_areaLeft || x > m_areaLeft + m_areaWidth || y < m_areaTop || y > m_areaTop + m_areaHeight) return 0;
  CommitLine();
  m_cur = std::clamp((y - m_areaTop) / m_linePitch + m_top, 0, GetLastLine());
  ReloadBuffer();
  m_caretRow = std::max(0, m_cur - m_top);
  SetCaretColumn(ColumnAtX(m_buf, x - m_areaLeft));
  UpdateCaret(true);
  if (HasSelection()) {
    ClearSelection();
    Redraw();
  }
  // The anchor is set at the click point, so a drag selects from there.
  m_anchorCol = m_caret;
  m_anchorLine = m_cur;
  m_anchorX = ColumnX(m_caret, nullptr);
  m_mouseState = 2;
  return 1;
}

int CMyPrgEdit::OnMouseMove(int x, int y) {
  if (m_mouseState != 2 || !HasSelection() || !m_open) return 0;
  const int line = std::clamp((y - m_areaTop) / m_linePitch + m_top, 0, GetLastLine());
  if (line != m_cur) {
    CommitLine();
    m_cur = line;
    ReloadBuffer();
  }
  m_caretRow = m_cur - m_top;
  SetCaretColumn(ColumnAtX(m_buf, x - m_areaLeft));
  // The caret is hidden while dragging.
  UpdateCaret(false);
  Redraw();
  return 1;
}

void CMyPrgEdit::OnMouseUp() {
  // The release that ends a double-click only resets the state and keeps the word's selection.
  if (m_mouseState == 1) {
    m_mouseState = 0;
    return;
  }
  m_mouseState = 0;
  UpdateCaret(true);
  // A click leaves no selection.
  if (HasSelection() && m_anchorLine == m_cur && m_anchorCol == m_caret) {
    ClearSelection();
    Redraw();
  }
}

void CMyPrgEdit::OnDoubleClick() {
  const int n = SelectWord();
  // Only words from 1 to kKeywordMax units long set state 1; state 1 makes presses ignored, and
  // the release that ends the double-click resets it.
  if (n >= 1 && n <= kKeywordMax) m_mouseState = 1;
}

int CMyPrgEdit::SelectWord() {
  CommitLine();
  const std::u16string& line = m_lines[m_cur];
  // Returns 0 when the caret is not on a word character; otherwise it returns the word's length.
  if (m_caret >= static_cast<int>(line.size()) || !IsWordChar(line[m_caret])) return 0;
  int start = m_caret, end = m_caret + 1;
  while (start > 0 && IsWordChar(line[start - 1])) --start;
  while (end < static_cast<int>(line.size()) && IsWordChar(line[end])) ++end;
  const std::u16string word = line.substr(start, end - start);
  // MoveCaret clears the selection, so the anchor is set after it to select from start to end.
  MoveCaret(m_cur, end, false);
  m_anchorCol = start;
  m_anchorLine = m_cur;
  m_anchorX = MeasureText(m_buf, start);
  // Words no longer than kKeywordMax become the highlight word kept in m_colours[0].
  if (static_cast<int>(word.size()) <= kKeywordMax) {
    m_colours[0].word = word;
    m_wordHighlight = true;
  }
  Redraw();
  return static_cast<int>(word.size());
}
