#include "platform/base/collate.h"

#include <unicode/ucol.h>
#include <unicode/utypes.h>

#include <climits>
#include <mutex>

namespace plat {
namespace {

// Two process-wide collators, opened once. ICU allows concurrent compares and key building on one
// collator as long as nobody changes its attributes, which happens only here before first use.
struct Collators {
  UCollator* exact = nullptr;
  UCollator* noCase = nullptr;
};

Collators& Instance() {
  static Collators c;
  static std::once_flag once;
  std::call_once(once, [] {
    UErrorCode err = U_ZERO_ERROR;
    c.exact = ucol_open("ja", &err);
    if (U_FAILURE(err)) {
      c.exact = nullptr;
      return;
    }
    // Small letters before capitals, as the platform's word sort orders them.
    ucol_setAttribute(c.exact, UCOL_CASE_FIRST, UCOL_LOWER_FIRST, &err);
    // Texts that differ only in width (ｶ and カ) must not compare equal, as they do not with the
    // platform's compare: ties of the collator are broken by the code units (see Compare and the
    // key), which costs far less than the collator's own identical level.
    err = U_ZERO_ERROR;
    c.noCase = ucol_open("ja", &err);
    if (U_FAILURE(err)) {
      c.noCase = nullptr;
      return;
    }
    // Secondary strength drops the case level (and with it the width of letters).
    ucol_setStrength(c.noCase, UCOL_SECONDARY);
  });
  return c;
}

const UChar* U(std::u16string_view s) { return reinterpret_cast<const UChar*>(s.data()); }

int32_t Len(std::u16string_view s) {
  return s.size() > static_cast<size_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(s.size());
}

int Ordinal(std::u16string_view a, std::u16string_view b) {
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int Compare(UCollator* col, std::u16string_view a, std::u16string_view b, bool breakTies) {
  if (!col) return Ordinal(a, b);
  switch (ucol_strcoll(col, U(a), Len(a), U(b), Len(b))) {
    case UCOL_LESS: return -1;
    case UCOL_GREATER: return 1;
    default: return breakTies ? Ordinal(a, b) : 0;
  }
}

// Big-endian code units keep the ordinal order under a byte compare.
void AppendUnits(std::string& key, std::u16string_view text) {
  key.reserve(key.size() + text.size() * 2);
  for (char16_t c : text) {
    key.push_back(static_cast<char>(c >> 8));
    key.push_back(static_cast<char>(c & 0xFF));
  }
}

}  // namespace

int CollateCompare(std::u16string_view a, std::u16string_view b) {
  return Compare(Instance().exact, a, b, true);
}

int CollateCompareNoCase(std::u16string_view a, std::u16string_view b) {
  return Compare(Instance().noCase, a, b, false);
}

void AppendCollateSortKey(std::string& key, std::u16string_view text, bool ignoreCase) {
  UCollator* col = ignoreCase ? Instance().noCase : Instance().exact;
  const size_t base = key.size();
  if (!col) {
    AppendUnits(key, text);
    return;
  }
  // The case-sensitive key ends with a zero byte and the code units: equal collation keys are then
  // ordered by code units, as CollateCompare breaks its ties. A collation key holds no zero byte,
  // so a key that is a prefix of another still sorts first.
  auto finish = [&] {
    if (!ignoreCase) {
      key.push_back('\0');
      AppendUnits(key, text);
    }
  };
  size_t room = text.size() * 4 + 16;
  for (int attempt = 0; attempt < 2; ++attempt) {
    key.resize(base + room);
    int32_t need = ucol_getSortKey(col, U(text), Len(text), reinterpret_cast<uint8_t*>(&key[base]),
                                   static_cast<int32_t>(room));
    if (need <= 0) {
      key.resize(base);
      finish();
      return;
    }
    if (static_cast<size_t>(need) <= room) {
      key.resize(base + need - 1);  // drop the key's terminating zero byte
      finish();
      return;
    }
    room = static_cast<size_t>(need);
  }
  key.resize(base);
  finish();
}

std::string CollateSortKey(std::u16string_view text, bool ignoreCase) {
  std::string key;
  AppendCollateSortKey(key, text, ignoreCase);
  return key;
}

bool CollatorAvailable() { return Instance().exact != nullptr && Instance().noCase != nullptr; }

}  // namespace plat
