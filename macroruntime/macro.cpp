// Construction, run settings, the sheet table and the message buffer of the interpreter.
#include "macroruntime/macro.h"

#include "macroruntime/word.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

// m_lineStart begins with offset 0, so statement i spans m_lineStart[i] up to m_lineStart[i + 1].
CMyMacro::CMyMacro() { m_lineStart.push_back(0); }

CMyMacro::~CMyMacro() = default;

// Clamps the loop limit to 0..99999999: for example, -5 gives 0 and 200000000 gives 99999999.
void CMyMacro::SetLoopMax(int n) {
  if (n <= 0)
    m_loopMax = 0;
  else if (n > 99999999)
    m_loopMax = 99999999;
  else
    m_loopMax = n;
}

// Unbinds every slot, slot 0 included, so BeginRun must bind a sheet again before the next run.
void CMyMacro::ClearSheets() {
  m_sheetTable.clear();
  for (int i = 0; i < kSheetSlots; ++i) {
    m_sheets[i] = nullptr;
    m_sheetIndex[i] = -1;
  }
}

void CMyMacro::AddSheet(const MacroSheetEntry& entry) { m_sheetTable.push_back(entry); }

const uint16_t* CMyMacro::GetStatement(int i, int* wordCount) const {
  // Checks the stored offsets as well as the statement count, since the count can exceed the
  // records loaded.
  if (i < 0 || i >= m_statementCount || i + 1 >= static_cast<int>(m_lineStart.size())) {
    *wordCount = 0;
    return nullptr;
  }
  *wordCount = static_cast<int>(m_lineStart[i + 1] - m_lineStart[i]);
  return m_code.data() + m_lineStart[i];
}

void CMyMacro::SetMessage(const char16_t* text) { plat::StrCopy(m_message, kMessageSize, text); }

void CMyMacro::SetMessage(const std::u16string& text) { SetMessage(text.c_str()); }

int CMyMacro::ShowMessage(int kind, const char16_t* text, const char16_t* caption) {
  plat::PromptIcon icon = plat::PromptIcon::Warning;
  plat::PromptButtons buttons = plat::PromptButtons::Ok;
  // Kind 1 shows information with OK, kind 11 asks a Yes/No question, and any other kind shows a
  // warning with OK.
  if (kind == 1) {
    icon = plat::PromptIcon::Information;
  } else if (kind == 11) {
    icon = plat::PromptIcon::Question;
    buttons = plat::PromptButtons::YesNo;
  }
  // The default answer follows the buttons: Yes for a question, OK otherwise.
  const int defaultAnswer = buttons == plat::PromptButtons::YesNo ? plat::IDYES : plat::IDOK;
  return plat::ShowMessage(std::u16string(plat::View(text)), std::u16string(plat::View(caption)), icon,
                           buttons, defaultAnswer);
}
