// CMyFile: life, raw transfer and tagged binary records.
#include <algorithm>
#include <cstring>
#include <new>

#include "core/file.h"
#include "core/file_limits.h"

using namespace filelimits;

CMyFile::CMyFile(FileFlavor flavor) : m_flavor(flavor) {}

CMyFile::~CMyFile() { Close(); }

// Records a failure without clearing it: only Open and Close reset m_errorFlag and m_errorCode, so
// a code set here stays until one of them runs.
void CMyFile::Fail(int code) {
  m_errorFlag = 1;
  m_errorCode = code;
}

// A null text gives an empty message, and at most kMessageUnits - 1 units are kept.
void CMyFile::SetMessage(const char16_t* text) {
  m_message.assign(text ? text : u"");
  if (m_message.size() > kMessageUnits - 1) m_message.resize(kMessageUnits - 1);
}

// Returns every reader and read-ahead field to its start. An m_readSize of -1 means no size is
// known, so BytesLeft asks the file.
void CMyFile::ResetReader() {
  m_window.clear();
  m_pos = 0;
  m_carry = 0;
  m_eof = false;
  m_readFailed = false;
  m_lineReader = false;
  m_field.clear();
  m_lineStarts.clear();
  m_lineRead = false;
  m_fieldsInLine = 0;
  m_out.clear();
  m_textFailed = false;
  m_textFailCode = 0;
  m_readAhead = false;
  m_inPos = m_inEnd = 0;
  m_filePos = 0;
  m_readSize = -1;
}

// Swapping with empty containers frees their capacity as well, which clear alone would keep.
void CMyFile::FreeBuffers() {
  std::vector<uint8_t>().swap(m_block);
  m_blockCap = 0;
  std::string().swap(m_conv);
  std::u16string().swap(m_quoted);
  std::u16string().swap(m_field);
  m_lineStarts.clear();
  std::vector<uint8_t>().swap(m_in);
  m_inPos = m_inEnd = 0;
}

// The error state is set to failure before anything else, so each early return below leaves
// m_errorFlag set. Only a full success clears it.
int CMyFile::Open(const std::u16string& path, int mode, int code) {
  m_errorFlag = 1;
  m_errorCode = -1;
  m_message.clear();
  m_total = 0;
  if (m_file.IsOpen()) {
    SetMessage(filemsg::kAlreadyOpen);
    return -2;
  }
  ResetReader();
  SetCharCode(code);
  plat::File::Mode m;
  // Modes 1 and 2 both open for replacement, and any other mode is refused.
  switch (mode) {
    case 0: m = plat::File::ForRead; break;
    case 1:
    case 2: m = plat::File::Replace; break;
    default: return -1;
  }
  if (!m_file.Open(path, m)) {
    SetMessage(filemsg::kOpenFailed);
    return -1;
  }
  // Only a file that is read and never written is read ahead: its size stays what it was.
  m_readAhead = mode == 0;
  m_readSize = m_readAhead ? m_file.Size() : -1;
  m_errorFlag = 0;
  m_errorCode = 0;
  return 0;
}

int CMyFile::Close() {
  int rc = 0;
  // A pending text failure reports the code stored by the last buffered write (-13), or -16 if
  // none was stored. The replacement is committed only when everything flushed.
  if (m_file.IsOpen() && !FlushText()) rc = m_textFailCode ? m_textFailCode : -16;
  if (rc == 0 && m_file.IsReplacing() && !m_file.Commit()) rc = -16;
  Discard();
  if (rc != 0) {
    Fail(rc);
  } else {
    m_errorFlag = 0;
    m_errorCode = 0;
  }
  return rc;
}

void CMyFile::Discard() {
  m_out.clear();
  m_textFailed = false;
  FreeBuffers();
  m_file.Close();  // a replace not committed by now keeps the old file
  m_readAhead = false;
  m_readSize = -1;
}

// Buffered bytes must reach the file before the file itself is flushed.
bool CMyFile::Flush() { return FlushText() && m_file.Flush(); }

bool CMyFile::FlushText() {
  if (m_textFailed) return false;
  if (m_out.empty()) return true;
  bool ok = m_file.Write(m_out.data(), m_out.size());
  m_out.clear();
  if (!ok) m_textFailed = true;
  return ok;
}

// Small writes gather in m_out up to kTaggedBuffer, and a buffer that reaches exactly
// kTaggedBuffer is flushed at once. A larger write first flushes what waits and then goes straight
// to the file, so the bytes keep their order.
bool CMyFile::RawWrite(const void* data, size_t n) {
  if (m_textFailed) return false;
  if (n == 0) return true;
  if (!m_file.IsOpen()) return false;
  if (m_out.size() + n <= kTaggedBuffer) {
    try {
      if (m_out.capacity() < kTaggedBuffer) m_out.reserve(kTaggedBuffer);
      m_out.append(static_cast<const char*>(data), n);
    } catch (const std::bad_alloc&) {
      return FlushText() && m_file.Write(data, n);
    }
    // A record that fails later, when the buffer is handed over, fails Flush and Close.
    m_textFailCode = -13;
    return m_out.size() < kTaggedBuffer || FlushText();
  }
  return FlushText() && m_file.Write(data, n);
}

// Pending output is written first, so a read never skips past bytes still held in m_out.
long long CMyFile::RawRead(void* data, size_t n) {
  if (!FlushText()) return -1;
  if (!m_readAhead) return m_file.Read(data, n);
  auto* out = static_cast<uint8_t*>(data);
  size_t done = 0;
  while (done < n) {
    if (m_inPos < m_inEnd) {
      const size_t take = std::min(n - done, m_inEnd - m_inPos);
      std::memcpy(out + done, m_in.data() + m_inPos, take);
      m_inPos += take;
      done += take;
      continue;
    }
    // Nothing is buffered here, so a request of kTaggedBuffer or more is read directly. It stops
    // after one read, even a short one.
    if (n - done >= kTaggedBuffer) {  // a large block goes straight to its place
      const long long r = m_file.Read(out + done, n - done);
      if (r < 0) return -1;
      m_filePos += r;
      done += size_t(r);
      break;
    }
    if (m_in.size() < kTaggedBuffer) {
      try {
        m_in.resize(kTaggedBuffer);
      } catch (const std::bad_alloc&) {
        return -1;
      }
    }
    m_inPos = m_inEnd = 0;
    const long long r = m_file.Read(m_in.data(), kTaggedBuffer);
    if (r < 0) return -1;
    m_inEnd = size_t(r);
    m_filePos += r;
    // A zero-byte read is the end of the file, so a short count is returned without failing.
    if (r == 0) break;
  }
  return (long long)done;
}

long long CMyFile::RawSeek(long long offset, int whence) {
  // The file's own position is ahead of the caller by the unread buffered bytes. For example,
  // after 64 bytes are buffered and 10 are consumed, a seek of -8 becomes -62, which lands at byte
  // 2.
  if (whence == 1) offset -= (long long)(m_inEnd - m_inPos);
  m_inPos = m_inEnd = 0;
  const long long r = m_file.Seek(offset, whence);
  if (r >= 0) m_filePos = r;
  return r;
}

long long CMyFile::BytesLeft() {
  if (!m_file.IsOpen()) return -1;
  // With a fixed size, the bytes left are the file's unread part plus what waits in the buffer.
  // For example, size 100, m_filePos 64 and 54 buffered give 90.
  if (m_readAhead && m_readSize >= 0) return m_readSize - m_filePos + (long long)(m_inEnd - m_inPos);
  long long size = m_file.Size(), pos = m_file.Tell();
  return size < 0 || pos < 0 ? -1 : size - pos;
}

// A short read returns its count without failing, and only a read error sets -2.
uint32_t CMyFile::Read(void* buffer, uint32_t n) {
  long long r = RawRead(buffer, n);
  if (r < 0) {
    Fail(-2);
    return 0;
  }
  return uint32_t(r);
}

bool CMyFile::HasLeft(uint32_t n) {
  // Never trust a length from the file: refuse before allocating when fewer bytes remain.
  const long long left = BytesLeft();
  if (left < 0) {
    Fail(-5);
    return false;
  }
  // Seeking to the end makes every later read of this file come up empty, instead of reading from
  // the middle of a bad record.
  if ((long long)n > left) {
    RawSeek(0, 2);
    Fail(-4);
    return false;
  }
  return true;
}

bool CMyFile::ReadWhole(void* out, uint32_t n) {
  if (n == 0) return true;
  const long long r = RawRead(out, n);
  if (r < 0) {
    Fail(-5);
    return false;
  }
  if (r < (long long)n) {
    Fail(-4);
    return false;
  }
  return true;
}

bool CMyFile::ReadInto(void* out, uint32_t n) { return HasLeft(n) && ReadWhole(out, n); }

bool CMyFile::PutBack(uint32_t n) {
  if (n == 0) return true;
  if (RawSeek(-(long long)n, 1) >= 0) return true;
  Fail(-5);
  return false;
}

// The buffer is reused while n fits m_blockCap. A larger n drops the old buffer before allocating,
// so the two are never held together. The pointer stays valid until the next ReadBlock.
const uint8_t* CMyFile::ReadBlock(uint32_t n) {
  if (!HasLeft(n)) return nullptr;
  if (n > m_blockCap) {
    std::vector<uint8_t>().swap(m_block);
    m_blockCap = 0;
  }
  if (m_block.empty()) {
    try {
      m_block.assign(size_t(n) + kBlockGrowth + kBlockSlack, 0);
    } catch (const std::bad_alloc&) {
      Fail(-3);
      return nullptr;
    }
    m_blockCap = size_t(n) + kBlockGrowth;
  }
  if (!ReadWhole(m_block.data(), n)) return nullptr;
  // A text record from a damaged file may lack its terminating zero: the bytes after the data
  // always end a text, so no reader walks into older data.
  std::fill_n(m_block.begin() + n, 4, uint8_t(0));
  return m_block.data();
}

// Only counted writes add to m_total, which BeginSection uses as an offset and EndSection compares
// with the file's end.
uint32_t CMyFile::Write(const void* data, uint32_t n) {
  if (!RawWrite(data, n)) {
    Fail(-13);
    return 0;
  }
  m_total += n;
  return n;
}

uint32_t CMyFile::WriteUncounted(const void* data, uint32_t n) {
  if (!RawWrite(data, n)) {
    Fail(-14);
    return 0;
  }
  return n;
}

// The tag goes in bytes 0 and 1, then two zero bytes, then the little-endian length in bytes 4 to
// 7.
void CMyFile::PutRecordHeader(uint8_t* h, uint16_t tag, uint32_t length) {
  le::PutU16(h, tag);
  le::PutU16(h + 2, 0);
  le::PutU32(h + 4, length);
}

// m_total grows at once, although the caller fills the returned bytes afterwards.
uint8_t* CMyFile::Reserve(uint32_t n) {
  // Room that does not fit behind what waits is made by handing that over first.
  if (m_textFailed || !m_file.IsOpen() || (m_out.size() + n > kTaggedBuffer && !FlushText())) {
    Fail(-13);
    return nullptr;
  }
  uint8_t* at = nullptr;
  try {
    if (m_out.capacity() < kTaggedBuffer) m_out.reserve(kTaggedBuffer);
    at = reinterpret_cast<uint8_t*>(m_out.Extend(n));
  } catch (const std::bad_alloc&) {
    Fail(-13);
    return nullptr;
  }
  // Bytes that fail later, when the buffer is handed over, fail Flush and Close.
  m_textFailCode = -13;
  m_total += n;
  return at;
}

uint32_t CMyFile::WriteHeader(std::u16string_view magic, int32_t version) {
  uint8_t h[kFileHeaderSize] = {};
  // At most three units of magic are stored, at offsets 0, 2 and 4. Bytes left unset stay zero
  // from the initializer.
  for (size_t i = 0; i < magic.size() && i < 3; ++i) le::PutU16(h + 2 * i, magic[i]);
  le::PutI32(h + 8, version);
  if (!RawWrite(h, sizeof h)) {
    Fail(-6);
    return 0;
  }
  m_total += kFileHeaderSize;
  return kFileHeaderSize;
}

uint32_t CMyFile::WriteRecord(uint16_t tag, const void* data, uint32_t n) {
  uint8_t h[kRecordHeaderSize];
  PutRecordHeader(h, tag, n);
  if (!RawWrite(h, sizeof h)) {
    Fail(-7);
    return 0;
  }
  m_total += kRecordHeaderSize;
  if (n > 0) {
    if (!RawWrite(data, n)) {
      Fail(-8);
      return 0;
    }
    m_total += n;
  }
  return kRecordHeaderSize + n;
}

uint32_t CMyFile::WriteTextRecord(uint16_t tag, std::u16string_view text) {
  // Each unit plus a terminating zero unit takes two bytes, so "ab" gives 6. The zero-filled
  // string supplies the terminator.
  uint32_t n = uint32_t(2 * (text.size() + 1));
  uint8_t h[kRecordHeaderSize];
  PutRecordHeader(h, tag, n);
  if (!RawWrite(h, sizeof h)) {
    Fail(-9);
    return 0;
  }
  m_total += kRecordHeaderSize;
  std::string bytes(n, '\0');
  for (size_t i = 0; i < text.size(); ++i) le::PutU16(reinterpret_cast<uint8_t*>(bytes.data()) + 2 * i, text[i]);
  if (!RawWrite(bytes.data(), n)) {
    Fail(-10);
    return 0;
  }
  m_total += n;
  return kRecordHeaderSize + n;
}

const uint8_t* CMyFile::ReadRecord(uint16_t tag, int32_t length) {
  uint8_t h[kRecordHeaderSize];
  // A header whose tag or length does not match has already been consumed and is not put back. A
  // length of 0 or less accepts any stored length.
  if (Read(h, sizeof h) < sizeof h) return nullptr;
  uint32_t stored = le::GetU32(h + 4);
  if (le::GetU16(h) != tag) return nullptr;
  if (length > 0 && stored != uint32_t(length)) return nullptr;
  return ReadBlock(stored);
}

const char16_t* CMyFile::ReadTextRecord(uint16_t tag, int32_t limit, int check) {
  const uint8_t* data = ReadRecord(tag, 0);
  if (!data) return nullptr;
  // The block buffer comes from new[] and is aligned for any type; the data starts at its start.
  const char16_t* text = reinterpret_cast<const char16_t*>(data);
  // With checking and no limit, the limit becomes the text's own length. The loop below then only
  // looks for control characters.
  if (check > 0 && limit <= 0) {
    limit = 0;
    while (text[limit]) ++limit;
  }
  if (limit <= 0) return text;
  int counter = 0;
  for (const char16_t* p = text; *p; ++p) {
    if (counter > limit) return nullptr;
    if (check > 0 && *p < 32) {
      // With check 2, a CR LF pair is allowed and counts as two units. Any other unit below 32
      // rejects the text.
      if (check == 2 && p[0] == u'\r' && p[1] == u'\n') {
        ++p;
        counter += 2;
        continue;
      }
      return nullptr;
    }
    ++counter;
  }
  return text;
}

// offset receives m_total before the placeholder header, whose length is 0 until EndSection
// rewrites it.
uint32_t CMyFile::BeginSection(uint16_t tag, uint32_t& offset) {
  offset = m_total;
  uint8_t h[kRecordHeaderSize];
  PutRecordHeader(h, tag, 0);
  if (!RawWrite(h, sizeof h)) {
    Fail(-11);
    return 0;
  }
  m_total += kRecordHeaderSize;
  return kRecordHeaderSize;
}

uint32_t CMyFile::EndSection(uint16_t tag, uint32_t length, uint32_t offset) {
  uint8_t h[kRecordHeaderSize];
  PutRecordHeader(h, tag, length);
  // Pending bytes must reach the file before the seek back, or they would land after the rewritten
  // header. On any failure the position returns to the end.
  if (!FlushText() || RawSeek(offset, 0) < 0 || !m_file.Write(h, sizeof h)) {
    RawSeek(0, 2);
    Fail(-12);
    return 0;
  }
  long long end = RawSeek(0, 2);
  // The header size is returned only when the file's end equals the counted total. Otherwise 0 is
  // returned, without Fail.
  return end == (long long)m_total ? kRecordHeaderSize : 0;
}
