// CMyXml: the Styles part: the default style, one style per cell format of a sheet and the wrap
// variants of the formats whose cells hold line breaks.
#include <cstdlib>
#include <new>

#include "core/db.h"
#include "core/row_probe.h"
#include "core/xml_export.h"
#include "platform/base/number.h"

namespace {
bool HasLineFeed(const char16_t* text) {
  for (; *text; ++text) {
    if (*text == u'\n') return true;
  }
  return false;
}
}  // namespace

// A COLORREF keeps red in the low byte: 0x00FF8000 gives "0080ff".
std::u16string CMyXml::ColorText(int32_t color) {
  uint32_t c = uint32_t(color);
  return plat::Format("%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Points from the font's pixel height, rounded as the screen's MulDiv rounds.
int CMyXml::PointSize(const CellFont* font) const {
  if (!font) return 0;
  // lfHeight may be negative, so its size is taken. A 16-pixel font at 96 dpi gives (1152 + 48) /
  // 96 = 12 points.
  long long h = std::llabs(static_cast<long long>(font->desc.lfHeight));
  return int((h * 72 + m_dpi / 2) / m_dpi);
}

// Opens the Styles element. Without a db or font, the face is left empty and the size is 0.
void CMyXml::WriteDefaultStyle(CMyDB* db) {
  const CellFont* font = db ? db->GetDefaultFont() : nullptr;
  m_line = u" <Styles>\r\n  <Style ss:ID=\"Default\" ss:Name=\"Normal\" >\r\n"
           u"   <Alignment ss:Vertical=\"Top\"/>\r\n   <Font ss:FontName=\"";
  if (font) AppendEscaped(m_line, font->desc.Face());
  m_line += plat::Format("\" ss:Size=\"%d\" />\r\n  </Style>\r\n", PointSize(font));
  Put(m_line);
}

// Styles are numbered from m_styleBase[sheet] in the order the list is filled, so an entry's
// number is the base plus its index. With base 10 and three formats, the plain styles are s10 to
// s12, and the first wrap variant found is s13.
int CMyXml::WriteSheetStyles(CMyDB* db, int sheet) {
  if (!m_file || m_styles.empty()) return -1;
  if (sheet < 0 || sheet >= m_sheetCount) return -2;
  if (!db) return -2;
  std::vector<StyleEntry>& list = m_styles[size_t(sheet)].list;
  const int formats = db->GetFormatCount();
  try {
    list.clear();
    // All memory is reserved up front, so a lack of memory is caught here as -3.
    list.reserve(size_t(formats) * 2 + 5);
  } catch (const std::bad_alloc&) {
    list.clear();
    return -3;
  }
  m_sheet = db;
  m_currentSheet = sheet;
  // sheet is below m_sheetCount, which Open keeps at kMaxSheets or less.
  m_styleBase[sheet] = m_styleCounter;
  for (int i = 0; i < formats; ++i) {
    const CellFormat& f = db->GetFormat(i);
    list.push_back({&f, 0});
    WriteStyle(f, 0);
  }
  const int rows = db->GetRowCount();
  const int columns = db->GetUsedColumnCount();
  // A row whose stored bytes hold no line feed has no cell that shows one.
  const RowTextProbe lineFeed(u"\n");
  for (int r = 0; r < rows; ++r) {
    // Jumps to the next row that may hold a line feed; the loop's ++r then moves past it, and -1
    // ends the scan.
    r = db->NextRowMayContain(r, rows - 1, 1, lineFeed);
    if (r < 0) break;
    for (int c = 0; c < columns; ++c) {
      if (c == 0) {
        db->BeginRead(0, r, 0);
      } else {
        db->ReadNext();
      }
      const char16_t* text = db->ReadDisplayText(1);
      if (!HasLineFeed(text)) continue;
      const CellFormat* f = &db->ReadFormat();
      // Looks in the list being built, through m_currentSheet set above, so each format's wrap
      // variant is written only once.
      if (FindStyleId(f, 1) != 0) continue;
      // Two variants per format at most, so the reserved room always suffices.
      list.push_back({f, 1});
      WriteStyle(*f, 1);
    }
  }
  return 0;
}

// 0 means no style, since numbers start at kFirstStyle. The search is linear over the sheet's
// list.
int CMyXml::FindStyleId(const CellFormat* format, int wrap) const {
  if (m_currentSheet < 0 || size_t(m_currentSheet) >= m_styles.size()) return 0;
  const std::vector<StyleEntry>& list = m_styles[size_t(m_currentSheet)].list;
  for (size_t j = 0; j < list.size(); ++j) {
    if (list[j].format == format && list[j].wrap == wrap) return m_styleBase[m_currentSheet] + int(j);
  }
  return 0;
}

// Takes the next style number on each call, matching one list entry per call in WriteSheetStyles.
void CMyXml::WriteStyle(const CellFormat& f, int wrap) {
  m_line = plat::Format("  <Style ss:ID=\"s%d\">\r\n", m_styleCounter++);
  // Bottom, left, right, top: the order spreadsheet programs write them in.
  static const struct {
    int index;
    const char* name;
  } kSides[] = {{3, "Bottom"}, {0, "Left"}, {2, "Right"}, {1, "Top"}};
  if (f.border[0] || f.border[1] || f.border[2] || f.border[3]) {
    m_line += u"   <Borders>\r\n";
    for (const auto& side : kSides) {
      if (!f.border[side.index]) continue;
      m_line += plat::Format(
          "    <Border ss:Position=\"%s\" ss:LineStyle=\"Continuous\" ss:Weight=\"%d\"/>\r\n", side.name,
          f.border[side.index]);
    }
    m_line += u"   </Borders>\r\n";
  }
  m_line += u"   <Alignment ";
  // The low two bits of align give 0 for no attribute, then Left, Right and Center. Vertical bits
  // 0x0C give Center, 0x08 gives Bottom, and anything else gives Top.
  static const char* const kHorizontal[] = {nullptr, "Left", "Right", "Center"};
  if (const char* h = kHorizontal[f.align & 0x03]) m_line += plat::Format("ss:Horizontal=\"%s\" ", h);
  const int vertical = f.align & 0x0C;
  const char* v = vertical == 0x0C ? "Center" : vertical == 0x08 ? "Bottom" : "Top";
  m_line += plat::Format("ss:Vertical=\"%s\" ", v);
  if (wrap) m_line += u"ss:WrapText=\"1\" ";
  m_line += u" />";
  if (f.colorFlags & kFormatOwnBackColor) {
    m_line += u"   <Interior ss:Color=\"#" + ColorText(f.backColor) + u"\" ss:Pattern=\"Solid\"/>\r\n";
  }
  const bool ownText = (f.colorFlags & kFormatOwnTextColor) != 0;
  // A format with font 0 writes no face or size, only its own text colour if it has one.
  if (f.font != 0) {
    const CellFont* font = m_sheet ? m_sheet->GetFont(f.font) : nullptr;
    m_line += u"   <Font ss:FontName=\"";
    if (font) AppendEscaped(m_line, font->desc.Face());
    m_line += plat::Format("\" ss:Size=\"%d\" ", PointSize(font));
    if (ownText) m_line += u"ss:Color=\"#" + ColorText(f.textColor) + u"\" ";
    m_line += u"/>\r\n";
  } else if (ownText) {
    m_line += u"   <Font ss:Color=\"#" + ColorText(f.textColor) + u"\" />\r\n";
  }
  m_line += u"  </Style>\r\n";
  Put(m_line);
}
