// The sheet as a whole: construction, reset, identity and the undo link.
#include "core/db.h"
#include "core/undo.h"
#include "platform/base/text.h"

namespace {

// The description starts zeroed, and only height, character set, pitch and a face name (bounded to
// 32 characters) are set.
CellFont MakeDefaultFont() {
  CellFont font = {};
  font.desc.lfHeight = kDefaultFontHeight;
  font.desc.lfCharSet = kDefaultFontCharSet;
  font.desc.lfPitchAndFamily = kDefaultFontPitch;
  plat::StrCopy(font.desc.lfFaceName, 32, kDefaultFontFace);
  font.heightValue = kDefaultFontHeightValue;
  font.widthValue = kDefaultFontWidthValue;
  return font;
}

}  // namespace

// The year text is set here and not in Reset, so it survives every later Reset.
CMyDB::CMyDB() : m_pack(kPackBufferBytes) {
  plat::StrCopy(m_yearText, 5, kDefaultYearText);
  Reset();
}

CMyDB::~CMyDB() = default;

void CMyDB::Reset() {
  m_name[0] = 0;
  m_headerValue0 = 0;
  m_modified = 0;
  m_widest = 0;
  m_records.Clear();
  m_cursorColumn = 0;
  m_cursorRow = 0;
  m_block = false;
  m_selColumnFrom = m_selRowFrom = m_selColumnTo = m_selRowTo = 0;
  m_columns.Clear();
  m_columnCount = 0;
  m_defaultColumnWidth = kDefaultColumnWidth;
  // Entries 0 and 1 count as used. Entry 1 is the default format that ApplyUndoDefaultFormat
  // overwrites.
  m_formats.assign(kFormatInitialCapacity, kBlankFormat);
  m_formatCapacity = kFormatInitialCapacity;
  m_formatCount = 2;
  m_fonts.Clear();
  const CellFont font = MakeDefaultFont();
  // The default font becomes entry 0, the only font after a reset.
  m_fonts.SetLine(0, &font, sizeof font);
  m_fontCount = 1;
  m_defaultRowHeight = kDefaultRowHeight;
  ClearCopyMark();
  // Record definition, card link and read cursor: nothing of an earlier sheet may survive.
  m_rowsPerRecord = 0;
  m_fieldRow = -1;
  m_recordTopRow = 0;
  m_autoCopy = 0;
  m_extraDigit = 0;
  m_cardMode = false;
  m_cardData = nullptr;
  m_cardSheet = -1;
  m_cardTopRecord = 0;
  m_recordsPerCard = 1;
  m_cardListColumn = -1;
  m_cardListRow = 0;
  m_read = ReadCursor{};
  m_savedRead[0] = m_savedRead[1] = ReadCursor{};
  m_rec.open = false;
}

// Returns sheetNumber unchanged. With a null undo, SetUndoRecording does nothing and returns 0.
int CMyDB::SetUndo(int16_t sheetNumber, CMyUndo* undo) {
  m_undoSheet = sheetNumber;
  m_undo = undo;
  return sheetNumber;
}

uint8_t CMyDB::SetUndoRecording(uint8_t on) { return m_undo ? m_undo->SetRecording(on) : 0; }

// A null name is stored as empty, and the copy is bounded to kMaxSheetName characters plus the
// terminator.
void CMyDB::SetName(const char16_t* name) {
  plat::StrCopy(m_name, kMaxSheetName + 1, name ? name : u"");
}

void CMyDB::SetYearText(const char16_t* year) { plat::StrCopy(m_yearText, 5, year ? year : u""); }
