// The compiler's ends: loading a source into tokens, and writing the compiled file.
#include "macrotool/core/compile.h"

// The loader's callback empties the symbol table and the token lists; the code page and error
// texts are copied even on failure.
int CMyCompile::LoadSource(const std::u16string& path) {
  m_errorText.clear();
  m_codePageText.clear();
  int rc = m_loader.LoadSource(path, kavmacro::GetSourceMoziCode(), [this] {
    Reset();
    m_tokens.clear();
    m_tokenLines.clear();
  });
  m_codePageText = m_loader.GetCodePageText();
  m_errorText = m_loader.GetErrorText();
  if (rc < 0) return -1;
  m_loader.CopyTokens(m_tokens, m_tokenLines);
  // Runs only after the tokens are in place, since it adds just the predefined constants the
  // source names.
  AddPredefinedConsts();
  return 0;
}

int CMyCompile::SaveMacroFile(const std::u16string& path) const {
  MacroFileContent content;
  content.errorCode = m_errorCode;
  content.headerFlag1 = m_headerFlag1 != 0;
  content.headerFlag2 = m_headerFlag2 != 0;
  content.sourceTime = m_sourceTime;
  content.description = m_setumei;
  content.sourcePath = m_sourcePath;
  // Slot counts are written in m_slots order: INT, DBL, STR, DATE, SHEET.
  content.ints = m_slots[0];
  content.dbls = m_slots[1];
  content.strs = m_slots[2];
  content.dates = m_slots[3];
  content.sheets = m_slots[4];
  content.constants = m_pool;
  content.code = m_lines;
  return WriteMacroFile(path, content);
}
