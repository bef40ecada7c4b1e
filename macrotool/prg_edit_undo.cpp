// The source editor's undo: a ring of ten steps, each holding copies of the lines it covers, and
// pasting, whose steps the paste adjusts.
#include <algorithm>

#include "core/edit_text.h"
#include "macrotool/prg_edit.h"

void CMyPrgEdit::RecordUndo(int kind, int a, int b, int delta) {
  // While recording is off, compound edits keep the single step taken before they began.
  if (!m_undoOn) return;
  SourceUndoStep step;
  step.sequence = m_stepsRecorded;
  step.valid = true;
  // Example: a=4, b=2 give firstLine 2 and rangeLength 3.
  step.firstLine = std::min(a, b);
  const int last = std::max(a, b);
  step.rangeLength = last - step.firstLine + 1;
  // Counted before the edit, so a kind 2 step can cut the text back to this count.
  step.lineCount = GetLineCount();
  step.lastLine = std::min(last, step.lineCount - 1);
  if (step.firstLine > step.lastLine) {
    // The range lies after the last counted line: undo cuts the text back to its line count.
    step.kind = 2;
    step.lastLine = last;
    step.lineDelta = 0;
  } else {
    step.kind = kind;
    step.lineDelta = delta;
    for (int i = step.firstLine; i <= step.lastLine; ++i) step.saved.push_back(m_lines[i]);
  }
  // Fills the next ring slot, overwriting the oldest once kUndoSteps are held.
  m_steps[m_nextSlot] = std::move(step);
  m_nextSlot = (m_nextSlot + 1) % kUndoSteps;
  ++m_stepsRecorded;
}

// Walks backwards from the slot before m_nextSlot, through at most min(recorded, kUndoSteps)
// slots. Returns the first valid step, or null when none is left.
SourceUndoStep* CMyPrgEdit::NewestStep() {
  const int tries = std::min(m_stepsRecorded, kUndoSteps);
  int slot = m_nextSlot;
  for (int k = 0; k < tries; ++k) {
    slot = (slot + kUndoSteps - 1) % kUndoSteps;
    if (m_steps[slot].valid) return &m_steps[slot];
  }
  return nullptr;
}

// Returns 1 when nothing is left to undo, -2 for an unknown kind, -1 when the step starts past the
// line count, 2 when the caret move scrolled, and 0 otherwise.
int CMyPrgEdit::Undo() {
  CommitLine();
  SourceUndoStep* step = NewestStep();
  if (!step) return 1;
  if (step->kind != 1 && step->kind != 2) return -2;
  m_undoOn = false;
  const int first = step->firstLine;
  if (step->kind == 1) {
    if (first > static_cast<int>(m_lines.size())) {
      m_undoOn = true;
      return -1;
    }
    // The delta is applied first: -delta lines are erased at first, or delta empty lines inserted.
    // Then the saved lines are written over from first, growing the text as needed.
    if (step->lineDelta < 0) {
      const int n = std::min<int>(-step->lineDelta, static_cast<int>(m_lines.size()) - first);
      m_lines.erase(m_lines.begin() + first, m_lines.begin() + first + n);
    } else if (step->lineDelta > 0) {
      m_lines.insert(m_lines.begin() + first, step->lineDelta, std::u16string());
    }
    for (size_t k = 0; k < step->saved.size(); ++k) {
      const size_t at = first + k;
      if (at >= m_lines.size()) m_lines.resize(at + 1);
      m_lines[at] = step->saved[k];
    }
  } else {
    if (static_cast<int>(m_lines.size()) > step->lineCount) m_lines.resize(std::max(step->lineCount, 0));
  }
  step->valid = false;
  // The undone slot becomes the next slot, so the next recorded step reuses it.
  m_nextSlot = static_cast<int>(step - m_steps.data());
  // The last line index follows the recorded line count: one more when the text ends with a line
  // end (its empty last line).
  int last = step->lineCount;
  if (last > 0 && (last - 1 >= static_cast<int>(m_lines.size()) || m_lines[last - 1].empty() ||
                   (m_lines[last - 1].back() != u'\r' && m_lines[last - 1].back() != u'\n')))
    --last;
  m_lines.resize(std::max(last, 0) + 1);
  m_modified = true;
  m_cur = std::min(first, GetLastLine());
  ReloadBuffer();
  m_undoOn = true;
  Redraw();
  const int scrolled = MoveCaret(m_cur, 0, false);
  return scrolled != 0 ? 2 : 0;
}

void CMyPrgEdit::PasteText(std::u16string_view text) {
  const int n = edittext::CountLines(text);
  if (n == 0) return;
  // Without a selection the current line is saved. With one, DeleteSelectionText records the step
  // and removes the selected text first.
  if (!HasSelection()) {
    CommitLine();
    RecordUndo(1, m_cur, m_cur, 0);
  } else {
    DeleteSelectionText();
  }
  m_undoOn = false;
  if (n > 1)
    if (SourceUndoStep* step = NewestStep()) step->lineDelta -= n - 1;
  ReloadBuffer();
  // Returns, with recording restored, when the caret lies past the reloaded line.
  if (static_cast<int>(m_buf.size()) < m_caret) {
    m_undoOn = true;
    return;
  }
  // Only CR separates lines; an LF after it belongs to the break.
  std::vector<std::u16string> parts(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      parts.emplace_back();
    } else {
      parts.back() += text[i];
    }
  }
  if (n == 1) {
    m_buf.insert(m_caret, parts[0]);
    m_bufModified = true;
    m_caret += static_cast<int>(parts[0].size());
    StoreLine(false);
  } else {
    // Example: buffer "abXY\r\n", caret 2, text "1\r\n2\r\n3" give "ab1\r\n", "2\r\n" and
    // "3XY\r\n". The tail keeps the old line end.
    const std::u16string head = m_buf.substr(0, m_caret);
    const std::u16string tail = m_buf.substr(m_caret);
    std::vector<std::u16string> lines;
    lines.push_back(head + parts[0] + u"\r\n");
    for (size_t k = 1; k + 1 < parts.size(); ++k) lines.push_back(parts[k] + u"\r\n");
    lines.push_back(parts.back() + tail);
    m_lines[m_cur] = lines[0];
    m_lines.insert(m_lines.begin() + m_cur + 1, lines.begin() + 1, lines.end());
    m_modified = true;
    // GotoLine gets the length of the last part and the index of the last pasted line.
    GotoLine(static_cast<int>(parts.back().size()), m_cur + n - 1);
  }
  m_undoOn = true;
  ClearSelection();
  SetCaretColumn(m_caret);
  Redraw();
}
