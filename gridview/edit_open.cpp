/*
 * Setup, loading and reading back of the in-cell editor. Attach binds the host and allocates a
 * screen-sized surface, without which Redraw draws nothing. BeginEdit opens the editor on a cell:
 * it lays out geometry, loads the text into m_lines split at CR, and sets the limit. PlaceAtCell
 * places the text, caret rectangle and composition point over a cell without opening the editor.
 * GetText joins the lines with CR LF. Throughout, m_textLen counts each line break as two units.
 */
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "core/edit_text.h"
#include "gridview/my_edit.h"
#include "platform/ui/metrics_qt.h"

CMyEdit::CMyEdit(plat::TextMetrics* metrics) : m_metrics(metrics) {
  // With no metrics given, the editor owns a Qt-backed one.
  if (!m_metrics) {
    m_ownMetrics = std::make_unique<plat::QtTextMetrics>();
    m_metrics = m_ownMetrics.get();
  }
  // A default editing font; BeginEdit replaces it when the cell's font differs.
  plat::LogFontW lf;
  lf.lfHeight = 12;
  lf.lfCharSet = plat::kShiftJisCharSet;
  lf.lfPitchAndFamily = 0x31;
  lf.SetFace(u"ＭＳ ゴシック(True Type)");
  SetEditFont(lf);
}

CMyEdit::~CMyEdit() {
  // The window may be gone already; closing must not call back into it.
  m_host = nullptr;
  // With m_host cleared, the SetCaret inside EndEdit notifies nobody.
  EndEdit();
}

void CMyEdit::Attach(EditHost* host, int screenWidth, int screenHeight) {
  m_host = host;
  // Non-positive sizes take the primary screen's size, or 1920x1080 when there is no screen.
  if (screenWidth <= 0 || screenHeight <= 0) {
    QScreen* screen = QGuiApplication::primaryScreen();
    QSize s = screen ? screen->size() : QSize(1920, 1080);
    screenWidth = s.width();
    screenHeight = s.height();
  }
  m_surface = std::make_unique<QImage>(plat::MakeBackBuffer(screenWidth, screenHeight, 0xFFFFFF));
}

void CMyEdit::SetEditFont(const plat::LogFontW& lf) {
  m_fontDesc = lf;
  m_metrics->SetFont(lf);
  // Character width and height come from "W"; each line takes 2 px more than a character's height.
  plat::TextSize w = m_metrics->Extent(u"W");
  m_charW = w.cx;
  m_charH = w.cy;
  m_linePitch = m_charH + 2;
}

void CMyEdit::RecountLength() {
  int n = 0;
  for (const auto& l : m_lines) n += static_cast<int>(l.size());
  // Example: lines "ab" and "c" give 3 + 2 = 5.
  m_textLen = n + 2 * LastLine();
}

int CMyEdit::LoadText(std::u16string_view text) {
  m_lines.clear();
  m_widest = 0;
  size_t i = 0;
  // A LF right after a CR is skipped, so CR LF and lone CR both end a line; a lone LF stays in the
  // line. Empty text gives one empty line, and a trailing break gives a trailing empty line.
  do {
    size_t end = text.find(u'\r', i);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string line(text.substr(i, end - i));
    if (line.size() > static_cast<size_t>(kEditMaxText)) {
      size_t cut = kEditMaxText;
      if (edittext::SurrogateKind(line[cut - 1]) == 1) --cut;  // keep a pair whole
      line.resize(cut);
    }
    m_lines.push_back(std::move(line));
    i = end + 1;
    if (end < text.size() && i < text.size() && text[i] == u'\n') ++i;
    if (end >= text.size()) break;
  } while (true);
  // m_widest was reset, so every line is measured afresh.
  for (int k = 0; k <= LastLine(); ++k) Widen(k);
  RecountLength();
  m_cur = 0;
  return 0;
}

int CMyEdit::BeginEdit(const EditOpen& o) {
  m_open = true;
  m_right = (o.flags & kEditRightAligned) != 0;
  // Left-aligned text is inset 2 px; right-aligned uses the cell's left edge, a width 5 px
  // narrower, and no room to widen.
  m_left = m_right ? o.left : o.left + 2;
  m_top = o.top + 1;
  m_maxW = o.maxWidth;
  m_maxH = o.maxHeight;
  m_width = o.width - 3;
  if (m_right) {
    // A right-aligned editor never widens.
    m_width = o.width - 5;
    m_maxW = o.width - 5;
  }
  m_height = o.height - 2;
  m_zoom = o.zoom;
  m_unzoomedFont = o.unzoomedFont;
  if (o.format) {
    m_textColour = static_cast<plat::ColorRef>(o.format->textColor);
    m_backColour = static_cast<plat::ColorRef>(o.format->backColor);
  }
  // Only a different font recomputes the character metrics.
  if (!o.font.SameAs(m_fontDesc)) SetEditFont(o.font);
  // The height is at least one character, and the maxima are never below the current size.
  m_height = std::max(m_height, m_charH);
  m_maxW = std::max(m_maxW, m_width);
  m_maxH = std::max(m_maxH, m_height);
  m_hScroll = 0;
  m_firstVisible = 0;
  m_caret = 0;
  // Example: height 40, pitch 14 gives 42 / 14 = 3 visible lines.
  m_visibleLines = std::max(1, (m_height + 2) / m_linePitch);
  m_widest = 0;
  m_anchor = -1;
  m_pendingHigh = 0;
  m_synthetic = false;
  m_mouseSelecting = false;
  if (edittext::LengthToCR(o.text) > kEditMaxText) {
    // Nothing is loaded; the editor does not stay open on an empty text that would replace
    // the cell's text when the window commits.
    m_lines.assign(1, {});
    RecountLength();
    m_open = false;
    return -1;
  }
  LoadText(o.text);
  m_lastLineAtOpen = LastLine();
  // A limit of 0 or less, or one above kEditMaxText, falls back to kEditMaxText.
  m_limit = (o.limit <= 0 || o.limit > kEditMaxText) ? kEditMaxText : o.limit;
  m_keysBack = (o.flags & kEditKeysBack) != 0;
  if (o.flags & kEditCaretAtEnd) {
    // The caret goes to the end of the first line only.
    m_caret = static_cast<int>(m_lines[0].size());
    ScrollToCaret();
  }
  Redraw();
  UpdateCaret();
  return 0;
}

int CMyEdit::PlaceAtCell(int left, int top, int width, int height, std::u16string_view text, int flags,
                         const CellFont& font) {
  m_right = (flags & kEditRightAligned) != 0;
  m_left = m_right ? left : left + 2;
  m_top = top + 1;
  m_width = m_right ? width - 5 : width - 3;
  m_maxW = m_right ? m_width : std::max(m_maxW, m_width);
  // The height is the cell's or the font's, whichever is larger.
  m_height = std::max(height - 2, static_cast<int>(font.heightValue));
  m_hScroll = 0;
  m_firstVisible = 0;
  m_caret = 0;
  m_visibleLines = std::max(1, (m_height + 2) / m_linePitch);
  // Too long a text returns -1 and leaves the previous lines loaded.
  if (edittext::LengthToCR(text) > kEditMaxText) return -1;
  LoadText(text);
  // The caret where typing will begin: before the text, or after it when right-aligned.
  const std::u16string& line = m_lines[0];
  int w = 2;
  int x = 0;
  if (m_right) {
    m_caret = static_cast<int>(line.size());
    x = m_width;
  } else if (!m_insert && !line.empty()) {
    // The overwrite caret is one font width wide when IsHalfWidth holds for the line, otherwise
    // two.
    w = font.widthValue * (edittext::IsHalfWidth(line) ? 1 : 2);
  }
  m_caretRect = {m_left + x, m_top + 2, m_left + x + (m_insert ? 2 : w), m_top + 2 + font.heightValue};
  m_caretShown = false;
  m_compPoint = {m_caretRect.left, m_caretRect.top};
  m_compFont = font.desc;
  if (m_host) m_host->CaretChanged();
  return 0;
}

void CMyEdit::EndEdit() {
  if (!m_open) return;
  m_open = false;
  m_anchor = -1;
  m_mouseSelecting = false;
  m_pendingHigh = 0;
  // Hides the caret at its last rectangle and tells the host.
  SetCaret(m_caretRect, false);
}

const std::u16string& CMyEdit::GetText() {
  m_textBuf.clear();
  for (int k = 0; k <= LastLine(); ++k) {
    if (k > 0) m_textBuf += u"\r\n";
    m_textBuf += m_lines[k];
  }
  // The CR LF joins can exceed kEditMaxText, so the text is cut as in LoadText.
  if (m_textBuf.size() > static_cast<size_t>(kEditMaxText)) {
    size_t cut = kEditMaxText;
    if (edittext::SurrogateKind(m_textBuf[cut - 1]) == 1) --cut;
    m_textBuf.resize(cut);
  }
  return m_textBuf;
}

int CMyEdit::GetNeededHeight() {
  // At 100 % or with a single line, the current height plus 2 suffices.
  if (m_zoom == 100 || LastLine() == 0) return m_height + 2;
  m_metrics->SetFont(m_unzoomedFont);
  int h = m_metrics->Extent(u"W").cy;
  m_metrics->SetFont(m_fontDesc);
  // Example: unzoomed height 12, 3 lines, zoom 150 gives 14 x 3 x 1.5 + 2 = 65, but never less
  // than m_height.
  int need = static_cast<int>(static_cast<double>(h + 2) * LineCount() * m_zoom / 100.0) + 2;
  return std::max(need, m_height);
}
