// Recompiling a registered macro from what its compiled file says about itself: the source path
// and the description stored there.
#include "core/file.h"
#include "core/paths.h"
#include "macrocommon/macro_file_reader.h"
#include "macrotool/core/compile.h"
#include "macrotool/core/registration.h"

namespace kavmacro {

namespace {

int Fail(MacroConsole& console, const std::u16string& text, int code) {
  console.Add(text);
  console.red = true;
  return code;
}

}  // namespace

int RecompileMacroFile(CMyCompile& compiler, const std::u16string& kmcPath, MacroConsole& console) {
  MacroCompileInfo info{};
  std::u16string description, source, message;
  {
    CMyFile f(FileFlavor::KavMacro);
    if (kmcPath.empty() || f.Open(kmcPath, 0) != 0) return Fail(console, u"マクロファイルが存在しません。", -1);
    if (ReadMacroFileHeader(f, &message) != 0) return Fail(console, message, -1);
    if (ReadMacroCompileInfo(f, &info) != 0) return Fail(console, u"ヘッダー情報取得失敗", -2);
    if (ReadMacroDescription(f, &description) != 0) return Fail(console, u"説明情報取得失敗", -3);
    if (ReadMacroSourcePath(f, &source) != 0) return Fail(console, u"ソースパス失敗", -4);
  }
  // Whether the description came from the source stays as it was: it is not read again.
  const int fromSource = (info.flags & 2) != 0 ? 1 : 0;
  if (FileExistKind(source) == 0) return Fail(console, u"ソースファイルが存在しません。", -1);
  if (compiler.SetSourcePath(source) != 0) return Fail(console, u"ソースファイルが正しくありません。", -2);
  compiler.SetSetumei(description);

  const int loaded = compiler.LoadSource(source);
  if (!compiler.GetCodePageText().empty()) console.Add(compiler.GetCodePageText());
  if (loaded < 0) {
    if (!compiler.GetErrorText().empty()) console.Add(compiler.GetErrorText());
    return Fail(console, u"ファイルの読み込みに失敗しました。", -1);
  }
  console.Add(u"ファイル読込正常終了");
  CompileWithConsole(compiler, console, nullptr);

  compiler.SetHeaderFlag1(0);
  compiler.SetHeaderFlag2(fromSource);
  const int rc = SaveCompiledFile(compiler, kmcPath);
  if (rc != 0) {
    ReportSaveFailure(console, rc, kmcPath);
    return -2;
  }
  return 0;
}

}  // namespace kavmacro
