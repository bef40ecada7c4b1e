// Fitting column widths and row heights to the texts they hold, and the text measures they use.
#include <algorithm>

#include "core/db.h"
#include "core/global.h"
#include "gridview/kav_draw.h"

namespace {

// Counts 0x14 to 0x7E and 0xFF70 to 0xFF9F as one unit each. Every other UTF-16 unit counts as
// two.
bool IsHalfWidth(char16_t c) { return (c >= 0x14 && c <= 0x7E) || (c >= 0xFF70 && c <= 0xFF9F); }

}  // namespace

// Returns the widest line in half-width units, with each CR, LF or CRLF ending a line. For
// example, "ab\r\nあ" gives max(2, 2) = 2 and sets *hasBreak to 1. A null or empty text gives 0.
// hasBreak must point somewhere.
int CMyKavDraw::GetTextHalfWidthUnits(const char16_t* text, int* hasBreak) {
  *hasBreak = 0;
  int widest = 0, units = 0;
  for (const char16_t* p = text; p && *p; ++p) {
    if (*p == u'\r' || *p == u'\n') {
      *hasBreak = 1;
      if (*p == u'\r' && p[1] == u'\n') ++p;
      widest = std::max(widest, units);
      units = 0;
      continue;
    }
    units += IsHalfWidth(*p) ? 1 : 2;
  }
  return std::max(widest, units);
}

// Counts CR characters only: "a\r\nb\rc" gives 2 and "a\nb" gives 0. A null text gives 0.
int CMyKavDraw::CountLineBreaks(const char16_t* text) {
  int count = 0;
  for (const char16_t* p = text; p && *p; ++p) count += *p == u'\r' ? 1 : 0;
  return count;
}

// Ties keep the first longest line. The loop runs while start <= size, so a trailing empty line is
// also looked at; after the last line start becomes size + 1. Returns 0 for a null or empty text
// or an unknown font index. The canvas is not used, since m_metrics does the measuring.
int CMyKavDraw::MeasureTextWidth(plat::Canvas&, int fontIndex, const char16_t* text, double factor) {
  const CellFont* font = m_sheet ? m_sheet->GetFont(fontIndex) : nullptr;
  if (!text || !*text || !font) return 0;
  // The line with the most characters decides.
  std::u16string_view all(text), longest;
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find_first_of(u"\r\n", start);
    if (end == std::u16string_view::npos) end = all.size();
    const std::u16string_view line = all.substr(start, end - start);
    if (line.size() > longest.size()) longest = line;
    if (end < all.size() && all[end] == u'\r' && end + 1 < all.size() && all[end + 1] == u'\n') ++end;
    start = end + 1;
  }
  plat::LogFontW desc = font->desc;
  if (factor != 1.0) desc.lfHeight = static_cast<int32_t>(desc.lfHeight * factor);
  m_metrics->SetFont(desc);
  return m_metrics->Extent(longest).cx;
}

int CMyKavDraw::AutoFitColumns(plat::Canvas& dc) {
  if (!m_sheet) return 0;
  m_sheet->FlushRecord();
  int c1, r1, c2, r2;
  GetSelectionRange(&c1, &r1, &c2, &r2);
  const int margin = m_global->GetFitMarginW();
  int iWidth = MeasureTextWidth(dc, 0, u"i", 1.0);
  if (iWidth <= 0) iWidth = 8;
  // x starts at c1's left edge and is advanced by each old width. By the time a width changes, x
  // is that column's old right edge.
  int x = GetColsWidth(c1);
  int changed = 0;
  uint8_t previous = 0;
  for (int c = c1; c <= c2; ++c) {
    const int old = m_sheet->GetColumnWidth(c);
    x += old;
    int best = 0, bestUnits = 0;
    for (int r = r1; r <= r2; ++r) {
      if (!m_sheet->BeginRead(c, r, 0)) continue;
      const int fontIndex = m_sheet->ReadFormat().font;
      const CellFont* font = m_sheet->GetFont(fontIndex);
      int perUnit = fontIndex == 0 ? iWidth : (font ? font->widthValue : 0);
      if (perUnit <= 0) perUnit = 8;
      const char16_t* shown = m_sheet->ReadDisplayText(2);
      const std::u16string text = shown ? shown : u"";
      int hasBreak = 0;
      const int units = GetTextHalfWidthUnits(text.c_str(), &hasBreak);
      // A cell is measured only when its estimate (perUnit times units) beats best, or its unit
      // count beats bestUnits. Every other cell skips the text measuring.
      if (perUnit * units <= best && units <= bestUnits) continue;
      bestUnits = std::max(bestUnits, units);
      int measured = 0;
      if (hasBreak) {
        measured = MeasureTextWidth(dc, fontIndex, text.c_str(), m_factor);
      } else {
        const CellFont* zoomed = GetZoomedFont(0, fontIndex);
        m_metrics->SetFont(zoomed->desc);
        measured = m_metrics->Extent(text).cx;
      }
      // Measured pixels are zoomed, and dividing by m_factor gives the stored width: 150 pixels at
      // factor 1.5 is 100.
      best = std::max(best, static_cast<int>(measured / m_factor));
    }
    if (best <= 0) continue;
    const int width = std::clamp(best + margin, 10, 1000);
    if (width == old) continue;
    // Undo for the whole c1 to c2 range is recorded once, before the first change, and then
    // recording is switched off until after the loop. If that record fails, -1 returns before any
    // width changes. Returns 1 if a column changed, otherwise 0.
    if (!changed) {
      if (m_sheet->RecordColumnWidthUndo(c1, c2) < 0) return -1;
      previous = m_sheet->SetUndoRecording(0);
      changed = 1;
    }
    m_sheet->SetColumnWidths(c, c, width);
    // Objects move from the nearer of the old and new right edges. With x 180 and old 80, a new
    // width of 60 shifts from 160 by -20, and a new width of 120 shifts from 180 by +40. x then
    // follows the new edge.
    if (m_objects) m_objects->ShiftForInsert(std::max(0, width > old ? x : x + width - old), 0, width - old, 0);
    x += width - old;
  }
  if (changed) m_sheet->SetUndoRecording(previous);
  UpdateFixedColsWidth();
  return changed;
}

// The row counterpart of AutoFitColumns, using font heights instead of text widths. Returns 1 if a
// row changed, 0 if none did, and -1 if recording the undo fails.
int CMyKavDraw::AutoFitRows(int growOnly) {
  if (!m_sheet) return 0;
  m_sheet->FlushRecord();
  int c1, r1, c2, r2;
  GetSelectionRange(&c1, &r1, &c2, &r2);
  const int margin = m_global->GetFitMarginH();
  const int standard = m_sheet->GetDefaultRowHeight();
  int y = GetRowsHeight(r1);
  int changed = 0;
  uint8_t previous = 0;
  for (int r = r1; r <= r2; ++r) {
    // A hidden row counts as 0 high, both for advancing y and for the comparison with the new
    // height.
    const int old = m_sheet->IsRecordVisible(r) ? m_sheet->GetRowHeight(r) : 0;
    y += old;
    int need = 0;
    bool anyBreak = false;
    for (int c = c1; c <= c2; ++c) {
      if (!m_sheet->BeginRead(c, r, 0)) continue;
      const CellFont* font = m_sheet->GetFont(m_sheet->ReadFormat().font);
      const int h = font ? font->heightValue : 0;
      const char16_t* text = m_sheet->ReadDisplayText(0);
      const int breaks = CountLineBreaks(text);
      for (const char16_t* p = text; p && *p; ++p) anyBreak = anyBreak || *p == u'\r' || *p == u'\n';
      // Example: two CRs with heightValue 16 need 48; with the 2 added for a break and a margin of
      // 4, the height becomes 54.
      need = std::max(need, (breaks + 1) * h);
    }
    if (anyBreak) need += 2;
    // Without growOnly the need is at least the default height, so a row can shrink back to it.
    // With growOnly a row changes only when it would get taller.
    if (!growOnly) need = std::max(need, standard);
    if (need <= 0) continue;
    const int height = std::clamp(need + margin, 10, 800);
    if (growOnly ? height <= old : height == old) continue;
    if (!changed) {
      // The undo covers rows r to r2, starting at the first row that changes.
      if (m_sheet->RecordRowAttrUndo(c1, r, c2, r2) < 0) return -1;
      previous = m_sheet->SetUndoRecording(0);
      changed = 1;
    }
    m_sheet->SelectRows(r, r);
    // A height equal to the default is stored by removing the height attribute rather than by
    // setting it.
    if (height == standard) m_sheet->RemoveRowAttr(kRowAttrHeight);
    else m_sheet->SetRowHeight(height);
    if (m_objects) m_objects->ShiftForInsert(0, std::max(0, height > old ? y : y + height - old), 0, height - old);
    y += height - old;
  }
  if (changed) m_sheet->SetUndoRecording(previous);
  UpdateFixedRowsHeight();
  return changed;
}
