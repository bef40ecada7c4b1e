// Settings and failures of the macro clipboard buffer.
#include "core/clipbd.h"

#include "platform/base/number.h"

CMyClipBD::CMyClipBD() = default;
CMyClipBD::~CMyClipBD() = default;

void CMyClipBD::Fail(int32_t code, const std::u16string& message) {
  m_error = code;
  m_message = message;
}

// The limit is shown in millions with the fraction dropped: 5000000 gives "制限サイズ(5MB)を超えました。", and
// 1500000 gives 1.
void CMyClipBD::FailLimit(int32_t limit) {
  Fail(-2, plat::Format("%d", limit / 1000000));
  m_message = u"制限サイズ(" + m_message + u"MB)を超えました。";
}

namespace {

// Selector 0 sets the reading value only, -1 sets both, and any other value sets the writing value
// only.
template <typename T>
void SetPair(std::array<T, 2>& pair, int selector, T value) {
  if (selector == 0) {
    pair[0] = value;
    return;
  }
  pair[1] = value;
  if (selector == -1) pair[0] = value;
}

// A null text, an empty text or a control character first gives the fallback.
char16_t FirstPrintable(const char16_t* text, char16_t fallback) {
  return (!text || text[0] < 32) ? fallback : text[0];
}

}  // namespace

void CMyClipBD::SetSizeLimit(int selector, int32_t characters) {
  // Values below 1 are stored as 0, which the reader and writer treat as no limit.
  SetPair(m_sizeLimit, selector, characters < 1 ? 0 : characters);
}

void CMyClipBD::SetQuoteChar(int selector, const char16_t* text) {
  SetPair(m_quoteChar, selector, FirstPrintable(text, u'"'));
}

void CMyClipBD::SetQuoteMode(int selector, int32_t mode) {
  // A mode outside 0..3 becomes 2.
  SetPair(m_quoteMode, selector, (mode < 0 || mode > 3) ? 2 : mode);
}

void CMyClipBD::SetSeparator(int selector, const char16_t* text) {
  SetPair(m_separator, selector, FirstPrintable(text, u'\t'));
}
