// CMyFile: the character code of a text file, from its byte-order mark or guessed from its first
// 100 bytes by counting Shift-JIS pairs, UTF-8 sequences and 7-bit bytes.
#include "core/file.h"
#include "core/file_limits.h"

namespace {

bool In(uint8_t c, uint8_t lo, uint8_t hi) { return c >= lo && c <= hi; }

// The guess without a byte-order mark; asciiCode is what a file of 7-bit bytes only is taken for.
int GuessCode(const uint8_t* b, size_t n, int asciiCode) {
  int sjis = 0, utf8 = 0, ascii = 0, guess = -1;
  size_t i = 0;
  while (i < n) {
    uint8_t c = b[i];
    if (c == 0) {
      guess = 0;
      break;
    }
    if (c <= 0x7F) {
      ++ascii;
      ++i;
      continue;
    }
    if (c <= 0x9F) {
      if (utf8) {
        guess = 0;
        break;
      }
      if (i + 1 >= n) break;
      uint8_t d = b[i + 1];
      if (In(d, 0x40, 0x7E) || In(d, 0x80, 0xFC)) {
        ++sjis;
        i += 2;
        continue;
      }
      guess = 0;
      break;
    }
    if (c <= 0xC1) {
      ++sjis;
      ++i;
      continue;
    }
    if (c <= 0xDF) {
      if (i + 1 >= n) break;
      if (In(b[i + 1], 0x80, 0xBF)) {
        i += 2;  // valid in both codes: tells nothing
      } else {
        ++sjis;
        ++i;
      }
      continue;
    }
    if (c <= 0xEF) {
      if (i + 2 >= n) break;
      uint8_t d = b[i + 1];
      if (In(d, 0x40, 0x7E) || In(d, 0xC0, 0xFE)) {
        ++sjis;
        i += 2;
      } else if (In(d, 0x80, 0xBF)) {
        if (In(b[i + 2], 0x80, 0xBF)) {
          ++utf8;
          i += 3;
        } else {
          ++sjis;
          i += 2;
        }
      } else {
        guess = 0;
        break;
      }
      continue;
    }
    if (c <= 0xFD) {
      if (sjis) {
        guess = 0;
        break;
      }
      size_t more = c <= 0xF7 ? 3 : c <= 0xFB ? 4 : 5;
      if (i + more >= n) break;
      bool ok = true;
      for (size_t k = 1; k <= more; ++k) ok = ok && In(b[i + k], 0x80, 0xBF);
      if (!ok) {
        guess = 0;
        break;
      }
      ++utf8;
      i += more + 1;
      continue;
    }
    guess = 0;  // FE, FF
    break;
  }
  if (sjis) return kMoziAnsi;
  if (utf8) return kMoziUtf8;
  if (guess == -1 && ascii) return asciiCode;
  return guess;
}

}  // namespace

int CMyFile::DetectCharCode(int* guessed) {
  if (guessed) *guessed = 0;
  m_bomDetected = false;
  uint8_t b[filelimits::kGuessBytes];
  long long n = -1;
  if (RawSeek(0, 0) == 0) n = RawRead(b, sizeof b);
  if (n < 0) {
    SetMessage(filemsg::kReadFailed);
    return -2;
  }
  // The reader starts afresh from wherever detection leaves the file.
  m_window.clear();
  m_pos = 0;
  m_carry = 0;
  m_eof = false;
  if (n >= 2) {
    int bom = -1;
    long long after = 2;
    if (b[0] == 0xFF && b[1] == 0xFE) bom = kMoziUtf16LE;
    if (b[0] == 0xFE && b[1] == 0xFF) bom = kMoziUtf16BE;
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
      bom = kMoziUtf8;
      after = 3;
    }
    if (bom >= 0) {
      m_bomDetected = true;
      RawSeek(after, 0);
      return bom;
    }
  }
  RawSeek(0, 0);
  if (n < 2 || !guessed) return -1;
  int asciiCode = (m_flavor == FileFlavor::KavMacro && m_moziCode == kMoziUtf8) ? kMoziUtf8 : kMoziAnsi;
  int code = GuessCode(b, size_t(n), asciiCode);
  if (code >= 0) *guessed = 1;
  return code;
}
