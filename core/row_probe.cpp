#include "core/row_probe.h"

#include <algorithm>
#include <cstring>

#include "core/db_limits.h"
#include "core/row_compact.h"

namespace {

// A rough rarity of a byte in packed rows of Japanese tables: the zero high byte of every ASCII
// unit, the high bytes of kana, CJK and full-width forms, and plain ASCII are common; the rest
// (mostly low bytes of CJK units and control bytes) are rare. Only speed depends on it.
int Commonness(uint8_t b) {
  if (b == 0) return 4;
  if (b == 0x30 || b == 0xFF) return 3;
  if (b >= 0x20 && b < 0x7F) return 2;
  if (b >= 0x4E && b <= 0x9F) return 2;
  return 1;
}

}  // namespace

RowTextProbe::RowTextProbe(std::u16string_view text) {
  bool singleByte = !text.empty();
  m_wide.bytes.resize(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    m_wide.bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    m_wide.bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    if (text[i] < kSingleByteLow || text[i] > kSingleByteHigh) singleByte = false;
  }
  PickKey(m_wide);
  m_compact.bytes = row_compact::EncodeText(text);
  PickKey(m_compact);
  m_kana.bytes = row_compact::EncodeKana(text);
  PickKey(m_kana);
  m_digits = row_compact::IsDigitText(text);
  if (m_digits) {
    m_digitText.assign(text.begin(), text.end());
    for (size_t from = 0; from < 2; ++from) {
      m_pairs[from].bytes = row_compact::EncodeDigitPairs(text.substr(std::min(from, text.size())));
      PickKey(m_pairs[from]);
    }
  }
  if (singleByte) {
    m_narrow.bytes.assign(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) m_narrow.bytes[i] = static_cast<char>(text[i]);
    PickKey(m_narrow);
  }
}

void RowTextProbe::PickKey(Form& form) {
  form.key = 0;
  for (size_t i = 1; i < form.bytes.size(); ++i) {
    if (Commonness(uint8_t(form.bytes[i])) < Commonness(uint8_t(form.bytes[form.key]))) form.key = i;
  }
}

bool RowTextProbe::Holds(const Form& form, const uint8_t* bytes, size_t n) {
  const size_t k = form.bytes.size();
  if (k == 0 || k > n) return false;
  const uint8_t key = uint8_t(form.bytes[form.key]);
  // The key byte of a hit lies between these two positions.
  const uint8_t* p = bytes + form.key;
  const uint8_t* const end = bytes + (n - k) + form.key + 1;
  while (p < end) {
    p = static_cast<const uint8_t*>(std::memchr(p, key, size_t(end - p)));
    if (!p) return false;
    // The last (or first) byte sorts out most false starts before the whole text is compared.
    const uint8_t* start = p - form.key;
    const size_t other = form.key == k - 1 ? 0 : k - 1;
    if (start[other] == uint8_t(form.bytes[other]) && std::memcmp(start, form.bytes.data(), k) == 0) return true;
    ++p;
  }
  return false;
}

bool RowTextProbe::FoundIn(const uint8_t* bytes, size_t n) const {
  return Holds(m_wide, bytes, n) || (!m_narrow.bytes.empty() && Holds(m_narrow, bytes, n));
}

bool RowTextProbe::FoundInCompact(const uint8_t* bytes, size_t n) const {
  // A text of ASCII characters takes the same bytes in plain and UTF-16 cells.
  if (Holds(m_compact, bytes, n)) return true;
  if (!m_narrow.bytes.empty() && m_narrow.bytes != m_compact.bytes && Holds(m_narrow, bytes, n)) return true;
  if (!m_kana.bytes.empty() && Holds(m_kana, bytes, n)) return true;
  if (!m_digits) return false;
  // In a digit cell the text starts in a byte's high nibble or its low one; a text that has no
  // whole byte in one of the two is looked for in the digit cells' characters.
  if (m_pairs[0].bytes.empty() || m_pairs[1].bytes.empty()) return row_compact::DigitCellsHold(bytes, m_digitText);
  return Holds(m_pairs[0], bytes, n) || Holds(m_pairs[1], bytes, n);
}
