// CMyPrgEdit: KavMacro's macro source editor. It keeps the source as lines that carry their own
// line ends (so a file saves back byte for byte), edits the current line in a buffer, records up
// to ten undo steps, and paints itself (keyword colours, comments, TAB and line-end marks, an
// XOR selection) into a surface that its window presents. It runs without a window in tests.
#pragma once
#include <QImage>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/font_desc.h"
#include "platform/ui/metrics.h"

// Virtual-key codes the editor's key handler takes.
namespace prgkey {
enum : int {
  Back = 8, Tab = 9, Return = 13, Escape = 27, PageUp = 33, PageDown = 34, End = 35, Home = 36,
  Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46, Add = 107, Subtract = 109,
};
// Modifier bits of KeyDown.
constexpr int kShift = 1;
constexpr int kCtrl = 2;
constexpr int kAlt = 4;
}  // namespace prgkey

// The window side of the editor.
class PrgEditHost {
 public:
  virtual ~PrgEditHost() = default;
  // Copies w x h of the surface from (0, 0) to (x, y) on the window.
  virtual void Present(const QImage& surface, int x, int y, int w, int h) = 0;
  // The caret moved, changed its shape, or was shown or hidden.
  virtual void CaretChanged() = 0;
  // A Right key-down for the editor, sent after a typed character so the caret moves past it.
  virtual void SendRightKey() = 0;
};

// One keyword colour; entry 0 is the double-clicked word.
struct ColourEntry {
  uint32_t colour = 0;  // COLORREF
  uint8_t bold = 0;     // drawn a second time one pixel to the right
  std::u16string word;  // empty: never matches
};

// The font the window hands over, with the caret height and the character width.
struct PrgFontRecord {
  plat::LogFontW font;
  int caretHeight = 16;
  int charWidth = 8;
};

// One undo step; every step owns the copies of the lines it saved.
struct SourceUndoStep {
  int sequence = 0;
  bool valid = false;
  int firstLine = 0;
  int lastLine = 0;
  int rangeLength = 0;
  int kind = 0;       // 1 lines saved, 2 the range began after the last line
  int lineCount = 0;  // GetLineCount when recorded
  int lineDelta = 0;  // lines undo inserts (+) or removes (-) at the first line first
  std::vector<std::u16string> saved;
};

class CMyPrgEdit {
 public:
  static constexpr int kLineMax = 250;       // a line read from a file is cut here
  static constexpr int kUndoSteps = 10;
  static constexpr int kKeywordMax = 29;     // longest coloured word
  static constexpr uint32_t kBackColour = 0xFDFFFE;
  static constexpr uint32_t kCommentColour = 0x008200;
  static constexpr uint32_t kSelectionXor = 0x053239;

  // metrics: null uses the Qt fonts. colourList: the colouring list file; empty takes
  // macro/KavMacroEdKeyList.dat of the program folder.
  explicit CMyPrgEdit(plat::TextMetrics* metrics = nullptr, const std::u16string& colourList = {});
  ~CMyPrgEdit();

  // ---- window and area (prg_edit_view.cpp)
  void Attach(PrgEditHost* host, int screenWidth = 0, int screenHeight = 0);
  int PlaceAt(int left, int top, int width, int height, std::u16string_view text, const PrgFontRecord& font);
  int BeginEdit(int left, int top, int width, int height, std::u16string_view text, const PrgFontRecord& font);
  void EndEdit();
  void Resize(int width, int height);
  void SetTopLine(int line);
  void ChangeFontSize(int step);
  void Redraw();

  // ---- files (prg_edit_file.cpp)
  int LoadFile(const std::u16string& path, int moziCode);
  int SaveFile(const std::u16string& path, int moziCode, bool writeBom);

  // ---- queries
  int GetLineCount() const;
  int GetTextLength() const;
  int GetMoziCode() const { return m_moziCode; }
  bool HasBom() const { return m_bom; }
  // Also while the current line's buffer holds an edit not stored yet.
  bool IsModified() const { return m_modified || m_bufModified; }
  int GetCurrentLine() const { return m_cur; }
  int GetCaretColumn() const { return m_caret; }
  int GetTopLine() const { return m_top; }
  int GetVisibleLines() const { return m_visibleLines; }
  int GetLastLine() const { return static_cast<int>(m_lines.size()) - 1; }
  // The editor line where source line n (from 1) begins.
  int FindSourceLine(int n) const;
  // Line i as it stands (the buffer for the current line while it is edited).
  const std::u16string& Text(int i) const;

  // ---- edits (prg_edit_text.cpp, prg_edit_paste.cpp)
  void CommitLine() { StoreLine(true); }
  void StoreLine(bool recordUndo);
  int PutChars(int column, std::u16string_view chars, bool insert);
  void DeleteChars(int column, int count);
  void SplitLine();
  void JoinNextLine();
  int DeleteSelectionText();
  void DeleteSelection();
  void PasteText(std::u16string_view text);
  // The selection with CR LF line breaks into out (when given); its length.
  int CopySelection(std::u16string* out);
  void IndentLines(int direction);  // 1 indent, -1 unindent
  int InsertLines(int line, const std::vector<std::u16string>& items);
  // 0 done, 1 nothing to undo, 2 done and the view scrolled, -1/-2 the step could not be used.
  int Undo();

  // ---- selection
  bool HasSelection() const { return m_anchorCol >= 0; }
  int AnchorColumn() const { return m_anchorCol; }
  int AnchorLine() const { return m_anchorLine; }
  void ClearSelection();
  void SelectAll();
  void SelectLines(int a, int b);
  int SelectWord();

  // ---- caret and input (prg_edit_caret.cpp, prg_edit_keys.cpp)
  int MoveCaret(int line, int column, bool keepSelection);
  void GotoLine(int column, int line);
  int KeyDown(int key, int mods);
  void KeyPress(char16_t ch);
  int OnMouseDown(int x, int y);
  int OnMouseMove(int x, int y);
  void OnMouseUp();
  void OnDoubleClick();
  bool InsertMode() const { return m_insert; }

  // ---- what the window and tests read
  const std::vector<ColourEntry>& ColourList() const { return m_colours; }
  const ColourEntry* FindKeyword(std::u16string_view word) const;
  plat::Rect CaretRect() const { return m_caretRect; }
  bool CaretShown() const { return m_caretShown; }
  plat::Point CompositionPoint() const { return {m_caretRect.left, m_caretRect.top}; }
  const plat::LogFontW& Font() const { return m_logFont; }
  const PrgFontRecord& FontRecord() const { return m_fontRecord; }
  int CharWidth() const { return m_charW; }
  int CharHeight() const { return m_charH; }
  int LinePitch() const { return m_linePitch; }
  int HScroll() const { return m_hScroll; }
  int AreaLeft() const { return m_areaLeft; }
  int AreaTop() const { return m_areaTop; }
  int AreaWidth() const { return m_areaWidth; }
  int AreaHeight() const { return m_areaHeight; }
  const QImage* Surface() const { return m_surface.get(); }
  // Draws one line into a canvas at y (the painting of every line); tests watch it.
  void DrawColoredText(plat::Canvas& c, int y, std::u16string_view text);

  // Texts and helpers shared with the window.
  static int LineEndColumn(std::u16string_view line);
  static bool IsWordChar(char16_t c);

 private:
  // prg_edit_view.cpp
  void ReadColourList(const std::u16string& path);
  void SetDefaultFont(int height);
  void SetFont(const plat::LogFontW& font, int extraPitch);
  void UpdateVisibleLines();
  void Paint();
  void SelectionSpan(int line, int& x1, int& x2) const;
  // prg_edit_caret.cpp
  int MeasureText(std::u16string_view text, int n) const;
  int CharCellWidth(std::u16string_view text, int column) const;
  int ColumnX(int column, int* width) const;
  int CaretX(int column) const;
  int ColumnAtX(std::u16string_view line, int x) const;
  void UpdateCaret(bool show);
  void SetCaretColumn(int column);
  void LoadLine(bool keepX);
  void BringCurrentIntoView();
  // prg_edit_keys.cpp
  void MoveLeft(bool shift);
  void MoveRight(bool shift);
  void MoveVertical(int delta, bool shift);
  void StartSelectionIfNone();
  // prg_edit_undo.cpp
  void RecordUndo(int kind, int a, int b, int delta);
  SourceUndoStep* NewestStep();
  // prg_edit_text.cpp
  void OrderSelection(int& sLine, int& sCol, int& eLine, int& eCol) const;
  void SetLine(int i, std::u16string text);
  void ReloadBuffer();

  std::unique_ptr<plat::TextMetrics> m_ownMetrics;
  plat::TextMetrics* m_metrics;
  PrgEditHost* m_host = nullptr;
  std::unique_ptr<QImage> m_surface;

  plat::LogFontW m_logFont;
  int m_charW = 8, m_charH = 16;
  int m_tabWidth = 100;
  int m_tabSize = 4;
  uint32_t m_textColour = 0x000000;
  uint32_t m_backColour = kBackColour;
  std::vector<ColourEntry> m_colours;
  bool m_wordHighlight = false;
  bool m_modified = false;
  PrgFontRecord m_fontRecord;
  std::u16string m_path;
  int m_moziCode = 10;
  bool m_bom = true;
  bool m_open = false;
  bool m_insert = true;
  int m_areaTop = 0, m_areaLeft = 0, m_areaWidth = 0, m_areaHeight = 0;
  int m_top = 0;  // first visible line
  int m_hScroll = 0;
  int m_caret = 0;
  int m_caretRow = 0;
  int m_visibleLines = 1;
  bool m_typed = false;
  int m_mouseState = 0;
  int m_anchorCol = -1;
  int m_anchorLine = 0;
  int m_anchorX = 0;
  bool m_bufModified = false;
  std::u16string m_buf;
  int m_linePitch = 16;
  int m_cur = 0;
  std::vector<std::u16string> m_lines{1};

  bool m_undoOn = true;
  int m_stepsRecorded = 0;
  int m_nextSlot = 0;
  std::array<SourceUndoStep, kUndoSteps> m_steps;

  plat::Rect m_caretRect;
  bool m_caretShown = false;
};
