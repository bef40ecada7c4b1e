/*
 * Keyboard and character input of the in-cell editor. OnKeyDown returns 0 for keys it does not
 * take (editor closed, or Home and End with m_keysBack). It returns 2 for Return, and for arrows
 * handed back to the grid under m_keysBack. It returns -1 for Escape after closing, and 1 for
 * everything else. OnChar inserts a typed character, then has the host send a Right key, or calls
 * OnKeyDown itself, so the caret advances through the key path. m_synthetic marks that Right so it
 * neither extends a selection nor is handed back. m_textLen counts a line break as two units
 * against m_limit.
 */
#include <algorithm>

#include "core/edit_text.h"
#include "gridview/my_edit.h"

using edittext::SurrogateKind;

int CMyEdit::OnKeyDown(int key, int mods) {
  if (!m_open) return 0;
  // The Right key that follows a typed character must not extend a selection.
  bool shift = (mods & kModShift) && !m_synthetic;
  // Return with Ctrl, Alt or a real Shift breaks the line in a left-aligned editor; other
  // combinations without Shift are swallowed, and those with Shift fall through to the switch.
  if ((mods & (kModCtrl | kModAlt)) || shift) {
    if (key == kVkReturn && !m_right) {
      DropSelection();
      // Example: limit 2001, m_textLen 1998 gives 2000 < 2001, so the break is made; at 1999 it is
      // refused.
      if (m_textLen + 2 < m_limit) LineBreak();
      Redraw();
      UpdateCaret();
      m_synthetic = false;
      return 1;
    }
    if (!shift) {
      m_synthetic = false;
      return 1;
    }
  }
  switch (key) {
    case kVkReturn:
      DropSelection();
      EndEdit();
      Redraw();
      return 2;
    case kVkEscape:
      DropSelection();
      EndEdit();
      return -1;
    case kVkBack:
      DropSelection();
      Backspace();
      break;
    case kVkEnd:
    case kVkHome:
      // With m_keysBack, Home and End are left to the grid.
      if (m_keysBack) return 0;
      // Without Shift any selection is dropped; with Shift the anchor is set at the caret before
      // it moves, unless one is already set.
      if (!shift)
        DropSelection();
      else if (m_anchor < 0)
        StartSelection();
      if (key == kVkEnd) {
        m_caret = static_cast<int>(m_lines[m_cur].size());
        ScrollToCaret();
      } else {
        m_caret = 0;
        m_hScroll = 0;
        // Caret 0 of a right-aligned line lies at its left end, which a zero scroll may not show.
        if (m_right) ScrollToCaret();
      }
      break;
    case kVkLeft:
    case kVkRight:
    case kVkUp:
    case kVkDown:
      // Arrows go back to the grid, except the Right that follows a typed character.
      if (m_keysBack && !(key == kVkRight && m_synthetic)) return 2;
      if (!shift)
        DropSelection();
      else if (m_anchor < 0)
        StartSelection();
      if (key == kVkLeft) MoveLeft();
      if (key == kVkRight) MoveRight();
      if (key == kVkUp) MoveVertical(-1);
      if (key == kVkDown) MoveVertical(1);
      break;
    case kVkInsert:
      m_insert = !m_insert;
      break;
    case kVkDelete:
      // Delete removes the selection if there is one, otherwise the character after the caret or
      // the line break at its end.
      if (HasSelection())
        DeleteSelected();
      else {
        DropSelection();
        DeleteAtCaret();
      }
      break;
    // Unhandled keys are swallowed without a redraw.
    default:
      m_synthetic = false;
      return 1;
  }
  Redraw();
  UpdateCaret();
  // Clearing here limits m_synthetic to the single Right sent after a typed character.
  m_synthetic = false;
  return 1;
}

void CMyEdit::MoveLeft() {
  const std::u16string& line = m_lines[m_cur];
  if (m_caret > 0) {
    --m_caret;
    // Steps over both halves of a pair; at a line start it moves to the end of the line above.
    if (m_caret > 0 && SurrogateKind(line[m_caret]) == 2 && SurrogateKind(line[m_caret - 1]) == 1) --m_caret;
  } else if (m_cur > 0) {
    --m_cur;
    m_caret = static_cast<int>(m_lines[m_cur].size());
    EnsureLineVisible();
  }
  ScrollToCaret();
}

void CMyEdit::MoveRight() {
  const std::u16string& line = m_lines[m_cur];
  if (m_caret < static_cast<int>(line.size())) {
    m_caret += CharUnits(line, m_caret);
  } else if (m_cur < LastLine()) {
    ++m_cur;
    m_caret = 0;
    m_hScroll = 0;
    EnsureLineVisible();
  }
  ScrollToCaret();
}

void CMyEdit::MoveVertical(int delta) {
  int target = m_cur + delta;
  if (target < 0 || target > LastLine()) return;
  // oldX is the caret's x with scrolling undone, so that lines can be compared whatever their
  // scroll.
  int oldX = CharLeftX(m_lines[m_cur], m_caret) + (m_right ? 0 : m_hScroll);
  if (m_right) oldX -= m_hScroll;
  m_cur = target;
  const std::u16string& line = m_lines[m_cur];
  int n = static_cast<int>(line.size());
  // The first character whose middle lies at or past the old caret x.
  int i = 0;
  // Example: 8 px characters and oldX 20. Character 2 starts at 16 with middle 20, so the caret
  // goes to index 2.
  for (; i < n; i += CharUnits(line, i)) {
    int x0 = CharLeftX(line, i) + (m_right ? -m_hScroll : m_hScroll);
    int w = TextWidth(line, i, i + CharUnits(line, i));
    if (x0 + w / 2 >= oldX) break;
  }
  m_caret = std::min(i, n);
  EnsureLineVisible();
  // A line that lies wholly left of the scrolled view is scrolled so that its end shows again.
  if (!m_right && m_caret == n) {
    int lw = TextWidth(line, 0, n);
    if (lw <= m_hScroll) m_hScroll = std::max(0, lw - m_maxW + 64);
  }
  ScrollToCaret();
}

void CMyEdit::Backspace() {
  std::u16string& line = m_lines[m_cur];
  if (m_caret > 0) {
    // Moving left first puts m_caret on the start of the character, so both halves of a pair are
    // erased.
    MoveLeft();
    line.erase(m_caret, CharUnits(line, m_caret));
    RecountLength();
  } else if (m_cur > 0) {
    // At a line start the line is joined onto the one above, and the caret sits at the join.
    std::u16string tail = std::move(line);
    m_lines.erase(m_lines.begin() + m_cur);
    --m_cur;
    m_caret = static_cast<int>(m_lines[m_cur].size());
    m_lines[m_cur] += tail;
    EnsureLineVisible();
    RecountLength();
    ScrollToCaret();
  }
}

void CMyEdit::DeleteAtCaret() {
  std::u16string& line = m_lines[m_cur];
  if (m_caret < static_cast<int>(line.size())) {
    line.erase(m_caret, CharUnits(line, m_caret));
  } else if (m_cur < LastLine()) {
    // At a line end the next line is pulled up into this one.
    line += m_lines[m_cur + 1];
    m_lines.erase(m_lines.begin() + m_cur + 1);
  }
  RecountLength();
}

void CMyEdit::LineBreak() {
  std::u16string& line = m_lines[m_cur];
  std::u16string tail = line.substr(m_caret);
  line.resize(m_caret);
  int lastBefore = LastLine();
  m_lines.insert(m_lines.begin() + m_cur + 1, std::move(tail));
  ++m_cur;
  m_caret = 0;
  m_hScroll = 0;
  // A break adds 2 units, matching RecountLength.
  m_textLen += 2;
  // Grows past the room below: the window scrolls the cell into view afterwards.
  if ((lastBefore + 2) * m_linePitch > m_height) {
    m_height += m_linePitch;
    ++m_visibleLines;
  }
  EnsureLineVisible();
}

bool CMyEdit::InsertUnits(std::u16string_view units) {
  std::u16string& line = m_lines[m_cur];
  int n = static_cast<int>(line.size());
  // In overwrite mode the character under the caret is replaced, so grow may be 0 or negative.
  int old = (!m_insert && m_caret < n) ? CharUnits(line, m_caret) : 0;
  int grow = static_cast<int>(units.size()) - old;
  // Overwriting that does not lengthen the text is always allowed; anything else must stay
  // below the limit as a whole.
  if (grow > 0 && m_textLen + grow >= m_limit) return false;
  // The caret does not move here; the Right key sent by OnChar advances it.
  line.replace(m_caret, old, units);
  m_textLen += grow;
  Widen(m_cur);
  return true;
}

void CMyEdit::OnChar(char16_t ch) {
  if (!m_open) return;
  // Backspace, Return and Tab arrive through OnKeyDown instead.
  if (ch == 8 || ch == 13 || ch == 9) return;
  if (HasSelection()) DeleteSelected();
  DropSelection();
  // A control character still clears a selection but inserts nothing.
  if (ch < 32) return;
  char16_t units[2];
  int count = 1;
  int kind = SurrogateKind(ch);
  if (kind == 1) {
    // A pair is admitted only as a whole, so its first half waits for the second.
    m_pendingHigh = ch;
    return;
  }
  if (kind == 2) {
    // A second half with no first half waiting is dropped.
    if (!m_pendingHigh) return;
    units[0] = m_pendingHigh;
    units[1] = ch;
    count = 2;
  } else {
    units[0] = ch;
  }
  m_pendingHigh = 0;
  // On refusal no Right is sent, so the caret stays put.
  if (!InsertUnits(std::u16string_view(units, count))) {
    Redraw();
    UpdateCaret();
    return;
  }
  m_synthetic = true;
  Redraw();
  if (m_host)
    m_host->SendRightKey();
  else
    OnKeyDown(kVkRight, 0);
}
