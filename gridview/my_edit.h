// CMyEdit: the text editor that opens over the cursor cell. It keeps its own lines, caret,
// selection, insert and overwrite modes and scrolling, and paints itself into a surface that its
// window presents. It knows nothing of sheets: it gets a rectangle, a text, colours and fonts,
// and gives back a text. Its logic runs without a window (no host, no surface).
#pragma once
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "gridview/edit_limits.h"
#include "gridview/edit_types.h"
#include "platform/ui/metrics.h"

class CMyEdit {
 public:
  // metrics measures the editing font; null uses the Qt fonts.
  explicit CMyEdit(plat::TextMetrics* metrics = nullptr);
  ~CMyEdit();

  // Window binding: a screen-sized white surface; host may be null (no presenting).
  void Attach(EditHost* host, int screenWidth = 0, int screenHeight = 0);

  // Opening and closing
  int BeginEdit(const EditOpen& open);
  int PlaceAtCell(int left, int top, int width, int height, std::u16string_view text, int flags,
                  const CellFont& font);
  void EndEdit();
  bool IsEditing() const { return m_open; }

  // Input
  int OnKeyDown(int key, int mods = 0);
  void OnChar(char16_t ch);
  int OnMouseDown(int x, int y);
  int OnMouseMove(int x, int y);
  void OnMouseUp();

  // Text
  const std::u16string& GetText();
  int GetTextLength() const { return m_textLen; }
  int GetNeededHeight();
  bool IsLineCountChanged() const { return LastLine() != m_lastLineAtOpen; }
  int InsertText(std::u16string_view text);
  int GetSelText(std::u16string* out) const;
  int DeleteSelection();
  void Redraw();

  // State that the window and tests read
  int Left() const { return m_left; }
  int Top() const { return m_top; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // The width of the surface part presented on the window (a right-aligned editor shows 2 more).
  int PresentedWidth() const { return m_width + (m_right ? 2 : 0); }
  int CurrentLine() const { return m_cur; }
  int CaretIndex() const { return m_caret; }
  int FirstVisibleLine() const { return m_firstVisible; }
  int VisibleLines() const { return m_visibleLines; }
  int HScroll() const { return m_hScroll; }
  int LinePitch() const { return m_linePitch; }
  int LineCount() const { return static_cast<int>(m_lines.size()); }
  const std::u16string& Line(int i) const { return m_lines[i]; }
  bool InsertMode() const { return m_insert; }
  bool HasSelection() const;
  plat::Rect CaretRect() const { return m_caretRect; }
  bool CaretShown() const { return m_caretShown; }
  // Where the input method composes, and in which font.
  plat::Point CompositionPoint() const { return m_compPoint; }
  const plat::LogFontW& CompositionFont() const { return m_compFont; }
  const plat::LogFontW& EditingFont() const { return m_fontDesc; }
  const QImage* Surface() const { return m_surface.get(); }

 private:
  // edit_open.cpp
  void SetEditFont(const plat::LogFontW& lf);
  int LoadText(std::u16string_view text);
  void RecountLength();
  int LastLine() const { return static_cast<int>(m_lines.size()) - 1; }
  // edit_keys.cpp
  void LineBreak();
  void MoveLeft();
  void MoveRight();
  void MoveVertical(int delta);
  void Backspace();
  void DeleteAtCaret();
  bool InsertUnits(std::u16string_view units);
  // edit_select.cpp
  void DropSelection() { m_anchor = -1; }
  void StartSelection();
  void DeleteSelected();
  int HitCharacter(const std::u16string& line, int x) const;
  // edit_caret.cpp
  int TextWidth(const std::u16string& line, int from, int to) const;
  int CharUnits(const std::u16string& line, int i) const;
  int CharLeftX(const std::u16string& line, int i) const;
  void ScrollToCaret();
  void EnsureLineVisible();
  void Widen(int line);
  void UpdateCaret(bool fromMouse = false);
  void SetCaret(const plat::Rect& r, bool show);
  // edit_paint.cpp
  void Paint();

  std::unique_ptr<plat::TextMetrics> m_ownMetrics;
  plat::TextMetrics* m_metrics;
  EditHost* m_host = nullptr;
  std::unique_ptr<QImage> m_surface;

  plat::LogFontW m_fontDesc;
  int m_charW = 0, m_charH = 0;
  plat::Point m_compPoint;
  plat::LogFontW m_compFont;
  plat::ColorRef m_textColour = 0;
  plat::ColorRef m_backColour = 0xC8FFFF;
  int m_zoom = 100;
  plat::LogFontW m_unzoomedFont;
  bool m_open = false;
  bool m_insert = true;
  bool m_right = false;
  bool m_keysBack = false;
  int m_limit = kEditMaxText;
  int m_left = 0, m_top = 0, m_width = 0, m_height = 0, m_maxW = 0, m_maxH = 0;
  int m_firstVisible = 0;
  int m_hScroll = 0;
  int m_caret = 0;
  int m_visibleLines = 1;
  bool m_synthetic = false;
  bool m_mouseSelecting = false;
  int m_anchor = -1;
  int m_anchorLine = 0;
  int m_widest = 0;
  int m_textLen = 0;
  int m_linePitch = 0;
  int m_cur = 0;
  int m_lastLineAtOpen = 0;
  char16_t m_pendingHigh = 0;  // a typed high surrogate waiting for its low half
  std::vector<std::u16string> m_lines{1};
  std::u16string m_textBuf;  // result of GetText
  plat::Rect m_caretRect;
  bool m_caretShown = false;
};
