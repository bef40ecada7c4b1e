// Reading and writing "KavMacro.ini". The keys are read sequentially, so their order is the file
// format: never reorder them.
#include "core/ini.h"
#include "core/paths.h"
#include "macrotool/core/tool_options.h"

namespace kavmacro {

namespace {
constexpr const char16_t* kKeyMoziCode = u"OPT-MOZI_CODE";
constexpr const char16_t* kKeyDblSyori = u"OPT-DBLSYORI";
constexpr const char16_t* kKeyBom = u"OPT_BOM";
constexpr const char16_t* kKeyEditPath = u"OPT-EDIT_PATH";
constexpr const char16_t* kKeyEditShowErr = u"OPT-EDIT_SHOWERR";
constexpr const char16_t* kKeyEditTop = u"OPT-EDIT_TOP";
constexpr const char16_t* kKeyEditLeft = u"OPT-EDIT_LEFT";
constexpr const char16_t* kKeyEditHeight = u"OPT-EDIT_HEIGHT";
constexpr const char16_t* kKeyEditWidth = u"OPT-EDIT_WIDTH";
// The longest editor path read from the file; SetEditPath then refuses 260.
constexpr int kEditPathReadMax = 260;
}  // namespace

std::u16string CMyGlobal::IniPath() const {
  if (m_perUser) return SpecialFolderPath(7, kIniName);
  return AppFilePath(kIniName);
}

void CMyGlobal::LoadMacroToolIni() {
  m_perUser = 0;
  std::u16string path = AppFilePath(kIniName);
  if (FileExistKind(path) != 1) {
    // The per-user file counts only while the program folder has none.
    const std::u16string user = SpecialFolderPath(7, kIniName);
    if (!user.empty() && FileExistKind(user) == 1) {
      path = user;
      m_perUser = 1;
    }
  }
  CMyIni ini(FileFlavor::KavMacro);
  ini.OpenRead(path);  // a missing file gives every key its default
  SetMoziCode(ini.GetInt(kKeyMoziCode, kSourceUtf8));
  SetDblSyori(ini.GetInt(kKeyDblSyori, kDblInternalEditor));
  SetBom(ini.GetBool(kKeyBom, true) ? 1 : 0);
  SetEditPath(ini.GetString(kKeyEditPath, u"", kEditPathReadMax));
  SetEditShowErr(ini.GetBool(kKeyEditShowErr, true) ? 1 : 0);
  const int top = ini.GetInt(kKeyEditTop, 10);
  const int left = ini.GetInt(kKeyEditLeft, 10);
  const int height = ini.GetInt(kKeyEditHeight, 400);
  const int width = ini.GetInt(kKeyEditWidth, 600);
  SetEditRect(top, left, height, width);
  ini.Close();
}

void CMyGlobal::SaveMacroToolIni() {
  // A read-only program folder sends the file to the per-user folder, where the next load finds it.
  const std::u16string path = m_perUser ? SpecialFolderPath(7, kIniName) : AppFilePathForWrite(kIniName);
  if (path.empty()) return;
  CMyIni ini(FileFlavor::KavMacro);
  if (ini.OpenWrite(path) < 0) return;  // skipped without message
  ini.WriteInt(kKeyMoziCode, m_moziCode);
  ini.WriteInt(kKeyDblSyori, m_dblSyori);
  ini.WriteBool(kKeyBom, m_bom != 0);
  ini.WriteString(kKeyEditPath, m_editPath);
  ini.WriteBool(kKeyEditShowErr, m_editShowErr != 0);
  ini.WriteInt(kKeyEditTop, m_editTop);
  ini.WriteInt(kKeyEditLeft, m_editLeft);
  ini.WriteInt(kKeyEditHeight, m_editHeight);
  ini.WriteInt(kKeyEditWidth, m_editWidth);
  ini.Close();
}

}  // namespace kavmacro
