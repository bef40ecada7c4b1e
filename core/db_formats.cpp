// The format table and the font list that cells, rows and columns point into.
#include <algorithm>
#include <cstring>
#include <new>

#include "core/db.h"

const CellFormat& CMyDB::GetFormat(int index) const {
  // An index out of range falls back to the default entry 1.
  if (index >= 0 && index < m_formatCount) return m_formats[index];
  if (m_formatCount > 1) return m_formats[1];
  return kBlankFormat;  // only after the table could not grow
}

int CMyDB::EnsureFormatCapacity(int count) {
  // E.g. count 10 with growth 16 resizes storage to 28 entries and sets capacity to 26.
  if (count < m_formatCapacity) return 0;
  try {
    // Storage keeps two spare entries beyond the capacity.
    m_formats.resize(static_cast<size_t>(count) + kFormatGrowth + 2, kBlankFormat);
  } catch (const std::bad_alloc&) {
    // After a failed growth the count is 0, so GetFormat returns kBlankFormat from then on.
    m_formatCount = 0;
    m_formatCapacity = 0;
    return -1;
  }
  m_formatCapacity = count + kFormatGrowth;
  return 0;
}

int CMyDB::FindOrAddFormat(const CellFormat& format) {
  // The search starts at 1, so entry 0 is never matched or returned; memcmp compares every byte of
  // the structure.
  for (int i = 1; i < m_formatCount; ++i) {
    if (std::memcmp(&m_formats[i], &format, sizeof format) == 0) return i;
  }
  if (m_formatCount >= kMaxFormats) return 0;
  const int index = m_formatCount;
  if (EnsureFormatCapacity(index) < 0) return 0;
  m_formats[index] = format;
  m_formatCount = index + 1;
  return index;
}

CMyDB* CMyDB::SetDefaultFont(const CellFont& font) {
  m_fonts.SetLine(0, &font, sizeof font);
  // Entry 0 is the default font; setting it never lowers the font count and it recomputes the
  // default row height. Returning this allows chained calls.
  m_fontCount = std::max(m_fontCount, 1);
  m_defaultRowHeight = RowHeightForFont(font.heightValue);
  return this;
}

const CellFont* CMyDB::GetDefaultFont() const {
  if (m_fontCount < 1 || m_fonts.GetLineLen(0) < static_cast<int>(sizeof(CellFont))) return nullptr;
  return reinterpret_cast<const CellFont*>(m_fonts.GetData(0));
}

const CellFont* CMyDB::GetFont(int index) const {
  // An invalid index or a short entry falls back to the default font, which is null when no
  // default font is stored.
  if (index < 0 || index >= m_fontCount ||
      m_fonts.GetLineLen(index) < static_cast<int>(sizeof(CellFont)))
    return GetDefaultFont();
  return reinterpret_cast<const CellFont*>(m_fonts.GetData(index));
}

int CMyDB::FindOrAddFont(const CellFont& font) {
  for (int i = 0; i < m_fontCount; ++i) {
    const CellFont* f = GetFont(i);
    if (f && std::memcmp(f, &font, sizeof font) == 0) return i;
  }
  // Returns -1 when the list is full or the line cannot be stored; callers keep the old font then.
  if (m_fontCount >= kMaxFonts) return -1;
  if (!m_fonts.SetLine(m_fontCount, &font, sizeof font)) return -1;
  return m_fontCount++;
}
