// Locale-aware text order: the one place where texts are compared the way users expect them to
// sort (Japanese collation, word order), used by the order kinds of the find and filter tests and
// by text sort keys. Built on an ICU Japanese collator so that tests and the program agree.
#pragma once
#include <string>
#include <string_view>

namespace plat {

// Compares two texts by the Japanese collation, case-sensitive (small letters before capitals).
// Result -1, 0 or 1. Safe from any thread.
int CollateCompare(std::u16string_view a, std::u16string_view b);
// The same, with the case of letters ignored.
int CollateCompareNoCase(std::u16string_view a, std::u16string_view b);

// Sort key of a text: two keys compare (as byte strings, std::string's operator<) exactly as
// CollateCompare (or CollateCompareNoCase with ignoreCase) compares their texts. Building a key
// once per row and sorting the keys is the fast way to order many rows. Safe from any thread.
std::string CollateSortKey(std::u16string_view text, bool ignoreCase = false);

// Appends the sort key of text to key (no allocation when key has room): for callers that keep one
// buffer per row in a large sort.
void AppendCollateSortKey(std::string& key, std::u16string_view text, bool ignoreCase = false);

// True when the Japanese collator is available; without it every compare falls back to the order
// of the UTF-16 code units.
bool CollatorAvailable();

}  // namespace plat
