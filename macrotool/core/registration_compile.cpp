// The compile pass with its console lines, the post-check and the safe write of the compiled file,
// shared by the command-line compile and the registration window.

#include "macrotool/core/compile.h"
#include "macrotool/core/registration.h"
#include "platform/base/files.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace kavmacro {

int CheckCompiledLines(CMyCompile& compiler, const std::function<void(std::u16string)>& add, int* firstLine) {
  int failures = 0;
  for (const MacroCodeLine& line : compiler.GetCodeLines()) {
    if (line.words.empty()) continue;
    if (compiler.CheckCodeLine(line.words.data() + 1, static_cast<int>(line.words.size()) - 1) == 0) continue;
    if (failures == 0 && firstLine) *firstLine = static_cast<int>(line.words[0]);
    ++failures;
    add(plat::Format("%4d", static_cast<int>(line.words[0])) + u"行目:" + compiler.GetErrorText());
  }
  return failures;
}

std::u16string CompileErrorLine(const CMyCompile& compiler) {
  const std::u16string head = plat::Format("%d", compiler.GetErrorLine()) + u"行目:";
  if (compiler.GetErrorText().empty())
    return head + u"システムエラー(" + plat::Format("%d", compiler.GetErrorCode()) + u")";
  return head + compiler.GetErrorText();
}

int CompileWithConsole(CMyCompile& compiler, MacroConsole& console, MacroCompileResult* result) {
  int rc = compiler.Compile();
  // A pass that kept an error code failed even when it returned 0.
  if (rc == 0 && compiler.GetErrorCode() != 0) rc = compiler.GetErrorCode();
  if (result) result->result = rc;
  if (rc != 0) {
    const std::u16string line = CompileErrorLine(compiler);
    console.Add(line);
    console.Add(u"コンパイルに失敗しました。");
    console.red = true;
    if (result) {
      result->errorCode = compiler.GetErrorCode();
      result->errorLine = compiler.GetErrorLine();
      result->message = line.substr(0, kCompileResultMessageMax);
    }
    return rc;
  }
  // A failed post-check fails the compile as a failed pass does: the caller's result says so, with
  // the first refused line, so that no window reports success.
  std::u16string first;
  int firstLine = 0;
  const int failures = CheckCompiledLines(
      compiler,
      [&](std::u16string l) {
        if (first.empty()) first = l;
        console.Add(std::move(l));
      },
      &firstLine);
  if (failures > 0) {
    compiler.SetErrorCode(-1);
    console.Add(u"コンパイルに失敗しました。");
    console.red = true;
    if (result) {
      result->result = -1;
      result->errorCode = -1;
      result->errorLine = firstLine;
      const size_t text = first.find_first_not_of(u' ');
      result->message = first.substr(text == std::u16string::npos ? 0 : text, kCompileResultMessageMax);
    }
    return -1;
  }
  console.Add(u"コンパイルに成功しました。");
  return 0;
}

void AddTokenDump(const CMyCompile& compiler, MacroConsole& console) {
  console.Add(u"ワード(start)--------------");
  for (int i = 0; i < compiler.GetTokenCount(); ++i)
    console.Add(plat::Format("%4d : ", compiler.GetTokenLine(i)) + compiler.GetToken(i));
  console.Add(u"ワード(end)--------------");
}

int SaveCompiledFile(const CMyCompile& compiler, const std::u16string& target) {
  // The writer replaces an older file only once the new one is complete, so a failed save keeps
  // the macro that KavEd runs today.
  return compiler.SaveMacroFile(target);
}

void ReportSaveFailure(MacroConsole& console, int code, const std::u16string& target) {
  console.Add(u"保存に失敗しました。(" + plat::Format("%d", code) + u")");
  console.Add(u"保存先：");
  console.Add(target);
  console.red = true;
}

}  // namespace kavmacro
