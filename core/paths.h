// Path and file-name helpers of both programs: files relative to the program folder, fresh
// temporary files, the per-user folders, the parts of a path, extensions, sizes and kinds, and the
// symbol characters that names may not contain. Paths use "/"; a "\" in a stored name is taken
// as a separator too. A path holds at most 259 characters.
#pragma once
#include <string>
#include <string_view>

// Which program the helpers serve: it names the per-user folder (kind 7).
enum class AppKind { KavEd, KavMacro };

// Fixes the temporary folder and the program whose per-user folder kind 7 names. Called once at
// start; tests call it again after plat::SetProgramFolderForTests.
void InitAppPath(AppKind app = AppKind::KavEd);

// Program folder + name. The empty text when the name would leave the program folder (absolute,
// a drive, a ".." part) or when the joined path reaches 260 characters ("ファイル名が長すぎます。"
// is shown then).
std::u16string AppFilePath(std::u16string_view name);
// Where a file named relative to the program folder is written: there when the folder may be
// written, else under the per-user folder (created when missing). Empty on failure.
std::u16string AppFilePathForWrite(std::u16string_view name);

// Creates a new empty file in the temporary folder and returns its path: prefix, the local date
// "yyyymmdd" (dated) and a counter, suffix. The empty text when no file could be made.
std::u16string MakeTempFileName(std::u16string_view prefix, std::u16string_view suffix, int dated);

// Folder of a kind (0 desktop, 1 startup, 2 send-to, 3 programs, 4 documents, 5 programs of the
// desktop's drive, 6 roaming application data, 7 the program's own per-user folder), followed by
// "/" and name when name is not empty; the empty text for an unknown kind or a missing folder.
std::u16string SpecialFolderPath(int kind, std::u16string_view name = {});

// The part after the last separator (a drive prefix "C:" skipped); a view into path.
std::u16string_view GetFileNamePart(std::u16string_view path);
// The text after the last dot of the file-name part, without the dot; empty when there is none.
std::u16string_view GetExtPart(std::u16string_view path);
// Appends extension (with its dot) when the file name has none; replaces the old one (dot
// included) when replace is 1.
void ChangeFileExtension(std::u16string& path, std::u16string_view extension, int replace);

// Size in bytes, or -1 when the file cannot be opened for reading.
long long FileSizeByName(const std::u16string& path);
// 0 nothing (or an empty path), 1 a file, 2 a folder.
int FileExistKind(const std::u16string& path);

// The ASCII punctuation that names may not hold (not the parentheses, "@", "_" or "`").
bool IsKigoChar(char16_t unit);
// Copies source into target without its symbol characters; returns how many were removed.
int RemoveKigoChars(std::u16string_view source, std::u16string& target);

// The macro tool's: the file's last-write date in local time "yyyy/mm/dd", with " hh:mm" when
// withTime is 1 or more and ":ss" when it is 2; empty when the file cannot be opened.
std::u16string FileDateText(const std::u16string& path, int withTime);
