// The keyword file "McKeyword.dat" as the keyword editor sees it: line n holds the keyword of
// MacroKeywordKind n, an empty line standing for the built-in default and a single blank for an
// empty keyword. KavEd reads the same file through CMyGlobal::GetMacroKeyword.
#pragma once
#include <array>
#include <span>
#include <string>

#include "core/macro_keyword.h"

struct KeywordRow {
  int id;                       // MacroKeywordKind
  const char16_t* description;  // what the keyword does
  const char16_t* constant;     // the constant a macro passes to get_keyword
};

namespace keywordfile {

inline constexpr int kLineCount = 8;  // the editor writes exactly these lines
inline constexpr char16_t kNotSettable[] = u"＜指定できません。＞";
using Values = std::array<std::u16string, kLineCount>;  // indexed by MacroKeywordKind

// The editor's rows in display order (ids 0, 1, 2, 3, 4, 7, 5, 6).
std::span<const KeywordRow> Rows();
// The book path and file name kinds: answered by KavEd from the running book, never from the file.
bool IsPlaceholder(int id);
// The value a row shows before the file is read: the built-in default, kNotSettable for the
// placeholders.
std::u16string DefaultValue(int id);
// The values shown on opening: the defaults, replaced by every non-empty line 0..7 of the file
// except the placeholder lines. A missing or unreadable file leaves the defaults.
Values Load(const std::u16string& path);
// Writes the eight lines (placeholders empty) as UTF-16LE, each ended by CR LF, no byte-order mark.
// The old file is replaced only once the new one is complete. 0, or -1 when the write failed.
int Save(const std::u16string& path, const Values& values);
// The file's place: the program folder.
std::u16string FilePath();

}  // namespace keywordfile
