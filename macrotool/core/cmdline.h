// The command-line compile of KavMacro: KavEd starts the tool with the path of one macro source
// (and optionally a macro name and "-R"), waits for it and reads its exit code and, after a
// failure, the compile log "build/KavMacroCMP.log". TfrmOpen here is the window-free logic of the
// tool's first form: its console lines, the argument checks, the compile steps and the log. The
// program's main decides the branch, shows windows where it runs interactively and exits with
// the code this class returns.
#pragma once
#include <memory>
#include <string>
#include <vector>

class CMyCompile;

namespace kavmacro {

class CMyGlobal;
class CMyPublic;

// The kind of a command-line compile, chosen by the argument count.
enum MacroCompileMode : int {
  MacroCompileMode_SourceOnly = 0,  // one argument, or a name and "-S": no description, header flag 1
  MacroCompileMode_Describe = 1,    // a name: the description is read from the source, header flag 2
  MacroCompileMode_Keep = 2,        // a name and "-R": the description of the existing file is kept
};

// Third argument that compiles under the given name as one argument compiles: KavEd's book macro,
// which each KavEd process compiles under a name of its own.
inline constexpr char16_t kSourceOnlyOption[] = u"-S";

// Exit codes of the process.
enum KavMacroExit : int {
  kExitOk = 0,       // compiled file written, or the registration window closed
  kExitRunning = 1,  // a start without arguments found another running instance
  kExitFailed = 9,   // any failure of a command-line compile
};

// What a start with this many arguments does.
enum class StartBranch {
  RegistrationSingle,  // no argument: the registration window, one per user ("KavEDMc")
  Registration,        // four or more: the registration window without the single-instance rule
  Compile,             // one to three: the command-line compile
};
StartBranch ChooseStartBranch(int argCount);

// Longest accepted arguments.
inline constexpr int kCmdPathMax = 256;
inline constexpr int kCmdNameMax = 15;
inline constexpr int kCmdOptionMax = 10;
inline constexpr int kErrTextMax = 323;
inline constexpr int kSetumeiMax = 400;
inline constexpr char16_t kDefaultMacroName[] = u"KavEDSheetMacro00001";
inline constexpr char16_t kCompileLogName[] = u"build/KavMacroCMP.log";
inline constexpr char16_t kMutexName[] = u"KavEDMc";
inline constexpr char16_t kAppTitle[] = u"カヴエドマクロ登録";
inline constexpr char16_t kAlreadyRunning[] = u"「カヴエドマクロ登録」は既に起動されています。";
inline constexpr char16_t kLogSaveFailed[] = u"ログの保存に失敗しました。";

class TfrmOpen {
 public:
  TfrmOpen();
  ~TfrmOpen();

  // The command-line branch with its one to three arguments: checks them, compiles, writes the
  // log and returns the exit code (0 or 9). ArgRefused/LogSaveFailed tell the caller which
  // messages it still has to show.
  int FormShow(const std::vector<std::u16string>& args);

  // 0 when the compiled file was written, -1 with m_szErrText set otherwise. Needs m_pCompile.
  int CompileFromCommandLine(const std::u16string& path, const std::u16string& name, int mode);
  // The description block of the source's leading "//" lines (empty when it cannot be opened).
  const std::u16string& ReadSetumeiFromSource(const std::u16string& path);
  // The description of build/<name>.kmc (empty on any failure).
  const std::u16string& ReadSetumeiFromMacro(const std::u16string& name);
  // Post-checks every compiled line; adds a console line per failure and returns their count.
  int CheckCodeLines();
  // The MoziCode that sources without byte-order mark are read with.
  static int GetSourceMoziCode();

  // The console: every line the log receives, in order.
  const std::vector<std::u16string>& Console() const { return m_console; }
  // True when the console shows a failure (the window turns its text red).
  bool Failed() const { return m_failed; }
  // True when an argument was refused: the message is the console's only line, no log was written.
  bool ArgRefused() const { return m_argRefused; }
  // True when the log could not be written; the exit code is not changed by it.
  bool LogSaveFailed() const { return m_logSaveFailed; }
  const std::u16string& GetErrText() const { return m_szErrText; }
  const std::u16string& GetSetumei() const { return m_szSetumei; }
  CMyCompile* Compiler() { return m_pCompile.get(); }

  // Checks the arguments in order; 0, or -1 with the refusal message. Fills name and mode.
  static int CheckArgs(const std::vector<std::u16string>& args, std::u16string& name, int& mode,
                       std::u16string& message);
  // The compiled file's path for a macro name: build/<name>.kmc in the program folder.
  static std::u16string MacroFilePath(const std::u16string& name);
  // Writes the console lines as the log: ANSI code page, CR LF after every line, no mark.
  static int SaveLog(const std::u16string& path, const std::vector<std::u16string>& lines);

 private:
  void AddConsole(std::u16string line) { m_console.push_back(std::move(line)); }
  void SetErrText(std::u16string text);
  static std::u16string TimeLine();

  std::unique_ptr<CMyCompile> m_pCompile;
  std::unique_ptr<CMyGlobal> m_pGlobal;
  std::unique_ptr<CMyPublic> m_pPublic;
  std::u16string m_szErrText;
  std::u16string m_szSetumei;
  std::vector<std::u16string> m_console;
  bool m_failed = false;
  bool m_argRefused = false;
  bool m_logSaveFailed = false;
};

}  // namespace kavmacro
