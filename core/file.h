// CMyFile: the one class through which both programs read and write files. An object holds one open
// file for one file operation: tagged binary records (a 12-byte FileHeader, then 8-byte
// RecordHeaders with their data, and sections whose length is patched afterwards) and encoded
// delimited text (UTF-16LE, UTF-8 or Shift-JIS). Returned pointers point into the object's own
// buffers and stay valid until the next operation of the same kind or Close.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/pending_bytes.h"
#include "platform/base/files.h"

// Little-endian field helpers for the binary layouts built on this layer.
namespace le {
inline uint16_t GetU16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t GetU32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline int32_t GetI32(const uint8_t* p) { return int32_t(GetU32(p)); }
inline uint64_t GetU64(const uint8_t* p) { return uint64_t(GetU32(p)) | (uint64_t(GetU32(p + 4)) << 32); }
inline double GetF64(const uint8_t* p) {
  uint64_t v = GetU64(p);
  double d;
  std::memcpy(&d, &v, 8);
  return d;
}
inline void PutU16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void PutI32(uint8_t* p, int32_t v) { PutU32(p, uint32_t(v)); }
inline void PutU64(uint8_t* p, uint64_t v) {
  PutU32(p, uint32_t(v));
  PutU32(p + 4, uint32_t(v >> 32));
}
inline void PutF64(uint8_t* p, double d) {
  uint64_t v;
  std::memcpy(&v, &d, 8);
  PutU64(p, v);
}
}  // namespace le

// Character code of a text file.
enum MoziCode : int32_t {
  kMoziUtf16LE = 0,
  kMoziUtf16BE = 1,  // reported by DetectCharCode only; the object cannot hold it
  kMoziUtf8 = 2,
  kMoziAnsi = 10,  // Shift-JIS (code page 932)
  kMoziDetect = -1,
};
// Line end written by WriteNewLine.
enum RetKind : int32_t { kRetCrLf = 0, kRetCr = 1, kRetLf = 2 };
// When WriteField encloses a field in double quotes: never, always, on CR (and, with a separator
// other than TAB, on a quote or the separator), on CR or quote (or the separator).
enum QuoteMode : int32_t { kQuoteNever = 0, kQuoteAlways = 1, kQuoteOnBreak = 2, kQuoteOnBreakOrQuote = 3 };

// Which program the object serves: the macro tool's build records a byte-order mark, reads its
// options lines through the chunk decoder and decides 7-bit files by the code already set.
enum class FileFlavor { KavEd, KavMacro };

class CMyFile {
 public:
  explicit CMyFile(FileFlavor flavor = FileFlavor::KavEd);
  ~CMyFile();
  CMyFile(const CMyFile&) = delete;
  CMyFile& operator=(const CMyFile&) = delete;

  // --- life (file_tagged.cpp) ---
  // mode 0 read, 1 write (created or emptied), 2 read and write (created or emptied). 0 opened,
  // -1 failed or bad mode, -2 an open file is held already (it stays open). code goes to SetCharCode.
  // Modes 1 and 2 write a temporary beside the file that replaces it only at Close
  // (plat::File::Replace), so an abandoned or failed write keeps the old file.
  int Open(const std::u16string& path, int mode, int code = 0);
  // Hands pending text to the file, closes it and, for a written file, puts it in place. 0, or
  // the write code (-15/-16) when pending text could not be written or the file not replaced
  // (the old file is kept); then the error flag and code stay set.
  int Close();
  // Closes a written file without replacing the old one (a writer that gave up midway).
  void Discard();
  // Why the last open or replace of a written file failed.
  plat::ReplaceError ReplaceError() const { return m_file.LastReplaceError(); }
  bool IsOpen() const { return m_file.IsOpen(); }
  // Pending text to the file and the file to the disk; false on a failure.
  bool Flush();

  // --- error state ---
  uint32_t ErrorFlag() const { return m_errorFlag; }
  int32_t ErrorCode() const { return m_errorCode; }
  const std::u16string& Message() const { return m_message; }
  // Bytes written so far by the counted writers.
  uint32_t RunningTotal() const { return m_total; }

  // --- raw transfer ---
  // Bytes read (fewer at the end), 0 with code -2 on a read failure.
  uint32_t Read(void* buffer, uint32_t n);
  // Exactly n bytes in the block buffer, or null: -3 no memory, -4 fewer than n left, -5 read failure.
  // n 0 gives an empty text.
  const uint8_t* ReadBlock(uint32_t n);
  // Exactly n bytes into out (the caller's memory: a row read straight into its place); false
  // with the codes of ReadBlock (-4, -5) when they cannot all be read.
  bool ReadInto(void* out, uint32_t n);
  // Steps the reading back over the last n bytes read, which are read again next (a reader that
  // read a run of the file ahead of what it could take); false, with code -5, when the file
  // cannot be positioned.
  bool PutBack(uint32_t n);
  // n counted in the running total, or 0 with code -13.
  uint32_t Write(const void* data, uint32_t n);
  // n not counted (files that are not tagged), or 0 with code -14.
  uint32_t WriteUncounted(const void* data, uint32_t n);

  // --- tagged records ---
  // 12, or 0 with code -6. magic: up to three units.
  uint32_t WriteHeader(std::u16string_view magic, int32_t version);
  // 8 + n, or 0 with code -7 (header) / -8 (data).
  uint32_t WriteRecord(uint16_t tag, const void* data, uint32_t n);
  // Room for n more counted bytes, for a writer that builds its records in place (the rows of a
  // sheet are written out straight into it); valid until the next write of any kind. Null, with
  // code -13, when the bytes before it cannot be handed to the file or no memory is had.
  uint8_t* Reserve(uint32_t n);
  // The 8 header bytes of a record of n data bytes, for records built in reserved room. The
  // reserved bytes are zeros, so that files are reproducible.
  static void PutRecordHeader(uint8_t* at, uint16_t tag, uint32_t n);
  // 8 + 2 * (length + 1), or 0 with code -9 / -10.
  uint32_t WriteTextRecord(uint16_t tag, std::u16string_view text);
  // The record's data, or null (end of file, other tag, length differs when length > 0).
  const uint8_t* ReadRecord(uint16_t tag, int32_t length);
  // The record's text, or null when the tag differs or the text fails the check: limit is the most
  // characters (+1) accepted, check 1 refuses control characters, 2 lets CR LF pass.
  const char16_t* ReadTextRecord(uint16_t tag, int32_t limit, int check);
  // 8; offset gets the file offset of the section header. 0 with code -11.
  uint32_t BeginSection(uint16_t tag, uint32_t& offset);
  // Patches the header at offset; 8 when the file end equals the running total, else 0 (-12 when
  // the header cannot be written).
  uint32_t EndSection(uint16_t tag, uint32_t length, uint32_t offset);

  // --- text settings (file_text_write.cpp) ---
  void SetCharCode(int code);
  void SetQuoteMode(int mode);
  void SetSeparator(char16_t unit) { m_separator = unit; }
  void SetRetKind(int kind) { m_retKind = kind; }
  int GetCharCode() const { return m_moziCode; }
  int GetQuoteMode() const { return m_quoteMode; }
  char16_t GetSeparator() const { return m_separator; }
  int GetRetKind() const { return m_retKind; }

  // --- text detection and reading (file_text_detect.cpp, file_text_read.cpp) ---
  // MoziCode from the byte-order mark (position after it), else a guess from the first bytes when
  // guessed is given (then *guessed = 1 when decided); -1 no code, -2 read failure.
  int DetectCharCode(int* guessed = nullptr);
  // The macro tool's build: true when the last DetectCharCode met a byte-order mark.
  bool BomDetected() const { return m_bomDetected; }
  // Next field; status 1 field, 2 line end (text CR LF), 0 no more data, -1 read failure, -2 no
  // memory, -3 field over 5000 characters. Null on failure.
  const char16_t* ReadField(int& status);
  // Units of the text ReadField returned last.
  size_t FieldLength() const { return m_field.size(); }
  // The fields of the next line, at most `most` of them, exactly as ReadField would return them one
  // by one: 2 the line ended, 1 `most` fields were read (the line may go on; ReadField or ReadFields
  // takes it up), 0 no more data, or ReadField's failure status. The fields read before the end or
  // the failure are given in every case. Comma-style lines are split in one pass over the decoded
  // text, with no call per field.
  int ReadFields(int most);
  // The fields ReadFields gave: field k is the units FieldTexts()[FieldStarts()[k]] up to
  // FieldTexts()[FieldEnds()[k]], not terminated; valid until the next read.
  int FieldCount() const { return m_fieldCount; }
  const char16_t* FieldTexts() const { return m_fields.data(); }
  const size_t* FieldStarts() const { return m_fieldStarts.data(); }
  const size_t* FieldEnds() const { return m_fieldEnds.data(); }
  // The next piece of the text decoded by the file's code, from at most 1000 bytes of the file
  // (filelimits::kTextChunkBytes). A piece never ends inside a CR LF pair or a character, and a double quote at its
  // very end waits for the next piece. Bytes UTF-8 cannot start a character with become spaces,
  // Shift-JIS control characters other than TAB, LF and CR become "?". Empty at the end of the
  // file, null when the file cannot be read (code -50).
  const char16_t* ReadTextChunk();
  // Fields of the next line of an options file (0 at the end, -1 no memory); split 1 splits at TAB.
  int ReadLine(int split);
  // Tests compare the decoders' plain-character paths with the general ones: off sends every
  // byte through the general path (the setting is shared by all objects).
  static void SetFastDecodingForTests(bool on);
  // Field n of the line last read; empty when there is none.
  const char16_t* GetLineField(int n) const;

  // --- text writing (file_text_write.cpp) ---
  uint32_t WriteBom();
  // Bytes of the field (separator not counted), or 0 with code -16.
  uint32_t WriteField(std::u16string_view text);
  uint32_t WriteNewLine();
  // The whole text in the file's code; 0 with code -15.
  uint32_t WriteText(std::u16string_view text);

 private:
  void Fail(int code);
  void SetMessage(const char16_t* text);
  void ResetReader();
  void FreeBuffers();
  // Raw file calls that first hand pending text to the file. Writes wait in the pending buffer
  // and reads of a file opened for reading come through a read-ahead buffer, so that a book of
  // half a million rows costs a few hundred system calls rather than a few per row.
  bool RawWrite(const void* data, size_t n);
  long long RawRead(void* data, size_t n);
  // Seeks the file (whence as plat::File::Seek), dropping what was read ahead.
  long long RawSeek(long long offset, int whence);
  // Bytes from the read position to the end of the file; -1 when unknown.
  long long BytesLeft();
  // Whether n more bytes remain to be read (else the failure is noted); ReadWhole reads them.
  bool HasLeft(uint32_t n);
  bool ReadWhole(void* out, uint32_t n);
  bool FlushText();
  bool QueueText(const char* data, size_t n);
  bool Encode(std::u16string_view text, std::string& out);
  // Text reader window: makes sure at least `need` units wait from m_pos; the units available.
  size_t Available(size_t need);
  // Decodes up to `bytes` more raw bytes of the file (no more than the raw buffer holds) into the
  // window; false at the end or on a failure (then m_readFailed).
  bool Refill(size_t bytes = ~size_t(0));
  size_t DecodeAnsi(const uint8_t* b, size_t n, bool last);
  size_t DecodeUtf8(const uint8_t* b, size_t n, bool last);
  size_t DecodeUtf16(const uint8_t* b, size_t n, bool last);
  // The plain characters of a chunk from byte `from` on, appended to the window: the position
  // of the first byte not taken.
  size_t DecodeAnsiPlain(const uint8_t* b, size_t from, size_t n);
  size_t DecodeUtf8Plain(const uint8_t* b, size_t from, size_t n);
  // Everything from byte `from` on, with the cleaning and the converter; with resync only up
  // to where the plain path can take over again (done false). The position reached.
  size_t DecodeAnsiGeneral(const uint8_t* b, size_t from, size_t n, bool last, bool resync, bool& done);
  size_t DecodeUtf8General(const uint8_t* b, size_t from, size_t n, bool last, bool resync, bool& done);
  int NextUnit();  // -1 at the end of the data
  int PeekUnit(size_t k = 0);
  const char16_t* AtLineEnd(int& status);
  // Steps over the line end (CR, LF or CR LF) at the window's position.
  void SkipLineEnd();
  bool AppendField(char16_t c, int& status);
  bool AppendBreak(int& status);
  // Fields are taken a run at a time: RunEnd is the first unit from the window's position that
  // is a line end, a or b (the window's size when none is); TakeRun appends the units up to end,
  // refusing as AppendField would where the field outgrows its limit.
  size_t RunEnd(char16_t a, char16_t b) const;
  bool TakeRun(size_t end, int& status);
  int QuotedTsvAhead();
  // How a comma-style field ended: at a separator (taken), at a line end (left in the window), at
  // the end of the data, or refused (status set, code noted).
  enum class FieldEnd { Separator, LineEnd, End, Failed };
  // Reads one comma-style field from the window's position, its text written to out from unit
  // `at` on (out grows as needed and may be left longer); at ends past the text. With most > 0 the
  // fields of a line are read on: each one ended by a separator is kept (AddLineField) until there
  // are most, and at ends past the text of the field that ended otherwise.
  FieldEnd ScanCsvField(std::u16string& out, size_t& at, int& status, int most = 0);
  void AddLineField(size_t start, size_t end);
  const char16_t* ReadTsvField(int& status);
  const char16_t* ReadCsvField(int& status);
  const char16_t* EndField(int& status);

  FileFlavor m_flavor;
  uint32_t m_errorFlag = 0;
  int32_t m_errorCode = 0;
  plat::File m_file;
  std::u16string m_empty;
  std::u16string m_message;
  std::string m_conv;       // conversion buffer of the encoder
  std::u16string m_quoted;  // quoting buffer
  uint32_t m_total = 0;
  int32_t m_moziCode = kMoziUtf16LE;
  int32_t m_retKind = kRetCrLf;
  char16_t m_separator = u'\t';
  int32_t m_quoteMode = kQuoteNever;
  std::vector<uint8_t> m_block;
  size_t m_blockCap = 0;

  // Reader window: decoded units wait in m_window from m_pos on; raw bytes not yet decoded
  // (a split character) are carried in m_carry.
  std::u16string m_window;
  size_t m_pos = 0;
  std::vector<uint8_t> m_raw;
  size_t m_carry = 0;
  bool m_eof = false;       // no more raw bytes
  bool m_readFailed = false;
  bool m_lineReader = false;  // the options-file line reader draws from the window
  std::u16string m_decoded;  // conversion scratch of one refill
  std::string m_bytes;       // cleaned bytes of one refill
  std::u16string m_field;
  // The fields of one line read by ReadFields, one after another.
  std::u16string m_fields;
  std::vector<size_t> m_fieldStarts, m_fieldEnds;  // room for more than m_fieldCount
  int32_t m_fieldCount = 0;
  std::u16string m_chunk;  // the piece ReadTextChunk returned last
  std::vector<uint32_t> m_lineStarts;
  bool m_lineRead = false;
  int32_t m_fieldsInLine = 0;
  bool m_bomDetected = false;

  // Written text waits here until kWriteBuffer bytes, binary records until kTaggedBuffer bytes.
  PendingBytes m_out;
  // Read-ahead of a file opened for reading: bytes m_inPos..m_inEnd of m_in are the next ones;
  // m_filePos is the file's own position (just past the buffer), m_readSize its size at open.
  bool m_readAhead = false;
  std::vector<uint8_t> m_in;
  size_t m_inPos = 0;
  size_t m_inEnd = 0;
  long long m_filePos = 0;
  long long m_readSize = -1;
  bool m_textFailed = false;
  int32_t m_textFailCode = 0;
};
