// The source editor's text: the lines and the current-line buffer, typing into the buffer,
// splitting and joining lines, deleting, copying, indenting and inserting template lines.
#include <algorithm>

#include "core/edit_text.h"
#include "macrotool/prg_edit.h"
#include "platform/base/prompt.h"

namespace {

bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }

// Code units before the first CR, LF or NUL.
int LengthToLineEnd(std::u16string_view text) {
  size_t n = 0;
  while (n < text.size() && !IsLineEnd(text[n]) && text[n] != 0) ++n;
  return static_cast<int>(n);
}

constexpr char16_t kNewLine[] = u"\r\n";

}  // namespace

const std::u16string& CMyPrgEdit::Text(int i) const {
  if (i == m_cur && m_bufModified) return m_buf;
  return m_lines[std::clamp(i, 0, GetLastLine())];
}

// Strips at most one LF and then at most one CR from the end. So "ab\r\n", "ab\n" and "ab\r" all
// give 2, while "ab\n\r" gives 3.
int CMyPrgEdit::LineEndColumn(std::u16string_view line) {
  size_t n = line.size();
  if (n > 0 && line[n - 1] == u'\n') --n;
  if (n > 0 && line[n - 1] == u'\r') --n;
  return static_cast<int>(n);
}

// Only ASCII letters, digits and underscore count. Any other code unit, non-ASCII letters
// included, ends a word for keyword colouring.
bool CMyPrgEdit::IsWordChar(char16_t c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_';
}

// The last entry counts only when it holds text. For example, lines "a\r\n","" give 1, while
// "a\r\n","b" give 2.
int CMyPrgEdit::GetLineCount() const {
  const int last = GetLastLine();
  return last + (Text(last).empty() ? 0 : 1);
}

// Adds two units for every index above 0, whatever line ends the lines actually hold.
int CMyPrgEdit::GetTextLength() const {
  int total = 0;
  for (int i = 0; i <= GetLastLine(); ++i) total += static_cast<int>(Text(i).size()) + (i > 0 ? 2 : 0);
  return total;
}

// Returns the index just after the (n-1)th line that ends in CR or LF, where source line n starts.
// Lines without a line end are skipped. With fewer ends it returns the index after the last one
// found, or 0 when there is none. Example: "a\r\n","b\r\n","c" with n=3 finds the second end at
// i=1 and returns 2.
int CMyPrgEdit::FindSourceLine(int n) const {
  if (n <= 1) return 0;
  int ends = 0, after = 0;
  for (int i = 0; i <= GetLastLine(); ++i) {
    const std::u16string& t = Text(i);
    if (t.empty() || !IsLineEnd(t.back())) continue;
    after = i + 1;
    if (++ends == n - 1) return i + 1;
  }
  return after;
}

// Writes straight into m_lines with no undo record and no buffer update. When i is the current
// line, the caller reloads the buffer itself.
void CMyPrgEdit::SetLine(int i, std::u16string text) {
  m_lines[i] = std::move(text);
  m_modified = true;
}

// Drops any pending buffer edits. Text() then reads m_lines again, and later typing starts from
// this copy.
void CMyPrgEdit::ReloadBuffer() {
  m_buf = m_lines[m_cur];
  m_bufModified = false;
}

void CMyPrgEdit::StoreLine(bool recordUndo) {
  if (!m_bufModified) return;
  // The undo step is taken before the write, so it saves the line's old text. GetLineCount still
  // sees the buffer at that moment.
  if (recordUndo) RecordUndo(1, m_cur, m_cur, 0);
  m_bufModified = false;
  SetLine(m_cur, m_buf);
}

// Inserts when asked, or when the column is at the buffer end or on a CR/LF. Otherwise it
// overwrites as many units as given, never past the buffer end. The limit is checked against the
// size before the insert. Returns -1 after a beep at the limit, and 0 otherwise, including a
// column outside 0..size, which changes nothing.
int CMyPrgEdit::PutChars(int column, std::u16string_view chars, bool insert) {
  if (column < 0 || column > static_cast<int>(m_buf.size())) return 0;
  const bool atEnd = column >= static_cast<int>(m_buf.size()) || IsLineEnd(m_buf[column]);
  if (insert || atEnd) {
    if (static_cast<int>(m_buf.size()) >= kLineMax) {
      plat::Beep();
      return -1;
    }
    m_buf.insert(column, chars);
  } else {
    m_buf.replace(column, std::min(chars.size(), m_buf.size() - column), chars);
  }
  m_bufModified = true;
  return 0;
}

void CMyPrgEdit::DeleteChars(int column, int count) {
  if (column < 0 || column >= static_cast<int>(m_buf.size()) || count <= 0) return;
  // erase clips the count at the buffer end, so a count past the end removes the rest of the line,
  // line end included.
  m_buf.erase(column, count);
  m_bufModified = true;
}

void CMyPrgEdit::SplitLine() {
  CommitLine();
  // A delta of -1 makes undo remove the added line before it restores the saved one.
  RecordUndo(1, m_cur, m_cur, -1);
  const std::u16string line = m_lines[m_cur];
  const int caret = std::min<int>(m_caret, static_cast<int>(line.size()));
  size_t indent = 0;
  while (indent < static_cast<size_t>(caret) && (line[indent] == u' ' || line[indent] == u'\t')) ++indent;
  SetLine(m_cur, line.substr(0, caret) + kNewLine);
  m_lines.insert(m_lines.begin() + m_cur + 1, line.substr(0, indent) + line.substr(caret));
  // Taken before m_cur moves. When the caret sat on the last visible row, the view scrolls one
  // line instead of moving the caret row.
  const bool lastRow = m_caretRow >= m_visibleLines - 1;
  ++m_cur;
  ReloadBuffer();
  m_caret = static_cast<int>(indent);
  m_hScroll = 0;
  if (lastRow) {
    ++m_top;
  } else {
    ++m_caretRow;
  }
}

void CMyPrgEdit::JoinNextLine() {
  // Nothing to join on the last line.
  if (m_cur >= GetLastLine()) return;
  CommitLine();
  // An anchor kept by Backspace at the start of a line may lie on a line that goes away.
  ClearSelection();
  // Saves both lines with delta 1. Undo inserts one empty line and writes the two saved lines over
  // the joined one and it.
  RecordUndo(1, m_cur, m_cur + 1, 1);
  std::u16string joined = m_lines[m_cur];
  // Drops up to two trailing CR/LF units, e.g. "ab\r\n" becomes "ab".
  for (int k = 0; k < 2 && !joined.empty() && IsLineEnd(joined.back()); ++k) joined.pop_back();
  joined += m_lines[m_cur + 1];
  m_lines.erase(m_lines.begin() + m_cur + 1);
  // The step above saved both lines: the joined line is stored at once.
  SetLine(m_cur, std::move(joined));
  ReloadBuffer();
  SetCaretColumn(m_caret);
}

void CMyPrgEdit::OrderSelection(int& sLine, int& sCol, int& eLine, int& eCol) const {
  // On equal positions the anchor counts as the start.
  const bool anchorFirst = m_anchorLine < m_cur || (m_anchorLine == m_cur && m_anchorCol <= m_caret);
  sLine = anchorFirst ? m_anchorLine : m_cur;
  sCol = anchorFirst ? m_anchorCol : m_caret;
  eLine = anchorFirst ? m_cur : m_anchorLine;
  eCol = anchorFirst ? m_caret : m_anchorCol;
}

int CMyPrgEdit::DeleteSelectionText() {
  if (!HasSelection()) return 0;
  CommitLine();
  int sLine, sCol, eLine, eCol;
  OrderSelection(sLine, sCol, eLine, eCol);
  // Saves every line from sLine to eLine with delta eLine-sLine. Undo inserts that many lines back
  // before restoring them.
  RecordUndo(1, sLine, eLine, eLine - sLine);
  // Recording stays off so the JoinNextLine below adds no step of its own.
  m_undoOn = false;
  if (eLine - sLine > 1) m_lines.erase(m_lines.begin() + sLine + 1, m_lines.begin() + eLine);
  std::u16string& start = m_lines[sLine];
  if (eLine > sLine) {
    std::u16string& end = m_lines[sLine + 1];
    end.erase(0, std::min<size_t>(eCol, end.size()));
    if (sCol < static_cast<int>(start.size())) start.erase(sCol);
    m_modified = true;
    m_cur = sLine;
    ReloadBuffer();
    JoinNextLine();
  } else {
    const int from = std::min<int>(sCol, static_cast<int>(start.size()));
    // Erases eCol-from units and never a negative count.
    start.erase(from, std::max(0, eCol - from));
    m_modified = true;
  }
  ClearSelection();
  m_cur = sLine;
  ReloadBuffer();
  // Scrolls up when the start line lies above the view, then recomputes the caret row.
  if (sLine < m_top) m_top = sLine;
  m_caretRow = m_cur - m_top;
  m_caret = sCol;
  m_undoOn = true;
  SetCaretColumn(sCol);
  return 1;
}

void CMyPrgEdit::DeleteSelection() {
  DeleteSelectionText();
  UpdateCaret(true);
  Redraw();
}

// Returns the copied length, which out may skip when null. Returns 0 without a selection, or when
// the selection starts at or past the last unit of its first line, line end included. Example:
// "abc\r\n","de\r\n" selected from (0,1) to (1,1) gives "bc\r\nd", length 5.
int CMyPrgEdit::CopySelection(std::u16string* out) {
  if (!HasSelection()) return 0;
  CommitLine();
  int sLine, sCol, eLine, eCol;
  OrderSelection(sLine, sCol, eLine, eCol);
  if (sCol >= static_cast<int>(m_lines[sLine].size())) return 0;
  std::u16string copy;
  for (int i = sLine; i <= eLine; ++i) {
    const std::u16string& line = m_lines[i];
    const int content = LengthToLineEnd(line);
    const int from = i == sLine ? std::min(sCol, content) : 0;
    const int to = i == eLine ? std::min(eCol, content) : content;
    if (to > from) copy.append(line, from, to - from);
    // Every line break goes out as CR LF, whatever the line held.
    if (i < eLine) copy += kNewLine;
  }
  if (out) *out = copy;
  return static_cast<int>(copy.size());
}

void CMyPrgEdit::IndentLines(int direction) {
  if (!HasSelection()) return;
  CommitLine();
  int sLine, sCol, eLine, eCol;
  OrderSelection(sLine, sCol, eLine, eCol);
  // A selection ending at column 0 of a later line leaves that line out, but never goes below the
  // first line.
  if (m_cur > m_anchorLine && m_caret == 0) --eLine;
  if (eLine < sLine) eLine = sLine;
  // One step with delta 0 covers all the lines, and recording stays off while they change.
  RecordUndo(1, sLine, eLine, 0);
  m_undoOn = false;
  for (int i = sLine; i <= eLine; ++i) {
    std::u16string line = m_lines[i];
    if (direction > 0) {
      if (static_cast<int>(line.size()) >= kLineMax) {
        plat::Beep();
        continue;
      }
      line.insert(0, 1, u'\t');
    } else {
      // Outdent example with tab size 4: "   \tx" loses three spaces and the TAB and becomes "x".
      // Six spaces lose four.
      size_t cut = 0;
      while (cut < static_cast<size_t>(m_tabSize) && cut < line.size() && line[cut] == u' ') ++cut;
      // A TAB within the first stop goes too and ends the removal.
      if (cut < line.size() && cut < static_cast<size_t>(m_tabSize) && line[cut] == u'\t') ++cut;
      line.erase(0, cut);
    }
    SetLine(i, std::move(line));
  }
  m_anchorLine = sLine;
  m_anchorCol = 0;
  m_anchorX = 0;
  // With a line after the block below the last index, the caret goes to its column 0. Otherwise it
  // goes to the end of the last indented line, and the anchor stays at column 0 of the first.
  if (eLine + 1 < GetLastLine()) {
    m_cur = eLine + 1;
    ReloadBuffer();
    m_caret = 0;
  } else {
    m_cur = eLine;
    ReloadBuffer();
    m_caret = LineEndColumn(m_buf);
  }
  m_caretRow = m_cur - m_top;
  m_undoOn = true;
  BringCurrentIntoView();
  SetCaretColumn(m_caret);
}

int CMyPrgEdit::InsertLines(int line, const std::vector<std::u16string>& items) {
  // Returns -1 when line is past the last index. Otherwise each item goes in with CR LF before
  // that line, and the function returns 0.
  if (line > GetLastLine()) return -1;
  MoveCaret(line, 0, false);
  CommitLine();
  RecordUndo(1, m_cur, m_cur, 0);
  m_undoOn = false;
  if (SourceUndoStep* step = NewestStep()) step->lineDelta -= static_cast<int>(items.size());
  std::vector<std::u16string> lines;
  for (const std::u16string& item : items) lines.push_back(item + kNewLine);
  m_lines.insert(m_lines.begin() + line, lines.begin(), lines.end());
  m_modified = true;
  m_undoOn = true;
  ReloadBuffer();
  ClearSelection();
  SetCaretColumn(0);
  Redraw();
  return 0;
}

void CMyPrgEdit::ClearSelection() {
  // The anchor column becomes -1.
  m_anchorCol = -1;
  m_anchorX = 0;
  if (m_wordHighlight) {
    m_wordHighlight = false;
    // Emptying entry 0's word stops it matching, since FindKeyword skips empty words.
    m_colours[0].word.clear();
  }
}

void CMyPrgEdit::SelectAll() {
  MoveCaret(GetLastLine(), kLineMax, false);
  m_anchorLine = 0;
  m_anchorCol = 0;
  m_anchorX = 0;
  Redraw();
}

void CMyPrgEdit::SelectLines(int a, int b) {
  // The order of a and b does not matter. The caret goes to column 0 of the larger line, clamped
  // to the last index, and the anchor to column 0 of the smaller.
  const int caretLine = std::min(std::max(a, b), GetLastLine());
  const int anchorLine = std::min(std::min(a, b), caretLine);
  MoveCaret(caretLine, 0, false);
  m_anchorLine = anchorLine;
  m_anchorCol = 0;
  m_anchorX = 0;
  Redraw();
}
