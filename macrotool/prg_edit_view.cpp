// The source editor's display: the colouring list, fonts, the text area, and painting with
// keyword colours, comments, TAB and line-end marks and the XOR selection.
#include <algorithm>

#include "core/line.h"
#include "core/paths.h"
#include "macrotool/prg_edit.h"
#include "platform/base/number.h"
#include "platform/ui/metrics_qt.h"

namespace {

constexpr int kColourLineMax = 60;  // a longer line ends the colouring list
constexpr uint32_t kTabMarkColour = 0x929290;
constexpr uint32_t kLineEndMarkColour = 0xA7B037;
// Bounds for the font height that ChangeFontSize may set.
constexpr int kFontMin = 5;
constexpr int kFontMax = 30;

// The colour and bold flag that a class number from the colouring list selects.
struct KeywordClass {
  uint32_t colour;
  uint8_t bold;
};

// Classes 1 to 4 have their own bold colours. Any other number, 0 included (no class column), gets
// the plain one.
KeywordClass ClassColour(int cls) {
  switch (cls) {
    case 1: return {0xB40000, 1};
    case 2: return {0xFF0000, 1};
    case 3: return {0x941C78, 1};
    case 4: return {0x0000FF, 1};
    default: return {0xFF0000, 0};
  }
}

}  // namespace

// When metrics is null, the editor makes and owns its own Qt metrics. Entry 0 is pushed first, so
// list entries follow from index 1. An empty list path falls back to the file in the application
// folder.
CMyPrgEdit::CMyPrgEdit(plat::TextMetrics* metrics, const std::u16string& colourList) {
  if (!metrics) {
    m_ownMetrics = std::make_unique<plat::QtTextMetrics>();
    metrics = m_ownMetrics.get();
  }
  m_metrics = metrics;
  // Entry 0: the double-clicked word, red and bold, empty until a word is chosen.
  m_colours.push_back({0x0000FF, 1, {}});
  ReadColourList(colourList.empty() ? AppFilePath(u"macro/KavMacroEdKeyList.dat") : colourList);
  SetDefaultFont(12);
}

CMyPrgEdit::~CMyPrgEdit() { EndEdit(); }

// Each line reads word, TAB, class number, with further columns ignored; e.g. "If\t2" gives word
// "If" in class 2. Reading stops at the first line of 60 or more units. A failed load leaves only
// entry 0.
void CMyPrgEdit::ReadColourList(const std::u16string& path) {
  if (path.empty()) return;
  CMyLine list(2048, kLineGrowKavMacro);
  if (list.LoadFromFile(path) < 0) return;
  for (int i = 0; i < list.GetCount(); ++i) {
    const std::u16string_view line = list.GetString(i);
    if (line.size() >= static_cast<size_t>(kColourLineMax)) break;
    const size_t tab = line.find(u'\t');
    std::u16string_view word = line.substr(0, tab);
    int cls = 0;
    if (tab != std::u16string_view::npos) {
      std::u16string_view rest = line.substr(tab + 1);
      cls = plat::WToI(rest.substr(0, rest.find(u'\t')));
    }
    const KeywordClass k = ClassColour(cls);
    ColourEntry entry{k.colour, k.bold, {}};
    // A word longer than kKeywordMax is still added but with an empty word, so it never matches.
    if (word.size() <= static_cast<size_t>(kKeywordMax)) entry.word = word;
    m_colours.push_back(std::move(entry));
  }
}

// A case-sensitive linear search in list order, where the first match wins.
const ColourEntry* CMyPrgEdit::FindKeyword(std::u16string_view word) const {
  for (const ColourEntry& e : m_colours)
    if (!e.word.empty() && e.word == word) return &e;
  return nullptr;
}

void CMyPrgEdit::SetDefaultFont(int height) {
  plat::LogFontW lf;
  lf.lfHeight = height;
  lf.lfCharSet = plat::kShiftJisCharSet;
  lf.lfPitchAndFamily = 0x31;
  lf.SetFace(u"ＭＳ ゴシック(True Type)");
  SetFont(lf, 0);
  // The area is kept at least one character high.
  m_areaHeight = std::max(m_areaHeight, m_charH);
}

void CMyPrgEdit::SetFont(const plat::LogFontW& font, int extraPitch) {
  m_logFont = font;
  m_metrics->SetFont(font);
  // The character cell comes from the extent of "W".
  const plat::TextSize w = m_metrics->Extent(u"W");
  m_charW = w.cx;
  m_charH = w.cy;
  m_linePitch = std::max(1, m_charH + extraPitch);
  // Example: character width 8 and tab size 4 give 32. A width of zero or less falls back to 100.
  m_tabWidth = m_charW * m_tabSize;
  if (m_tabWidth <= 0) m_tabWidth = 100;
}

// Example: area height 300 and pitch 16 give 302/16 = 18 lines, and never fewer than 1.
void CMyPrgEdit::UpdateVisibleLines() { m_visibleLines = std::max(1, (m_areaHeight + 2) / m_linePitch); }

void CMyPrgEdit::Attach(PrgEditHost* host, int screenWidth, int screenHeight) {
  m_host = host;
  if (screenWidth <= 0) screenWidth = 1920;
  if (screenHeight <= 0) screenHeight = 1200;
  // The back buffer has screen size, and 1920x1200 when no size is given.
  m_surface = std::make_unique<QImage>(plat::MakeBackBuffer(screenWidth, screenHeight));
}

// Insets the area and resets scroll and caret without storing the text. Returns -1 when the text
// up to its first CR is longer than kLineMax, else 0.
int CMyPrgEdit::PlaceAt(int left, int top, int width, int height, std::u16string_view text,
                        const PrgFontRecord& font) {
  m_areaLeft = left + 2;
  m_areaTop = top + 1;
  m_areaWidth = width - 3;
  m_areaHeight = std::max(height - 2, font.caretHeight);
  m_top = m_hScroll = m_caret = m_caretRow = 0;
  UpdateVisibleLines();
  const size_t n = text.find(u'\r');
  UpdateCaret(false);
  return (n == std::u16string_view::npos ? text.size() : n) > static_cast<size_t>(kLineMax) ? -1 : 0;
}

int CMyPrgEdit::BeginEdit(int left, int top, int width, int height, std::u16string_view text,
                          const PrgFontRecord& font) {
  // Redraw paints only while this flag is set.
  m_open = true;
  m_areaLeft = left;
  m_areaTop = top + 1;
  m_areaWidth = width - 3;
  m_areaHeight = height - 2;
  const bool changed = !font.font.SameAs(m_fontRecord.font);
  m_fontRecord = font;
  // The font is set again, with two pixels of extra pitch, only when it differs from the one in
  // use.
  if (changed) SetFont(font.font, 2);
  m_top = m_hScroll = m_caret = m_caretRow = 0;
  UpdateVisibleLines();
  const size_t n = text.find(u'\r');
  Redraw();
  UpdateCaret(true);
  return (n == std::u16string_view::npos ? text.size() : n) > static_cast<size_t>(kLineMax) ? -1 : 0;
}

void CMyPrgEdit::EndEdit() {
  m_open = false;
  if (m_bufModified) {
    // Writes the pending buffer straight into m_lines, without undo and without setting
    // m_modified. The destructor calls this too.
    m_lines[m_cur] = m_buf;
    m_bufModified = false;
  }
  ClearSelection();
  m_anchorLine = 0;
  if (m_host && m_caretShown) {
    m_caretShown = false;
    m_host->CaretChanged();
  }
}

void CMyPrgEdit::Resize(int width, int height) {
  m_areaWidth = width - 3;
  m_areaHeight = std::max(height - 2, m_charH);
  UpdateVisibleLines();
  Redraw();
  UpdateCaret(true);
}

void CMyPrgEdit::SetTopLine(int line) {
  m_top = std::clamp(line, 0, GetLastLine());
  // Left as m_cur - m_top, so it is negative or past the visible rows when the current line is out
  // of view.
  m_caretRow = m_cur - m_top;
  Redraw();
  UpdateCaret(true);
}

void CMyPrgEdit::ChangeFontSize(int step) {
  // Example: height 29 with step +3 is clamped to 30.
  m_fontRecord.font.lfHeight = std::clamp(m_fontRecord.font.lfHeight + step, kFontMin, kFontMax);
  SetFont(m_fontRecord.font, 2);
  UpdateVisibleLines();
  UpdateCaret(true);
  Redraw();
}

void CMyPrgEdit::Redraw() {
  // Nothing is painted before Attach has made the surface and BeginEdit has opened the edit.
  if (!m_surface || !m_open) return;
  Paint();
  if (!m_host) return;
  // The caret stays hidden while the surface is copied over it.
  const bool shown = m_caretShown;
  m_caretShown = false;
  m_host->Present(*m_surface, m_areaLeft, m_areaTop, m_areaWidth, m_areaHeight);
  m_caretShown = shown;
  m_host->CaretChanged();
}

// Gives the selected part of a line in unscrolled pixels, and x1 == x2 when nothing is selected.
// Middle lines run from 0 to the line's full width, and the end lines stop at the caret or anchor
// column.
void CMyPrgEdit::SelectionSpan(int line, int& x1, int& x2) const {
  x1 = x2 = 0;
  if (!HasSelection()) return;
  const std::u16string& text = Text(line);
  const int end = MeasureText(text, static_cast<int>(text.size()));
  const int caretX = line == m_cur ? MeasureText(text, m_caret) : 0;
  const int anchorX = line == m_anchorLine ? MeasureText(text, m_anchorCol) : 0;
  const int lo = std::min(m_anchorLine, m_cur), hi = std::max(m_anchorLine, m_cur);
  if (line < lo || line > hi) return;
  if (m_anchorLine == m_cur) {
    x1 = anchorX;
    x2 = caretX;
  } else if (m_anchorLine < m_cur) {
    x1 = line == m_anchorLine ? anchorX : 0;
    x2 = line == m_cur ? caretX : end;
  } else {
    x1 = line == m_cur ? caretX : 0;
    x2 = line == m_anchorLine ? anchorX : end;
  }
}

void CMyPrgEdit::Paint() {
  plat::Canvas c(*m_surface);
  c.SetBkMode(plat::BkMode::Transparent);
  c.SelectFont(m_logFont);
  c.SetTextColor(m_textColour);
  c.FillRect({0, 0, m_areaWidth, m_areaHeight}, m_backColour);
  // Lines are drawn from m_top at every pitch until y passes the area height.
  for (int k = m_top, y = 0; k <= GetLastLine(); ++k, y += m_linePitch) {
    if (y > m_areaHeight) break;
    DrawColoredText(c, y, Text(k));
    int x1, x2;
    SelectionSpan(k, x1, x2);
    // The XOR rectangle inverts the text already drawn under the selection.
    if (x1 != x2)
      c.XorRect({std::min(x1, x2) - m_hScroll, y, std::max(x1, x2) - m_hScroll, y + m_linePitch}, kSelectionXor);
  }
}

// Walks the line once. Keyword words are drawn in their colour. Other text gathers in runs that
// are drawn when something else starts. After "//" the rest is in the comment colour and no
// keywords are looked up. A TAB draws a mark and jumps to the next stop. The first CR or LF draws
// the line-end mark and ends the line.
void CMyPrgEdit::DrawColoredText(plat::Canvas& c, int y, std::u16string_view t) {
  int x = -m_hScroll;
  int ux = 0;  // unscrolled x, for the TAB stops
  bool comment = false;
  size_t runStart = 0;
  auto advance = [&](std::u16string_view s) {
    const int w = m_metrics->Extent(s).cx;
    x += w;
    ux += w;
  };
  auto drawRun = [&](size_t end) {
    if (end > runStart) {
      const std::u16string_view run = t.substr(runStart, end - runStart);
      c.SetTextColor(comment ? kCommentColour : m_textColour);
      c.TextOut(x, y, run);
      advance(run);
    }
    runStart = end;
  };
  size_t i = 0;
  while (i < t.size()) {
    const char16_t ch = t[i];
    if (!comment && IsWordChar(ch)) {
      const size_t start = i;
      while (i < t.size() && IsWordChar(t[i])) ++i;
      const std::u16string_view word = t.substr(start, i - start);
      if (const ColourEntry* e = FindKeyword(word)) {
        drawRun(start);
        c.SetTextColor(e->colour);
        c.TextOut(x, y, word);
        // Bold is made by drawing the word again one pixel to the right.
        if (e->bold) c.TextOut(x + 1, y, word);
        advance(word);
        c.SetTextColor(m_textColour);
        // Skips the drawn keyword. A word that is not a keyword leaves runStart alone and joins
        // the plain run.
        runStart = i;
      }
      continue;
    }
    if (!comment && ch == u'/' && i + 1 < t.size() && t[i + 1] == u'/') {
      drawRun(i);
      comment = true;
      i += 2;
      continue;
    }
    if (ch == u'\t') {
      drawRun(i);
      c.SelectPen(plat::PenStyle::Solid, 1, kTabMarkColour);
      c.MoveTo(x + 4, y + 4);
      c.LineTo(x + 5, y + 5);
      c.LineTo(x + 3, y + 8);
      // Stops are counted on the unscrolled x and always advance. Example: tab width 32 takes 40
      // to 64, and 64 to 96.
      ux = (ux / m_tabWidth + 1) * m_tabWidth;
      x = ux - m_hScroll;
      runStart = ++i;
      continue;
    }
    if (ch == u'\r' || ch == u'\n') {
      drawRun(i);
      const int h = m_charH;
      c.SelectPen(plat::PenStyle::Solid, 1, kLineEndMarkColour);
      c.MoveTo(x + 6, y + 2);
      c.LineTo(x + 6, y + h - 3);
      c.MoveTo(x + 9, y + h - 6);
      c.LineTo(x + 6, y + h - 3);
      c.LineTo(x + 3, y + h - 6);
      return;
    }
    ++i;
  }
  // Draws what is left when the line has no line end.
  drawRun(t.size());
}
