#include "platform/base/text.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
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
  out.reserve(s.size() * 3);
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string FromUtf8(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    unsigned char b = (unsigned char)s[i];
    char32_t c;
    int extra;
    if (b < 0x80) {
      c = b;
      extra = 0;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      extra = 3;
    } else {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    bool ok = i + extra < n || extra == 0;
    if (ok) {
      for (int k = 1; k <= extra; ++k) {
        unsigned char cb = (unsigned char)s[i + k];
        if ((cb & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        c = (c << 6) | (cb & 0x3F);
      }
    }
    static const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
    if (!ok || c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    i += extra + 1;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += char16_t(0xD800 + (c >> 10));
      out += char16_t(0xDC00 + (c & 0x3FF));
    } else {
      out += char16_t(c);
    }
  }
  return out;
}

namespace {

// Runs iconv over the whole input; unconvertible input is replaced and skipped.
bool IconvAll(const char* to, const char* from, const char* in, size_t inLen, std::string& out,
              const char* replacement, size_t replacementLen, size_t skipUnit) {
  iconv_t cd = iconv_open(to, from);
  if (cd == (iconv_t)-1) return false;
  out.clear();
  std::vector<char> buf(4096);
  char* src = const_cast<char*>(in);
  size_t left = inLen;
  while (left > 0) {
    char* dst = buf.data();
    size_t room = buf.size();
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf.data(), buf.size() - room);
    if (r == (size_t)-1) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (truncated at the end): replace one unit and go on.
      out.append(replacement, replacementLen);
      size_t skip = skipUnit < left ? skipUnit : left;
      src += skip;
      left -= skip;
    }
  }
  char* dst = buf.data();
  size_t room = buf.size();
  iconv(cd, nullptr, nullptr, &dst, &room);
  out.append(buf.data(), buf.size() - room);
  iconv_close(cd);
  return true;
}

}  // namespace

bool ToCp932(std::u16string_view s, std::string& out) {
  return IconvAll("CP932", "UTF-16LE", reinterpret_cast<const char*>(s.data()), s.size() * 2, out, "?", 1,
                  2);
}

bool FromCp932(std::string_view s, std::u16string& out) {
  std::string bytes;
  static const char repl[2] = {char(0xFD), char(0xFF)};
  if (!IconvAll("UTF-16LE", "CP932", s.data(), s.size(), bytes, repl, 2, 1)) return false;
  out.assign(bytes.size() / 2, u'\0');
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  return true;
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
