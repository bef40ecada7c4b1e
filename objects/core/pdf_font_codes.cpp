#include "objects/core/pdf_font_codes.h"

#include "objects/core/pdf_layout.h"

#include <qpdf/Buffer.hh>

#include <cstdint>
#include <memory>
#include <vector>

namespace pdftext {
namespace {

// Walks widths laid out as one run of codes from 0 within two bytes, entry by entry: each as the
// code after its last one and its widths, one a code (an array) or one for them all (a number).
// Returns how many codes they cover; 0 when they are not laid out so.
template <typename Entry>
size_t WalkWidths(QPDFObjectHandle widths, Entry entry) {
  std::vector<QPDFObjectHandle> w = widths.getArrayAsVector();
  long long next = 0;  // the codes covered so far
  for (size_t i = 0; i < w.size();) {
    if (!w[i].isInteger() || w[i].getIntValue() != next || i + 1 == w.size()) return 0;
    if (w[i + 1].isArray()) {
      next += w[i + 1].getArrayNItems();
      if (next > 0x10000) return 0;
      entry(static_cast<size_t>(next), w[i + 1]);
      i += 2;
    } else if (i + 2 < w.size() && w[i + 1].isInteger() && w[i + 1].getIntValue() >= next &&
               w[i + 1].getIntValue() < 0x10000) {  // past two bytes, and no end plus one to overflow
      next = w[i + 1].getIntValue() + 1;
      entry(static_cast<size_t>(next), w[i + 2]);
      i += 3;
    } else {
      return 0;
    }
  }
  return static_cast<size_t>(next);
}

// How many codes, from 0 up, the widths cover; 0 when they are not one run.
size_t WidthCount(QPDFObjectHandle widths) {
  return WalkWidths(widths, [](size_t, QPDFObjectHandle) {});
}

// The glyphs of the TrueType font the descendant embeds, where its codes are the font's glyph
// numbers.
size_t EmbeddedGlyphs(QPDFObjectHandle cid) {
  if (!cid.getKey("/CIDToGIDMap").isNameAndEquals("/Identity")) return 0;
  QPDFObjectHandle descriptor = cid.getKey("/FontDescriptor");
  if (!descriptor.isDictionary()) return 0;
  QPDFObjectHandle file = descriptor.getKey("/FontFile2");
  if (!file.isStream()) return 0;
  std::shared_ptr<Buffer> data = file.getStreamData(qpdf_dl_generalized);
  return TrueTypeGlyphs(std::string_view(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()));
}

uint32_t BigEndian(std::string_view bytes, size_t at, size_t n) {
  uint32_t v = 0;
  for (size_t i = 0; i < n; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
  return v;
}

}  // namespace

QPDFObjectHandle Descendant(QPDFObjectHandle font) {
  QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
  if (!descendants.isArray() || descendants.getArrayNItems() != 1) return QPDFObjectHandle::newNull();
  return descendants.getArrayItem(0);
}

size_t TrueTypeGlyphs(std::string_view font) {
  constexpr size_t kHeader = 12, kRecord = 16, kMaxpGlyphs = 4;
  if (font.size() < kHeader) return 0;
  const uint32_t version = BigEndian(font, 0, 4);
  if (version != 0x00010000 && version != 0x74727565) return 0;  // 1.0 or "true"
  const size_t tables = BigEndian(font, 4, 2);
  if (kHeader + tables * kRecord > font.size()) return 0;
  for (size_t rec = kHeader; rec < kHeader + tables * kRecord; rec += kRecord) {
    if (font.substr(rec, 4) != "maxp") continue;
    const uint64_t offset = BigEndian(font, rec + 8, 4), length = BigEndian(font, rec + 12, 4);
    if (length < kMaxpGlyphs + 2 || offset + length > font.size()) return 0;
    return BigEndian(font, static_cast<size_t>(offset) + kMaxpGlyphs, 2);
  }
  return 0;
}

size_t CodeCount(QPDFObjectHandle font) {
  QPDFObjectHandle cid = Descendant(font);
  if (!cid.isDictionary()) return 0;
  // Widths that are no array are none: every glyph has the default width.
  QPDFObjectHandle widths = cid.getKey("/W");
  return widths.isArray() ? WidthCount(widths) : EmbeddedGlyphs(cid);
}

std::optional<QPDFObjectHandle> WidthsWithNone(QPDFObjectHandle cid, const std::vector<uint16_t>& codes, size_t codeCount,
                                               size_t added) {
  if (!cid.isDictionary() || (codes.empty() && added == 0) || codeCount + added > 0x10000) return std::nullopt;
  const QPDFObjectHandle none = QPDFObjectHandle::newInteger(0);
  QPDFObjectHandle widths = cid.getKey("/W");
  if (HasKey(cid, "/W") && !widths.isArray()) return std::nullopt;
  if (!widths.isArray()) {
    std::vector<QPDFObjectHandle> listed;
    for (uint16_t code : codes) {
      listed.push_back(QPDFObjectHandle::newInteger(code));
      listed.push_back(QPDFObjectHandle::newArray({none}));
    }
    if (added) {
      listed.push_back(QPDFObjectHandle::newInteger(static_cast<long long>(codeCount)));
      listed.push_back(QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>(added, none)));
    }
    return QPDFObjectHandle::newArray(listed);
  }
  std::vector<QPDFObjectHandle> byCode;
  const size_t count = WalkWidths(widths, [&](size_t end, QPDFObjectHandle given) {
    if (given.isArray()) {
      for (QPDFObjectHandle width : given.aitems()) byCode.push_back(width);
    } else {
      byCode.resize(end, given);
    }
  });
  if (count == 0 || (added && count != codeCount)) return std::nullopt;
  byCode.resize(count + added, none);
  bool changed = added > 0;
  for (uint16_t code : codes) {
    if (code >= count) return std::nullopt;
    if (byCode[code].isNumber() && byCode[code].getNumericValue() == 0) continue;
    byCode[code] = none;
    changed = true;
  }
  if (!changed) return std::nullopt;
  return QPDFObjectHandle::newArray({QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newArray(byCode)});
}

}  // namespace pdftext
