// Macro settings of the settings object: the keywords of "McKeyword.dat", the user-key macro list
// and the run-list files.
#include <memory>

#include "core/global.h"
#include "core/line.h"
#include "core/macro_keyword.h"
#include "core/paths.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

constexpr const char16_t* kUserKeyListFile = u"UserKeyMcList.dat";
constexpr int kListBlock = 4096;

struct RunList {
  const char16_t* file;
  int position;
};
constexpr RunList kRunLists[kMacroListSlotCount] = {
    {u"McListMenu.dat", 5},     {u"McListRMenuCell.dat", 6}, {u"McListRMenuCol.dat", 7},
    {u"McListRMenuRow.dat", 0}, {u"McListRMenuAll.dat", 1},  {u"McListMenuEdit.dat", 2},
    {u"McListMenuFind.dat", 3}, {u"McListMenuData.dat", 4},  {u"McListCopy.dat", 8},
    {u"McListPaste.dat", 9},
};

std::u16string ProgramFile(const char16_t* name) { return AppFilePath(name); }

}  // namespace

CMyGlobal::~CMyGlobal() = default;

const char16_t* CMyGlobal::GetMacroListFileName(int slot) {
  if (slot < 0 || slot >= kMacroListSlotCount) return Result(u"");
  return Result(kRunLists[slot].file);
}

int CMyGlobal::MacroListMenuIndex(int n) {
  if (n < 0 || n >= kMacroListSlotCount) return -1;
  return kRunLists[n].position;
}

const char16_t* CMyGlobal::GetMacroKeyword(int kind, int reload) {
  if (!m_keywords) {
    m_keywords = std::make_unique<CMyLine>(kListBlock);
    m_keywords->LoadFromFile(ProgramFile(kMacroKeywordFile));
  } else if (reload == 1) {
    m_keywords->LoadFromFile(ProgramFile(kMacroKeywordFile));
  }
  if (kind == kKeywordBookPath) return m_bookPathRef ? m_bookPathRef : u"";
  if (kind == kKeywordBookName) {
    // The name part is the tail of the referenced path, so it stays terminated in place.
    return m_bookPathRef ? GetFileNamePart(plat::View(m_bookPathRef)).data() : u"";
  }
  if (kind < 0) return u"";
  if (kind < m_keywords->GetCount()) {
    const char16_t* line = m_keywords->GetString(kind);
    if (line[0] != 0) return plat::StrCmp(line, u" ") == 0 ? u"" : line;
  }
  const char16_t* builtIn = MacroKeywordBuiltIn(kind);
  if (!builtIn) return u"";
  // Kept in memory only; the file belongs to the macro tool's keyword editor.
  if (m_keywords->SetString(kind, builtIn) != 1) return builtIn;
  return m_keywords->GetString(kind);
}

bool CMyGlobal::LoadUserKeyList() {
  if (m_userKeyList) return true;
  m_userKeyList = std::make_unique<CMyLine>(kListBlock);
  m_userKeyList->LoadFromFile(ProgramFile(kUserKeyListFile));
  return true;
}

const char16_t* CMyGlobal::GetUserKeyMacroName(int32_t code) {
  LoadUserKeyList();
  const int index = code - 1000;
  if (index < 0 || index >= m_userKeyList->GetCount()) return u"";
  return m_userKeyList->GetString(index);
}

int32_t CMyGlobal::RegisterUserKeyMacro(const char16_t* name, const char16_t* newName) {
  if (!name || name[0] == 0) return -1;
  LoadUserKeyList();
  CMyLine& list = *m_userKeyList;
  const bool rename = newName != nullptr;
  int last = -1;
  for (int i = 0; i < list.GetCount(); ++i) {
    if (plat::StrICmpAscii(plat::View(list.GetString(i)), plat::View(name)) != 0) continue;
    if (!rename) return 1000 + i;
    list.SetString(i, newName);
    last = i;
  }
  if (!rename) {
    last = list.GetCount();
    list.SetString(last, name);
  }
  // The ids live on in the keys of the options: a list that did not reach the disk must be said.
  if (list.SaveToFile(ProgramFile(kUserKeyListFile)) < 0)
    plat::ShowMessage(u"書き込みに失敗しました。", plat::kCaptionWarning, plat::PromptIcon::Warning);
  return last < 0 ? -1 : 1000 + last;
}
