// Encoding of the printer setting blocks kept in books.
#include "objects/print_blocks.h"

#include <algorithm>

#include "core/file.h"
#include "platform/base/number.h"

namespace prnblock {
namespace {
// Offsets of the public fields of the mode block.
constexpr int kSpecVersion = 64, kSize = 68, kFields = 72, kOrientation = 76, kPaperSize = 78;
// These are byte offsets into a block of at least kModeBytes. The device name takes the first 64
// bytes: 32 UTF-16 units are written and 64 bytes are read back.
constexpr int kPaperLength = 80, kPaperWidth = 82, kCopies = 86, kSource = 88, kFormName = 102;
// Which fields the block carries.
constexpr uint32_t kHasOrientation = 0x1, kHasPaperSize = 0x2, kHasLength = 0x4, kHasWidth = 0x8,
                   kHasCopies = 0x100, kHasSource = 0x200;

// Zeroes `units` UTF-16 slots and copies at most units − 1 characters, so the name is always
// terminated and longer text is cut. With units 32, the first 31 characters are kept.
void PutName(uint8_t* at, const std::u16string& text, int units) {
  std::fill(at, at + 2 * units, uint8_t(0));
  for (int i = 0; i < units - 1 && i < int(text.size()); ++i) le::PutU16(at + 2 * i, text[i]);
}

// Fields are signed 16-bit little-endian values, and Put16 stores only the low 16 bits of v.
int16_t Get16(const Block& b, int at) { return int16_t(le::GetU16(b.data() + at)); }
void Put16(Block* b, int at, int v) { le::PutU16(b->data() + at, uint16_t(int16_t(v))); }

// The name at a character offset; false when it does not end inside the block.
bool NameAt(const Block& b, int offset, std::u16string* out) {
  out->clear();
  // The offset counts UTF-16 units, so offset 4 starts at byte 8. The at + 1 < size test keeps a
  // trailing odd byte from being read as half a character.
  for (size_t at = size_t(offset) * 2; at + 1 < b.size(); at += 2) {
    char16_t c = le::GetU16(b.data() + at);
    if (c == 0) return true;
    out->push_back(c);
  }
  return false;
}

struct PaperEntry {
  int code;
  const char16_t* name;
};
// Codes missing from this table get a generic name from PaperName.
constexpr PaperEntry kPapers[] = {
    {1, u"Letter(8 1/2×11インチ)"},  {2, u"Letter Small(8 1/2×11インチ)"},
    {3, u"Tabloid(11×17インチ)"},    {5, u"Legal(8 1/2×14インチ)"},
    {8, u"A3シート(297×420mm)"},     {9, u"A4シート(210×297mm)"},
    {10, u"A4 smallシート(210×297mm)"}, {11, u"A5シート(148×210mm)"},
    {12, u"B4シート(250×354mm)"},    {13, u"B5シート(182×257mm)"},
    {24, u"Cシート､ 17×22インチ"},   {25, u"Dシート､ 22×34インチ"},
    {26, u"Eシート､ 34×44インチ"},   {43, u"はがき"},
    {69, u"往復はがき"},             {71, u"封筒　角形２号"},
    {72, u"封筒　角形３号"},         {73, u"封筒　長形３号"},
    {74, u"封筒　長形４号"},         {81, u"はがき横"},
    {82, u"往復はがき横"},           {91, u"封筒　洋形４号"},
    {126, u"封筒　洋形６号"},        {256, u"ユーザー定義用紙"},
    {257, u"B3(拡大縮小)"},
};
}  // namespace

// A block shorter than kModeBytes is replaced by a zeroed one. A longer block keeps its other
// bytes, and its field mask only gains bits.
void WriteMode(Block* block, const Mode& mode) {
  if (block->size() < size_t(kModeBytes)) block->assign(kModeBytes, 0);
  PutName(block->data(), mode.deviceName, 32);
  le::PutU16(block->data() + kSpecVersion, 0x0401);
  le::PutU16(block->data() + kSize, kModeBytes);
  uint32_t fields = le::GetU32(block->data() + kFields) | kHasOrientation | kHasPaperSize | kHasCopies;
  // Length and width are flagged only as a pair, and only when both are positive. A source is
  // flagged only when it is positive.
  if (mode.paperLength > 0 && mode.paperWidth > 0) fields |= kHasLength | kHasWidth;
  if (mode.source > 0) fields |= kHasSource;
  le::PutU32(block->data() + kFields, fields);
  Put16(block, kOrientation, mode.orientation);
  Put16(block, kPaperSize, mode.paperCode);
  Put16(block, kPaperLength, mode.paperLength);
  Put16(block, kPaperWidth, mode.paperWidth);
  Put16(block, kCopies, std::clamp(mode.copies, 1, 9999));
  if (mode.source > 0) Put16(block, kSource, mode.source);
  // The form name must stay terminated for the book reader.
  block->at(kFormName + 62) = block->at(kFormName + 63) = 0;
}

bool ReadMode(const Block& block, Mode* mode) {
  if (block.size() < size_t(kModeBytes)) return false;
  // Only the first 64 bytes are searched, so a name lacking a terminator there is read as far as
  // that limit.
  NameAt(Block(block.begin(), block.begin() + 64), 0, &mode->deviceName);
  uint32_t fields = le::GetU32(block.data() + kFields);
  // An unflagged field gets a default: portrait, paper code 9, no user size, one copy and source
  // 0. Orientation is 2 only when it is both flagged and stored as 2.
  mode->orientation = (fields & kHasOrientation) && Get16(block, kOrientation) == 2 ? 2 : 1;
  mode->paperCode = (fields & kHasPaperSize) ? Get16(block, kPaperSize) : 9;
  // A user paper is bounded to what real paper takes (1 m a side): a crafted block's 3.2 m
  // square would make every page picture of the preview hundreds of megabytes.
  mode->paperLength = (fields & kHasLength) ? std::clamp<int>(Get16(block, kPaperLength), 0, kMaxPaperSide) : 0;
  mode->paperWidth = (fields & kHasWidth) ? std::clamp<int>(Get16(block, kPaperWidth), 0, kMaxPaperSide) : 0;
  mode->copies = (fields & kHasCopies) ? std::max<int>(1, Get16(block, kCopies)) : 1;
  mode->source = (fields & kHasSource) ? std::max<int>(0, Get16(block, kSource)) : 0;
  return true;
}

// The layout is four 16-bit unit offsets (driver, device, port, 0) followed by the terminated
// names. Example: driver of 5 characters, device of 3 and an empty port give offsets 4, 10 and 14,
// and 15 units, or 30 bytes, in all.
Block MakeNames(const Names& n) {
  int driver = 4, device = driver + int(n.driver.size()) + 1, port = device + int(n.device.size()) + 1;
  int units = port + int(n.port.size()) + 1;
  Block b(size_t(units) * 2, 0);
  const int offsets[4] = {driver, device, port, 0};
  for (int i = 0; i < 4; ++i) le::PutU16(b.data() + 2 * i, uint16_t(offsets[i]));
  PutName(b.data() + driver * 2, n.driver, int(n.driver.size()) + 1);
  PutName(b.data() + device * 2, n.device, int(n.device.size()) + 1);
  PutName(b.data() + port * 2, n.port, int(n.port.size()) + 1);
  return b;
}

// Returns -1 when the four offset slots are missing or a name runs off the end, and -2 when a name
// exceeds its limit. *names is written only when every name passes.
int ReadNames(const Block& b, Names* names) {
  if (b.size() < 8) return -1;
  Names got;
  std::u16string* out[3] = {&got.driver, &got.device, &got.port};
  const int limits[3] = {kMaxDriverChars, kMaxDeviceChars, kMaxPortChars};
  for (int k = 0; k < 3; ++k) {
    if (!NameAt(b, le::GetU16(b.data() + 2 * k), out[k])) return -1;
    if (int(out[k]->size()) > limits[k]) return -2;
  }
  *names = got;
  return 0;
}

// Any code not in the table, 0 and negatives included, gets a formatted name carrying the code.
std::u16string PaperName(int code) {
  for (const PaperEntry& e : kPapers)
    if (e.code == code) return e.name;
  return plat::FormatUtf8("その他用紙(#%d)", code);
}

}  // namespace prnblock
