// The command-line compile: argument checks, the compile steps in the compiler's order, and the
// compile log.
#include "macrotool/core/cmdline.h"

#include "core/paths.h"
#include "macrotool/core/compile.h"
#include "macrotool/core/registration.h"
#include "macrotool/core/source_loader.h"
#include "macrotool/core/tool_options.h"
#include "macrotool/core/tool_public.h"
#include "platform/base/files.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace kavmacro {

// A count of zero or less, negative included, gives the single-instance branch. One to three gives
// Compile and anything above three gives Registration, so 3 gives Compile and 4 gives
// Registration.
StartBranch ChooseStartBranch(int argCount) {
  if (argCount <= 0) return StartBranch::RegistrationSingle;
  if (argCount > 3) return StartBranch::Registration;
  return StartBranch::Compile;
}

namespace {
// The name becomes a file name under "build": it must stay a plain name there.
bool IsSafeMacroName(const std::u16string& name) {
  // Rejects an empty name, ".." anywhere (so "a..b" fails too), characters below 0x20, DEL, and
  // either slash.
  if (name.empty() || name.find(u"..") != std::u16string::npos) return false;
  for (char16_t c : name) {
    if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\') return false;
  }
  return true;
}
}  // namespace

TfrmOpen::TfrmOpen() = default;
TfrmOpen::~TfrmOpen() {
  // Each global is cleared only while it still points at this instance's object, so a pointer
  // another owner has installed since is left in place.
  if (g_pGlobal == m_pGlobal.get()) g_pGlobal = nullptr;
  if (g_pPublic == m_pPublic.get()) g_pPublic = nullptr;
}

int TfrmOpen::CheckArgs(const std::vector<std::u16string>& args, std::u16string& name, int& mode,
                        std::u16string& message) {
  // The checks run in order and the first failure decides the message. Lengths are counted in
  // UTF-16 units, so a 16-unit name is refused before its characters are examined.
  if (args.empty() || args[0].size() > kCmdPathMax) {
    message = u"パスが長すぎます。";
    return -1;
  }
  if (args.size() >= 2 && args[1].size() > kCmdNameMax) {
    message = u"マクロ名が長すぎます。";
    return -1;
  }
  if (args.size() >= 3 && args[2].size() > kCmdOptionMax) {
    message = u"パラメータが長すぎます。";
    return -1;
  }
  name = args.size() >= 2 ? args[1] : std::u16string(kDefaultMacroName);
  if (!IsSafeMacroName(name)) {
    message = u"マクロ名が正しくありません。";
    return -1;
  }
  // Two arguments, or three whose option is neither "-S" nor "-R" (for example "-X"), fall into
  // Describe. A third argument is refused only for its length, never for its value.
  if (args.size() == 1) {
    mode = MacroCompileMode_SourceOnly;
  } else if (args.size() == 3 && args[2] == kSourceOnlyOption) {
    mode = MacroCompileMode_SourceOnly;
  } else if (args.size() == 3 && args[2] == u"-R") {
    mode = MacroCompileMode_Keep;
  } else {
    mode = MacroCompileMode_Describe;
  }
  return 0;
}

std::u16string TfrmOpen::MacroFilePath(const std::u16string& name) {
  return AppFilePath(u"build/" + name + u".kmc");
}

int TfrmOpen::GetSourceMoziCode() { return kavmacro::GetSourceMoziCode(); }

std::u16string TfrmOpen::TimeLine() {
  plat::LocalTime t = plat::Now();
  return plat::Format("%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

void TfrmOpen::SetErrText(std::u16string text) {
  if (text.size() > kErrTextMax) text.resize(kErrTextMax);
  m_szErrText = std::move(text);
}

int TfrmOpen::SaveLog(const std::u16string& path, const std::vector<std::u16string>& lines) {
  if (path.empty()) return -1;
  std::string bytes;
  for (const std::u16string& line : lines) {
    std::string encoded;
    plat::ToCp932(line, encoded);
    bytes += encoded;
    bytes += "\r\n";
  }
  return plat::WriteFileAtomic(path, bytes.data(), bytes.size()) ? 0 : -1;
}

int TfrmOpen::FormShow(const std::vector<std::u16string>& args) {
  m_console.clear();
  m_failed = m_argRefused = m_logSaveFailed = false;
  std::u16string name, message;
  int mode = 0;
  // A refused argument returns before the program path is set up and before any time line, so no
  // log file is written.
  if (CheckArgs(args, name, mode, message) != 0) {
    AddConsole(message);
    m_failed = m_argRefused = true;
    return kExitFailed;
  }
  m_szErrText.clear();

  InitAppPath(AppKind::KavMacro);
  // A command-line compile works with the built-in options: the options file is not read.
  m_pGlobal = std::make_unique<CMyGlobal>();
  m_pPublic = std::make_unique<CMyPublic>();
  // The global pointers are set before the compiler is created and cleared only after it is
  // destroyed, so the compiler's whole life falls inside the span where they are set.
  g_pGlobal = m_pGlobal.get();
  g_pPublic = m_pPublic.get();
  m_pCompile = std::make_unique<CMyCompile>();

  int exitCode = kExitOk;
  AddConsole(TimeLine());
  if (CompileFromCommandLine(args[0], name, mode) != 0) {
    AddConsole(m_szErrText);
    m_failed = true;
    exitCode = kExitFailed;
  }
  AddConsole(TimeLine());
  if (SaveLog(AppFilePath(kCompileLogName), m_console) != 0) m_logSaveFailed = true;

  m_pCompile.reset();
  g_pPublic = nullptr;
  g_pGlobal = nullptr;
  m_pPublic.reset();
  m_pGlobal.reset();
  return exitCode;
}

int TfrmOpen::CompileFromCommandLine(const std::u16string& path, const std::u16string& name, int mode) {
  CMyCompile& c = *m_pCompile;
  if (FileExistKind(path) == 0) {
    SetErrText(u"ファイルが存在しません。");
    return -1;
  }
  if (c.SetSourcePath(path) != 0) {
    SetErrText(u"ファイルが正しくありません。");
    return -1;
  }
  int flag1 = 0, flag2 = 0;
  // Describe sets header flag 2, and Keep takes the description from the existing build/<name>.kmc
  // with neither flag set. SourceOnly clears the description and sets flag 1. The flags reach the
  // compiler only after a successful compile.
  if (mode == MacroCompileMode_Describe) {
    c.SetSetumei(ReadSetumeiFromSource(path));
    flag2 = 1;
  } else if (mode == MacroCompileMode_Keep) {
    c.SetSetumei(ReadSetumeiFromMacro(name));
  } else {
    m_szSetumei.clear();
    c.SetSetumei(m_szSetumei);
    flag1 = 1;
  }
  plat::MakeFolder(AppFilePath(u"build"));
  std::u16string target = MacroFilePath(name);

  AddConsole(u"ファイル読込開始・・・");
  if (c.LoadSource(path) < 0) {
    SetErrText(c.GetErrorText().empty() ? std::u16string(u"ファイルの読み込みに失敗しました。") : c.GetErrorText());
    return -1;
  }
  AddConsole(u"ファイル読込正常終了");
  // A compile that kept an error code is a failure even when the pass itself returned 0.
  if (c.Compile() != 0 || c.GetErrorCode() != 0) {
    SetErrText(CompileErrorLine(c));
    return -1;
  }
  // A failed post-check also stores error code -1 in the compiler, so the compiler's state agrees
  // with the failure even though Compile returned 0.
  if (CheckCodeLines() > 0) {
    c.SetErrorCode(-1);
    SetErrText(u"コンパイルに失敗しました。");
    return -1;
  }
  AddConsole(u"コンパイルに成功しました。");
  c.SetHeaderFlag1(flag1);
  c.SetHeaderFlag2(flag2);
  // An empty target counts as return code -1, and the code is shown in the message: rc 3 gives
  // "保存に失敗しました。(3)".
  const int rc = target.empty() ? -1 : SaveCompiledFile(c, target);
  if (rc != 0) {
    SetErrText(u"保存に失敗しました。(" + plat::Format("%d", rc) + u")");
    return -1;
  }
  return 0;
}

}  // namespace kavmacro
