// The registered-macro list "build/KavMcList.dat" and what follows a registered macro when it is
// renamed or deleted: the ten run lists and the user keys. Both programs change these files (the
// macro tool's registration window and the editor's macro run dialog), so the rules live here once.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CMyGlobal;

// The list file's place below the program folder.
inline constexpr char16_t kMacroListFile[] = u"build/KavMcList.dat";

// The encoding a registered list was read with; it is written back the same way so that a list
// another program saved with a byte-order mark keeps it.
enum class MacroListEncoding { Ansi, Utf8Bom, Utf16LeBom, Utf16BeBom };

// The registered macro names in list order, with the encoding of the file they came from.
struct MacroNameList {
  std::vector<std::u16string> names;
  // A list that never came from a file is written in the ANSI code page (Shift-JIS).
  MacroListEncoding encoding = MacroListEncoding::Ansi;
};

// --- file bytes
// Splits file bytes into names: a byte-order mark picks UTF-8 or UTF-16 (either order), anything
// else is the ANSI code page. CR LF, CR and LF end a line; a last line ending adds no empty name.
MacroNameList DecodeMacroList(std::string_view bytes);
// The bytes that SaveMacroList writes: the encoding's byte-order mark, then each name ended by
// CR LF.
std::string EncodeMacroList(const MacroNameList& list);

// --- files
// Reads the list file. A missing file is an empty list in the ANSI code page (0). -1 when an
// existing file cannot be read; the list is then left as it was.
int LoadMacroList(const std::u16string& path, MacroNameList& list);
// Replaces the list file (0), -1 when it could not be written (the old file stays whole).
int SaveMacroList(const std::u16string& path, const MacroNameList& list);

// Index of the first name equal to name with ASCII letters compared without case; -1 none.
int FindMacroName(const std::vector<std::u16string>& names, std::u16string_view name);

// --- following a rename or a delete
// One run list (a list file of the program folder): the first name equal to name (ASCII case
// ignored) becomes newName, or is removed when newName is null; later equal names stay. The file
// is saved back also when nothing matched. 1 saved, -1 the file could not be loaded (a missing run
// list is left alone) or saved.
int RenameInRunList(const std::u16string& path, std::u16string_view name,
                    const std::u16string* newName);
// Every run list: fileName(slot) gives the list file's name for slot 0, 1, ... and the empty text
// past the last slot (at most 20 slots are tried). Lists that fail are skipped.
void RenameInRunLists(const std::function<std::u16string(int slot)>& fileName,
                      std::u16string_view name, const std::u16string* newName);
// After a delete: blanks the macro's entries in the user-key macro list and sets every user key
// (Ctrl+1..Ctrl+9, plain and shifted) that ran it to 0. A rename needs only
// CMyGlobal::RegisterUserKeyMacro (old, new): the keys keep their ids.
void ForgetUserKeyMacro(CMyGlobal& global, const std::u16string& name);
// Moves build/<oldName>.kmc to build/<newName>.kmc of the program folder, replacing an existing
// file of the new name. A change of case only moves the file too (names are looked up with their
// case here) but never deletes first. False when the move failed.
bool RenameCompiledMacro(const std::u16string& oldName, const std::u16string& newName);
