// Construction of the settings object and the option accessors with their checks.
#include "core/global.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "core/line.h"  // complete type for the list members
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace {

// Pen colour, background colour and pen width for each of the kObjKinds drawing-object kinds, with
// colours as plain hex values.
struct ObjKindDefault {
  uint32_t pen, back;
  int32_t width;
};
constexpr ObjKindDefault kObjKindDefaults[CMyGlobal::kObjKinds] = {
    {0x7C4000, 0xFFF0E1, 2}, {0x7C4000, 0xFFFFFF, 2}, {0x000000, 0x7C4000, 2},
    {0x7C4000, 0xFFF0E1, 2}, {0x7C4000, 0xFFF0E1, 3}, {0x0000FF, 0xFFFFFF, 2},
};

// Background, pen and second pen colour of one selection style preset.
struct Preset {
  uint32_t back, pen, pen2;
};
constexpr Preset kPresetTable[CMyGlobal::kPresets] = {
    {0xFFFFFF, 0x000000, 0x000000}, {0xFFF0E1, 0x7C4000, 0x000000},
    {0xFFBB92, 0x7C4000, 0x5B2E00}, {0xE6803C, 0x7C4000, 0xAB5500},
    {0x7C4000, 0x000000, 0xFF952B}, {0xA6F7E0, 0x0B795A, 0x138427},
    {0x14E4AB, 0x0B795A, 0x1CC467}, {0xAAFFFF, 0x00AAAA, 0x24ACBB},
    {0x00FDFD, 0x008686, 0x00D0D0}, {0xDBF7FF, 0x057BAD, 0x4392FC},
    {0x76C0F1, 0x092B79, 0x1B43E4}, {0xB6BEFA, 0x242E79, 0x1B28A0},
    {0x5763EC, 0x061055, 0xC0C0C0}, {0xDDDDDD, 0x000000, 0x6D6D6D},
    {0xFFFFFF, 0x000000, 0x414141},
};

constexpr int32_t kDefaultFontNameMax = 32;
constexpr int32_t kStMacroNameMax = 15;
constexpr size_t kResultMax = 254;  // the shared result buffer holds 255 units with its zero

// Every per-kind and per-preset accessor checks its index through these; an index outside the
// range reads a fixed fallback and writes nothing.
bool ObjKindOk(int kind) { return kind >= 0 && kind < CMyGlobal::kObjKinds; }
bool PresetOk(int preset) { return preset >= 0 && preset < CMyGlobal::kPresets; }

}  // namespace

// The fold tables are built before the options are reset, and loading the options file is left to
// LoadIni.
CMyGlobal::CMyGlobal() {
  BuildFoldTables();
  ClearOptions();
}

// Every option at its construction value: the defaults of the options file, except the two XML
// ratios and the export extension, which loading fills in when the file lacks them.
void CMyGlobal::ClearOptions() {
  m_kavId = 0;
  m_formBookNo.fill(-1);
  m_winMax.fill(false);
  m_formLeft.fill(0);
  m_formTop.fill(0);
  m_formWidth.fill(0);
  m_formHeight.fill(0);
  m_expIniKind = 1;
  m_expDefKaku.clear();
  for (auto& h : m_history) h.clear();
  m_toolView = true;
  m_retDir = false;
  m_undoSize = 1000000;
  m_expCharCode = 10;
  m_impCharCode = -1;
  m_expBom = 1;
  m_expRetKind = 0;
  m_xmlYRitu = 0;
  m_xmlXRitu = 0;
  m_prnScrFit = true;
  m_prnMarginLine = true;
  m_calOn = -1;
  m_numberPrecision = 15;
  m_dblFormDigits = 3;
  m_floatSyosu = 1;
  m_gridSize = 4;
  m_formulaMark = 1;
  // Sets the cursor colour together with its kind.
  SetCursorColorKind(0);
  m_cellRetView = m_cpDblRetOnly = m_tabRetWarn = m_tabDblWarn = true;
  m_flDblRetOnly = m_bflOn = true;
  m_backupListMax = 100;
  m_backupOneMax = 3;
  // A null name clears the name, height and weight, so GetDefaultFontName falls back to its
  // built-in font.
  SetDefaultFont(nullptr, 0, 0);
  m_fitMarginW = 16;
  m_fitMarginH = 0;
  // The member arrays hold 10 entries but the table fills only the first kObjKinds, so entries 6
  // to 9 stay 0.
  m_objPenColor.fill(0);
  m_objBackColor.fill(0);
  m_objPenWidth.fill(0);
  for (int k = 0; k < kObjKinds; ++k) {
    m_objPenColor[k] = kObjKindDefaults[k].pen;
    m_objBackColor[k] = kObjKindDefaults[k].back;
    m_objPenWidth[k] = kObjKindDefaults[k].width;
  }
  m_objImgWaku = 0;
  for (int p = 0; p < kPresets; ++p) {
    m_selBack[p] = kPresetTable[p].back;
    m_selPen[p] = kPresetTable[p].pen;
    m_selPen2[p] = kPresetTable[p].pen2;
  }
  m_macroLoopMax = 100000;
  m_stMacroName.clear();
  m_userKey.fill(0);
  m_userSKey.fill(0);
  m_prnKind = 0;
  m_findCursorKind = 1;
  m_findKindSel = 0;
  m_replaceConfirm = kReplaceOnScreen;
  m_ignoreChars = u"-";
}

// Copies at most kResultMax units: a 300-unit text comes back as its first 254 units. The pointer
// stays valid only until the next call that writes m_result.
const char16_t* CMyGlobal::Result(const std::u16string& text) {
  m_result.assign(text, 0, std::min(text.size(), kResultMax));
  return m_result.c_str();
}

// Only 0, 2 and 10 are kept; any other code becomes 10 for export here and -1 for import below,
// each option's construction value.
void CMyGlobal::SetExpCharCode(int32_t code) {
  m_expCharCode = (code == 0 || code == 2 || code == 10) ? code : 10;
}

void CMyGlobal::SetImpCharCode(int32_t code) {
  m_impCharCode = (code == 0 || code == 2 || code == 10) ? code : -1;
}

// Values below -1 are ignored, and values above 1000000 are lowered to 1000000.
void CMyGlobal::SetCalOn(int32_t value) {
  if (value < -1) return;
  m_calOn = value > 1000000 ? 1000000 : value;
}

// These range setters ignore an out-of-range value, unlike the margin and loop setters below,
// which clamp it.
void CMyGlobal::SetDblFormDigits(int32_t digits) {
  if (digits >= 0 && digits <= 5) m_dblFormDigits = digits;
}

void CMyGlobal::SetFloatSyosu(int32_t digits) {
  if (digits >= 0 && digits <= 5) m_floatSyosu = digits;
}

void CMyGlobal::SetGridSize(int32_t size) {
  if (size >= 0 && size <= 16) m_gridSize = size;
}

void CMyGlobal::SetCursorColorKind(int32_t kind) {
  if (kind == 1) {
    m_cursorColorKind = 1;
    m_cursorColor = 0x006C96;
  } else if (kind == 9) {
    m_cursorColorKind = 9;
    m_cursorColor = 0xFFFFFF;
  } else {
    m_cursorColorKind = 0;
    m_cursorColor = 0x053239;
  }
}

void CMyGlobal::SetBackupListMax(int32_t n) {
  if (n >= 10 && n <= 200) m_backupListMax = n;
}

void CMyGlobal::SetBackupOneMax(int32_t n) {
  if (n >= 1 && n <= 9) m_backupOneMax = n;
}

void CMyGlobal::SetFitMarginW(int32_t px) { m_fitMarginW = std::clamp(px, 0, 100); }

void CMyGlobal::SetFitMarginH(int32_t px) { m_fitMarginH = std::clamp(px, 0, 100); }

void CMyGlobal::SetMacroLoopMax(int32_t n) { m_macroLoopMax = std::clamp(n, 1, 500000000); }

// A name longer than kStMacroNameMax units is ignored and the old name stays.
void CMyGlobal::SetStMacroName(const char16_t* name) {
  std::u16string_view v = plat::View(name);
  if (static_cast<int>(v.size()) <= kStMacroNameMax) m_stMacroName.assign(v);
}

// A missing dot is added and at most 5 units are kept, dot included. So "txt" gives ".txt",
// "abcdef" gives ".abcd", and "." alone leaves the extension empty.
void CMyGlobal::SetExportExtension(const char16_t* text) {
  std::u16string_view v = plat::View(text);
  m_expDefKaku.clear();
  if (v.empty()) return;
  if (v.front() != u'.') m_expDefKaku.push_back(u'.');
  for (char16_t c : v) {
    if (m_expDefKaku.size() >= 5) break;
    m_expDefKaku.push_back(c);
  }
  if (m_expDefKaku == u".") m_expDefKaku.clear();
}

// Height and weight are stored only together with a usable name (non-null, non-empty, at most 32
// units); otherwise all three are reset.
void CMyGlobal::SetDefaultFont(const char16_t* name, int32_t height, int32_t weight) {
  std::u16string_view v = plat::View(name);
  if (name && !v.empty() && static_cast<int>(v.size()) <= kDefaultFontNameMax) {
    m_defFontName.assign(v);
    m_defFontHeight = height;
    m_defFontWeight = weight;
  } else {
    m_defFontName.clear();
    m_defFontHeight = 0;
    m_defFontWeight = 0;
  }
}

// The fallback name comes from the shared result buffer, while a stored name comes from its own
// string.
const char16_t* CMyGlobal::GetDefaultFontName() {
  if (m_defFontName.empty()) return Result(u"ＭＳ ゴシック");
  return m_defFontName.c_str();
}

// Storing a rectangle also clears the slot's maximised flag.
void CMyGlobal::SetFormRect(int slot, int32_t left, int32_t top, int32_t width, int32_t height) {
  if (slot < 0 || slot > 3) return;
  m_formLeft[slot] = left;
  m_formTop[slot] = top;
  m_formWidth[slot] = width;
  m_formHeight[slot] = height;
  m_winMax[slot] = false;
}

bool CMyGlobal::ApplyFormRect(
    int slot, const std::function<void(int32_t, int32_t, int32_t, int32_t)>& moveWindow) const {
  if (slot < 0 || slot > 3 || !moveWindow) return false;
  // A zero width or height stands for a slot that never had a rectangle stored.
  if (m_formWidth[slot] == 0 || m_formHeight[slot] == 0) return false;
  moveWindow(m_formLeft[slot], m_formTop[slot], m_formWidth[slot], m_formHeight[slot]);
  return true;
}

void CMyGlobal::SetWinMax(int slot, bool on) {
  if (slot >= 0 && slot <= 3) m_winMax[slot] = on;
}

bool CMyGlobal::GetWinMax(int slot) const { return slot >= 0 && slot <= 3 && m_winMax[slot]; }

// Book slots are bounded by the array's 5 entries, not by the 0 to 3 bound of the window slots.
void CMyGlobal::SetFormBookNo(int slot, int32_t book) {
  if (slot >= 0 && slot < static_cast<int>(m_formBookNo.size())) m_formBookNo[slot] = book;
}

int32_t CMyGlobal::GetFormBookNo(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(m_formBookNo.size())) return -1;
  return m_formBookNo[slot];
}

// The path moves to the front. The slot it fills is the first empty slot, or the first ASCII
// case-insensitive match, or else the last slot, whose entry is dropped. For A B C D E, adding C
// gives C A B D E, and adding F gives F A B C D.
void CMyGlobal::AddHistoryPath(const char16_t* path) {
  std::u16string_view v = plat::View(path);
  if (v.empty() || static_cast<int>(v.size()) > kPathMax) return;
  int n = kHistoryCount - 1;
  for (int i = 0; i < kHistoryCount; ++i) {
    if (m_history[i].empty() || plat::StrICmpAscii(m_history[i], v) == 0) {
      n = i;
      break;
    }
  }
  for (int i = n; i > 0; --i) m_history[i] = m_history[i - 1];
  m_history[0].assign(v);
}

const char16_t* CMyGlobal::GetHistoryPath(int index) const {
  if (index < 0 || index >= kHistoryCount) return u"";
  return m_history[index].c_str();
}

void CMyGlobal::SetUserKey(int index, int32_t code, bool shifted) {
  if (index < 0 || index >= kUserKeyCount) return;
  (shifted ? m_userSKey : m_userKey)[index] = code;
}

// An index outside 0 to 9 reads 0 for both key sets.
int32_t CMyGlobal::GetUserKey(int index, bool shifted) const {
  if (index < 0 || index >= kUserKeyCount) return 0;
  // Shift+Ctrl+2 is taken by the program itself.
  if (shifted && index == 1) return -1;
  return (shifted ? m_userSKey : m_userKey)[index];
}

uint32_t CMyGlobal::GetObjPenColor(int kind) const { return ObjKindOk(kind) ? m_objPenColor[kind] : 0; }
uint32_t CMyGlobal::GetObjBackColor(int kind) const { return ObjKindOk(kind) ? m_objBackColor[kind] : 0; }
int32_t CMyGlobal::GetObjPenWidth(int kind) const { return ObjKindOk(kind) ? m_objPenWidth[kind] : 0; }

void CMyGlobal::SetObjPenColor(int kind, uint32_t colour) {
  if (ObjKindOk(kind)) m_objPenColor[kind] = colour;
}

void CMyGlobal::SetObjBackColor(int kind, uint32_t colour) {
  if (ObjKindOk(kind)) m_objBackColor[kind] = colour;
}

void CMyGlobal::SetObjPenWidth(int kind, int32_t width) {
  // Widths outside 1 to 3 are ignored.
  if (ObjKindOk(kind) && width >= 1 && width <= 3) m_objPenWidth[kind] = width;
}

uint32_t CMyGlobal::GetObjPenColorDefault(int kind) { return ObjKindOk(kind) ? kObjKindDefaults[kind].pen : 0; }
uint32_t CMyGlobal::GetObjBackColorDefault(int kind) { return ObjKindOk(kind) ? kObjKindDefaults[kind].back : 0; }
int32_t CMyGlobal::GetObjPenWidthDefault(int kind) { return ObjKindOk(kind) ? kObjKindDefaults[kind].width : 0; }

// An out-of-range preset reads a white background and black pens.
uint32_t CMyGlobal::GetObjSelBackColor(int preset) const { return PresetOk(preset) ? m_selBack[preset] : 0xFFFFFF; }
uint32_t CMyGlobal::GetObjSelPenColor(int preset) const { return PresetOk(preset) ? m_selPen[preset] : 0; }
uint32_t CMyGlobal::GetObjSelPen2Color(int preset) const { return PresetOk(preset) ? m_selPen2[preset] : 0; }

void CMyGlobal::SetObjSelBackColor(int preset, uint32_t colour) {
  if (PresetOk(preset)) m_selBack[preset] = colour;
}

void CMyGlobal::SetObjSelPenColor(int preset, uint32_t colour) {
  if (PresetOk(preset)) m_selPen[preset] = colour;
}

void CMyGlobal::SetObjSelPen2Color(int preset, uint32_t colour) {
  if (PresetOk(preset)) m_selPen2[preset] = colour;
}

uint32_t CMyGlobal::GetObjSelBackColorDefault(int preset) { return PresetOk(preset) ? kPresetTable[preset].back : 0xFFFFFF; }
uint32_t CMyGlobal::GetObjSelPenColorDefault(int preset) { return PresetOk(preset) ? kPresetTable[preset].pen : 0; }
uint32_t CMyGlobal::GetObjSelPen2ColorDefault(int preset) { return PresetOk(preset) ? kPresetTable[preset].pen2 : 0; }

namespace {

// Fixed-point text of value with the given decimals, rounded the way the platform's formatter
// does: first to `precision` significant decimal digits, then half up at the last decimal shown
// (so that 1.2345 gives 1.235 although its binary value lies just below). An integer part of
// more than `precision` digits gives exponent notation.
std::string FixedText(double value, int precision, int decimals) {
  char buf[64];
  // Infinities and NaN are printed by %f as they are.
  if (!std::isfinite(value)) {
    std::snprintf(buf, sizeof buf, "%f", value);
    return buf;
  }
  // The magnitude is printed with precision significant digits and its mantissa digits are
  // collected. With precision 15, 1.2345 gives digits 123450000000000 and exponent 0.
  std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
  std::string digits;
  const char* p = buf;
  for (; *p && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  }
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  // The exponent form is printed from the signed value, so its sign needs no handling below.
  if (exponent + 1 > precision) {
    std::snprintf(buf, sizeof buf, "%.*E", precision - 1, value);
    return buf;
  }
  // digits d0 d1 ... stand for d0.d1d2... x 10^exponent; keep those down to the last decimal.
  int intDigits = exponent + 1;
  // keep counts the digits through the last decimal shown. For 1.2345 with 3 decimals, keep is 4,
  // kept is 1234, and the next digit 5 rounds it up to 1235.
  int keep = intDigits + decimals;
  std::string kept;
  if (keep >= 0) {
    kept = digits.substr(0, std::min<size_t>(keep, digits.size()));
    kept.resize(keep, '0');
    if (keep < static_cast<int>(digits.size()) && digits[keep] >= '5') {
      int i = keep - 1;
      // A carry runs through trailing nines, and past the first digit it adds a leading 1. For
      // 9.996 with 2 decimals, 999 becomes 1000 with two integer digits, giving 10.00.
      for (; i >= 0 && kept[i] == '9'; --i) kept[i] = '0';
      if (i >= 0) {
        ++kept[i];
      } else {
        kept.insert(kept.begin(), '1');
        ++intDigits;
      }
    }
  } else if (keep == -1 && digits[0] >= '5') {
    kept = "1";  // 0.006 with two decimals rounds up to 0.01
    intDigits = 1 - decimals;
  }
  // Leading zeros for a value below 1, then the point.
  std::string whole, fraction;
  // For 0.05 with 3 decimals, intDigits is -1 and kept is 50, so one leading zero gives the
  // fraction 050 and the text 0.050.
  if (intDigits > 0) {
    whole = kept.substr(0, std::min<size_t>(intDigits, kept.size()));
    fraction = kept.substr(whole.size());
  } else {
    whole = "0";
    fraction = std::string(-intDigits, '0') + kept;
  }
  fraction.resize(decimals, '0');
  std::string text = whole;
  if (decimals > 0) text += "." + fraction;
  // The sign is added only when a non-zero digit survives, so -0.0001 with 3 decimals gives 0.000.
  const bool zero = text.find_first_not_of("0.") == std::string::npos;
  if (value < 0 && !zero) text.insert(text.begin(), '-');
  return text;
}

}  // namespace

const char16_t* CMyGlobal::FormatNumber(double value) {
  // Rounds first to m_numberPrecision significant digits, then to m_dblFormDigits decimals.
  std::u16string text = plat::FromUtf8(FixedText(value, m_numberPrecision, m_dblFormDigits));
  const int digits = m_dblFormDigits;
  const int len = static_cast<int>(text.size());
  // Trimming applies only when the unit before the last digits units is a point, so the exponent
  // form is left untrimmed. With 3 decimals, 1.500 becomes 1.5 and 2.000 becomes 2.
  if (digits > 0 && len > digits && text[len - digits - 1] == u'.') {
    int end = len;
    while (end > len - digits && text[end - 1] == u'0') --end;
    if (end == len - digits) --end;  // every decimal was zero: the point goes too
    text.resize(end);
  }
  return Result(text);
}
