// The compact form of a stored row: what a sheet keeps in memory for a row nobody is reading.
// A stored row (the book's own bytes: flags, row format, attributes, then cell items of a 2-byte
// header and a terminated text) spends four or five bytes a cell on headers and terminators that
// say the same thing row after row; UTF-16 text takes two bytes for every ASCII character. The
// compact form keeps the same content in fewer bytes and turns back into the identical bytes.
//
// Digits, dates and amounts take two characters a byte, kana one byte a unit. The layout is in
// row_compact_codes.h; it lives only in memory, never in a file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/db_limits.h"

namespace row_compact {

// Rows shorter than this are empty rows and stay as they are.
inline constexpr int kSmallestRow = kEmptyRecordBytes + 1;

// Writes the compact form of a stored row of length bytes into out (resized as needed) and
// returns its length; 0 when the row is kept as it is (too short, or no smaller compact).
int Encode(const uint8_t* row, int length, std::vector<uint8_t>& out);
// Length of the stored row a compact form stands for.
int StoredLength(const uint8_t* compact);
// Writes the stored row (StoredLength bytes) of a compact form into out. (A compact form ends
// with its own end tag, so no length is needed to read it.)
void Decode(const uint8_t* compact, uint8_t* out);
// Whether a compact row holds something a byte search of its compact form can miss: a
// single-byte text that is not plain (read through the code page), or bytes kept as they are.
// Such a row must be read to be searched, as a stored row with such an item is.
bool NeedsReading(const uint8_t* compact);
// Writes the compact form of a new row straight from its cells' texts, as an import makes rows,
// without the stored form first, into the row's final place. A text is kept single-byte when
// single is allowed and each of its characters fits a single-byte text, as the stored form does.
class RowWriter {
 public:
  // Bytes the compact form of a row of at most capacity stored bytes may take.
  static int Bound(int capacity);
  // out: room for Bound(capacity) bytes, where the compact form is written from its first byte.
  RowWriter(uint8_t* out, int capacity);
  void Text(int format, const char16_t* text, size_t n, bool singleAllowed);
  void Empty(int format);
  // Ends the row behind header (flags and row format, no attributes); returns the length of the
  // compact form, which starts at out.
  int Finish(const uint8_t header[3]);

 private:
  uint8_t* m_start;
  uint8_t* m_p;
  int m_lengthBytes;  // bytes the stored length takes, fixed before the cells are written
  int m_previous = 1;
  int m_stored = 3 + 2;  // the header and the end marker
};

// Whether a UTF-16 cell of a compact row begins with the character lead (a formula's "="), or
// bytes are kept as they are: the rows worth expanding to look at their formulas.
bool MayHoldTextStartingWith(const uint8_t* compact, char lead);

// The bytes a UTF-16 text takes inside a compact UTF-16 cell.
std::string EncodeText(std::u16string_view text);
// The bytes a text takes inside a kana cell; empty when a unit lies outside U+3000..U+30FF.
std::string EncodeKana(std::u16string_view text);
// Whether a text is made of the characters a digit cell holds ("+,-./0123456789:"), one or more.
bool IsDigitText(std::u16string_view text);
// The whole bytes a digit text (IsDigitText) takes inside a digit cell when its first character
// starts a byte: an odd last character, which shares its byte with what follows, is left out.
std::string EncodeDigitPairs(std::u16string_view text);
// Whether a digit cell of a compact row holds a digit text (IsDigitText), read character by
// character: for texts too short to have whole bytes both ways.
bool DigitCellsHold(const uint8_t* compact, std::string_view text);

}  // namespace row_compact
