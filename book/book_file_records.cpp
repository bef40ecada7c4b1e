// Payloads of the sheet records of the book file, field by field in little-endian order.
#include <cstring>

#include "core/file.h"
#include "book/book_file.h"

namespace {
// Writes a text up to its terminator into a zero-filled field of units.
void PutText(uint8_t* out, const char16_t* text, int units) {
  // Zero-fills every unit first and copies at most units - 1 characters, so the last unit always
  // stays 0; with 52 units, a 60-character text keeps its first 51.
  std::memset(out, 0, size_t(units) * 2);
  for (int i = 0; i < units - 1 && text[i]; ++i) le::PutU16(out + 2 * i, text[i]);
}

// Reads a field of units that HasTerminator has accepted.
void GetText(const uint8_t* in, char16_t* text, int units) {
  // Once a zero unit is read, every later unit is stored as 0 whatever the bytes hold, and the
  // last unit is forced to 0 in any case.
  bool ended = false;
  for (int i = 0; i < units; ++i) {
    char16_t c = ended ? 0 : char16_t(le::GetU16(in + 2 * i));
    if (c == 0) ended = true;
    text[i] = c;
  }
  text[units - 1] = 0;
}

// Five 32-bit ints fill bytes 0..19, eight single bytes fill 20..27, and the face name of
// kFaceUnits units starts at 28; GetFont reads the same offsets.
void PutFont(uint8_t* out, const FontDesc& f) {
  le::PutI32(out, f.lfHeight);
  le::PutI32(out + 4, f.lfWidth);
  le::PutI32(out + 8, f.lfEscapement);
  le::PutI32(out + 12, f.lfOrientation);
  le::PutI32(out + 16, f.lfWeight);
  const uint8_t bytes[8] = {f.lfItalic,        f.lfUnderline,     f.lfStrikeOut, f.lfCharSet,
                            f.lfOutPrecision,  f.lfClipPrecision, f.lfQuality,   f.lfPitchAndFamily};
  std::memcpy(out + 20, bytes, 8);
  PutText(out + 28, f.lfFaceName, kFaceUnits);
}

void GetFont(const uint8_t* in, FontDesc* f) {
  f->lfHeight = le::GetI32(in);
  f->lfWidth = le::GetI32(in + 4);
  f->lfEscapement = le::GetI32(in + 8);
  f->lfOrientation = le::GetI32(in + 12);
  f->lfWeight = le::GetI32(in + 16);
  f->lfItalic = in[20];
  f->lfUnderline = in[21];
  f->lfStrikeOut = in[22];
  f->lfCharSet = in[23];
  f->lfOutPrecision = in[24];
  f->lfClipPrecision = in[25];
  f->lfQuality = in[26];
  f->lfPitchAndFamily = in[27];
  GetText(in + 28, f->lfFaceName, kFaceUnits);
}

// Offsets of the eight texts of the print record, in the order the reader checks them.
constexpr int kPrintTextOffsets[8] = {148, 252, 356, 464, 568, 672, 784, 888};
// The face name sits 28 bytes into the font, and the font starts at byte 52 of the print record,
// which gives byte 80.
constexpr int kFaceOffset = 52 + 28;

// Text numbers 0..2 are the header lines, 3..5 the footer lines and 6..7 texts, the order of
// kPrintTextOffsets. Within each group its entries are 104 bytes (52 units) apart and start at the
// struct offsets 148, 464 and 784.
char16_t* PrintText(SheetPrintSettings* p, int i) {
  if (i < 3) return p->header[i];
  if (i < 6) return p->footer[i - 3];
  return p->texts[i - 6];
}
}  // namespace

bool HasTerminator(const uint8_t* data, int units) {
  for (int i = 0; i < units; ++i) {
    if (le::GetU16(data + 2 * i) == 0) return true;
  }
  return false;
}

// The index goes at byte 0, the name's 62 units fill bytes 4..127, and the kViewInts view ints
// follow from 128, 4 bytes each.
void EncodeSheetView(const SheetInfo& info, uint8_t out[kSheetViewBytes]) {
  std::memset(out, 0, kSheetViewBytes);
  le::PutI32(out, info.sheetIndex);
  PutText(out + 4, info.name, kSheetInfoNameUnits);
  for (int i = 0; i < kViewInts; ++i) le::PutI32(out + 128 + 4 * i, info.view[i]);
}

void EncodeSheetDisplay(const SheetInfo& info, uint8_t out[kSheetDisplayBytes]) {
  std::memset(out, 0, kSheetDisplayBytes);
  // An overflow of 1 is written as 1 and anything else as 2. The decoder reads 0 or 1 as 1 and
  // anything else as 0, so an overflow of 0 goes out as 2 and comes back as 0.
  le::PutI32(out, info.overflow == 1 ? 1 : 2);
  le::PutI32(out + 4, info.gridKind);
  le::PutI32(out + 8, info.zoom);
  le::PutI32(out + 12, info.deleteLock);
  le::PutI32(out + 16, info.tabColor);
  le::PutI32(out + 20, info.cursorLine);
  // Three 4-bit fields share one int: bandRows 3, bandStartRow 2 and bandStartColumn 1 give 0x123.
  // Bits above the fourth of each value are lost.
  le::PutI32(out + 24, (info.bandRows & 0xF) | ((info.bandStartRow & 0xF) << 4) |
                           ((info.bandStartColumn & 0xF) << 8));
  le::PutI32(out + 28, info.bandColor);
  le::PutI32(out + 32, info.dataEndLine);
}

// Out-of-range fields are replaced by defaults instead of being rejected, so the result is always
// 0. For example, a zoom of 300 becomes kDefaultZoom and a band color of 0 becomes
// kDefaultBandColor.
int DecodeSheetDisplay(const uint8_t* d, SheetInfo* info) {
  int32_t overflow = le::GetI32(d);
  info->overflow = (overflow == 0 || overflow == 1) ? 1 : 0;
  int32_t grid = le::GetI32(d + 4);
  info->gridKind = (grid >= 0 && grid <= 2) ? grid : 0;
  int32_t zoom = le::GetI32(d + 8);
  info->zoom = (zoom >= kMinZoom && zoom <= kMaxZoom) ? zoom : kDefaultZoom;
  int32_t lock = le::GetI32(d + 12);
  info->deleteLock = (lock >= 0 && lock <= 8) ? lock : 0;
  int32_t tab = le::GetI32(d + 16);
  info->tabColor = (tab >= 0 && tab <= 8) ? tab : 0;
  info->cursorLine = le::GetI32(d + 20) == 1 ? 1 : 0;
  int32_t bands = le::GetI32(d + 24);
  info->bandRows = bands & 0xF;
  info->bandStartRow = (bands >> 4) & 0xF;
  info->bandStartColumn = (bands >> 8) & 0xF;
  int32_t color = le::GetI32(d + 28);
  info->bandColor = color == 0 ? kDefaultBandColor : color;
  int32_t dataEnd = le::GetI32(d + 32);
  info->dataEndLine = dataEnd > 0 ? dataEnd : 0;
  return 0;
}

void EncodeSheetPrint(const SheetPrintSettings& p, uint8_t out[kSheetPrintBytes]) {
  std::memset(out, 0, kSheetPrintBytes);
  // The thirteen leading ints fill bytes 0..51 in the struct's own order, so the font lands at
  // byte 52 as the SheetPrintSettings static_asserts require.
  const int32_t head[13] = {p.printerNo,    p.value4,       p.margins[0], p.margins[1], p.margins[2],
                            p.margins[3],   p.headerHeight, p.footerHeight, p.scale,    p.repeatFirst,
                            p.repeatLast,   p.further44,    p.further48};
  for (int i = 0; i < 13; ++i) le::PutI32(out + 4 * i, head[i]);
  PutFont(out + 52, p.font);
  le::PutI32(out + 144, p.headerOn);
  le::PutI32(out + 460, p.footerOn);
  le::PutI32(out + 776, p.further776);
  le::PutI32(out + 780, p.further780);
  SheetPrintSettings copy = p;
  for (int i = 0; i < 8; ++i) PutText(out + kPrintTextOffsets[i], PrintText(&copy, i), kPrintTextUnits);
}

// Returns 0 or the code of the first failed check, in this order: printer number, value4, margins,
// texts, face name. A printer number without its pair of items only sets *repair and lets the
// checks go on.
int CheckSheetPrint(const uint8_t* d, int printerItems, int* repair) {
  int32_t number = le::GetI32(d);
  if (number < 0) return -3710;
  // Setting k is the pair of items 2k and 2k + 1, so both must have been read.
  if (number > 0 && int64_t(number) * 2 + 1 >= printerItems) *repair = -3711;
  int32_t value4 = le::GetI32(d + 4);
  if (value4 < 0) return -3712;
  if (value4 > 2) return -3713;
  // The margins are checked at offsets 8, 16, 12 and 20, which are margins 0, 2, 1 and 3, and each
  // one has its own code.
  const int marginOffsets[4] = {8, 16, 12, 20};
  const int marginCodes[4] = {-3715, -3717, -3719, -3721};
  for (int i = 0; i < 4; ++i) {
    if (le::GetI32(d + marginOffsets[i]) < 0) return marginCodes[i];
  }
  for (int i = 0; i < 8; ++i) {
    // The field has room for one more, but a text of 51 characters is not one this program wrote.
    if (!HasTerminator(d + kPrintTextOffsets[i], kPrintTextChars + 1)) return -3730 - i;
  }
  if (!HasTerminator(d + kFaceOffset, kFaceUnits)) return -3738;
  return 0;
}

// Expects a record that CheckSheetPrint has accepted, since the texts are read without a
// terminator check. A printer number past the read items falls back to 0, the default printer, by
// the same test that sets the repair code there.
void DecodeSheetPrint(const uint8_t* d, int printerItems, SheetPrintSettings* p) {
  int32_t* head[13] = {&p->printerNo,    &p->value4,       &p->margins[0], &p->margins[1],
                       &p->margins[2],   &p->margins[3],   &p->headerHeight, &p->footerHeight,
                       &p->scale,        &p->repeatFirst,  &p->repeatLast,   &p->further44,
                       &p->further48};
  for (int i = 0; i < 13; ++i) *head[i] = le::GetI32(d + 4 * i);
  if (p->printerNo > 0 && int64_t(p->printerNo) * 2 + 1 >= printerItems) p->printerNo = 0;
  GetFont(d + 52, &p->font);
  p->headerOn = le::GetI32(d + 144);
  p->footerOn = le::GetI32(d + 460);
  p->further776 = le::GetI32(d + 776);
  p->further780 = le::GetI32(d + 780);
  for (int i = 0; i < 8; ++i) GetText(d + kPrintTextOffsets[i], PrintText(p, i), kPrintTextUnits);
}
