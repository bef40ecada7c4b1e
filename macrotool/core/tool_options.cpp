/*
 * Defines the tool's global option object and the run-list file names; each setter clamps or
 * rejects its value, so the options-file loader passes raw numbers straight in.
 */
#include "macrotool/core/tool_options.h"

#include <algorithm>

namespace kavmacro {

CMyGlobal* g_pGlobal = nullptr;

namespace {
const char16_t* const kMacroListFiles[10] = {
    u"McListMenu.dat",     u"McListRMenuCell.dat", u"McListRMenuCol.dat", u"McListRMenuRow.dat",
    u"McListRMenuAll.dat", u"McListMenuEdit.dat",  u"McListMenuFind.dat", u"McListMenuData.dat",
    u"McListCopy.dat",     u"McListPaste.dat"};
}  // namespace

// Maps the option order to the reader's code numbers, for example option 2 to 0; any unknown
// option reads as ANSI.
int SourceMoziCode(int moziCodeOption) {
  switch (moziCodeOption) {
    case kSourceUtf8: return 2;   // MoziCode UTF-8
    case kSourceUtf16: return 0;  // MoziCode UTF-16LE
    default: return 10;           // MoziCode ANSI (Shift-JIS)
  }
}

void CMyGlobal::SetMoziCode(int code) { m_moziCode = (code >= 0 && code <= 2) ? code : kSourceAnsi; }

void CMyGlobal::SetDblSyori(int action) {
  if (action >= 0 && action <= 2) m_dblSyori = action;
}

bool CMyGlobal::SetEditPath(const std::u16string& path) {
  // A 260-character path is refused and the previous path stays.
  if (path.size() > static_cast<size_t>(kEditPathMax)) return false;
  m_editPath = path;
  return true;
}

void CMyGlobal::SetEditRect(int top, int left, int height, int width) {
  m_editTop = std::max(top, 0);
  m_editLeft = std::max(left, 0);
  m_editHeight = std::max(height, 50);
  m_editWidth = std::max(width, 50);
}

const std::u16string& CMyGlobal::GetMacroListFileName(int slot) {
  // Each call overwrites m_result, so a reference kept from an earlier call then reads the newest
  // name.
  m_result = (slot >= 0 && slot < 10) ? kMacroListFiles[slot] : u"";
  return m_result;
}

}  // namespace kavmacro
