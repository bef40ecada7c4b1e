// The description a command-line compile writes into the compiled file, and the post-check of its
// code lines.
#include "core/file.h"
#include "macrocommon/macro_file_reader.h"
#include "macrotool/core/cmdline.h"
#include "macrotool/core/compile.h"
#include "macrotool/core/registration.h"
#include "platform/base/number.h"

namespace kavmacro {

const std::u16string& TfrmOpen::ReadSetumeiFromSource(const std::u16string& path) {
  m_szSetumei.clear();
  std::vector<std::u16string> lines;
  ReadSourceSetumeiLines(path, lines);
  for (const std::u16string& text : lines) {
    // A line that would pass the description's limit ends it.
    const size_t grown = m_szSetumei.size() + (m_szSetumei.empty() ? 0 : 2) + text.size();
    if (grown > kSetumeiMax) break;
    if (!m_szSetumei.empty()) m_szSetumei += u"\r\n";
    m_szSetumei += text;
  }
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
  return CheckCompiledLines(*m_pCompile, [this](std::u16string line) { AddConsole(std::move(line)); });
}

}  // namespace kavmacro
