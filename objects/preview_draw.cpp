// TfrmPreview: one page with its header and footer, and printing the pages.
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "core/db.h"
#include "core/global.h"
#include "book/book_info.h"
#include "objects/core/obj.h"
#include "objects/preview.h"
#include "objects/print.h"
#include "objects/printer_choice.h"
#include "platform/base/prompt.h"
#include "platform/ui/canvas.h"

namespace {
constexpr size_t kMaxExpanded = 70;
constexpr plat::ColorRef kMarginLine = 0x7D7D7D;

void ReplaceAll(std::u16string& s, std::u16string_view token, const std::u16string& by) {
  for (size_t at = s.find(token); at != std::u16string::npos; at = s.find(token, at + by.size()))
    s.replace(at, token.size(), by);
}

std::u16string Number(int n) {
  std::string s = std::to_string(n);
  return std::u16string(s.begin(), s.end());
}

std::u16string TextOf(const char16_t* field) {
  std::u16string s;
  for (int i = 0; i < kPrintTextUnits && field[i]; ++i) s.push_back(field[i]);
  return s;
}

// align: 0 left, 1 centre, 2 right; bottom: the text sits on the rectangle's bottom.
void DrawBandText(plat::Canvas& dc, const plat::Rect& r, const std::u16string& text, int align, bool bottom) {
  plat::TextSize size = dc.TextExtent(text);
  int x = align == 0 ? r.left : align == 1 ? r.left + (r.Width() - size.cx) / 2 : r.right - size.cx;
  int y = bottom ? r.bottom - size.cy : r.top;
  dc.TextOut(x, y, text, &r);
}
}  // namespace

std::u16string TfrmPreview::ExpandTokens(const std::u16string& text, int n) const {
  std::u16string s = text;
  ReplaceAll(s, u"&PAGE&", Number(n));
  ReplaceAll(s, u"&ALL_PAGE&", Number(m_pageCount));
  ReplaceAll(s, u"&YYYY/MM/DD&", m_date);
  ReplaceAll(s, u"&YY/MM/DD&", m_date.size() > 2 ? m_date.substr(2) : m_date);
  ReplaceAll(s, u"&HH:MM:SS&", m_time);
  ReplaceAll(s, u"&HH:MM&", m_timeShort);
  if (s.size() > kMaxExpanded) s.resize(kMaxExpanded);
  return s;
}

void TfrmPreview::DrawPage(plat::Canvas& dc, int n, double fontFactor, double unitsY, bool onScreen) {
  if (onScreen) dc.FillRect({0, 0, m_width, m_height}, 0xFFFFFF);
  int page = n;
  int perCard = m_across * m_down;
  if (m_cardPaging && perCard > 0) {
    page = (n - 1) % perCard + 1;
    m_prn.SetCardTopRecord((n - 1) / perCard * m_recordsPerCard);
  }
  m_prn.RenderPage(dc, page);
  const SheetInfo* s = Sheet();
  if (!s) return;
  const SheetPrintSettings& p = s->print;
  plat::BkMode oldMode = dc.SetBkMode(plat::BkMode::Transparent);
  dc.SelectPen(plat::PenStyle::Dot, 1, kMarginLine);
  plat::LogFontW font = p.font;
  font.lfHeight = int(font.lfHeight * fontFactor);
  dc.SelectFont(font);
  dc.SetTextColor(0);
  int left, top, right, bottom;
  m_prn.GetMargins(&left, &top, &right, &bottom);
  int paperW = m_prn.GetPaperWidth(), paperH = m_height;
  if (!onScreen) paperH = top + m_prn.GetPrintableHeight() + bottom;
  plat::Rect head{left, top, paperW - right, top};
  if (p.headerOn) head.top = std::max(0, int(top - std::max(0, p.headerHeight) * unitsY));
  bool lines = onScreen && m_marginLines;
  if (lines) {
    dc.MoveTo(0, head.top), dc.LineTo(paperW, head.top);
    dc.MoveTo(head.left, 0), dc.LineTo(head.left, paperH);
    dc.MoveTo(head.right, 0), dc.LineTo(head.right, paperH);
  }
  if (p.headerOn) {
    if (lines) dc.MoveTo(0, head.bottom), dc.LineTo(paperW, head.bottom);
    for (int i = 0; i < 3; ++i) {
      std::u16string t = TextOf(p.header[i]);
      if (!t.empty()) DrawBandText(dc, head, ExpandTokens(t, n), i, false);
    }
  }
  plat::Rect foot{left, top + m_prn.GetPrintableHeight(), paperW - right, 0};
  foot.bottom = p.footerOn ? int(foot.top + std::max(0, p.footerHeight) * unitsY) : foot.top;
  // A footer band taller than what is left of the paper ends at the paper's edge.
  foot.bottom = std::max(foot.top, std::min(foot.bottom, paperH));
  if (lines) dc.MoveTo(0, foot.bottom), dc.LineTo(paperW, foot.bottom);
  if (p.footerOn) {
    if (lines) dc.MoveTo(0, foot.top), dc.LineTo(paperW, foot.top);
    for (int i = 0; i < 3; ++i) {
      std::u16string t = TextOf(p.footer[i]);
      if (!t.empty()) DrawBandText(dc, foot, ExpandTokens(t, n), i, true);
    }
  }
  dc.SetBkMode(oldMode);
  dc.SelectPen(plat::PenStyle::Solid, 1, 0);
}

int TfrmPreview::PrintPages(double printScale) {
  CMyPrint* printer = Printer();
  printer->SetPageCount(m_pageCount);
  QPrinter* dc = printer->PrinterByKind(this, m_options ? m_options->GetPrnKind() : 0, m_page);
  if (!dc) return 0;
  // Printer pixels per screen pixel and per 1/100 mm.
  double dpiX = dc->resolution(), dpiY = dc->resolution();
  double ux = dpiX / 2540.0, uy = dpiY / 2540.0;
  double rx = ux / m_unitsX, ry = uy / m_unitsY;
  QRect full = dc->pageLayout().fullRectPixels(dc->resolution());
  int l, t, r, b;
  // The page is laid out on the whole paper, so there is no unprintable strip to take off.
  GetCellAreaMargins(uy, ux, full.width(), full.height(), ry * printScale, &l, &t, &r, &b);
  m_prn.SetPage(nullptr, nullptr, full.width(), full.height(), l, t, r, b, rx * printScale, ry * printScale);
  int across = m_prn.CountColumnBands(), down = m_prn.CountRowPages();
  int cards = (m_recordCount - 1) / m_recordsPerCard + 1;
  // Every page of the range, all of them for "all pages"; a range past the last page holds none.
  const int64_t last = std::min<int64_t>(int64_t(across) * down * cards, printer->GetToPage());
  const int first = std::max(1, printer->GetFromPage());
  if (first > last) {
    printer->EndDoc();
    plat::ShowMessage(prnchoice::kPageRangeInvalid, plat::kCaptionWarning, plat::PromptIcon::Warning);
    return 0;
  }
  // A job that did not start, or whose PDF file could not be written, printed nothing.
  if (!printer->StartDoc(u"カヴエド")) return 0;
  CMyObj::SetScreenFlag(0);
  int saveAcross = m_across, saveDown = m_down;
  m_across = across, m_down = down;
  for (int64_t i = first; i <= last; ++i) {
    // A page the printer refused ends the job (said once).
    if (!printer->StartPage()) break;
    if (plat::Canvas* canvas = printer->PageCanvas()) DrawPage(*canvas, int(i), ry, uy, false);
    printer->EndPage();
  }
  m_across = saveAcross, m_down = saveDown;
  CMyObj::SetScreenFlag(1);
  return printer->EndDoc();
}
