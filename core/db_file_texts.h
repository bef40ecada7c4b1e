// Chunk layout and refusal texts of a sheet's block in the book file.
#pragma once
#include <cstdint>

namespace sheetfile {
// ReadSheet builds text from the first four UTF-16 units of the 12-byte head, up to the first zero
// unit, and refuses the block unless it equals this.
inline constexpr const char16_t* kMagic = u"DB";
inline constexpr int32_t kVersion = 1;
// Chunk types.
inline constexpr uint16_t kChunkEnd = 0;
inline constexpr uint16_t kChunkName = 2;
// Exactly one header chunk of kHeaderBytes is accepted; a second one is refused.
inline constexpr uint16_t kChunkHeader = 3;
inline constexpr uint16_t kChunkFont = 20;
inline constexpr uint16_t kChunkFormat = 30;
inline constexpr uint16_t kChunkColumn = 40;
// A row chunk longer than kMaxRowBytes, or one past kMaxRows, reaches ReadSheet's switch and is
// refused there.
inline constexpr uint16_t kChunkRow = 60;
// Chunk sizes.
inline constexpr uint32_t kHeaderBytes = 40;
// The first sizeof(CellFont) bytes hold the font; offset 100 of font 0 carries the sheet's default
// column width.
inline constexpr uint32_t kFontBytes = 140;
inline constexpr uint32_t kFormatBytes = 32;
// Only these leading bytes of a format are copied in and out, the rest are written as zeros, and
// byte 12 is the font index the reader checks.
inline constexpr uint32_t kFormatUsedBytes = 19;
// Format as a 16-bit value at offset 0 and width as a 32-bit value at offset 4.
inline constexpr uint32_t kColumnBytes = 48;
// A larger chunk is refused with kChunkSize before its data is read.
inline constexpr uint32_t kMaxChunkBytes = 1000000;
// An item larger than this makes WalkRecord return -10.
inline constexpr int kMaxItemBytes = 4004;
inline constexpr int kMaxFormatCount = 32700;  // a count of 32701 or more is refused
}  // namespace sheetfile

namespace sheetmsg {
inline constexpr const char16_t* kShort = u"不正なファイルです。";
inline constexpr const char16_t* kNotSheet = u"読込できないファイルです。";
inline constexpr const char16_t* kBroken = u"整合性がとれていません。";
inline constexpr const char16_t* kChunkSize = u"指定領域のサイズが不正です。";
inline constexpr const char16_t* kNoMemory = u"領域確保できませんでした。";
inline constexpr const char16_t* kNameOver = u"サイズオーバー";
inline constexpr const char16_t* kTooManyColumns = u"カラム数の最大数を超えました。";
inline constexpr const char16_t* kTooManyFormats = u"フォーマット数の最大数を超えました。";
inline constexpr const char16_t* kTooManyFonts = u"フォント数の最大数を超えました。";
inline constexpr const char16_t* kFontSize = u"フォントサイズが不整合";
inline constexpr const char16_t* kFontCount = u"フォント数の不整合";
inline constexpr const char16_t* kFormatSize = u"フォーマットサイズが不整合";
inline constexpr const char16_t* kFormatFontRead = u"フォント数に不整合が発生";
inline constexpr const char16_t* kFormatFontHeader = u"フォーマット情報のフォント数が不整合";
inline constexpr const char16_t* kFormatCount = u"フォーマット数の不整合";
inline constexpr const char16_t* kColumnSize = u"フィールドサイズが不整合";
inline constexpr const char16_t* kColumnCount = u"フィールド数の不整合";
inline constexpr const char16_t* kRowSize = u"レコード内のデータサイズが不正";
// Followed by the code and ")".
inline constexpr const char16_t* kRowBroken = u"レコード内のデータ不整合(";
// Shown by Save when a column entry cannot be read; that column is written as format 1 with
// kDefaultColumnWidth.
inline constexpr const char16_t* kColumnRepaired = u"カラム情報に不備が発生したため修正します。";
// Title of the prompt above.
inline constexpr const char16_t* kCaution = u"注意";
}  // namespace sheetmsg
