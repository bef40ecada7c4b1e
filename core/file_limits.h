// Limits and message texts of the file layer (CMyFile, the path helpers, CMyIni), kept in one place
// so that a texts' audit is one file.
#pragma once
#include <cstddef>
#include <cstdint>

namespace filelimits {

// A path holds at most 259 characters; 260 is refused.
inline constexpr size_t kMaxPath = 259;
// Units of the message member of CMyFile (64 characters and the terminator).
inline constexpr size_t kMessageUnits = 65;

// Sizes of the binary records.
inline constexpr uint32_t kFileHeaderSize = 12;
inline constexpr uint32_t kRecordHeaderSize = 8;
// Slack of the block buffer: a new buffer is n + 1000 bytes plus 10 zero bytes, so that reading
// record after record allocates once per size high-water mark.
inline constexpr size_t kBlockGrowth = 1000;
inline constexpr size_t kBlockSlack = 10;

// The text reader's window: raw bytes per refill, and the positions past which a decoder stops
// so that a character or a CR LF pair is never split between two refills.
inline constexpr size_t kRawChunk = 64 * 1024;
inline constexpr size_t kStopAnsi = kRawChunk - 4;
inline constexpr size_t kStopUtf8 = kRawChunk - 15;
inline constexpr size_t kStopUtf16 = kRawChunk - 4;
// Raw bytes read for one piece of CMyFile::ReadTextChunk.
inline constexpr size_t kTextChunkBytes = 1000;
// A field holds at most 5000 characters (a line break counts two).
inline constexpr size_t kMaxField = 5000;
// A quoted TSV field is recognised by looking at most this far ahead.
inline constexpr size_t kLookahead = 5000;
// Margin before the end of the window at which the look ahead fetches more text.
inline constexpr size_t kLookaheadMargin = 10;
// Bytes guessed from when a file has no byte-order mark.
inline constexpr size_t kGuessBytes = 100;
// Pending written text is handed to the file once it reaches this size.
inline constexpr size_t kWriteBuffer = 64 * 1024;
// Binary records are handed to the file, and a file opened for reading is read, this many bytes
// at a time.
inline constexpr size_t kTaggedBuffer = 256 * 1024;

// Temporary names tried before giving up.
inline constexpr int kTempTries = 1000;

}  // namespace filelimits

namespace filemsg {
inline constexpr const char16_t* kOpenFailed = u"ファイルオープンに失敗しました。";
inline constexpr const char16_t* kAlreadyOpen = u"既に開かれています。";
inline constexpr const char16_t* kReadFailed = u"読み込み失敗";
inline constexpr const char16_t* kLineReadFailed = u"読込失敗";
inline constexpr const char16_t* kNoMemory = u"領域確保に失敗しました。";
inline constexpr const char16_t* kNameTooLong = u"ファイル名が長すぎます。";
}  // namespace filemsg
