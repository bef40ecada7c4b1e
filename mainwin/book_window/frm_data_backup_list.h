// The list of automatic backup copies, "KavEdBakList.dat": five lines per entry (the book file's
// full path, the time of the copy, the copy relative to the list's folder, two empty lines),
// newest first. The book window's save writes it; the backup chooser reads it.
#pragma once
#include <string>
#include <string_view>

class CMyLine;

namespace backup_list {

inline constexpr int kLinesPerEntry = 5;
inline constexpr int kPathLine = 0;
inline constexpr int kTimeLine = 1;
inline constexpr int kCopyLine = 2;
inline constexpr char16_t kListName[] = u"KavEdBakList.dat";
inline constexpr char16_t kFolderName[] = u"AutoBackup";

// The folder that holds the list and the copies, ending in "/": the program folder, or the
// per-user folder when the program folder cannot be written. Empty when neither can.
std::u16string BaseFolder();

// Reads the list of base; an unreadable file gives an empty list. A last entry cut short is
// completed with empty lines, so every entry has its five lines.
void Load(CMyLine& list, const std::u16string& base);

// Number of entries of a loaded list.
int EntryCount(const CMyLine& list);

// The full path of an entry's copy. The copy line comes from a file the user can edit, so only
// a plain file name directly inside the backup folder is taken; anything else (another folder,
// "..", separators or control characters in the name) gives the empty text.
std::u16string CopyPath(const std::u16string& base, std::u16string_view copyLine);

}  // namespace backup_list
