// The book macro's hand-over file: the macro source stored in a book, written for the macro tool
// to compile. UTF-16LE with the byte-order mark, every line followed by CR LF. Each process has
// its own file and compiled name, so two running editors never compile or run each other's macro;
// the tool compiles it as it compiles an unnamed source (no description, the unnamed flags).
#pragma once
#include <string>

class CMyLine;

// The compiled name of this process's book macro: at most 15 characters, as the tool requires.
std::u16string BookMacroName();
// "build/<BookMacroName>.kst" under the program folder.
std::u16string BookMacroSourcePath();
// Removes this process's hand-over file and its compiled macro, when the window that made them
// closes.
void RemoveBookMacroFiles();
// Removes the hand-over files and compiled book macros that processes no longer running left in
// "build" (a copy that was killed), at start.
void RemoveStaleBookMacroFiles();
// Writes the lines (none: only the byte-order mark): 0, or -1 when the file could not be written.
int WriteBookMacroFile(const std::u16string& path, const CMyLine* lines);
