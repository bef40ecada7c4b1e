// UTF-16 text services that the standard library lacks for char16_t: lengths, compares and
// bounded copies of terminated strings, and conversions between UTF-16, UTF-8 and the ANSI code
// page (Shift-JIS as Windows code page 932).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// Length in code units of a zero-terminated UTF-16 string (0 for null).
size_t StrLen(const char16_t* s);
// Ordinal compare of two terminated strings (null counts as empty): <0, 0, >0.
int StrCmp(const char16_t* a, const char16_t* b);
// Copies at most cap-1 units of src and terminates; returns the units copied. cap 0 copies nothing.
size_t StrCopy(char16_t* dst, size_t cap, const char16_t* src);
// View of a terminated string (empty for null).
std::u16string_view View(const char16_t* s);

// UTF-16 -> UTF-8. Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view s);
// ToUtf8 appended to out.
void AppendUtf8(std::u16string_view s, std::string& out);
// Bytes of s in UTF-8, and s written in UTF-8 at out (which has room for that many).
size_t Utf8Length(std::u16string_view s);
void PutUtf8(std::u16string_view s, char* out);
// UTF-8 -> UTF-16. Invalid bytes become U+FFFD.
std::u16string FromUtf8(std::string_view s);
// FromUtf8 appended to out.
void AppendFromUtf8(std::string_view s, std::u16string& out);

// UTF-16 -> code page 932. Characters without a mapping become '?'. Returns false when the
// converter is unavailable.
bool ToCp932(std::u16string_view s, std::string& out);
// Code page 932 -> UTF-16. An invalid or truncated sequence becomes U+FFFD. Returns false when the
// converter is unavailable.
bool FromCp932(std::string_view s, std::u16string& out);

// The first byte of a two-byte character of code page 932.
inline bool IsCp932Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Code page 932 by table, for decoders that go byte by byte. The table is filled from the very
// converter FromCp932 uses, so a unit found in it is exactly what FromCp932 gives for those bytes.
// A zero entry means the bytes need the converter's own handling (a lead byte alone, an invalid
// or unmapped sequence, NUL): the caller converts from there on with FromCp932. The table is
// only made when the converter takes exactly the IsCp932Lead bytes as lead bytes, so that the
// caller can also tell where the converter's characters end: after any other byte, whether the
// converter reads it alone or as a trail byte.
struct Cp932Map {
  // Unit of a byte that is a character by itself; zero for lead bytes and bytes without one.
  char16_t single[256];
  // Units of the two-byte characters: pair[lead][trail]; zero where the pair is not one.
  char16_t pair[256][256];
};
// The table, made on first use; null when the converter is unavailable.
const Cp932Map* Cp932Table();

// ASCII-only case folding helpers used by keyword and extension compares.
char16_t AsciiLower(char16_t c);
char16_t AsciiUpper(char16_t c);
// Case-insensitive compare over ASCII letters only (other units compare ordinally).
int StrICmpAscii(std::u16string_view a, std::u16string_view b);

// Literal helper: widen a plain ASCII/UTF-8 string to UTF-16.
inline std::u16string U16(std::string_view utf8) { return FromUtf8(utf8); }

}  // namespace plat
