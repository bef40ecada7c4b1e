#include "platform/base/text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace plat {

size_t StrLen(const char16_t* s) {
  if (!s) return 0;
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

int StrCmp(const char16_t* a, const char16_t* b) {
  static const char16_t empty = 0;
  if (!a) a = &empty;
  if (!b) b = &empty;
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  return int(*a) - int(*b);
}

size_t StrCopy(char16_t* dst, size_t cap, const char16_t* src) {
  if (!dst || cap == 0) return 0;
  size_t n = 0;
  if (src) {
    while (n + 1 < cap && src[n]) {
      dst[n] = src[n];
      ++n;
    }
  }
  dst[n] = 0;
  return n;
}

std::u16string_view View(const char16_t* s) { return s ? std::u16string_view(s) : std::u16string_view(); }

std::string ToUtf8(std::u16string_view s) {
  std::string out;
  AppendUtf8(s, out);
  return out;
}

size_t Utf8Length(std::u16string_view s) {
  size_t length = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c < 0x80) {
      length += 1;
    } else if (c < 0x800) {
      length += 2;
    } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      length += 4;
      ++i;
    } else {
      length += 3;
    }
  }
  return length;
}

void PutUtf8(std::u16string_view s, char* out) {
  size_t k = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c < 0x80) {
      out[k++] = char(c);
      continue;
    }
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x800) {
      out[k++] = char(0xC0 | (c >> 6));
      out[k++] = char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out[k++] = char(0xE0 | (c >> 12));
      out[k++] = char(0x80 | ((c >> 6) & 0x3F));
      out[k++] = char(0x80 | (c & 0x3F));
    } else {
      out[k++] = char(0xF0 | (c >> 18));
      out[k++] = char(0x80 | ((c >> 12) & 0x3F));
      out[k++] = char(0x80 | ((c >> 6) & 0x3F));
      out[k++] = char(0x80 | (c & 0x3F));
    }
  }
}

void AppendUtf8(std::u16string_view s, std::string& text) {
  // The exact length first, so that the bytes are written in place with one resize.
  const size_t start = text.size();
  text.resize(start + Utf8Length(s));
  PutUtf8(s, text.data() + start);
}

std::u16string FromUtf8(std::string_view s) {
  std::u16string out;
  AppendFromUtf8(s, out);
  return out;
}

void AppendFromUtf8(std::string_view s, std::u16string& text) {
  // No input byte gives more than one unit (four bytes give at most two), so the output is
  // written in place and trimmed at the end.
  const size_t start = text.size();
  text.resize(start + s.size());
  char16_t* out = text.data() + start;
  size_t k = 0;
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    unsigned char b = (unsigned char)s[i];
    if (b < 0x80) {
      out[k++] = char16_t(b);
      ++i;
      continue;
    }
    char32_t c;
    int extra;
    if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      extra = 3;
    } else {
      out[k++] = u'\uFFFD';
      ++i;
      continue;
    }
    bool ok = i + extra < n;
    if (ok) {
      for (int m = 1; m <= extra; ++m) {
        unsigned char cb = (unsigned char)s[i + m];
        if ((cb & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        c = (c << 6) | (cb & 0x3F);
      }
    }
    static const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
    if (!ok || c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out[k++] = u'\uFFFD';
      ++i;
      continue;
    }
    i += extra + 1;
    if (c >= 0x10000) {
      c -= 0x10000;
      out[k++] = char16_t(0xD800 + (c >> 10));
      out[k++] = char16_t(0xDC00 + (c & 0x3FF));
    } else {
      out[k++] = char16_t(c);
    }
  }
  text.resize(start + k);
}

namespace {

// One converter per direction and thread, opened on first use: opening one costs far more than
// converting a cell, and the sheet converts cell after cell.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (Ok()) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Ok() const { return m_cd != (iconv_t)-1; }
  iconv_t Get() const { return m_cd; }

 private:
  iconv_t m_cd;
};

// Runs iconv over the whole input into out (replaced); unconvertible input is replaced and skipped.
// The converter is left in its initial state for the next caller.
bool IconvAll(const Converter& converter, const char* in, size_t inLen, std::string& out,
              const char* replacement, size_t replacementLen, size_t skipUnit) {
  if (!converter.Ok()) return false;
  iconv_t cd = converter.Get();
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in);
  size_t left = inLen;
  size_t used = 0;
  out.resize(inLen * 2 + 16);
  const auto convert = [&](bool flush) {
    char* dst = out.data() + used;
    size_t room = out.size() - used;
    const size_t r = flush ? iconv(cd, nullptr, nullptr, &dst, &room) : iconv(cd, &src, &left, &dst, &room);
    used = out.size() - room;
    return r;
  };
  while (left > 0) {
    if (convert(false) != (size_t)-1) continue;
    if (errno == E2BIG) {
      out.resize(out.size() * 2 + 16);
      continue;
    }
    // EILSEQ or EINVAL (truncated at the end): replace one unit and go on.
    if (out.size() - used < replacementLen) out.resize(out.size() * 2 + replacementLen);
    std::memcpy(out.data() + used, replacement, replacementLen);
    used += replacementLen;
    size_t skip = skipUnit < left ? skipUnit : left;
    src += skip;
    left -= skip;
  }
  while (convert(true) == (size_t)-1 && errno == E2BIG) out.resize(out.size() * 2 + 16);
  out.resize(used);
  return true;
}

const Converter& ToCp932Converter() {
  thread_local Converter converter("CP932", "UTF-16LE");
  return converter;
}

const Converter& FromCp932Converter() {
  thread_local Converter converter("UTF-16LE", "CP932");
  return converter;
}

}  // namespace

bool ToCp932(std::u16string_view s, std::string& out) {
  return IconvAll(ToCp932Converter(), reinterpret_cast<const char*>(s.data()), s.size() * 2, out, "?", 1, 2);
}

bool FromCp932(std::string_view s, std::u16string& out) {
  // Bytes below 0x80 are the same characters in both codes, and most texts are only those.
  size_t ascii = 0;
  while (ascii < s.size() && static_cast<unsigned char>(s[ascii]) < 0x80) ++ascii;
  if (ascii == s.size()) {
    out.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) out[i] = char16_t(static_cast<unsigned char>(s[i]));
    return true;
  }
  thread_local std::string bytes;
  static const char repl[2] = {char(0xFD), char(0xFF)};
  if (!IconvAll(FromCp932Converter(), s.data(), s.size(), bytes, repl, 2, 1)) return false;
  out.resize(bytes.size() / 2);
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return true;
}

namespace {

// The units the converter gives for bytes, with FromCp932's replacement of what it refuses.
std::u16string ConvertForTable(const Converter& converter, const char* bytes, size_t n) {
  thread_local std::string out;
  static const char repl[2] = {char(0xFD), char(0xFF)};
  if (!IconvAll(converter, bytes, n, out, repl, 2, 1)) return {};
  std::u16string units(out.size() / 2, u'\0');
  std::memcpy(units.data(), out.data(), units.size() * 2);
  return units;
}

std::unique_ptr<Cp932Map> MakeCp932Map() {
  Converter converter("UTF-16LE", "CP932");
  if (!converter.Ok()) return nullptr;
  auto map = std::make_unique<Cp932Map>();
  std::memset(map.get(), 0, sizeof(Cp932Map));
  for (int b = 0; b < 256; ++b) {
    const char one[1] = {char(b)};
    const char two[2] = {char(b), 'A'};
    const std::u16string alone = ConvertForTable(converter, one, 1);
    const std::u16string followed = ConvertForTable(converter, two, 2);
    if (IsCp932Lead(uint8_t(b))) {
      // A lead byte is nothing by itself.
      if (alone != u"\uFFFD") return nullptr;
      continue;
    }
    // Any other byte is a character (or refused) by itself and leaves the byte after it alone.
    if (alone.size() != 1 || followed != alone + u"A") return nullptr;
    if (b != 0 && alone[0] != u'\uFFFD') map->single[b] = alone[0];
  }
  for (int lead = 0x80; lead < 256; ++lead) {
    if (!IsCp932Lead(uint8_t(lead))) continue;
    for (int trail = 0x40; trail < 256; ++trail) {
      const char pair[2] = {char(lead), char(trail)};
      const std::u16string units = ConvertForTable(converter, pair, 2);
      // Two bytes that give one unit are one character: had the converter refused the lead
      // byte, it would have given the replacement and then the trail byte's own unit.
      if (units.size() == 1 && units[0] != u'\uFFFD') map->pair[lead][trail] = units[0];
    }
  }
  return map;
}

}  // namespace

const Cp932Map* Cp932Table() {
  static const std::unique_ptr<Cp932Map> map = MakeCp932Map();
  return map.get();
}

char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }
char16_t AsciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

int StrICmpAscii(std::u16string_view a, std::u16string_view b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    char16_t x = AsciiLower(a[i]), y = AsciiLower(b[i]);
    if (x != y) return int(x) - int(y);
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace plat
