// The description a command-line compile writes into the compiled file, and the post-check of its
// code lines.
#include "core/file.h"
#include "macrocommon/macro_file_reader.h"
#include "macrotool/core/cmdline.h"
#include "macrotool/core/compile.h"
#include "platform/base/number.h"

namespace kavmacro {

namespace {
constexpr char16_t kSetumeiHeader[] = u"<処理説明>";
constexpr size_t kSetumeiLineMax = 80;
constexpr int kSetumeiLines = 16;
}  // namespace

const std::u16string& TfrmOpen::ReadSetumeiFromSource(const std::u16string& path) {
  m_szSetumei.clear();
  CMyFile f(FileFlavor::KavMacro);
  if (f.Open(path, 0, GetSourceMoziCode()) != 0) return m_szSetumei;
  int code = f.DetectCharCode();
  if (code >= 0) f.SetCharCode(code);
  bool header = false;
  int added = 0;
  while (f.ReadLine(0) > 0) {
    std::u16string_view line = f.GetLineField(0);
    if (line.substr(0, 2) != u"//") break;
    size_t start = line.find_first_not_of(u' ', 2);
    std::u16string text(start == std::u16string_view::npos ? std::u16string_view() : line.substr(start));
    if (!header) {
      header = text == kSetumeiHeader;
      continue;
    }
    if (text.empty() || text.size() > kSetumeiLineMax) break;
    size_t grown = m_szSetumei.size() + (added ? 2 : 0) + text.size();
    if (grown > kSetumeiMax) break;
    // The compiled file's description allows no control character but CR LF between lines, so a
    // TAB (or any other) becomes a space and the file stays loadable.
    for (char16_t& ch : text) {
      if (ch < 0x20) ch = u' ';
    }
    if (added) m_szSetumei += u"\r\n";
    m_szSetumei += text;
    if (++added >= kSetumeiLines) break;
  }
  f.Close();
  return m_szSetumei;
}

const std::u16string& TfrmOpen::ReadSetumeiFromMacro(const std::u16string& name) {
  m_szSetumei.clear();
  std::u16string path = MacroFilePath(name);
  if (path.empty()) return m_szSetumei;
  CMyFile f(FileFlavor::KavMacro);
  if (f.Open(path, 0) != 0) return m_szSetumei;
  MacroCompileInfo info{};
  std::u16string text, message;
  if (ReadMacroFileHeader(f, &message) == 0 && ReadMacroCompileInfo(f, &info) == 0 &&
      ReadMacroDescription(f, &text) == 0) {
    m_szSetumei = std::move(text);
  }
  f.Close();
  return m_szSetumei;
}

int TfrmOpen::CheckCodeLines() {
  int failures = 0;
  for (const MacroCodeLine& line : m_pCompile->GetCodeLines()) {
    if (line.words.empty()) continue;
    if (m_pCompile->CheckCodeLine(line.words.data() + 1, static_cast<int>(line.words.size()) - 1) == 0) continue;
    ++failures;
    AddConsole(plat::Format("%4d", static_cast<int>(line.words[0])) + u"行目:" + m_pCompile->GetErrorText());
  }
  return failures;
}

}  // namespace kavmacro
