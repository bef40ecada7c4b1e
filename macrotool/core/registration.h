// The registration window's compile steps without the window: the console it fills, the result
// block the editor window reads, the compile pass with its console lines, the safe write of the
// compiled file and the recompile of one registered macro from its own compiled file.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CMyCompile;

namespace kavmacro {

// The longest message kept in the result block.
inline constexpr size_t kCompileResultMessageMax = 101;

// The result of the registration window's last compile; the editor window puts the caret on the
// error line and shows the message.
struct MacroCompileResult {
  int32_t result = 0;     // the compile pass: 0 when it succeeded
  int32_t errorCode = 0;  // after a failed pass, else 0
  int32_t errorLine = 0;  // after a failed pass, else 0
  std::u16string message; // the console line of a failed pass, else empty
};

// The registration window's console: its lines, and red once a failure was reported.
struct MacroConsole {
  std::vector<std::u16string> lines;
  bool red = false;
  void Clear() {
    lines.clear();
    red = false;
  }
  void Add(std::u16string line) { lines.push_back(std::move(line)); }
};

// Post-checks every compiled code line and hands one "%4d行目:%s" line per failure to add;
// returns the number of failures, with the source line of the first in *firstLine when given.
int CheckCompiledLines(CMyCompile& compiler, const std::function<void(std::u16string)>& add,
                       int* firstLine = nullptr);

// The console line of a failed compile pass: "%d行目:%s", or "%d行目:システムエラー(%d)" when the
// compiler gave no text.
std::u16string CompileErrorLine(const CMyCompile& compiler);

// The compile pass and the post-check of a loaded source with their console lines. A failed pass
// fills result (when given) with its code, line and message; a post-check failure sets the
// compiler's error code to -1 so the written file is marked, and fills result with -1, the first
// refused line and its console line. Returns 0 when both passed.
int CompileWithConsole(CMyCompile& compiler, MacroConsole& console, MacroCompileResult* result);

// The token dump of the debug mode: one "%4d : %s" line per token between the two markers.
void AddTokenDump(const CMyCompile& compiler, MacroConsole& console);

// Writes the compiled file; an older file is replaced only by a complete new one, so a failed
// save keeps the macro KavEd runs today. 0, or the writer's negative step code (-1 for a rename
// that failed).
int SaveCompiledFile(const CMyCompile& compiler, const std::u16string& target);

// Adds the console lines of a failed save and turns the console red.
void ReportSaveFailure(MacroConsole& console, int code, const std::u16string& target);

// Recompiles one registered macro from the source path and description stored in its compiled
// file and writes the file again, also after compile errors. Every message goes to the console.
// 0 written; -1 to -4 not written.
int RecompileMacroFile(CMyCompile& compiler, const std::u16string& kmcPath, MacroConsole& console);

// The description block of a source: its leading "//" lines after the header "<処理説明>", at most
// 16 lines of at most 80 characters, ended by an empty one. Control characters become blanks
// (the compiled file allows none but the CR LF between lines). -1 when the file cannot be opened.
int ReadSourceSetumeiLines(const std::u16string& path, std::vector<std::u16string>& lines);

}  // namespace kavmacro
