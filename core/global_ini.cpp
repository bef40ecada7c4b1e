// Reading and writing "KavEd.ini": every option in the fixed order of the file.
#include <random>

#include "core/global.h"
#include "core/global_options_io.h"
#include "core/ini.h"
#include "core/paths.h"
#include "platform/base/number.h"

namespace {

constexpr const char16_t* kIniName = u"KavEd.ini";

std::u16string Key(const char* prefix, int n, const char* suffix = "") {
  return plat::Format("%s%d%s", prefix, n, suffix);
}

}  // namespace

// The installation id decides whether a book's macro may run without asking, so it must not be
// guessable from the time of the installation: it is drawn from the system's random source, in the
// range the file has always held (a positive number of at most 8 digits).
int32_t CMyGlobal::MakeInstallationId() {
  std::random_device source;
  std::uniform_int_distribution<int32_t> pick(1, 99999999);
  return pick(source);
}

template <class Io>
void CMyGlobal::ExchangeOptions(Io& io) {
  constexpr bool reading = Io::kReading;
  // Values read for a setter with a check start from the current value, so that a write hands
  // the member itself to the file.
  auto checkedInt = [&](std::u16string_view key, int def, int32_t current, auto&& set) {
    int32_t v = current;
    io.Int(key, def, v);
    if (reading) set(v);
  };

  for (int slot = 0; slot < 3; ++slot) {
    bool max = m_winMax[slot];
    io.Bool(Key("FORM", slot, "-WINWAKUMAX"), false, max);
    io.Int(Key("FORM", slot, "-LEFT"), 0, m_formLeft[slot]);
    io.Int(Key("FORM", slot, "-TOP"), 0, m_formTop[slot]);
    io.Int(Key("FORM", slot, "-WIDTH"), 0, m_formWidth[slot]);
    io.Int(Key("FORM", slot, "-HEIGHT"), 0, m_formHeight[slot]);
    if (reading) {
      m_winMax[slot] = max;
      for (auto* v : {&m_formLeft[slot], &m_formTop[slot], &m_formWidth[slot], &m_formHeight[slot]}) {
        if (*v < 0) *v = 0;
      }
    }
  }
  io.Int(u"KAVID", 0, m_kavId);
  io.Int(u"EXP_INIKIND", 1, m_expIniKind);
  io.Text(u"EXP_DEFKAKU", u".txt", 5, m_expDefKaku);
  {
    std::u16string ignore = m_ignoreChars;
    io.Text(u"FIND_SPEBUF2", u"-", 30, ignore);
    if (reading) SetFindIgnoreChars(ignore.c_str());
  }
  io.Bool(u"OPT-TOOL_VIEW", true, m_toolView);
  io.Bool(u"OPT-RETDIR", false, m_retDir);
  io.Int(u"OPT-UNDO_SIZE", 1000000, m_undoSize);
  {
    int32_t ignored = m_expCharCode;  // read and dropped; written with the export code
    io.Int(u"OPT-IMPEXP_MOZICODE", 10, ignored);
  }
  checkedInt(u"OPT-EXP_MOZICODE", 10, m_expCharCode, [&](int32_t v) { SetExpCharCode(v); });
  checkedInt(u"OPT-IMP_MOZICODE", -1, m_impCharCode, [&](int32_t v) { SetImpCharCode(v); });
  io.Int(u"OPT-EXP_BOM", 1, m_expBom);
  io.Int(u"OPT-EXP_RETKIND", 0, m_expRetKind);
  io.Int(u"OPT-XML_YRITU", 75, m_xmlYRitu);
  io.Int(u"OPT-XML_XRITU", 75, m_xmlXRitu);
  io.Bool(u"OPT-PRN_SCRFIT", true, m_prnScrFit);
  io.Bool(u"OPT-PRN_MARGIN_LINE", true, m_prnMarginLine);
  checkedInt(u"OPT-CAL_ON", -1, m_calOn, [&](int32_t v) { SetCalOn(v); });
  checkedInt(u"OPT-DBLFM_DIG", 3, m_dblFormDigits, [&](int32_t v) { SetDblFormDigits(v); });
  checkedInt(u"OPT-FLOAT_SYOSU", 1, m_floatSyosu, [&](int32_t v) { SetFloatSyosu(v); });
  checkedInt(u"OPT-GRID_SIZE", 4, m_gridSize, [&](int32_t v) { SetGridSize(v); });
  io.Int(u"OPT-FCMK_ON", 1, m_formulaMark);
  checkedInt(u"OPT-SELCURCR_KIND", 0, m_cursorColorKind, [&](int32_t v) { SetCursorColorKind(v); });
  io.Bool(u"OPT-CELL_RET_VIEW", true, m_cellRetView);
  io.Bool(u"OPT-CP_DBL_RET_ONLY", true, m_cpDblRetOnly);
  io.Bool(u"OPT-TAB_RET_WAR", true, m_tabRetWarn);
  io.Bool(u"OPT-TAB_DBL_WAR", true, m_tabDblWarn);
  io.Bool(u"OPT-FL_DBL_RET_ONLY", true, m_flDblRetOnly);
  io.Bool(u"OPT-BFL_ON", true, m_bflOn);
  checkedInt(u"OPT-BFL_MAX", 100, m_backupListMax, [&](int32_t v) { SetBackupListMax(v); });
  checkedInt(u"OPT-BFL_ONE_MAX", 3, m_backupOneMax, [&](int32_t v) { SetBackupOneMax(v); });
  {
    std::u16string name = m_defFontName;
    int32_t height = m_defFontHeight, weight = m_defFontWeight;
    io.Text(u"OPT-DEFFONT", u"", 32, name);
    io.Int(u"OPT-DEFFONT_H", 0, height);
    io.Int(u"OPT-DEFFONT_W", 0, weight);
    if (reading) SetDefaultFont(name.c_str(), height, weight);
  }
  checkedInt(u"OPT-FITMARGIN_W", 16, m_fitMarginW, [&](int32_t v) { SetFitMarginW(v); });
  checkedInt(u"OPT-FITMARGIN_H", 0, m_fitMarginH, [&](int32_t v) { SetFitMarginH(v); });
  checkedInt(u"OPT-MAC_LOOP_MAX", 100000, m_macroLoopMax, [&](int32_t v) { SetMacroLoopMax(v); });
  io.Text(u"OPT-MAC_CTL", u"", 15, m_stMacroName);
  io.Int(u"REPLACE_CHK", 1, m_replaceConfirm);
  for (int shifted = 0; shifted < 2; ++shifted) {
    for (int i = 0; i < kUserKeyCount; ++i) {
      int32_t& slot = (shifted ? m_userSKey : m_userKey)[i];
      checkedInt(Key(shifted ? "OPT-USER_SKEY" : "OPT-USER_KEY", i), 0, slot,
                 [&](int32_t v) { SetUserKey(i, v, shifted != 0); });
    }
  }
  io.Int(u"OPT-PRINT_KIND", 0, m_prnKind);
  io.Int(u"OPT-FIND_CURSOR", 1, m_findCursorKind);
  io.Int(u"OPT-FIND_KINDSEL", 0, m_findKindSel);
  for (int k = 0; k < kObjKinds; ++k) {
    uint32_t v = m_objPenColor[k];
    io.Colour(Key("OPT-OBJINI_PENCR", k + 1), GetObjPenColorDefault(k), v);
    if (reading) SetObjPenColor(k, v);
  }
  for (int k = 0; k < kObjKinds; ++k) {
    uint32_t v = m_objBackColor[k];
    io.Colour(Key("OPT-OBJINI_BACKCR", k + 1), GetObjBackColorDefault(k), v);
    if (reading) SetObjBackColor(k, v);
  }
  for (int k = 0; k < kObjKinds; ++k) {
    checkedInt(Key("OPT-OBJINI_PENKB", k + 1), GetObjPenWidthDefault(k), m_objPenWidth[k],
               [&](int32_t v) { SetObjPenWidth(k, v); });
  }
  io.Int(u"OPT-OBJINI_IMGWAKU", 0, m_objImgWaku);
  // Preset 0 is never stored: it always equals its built-in colours.
  for (int p = 1; p < kPresets; ++p) {
    uint32_t back = m_selBack[p], pen = m_selPen[p];
    io.Colour(plat::Format("OPT-OBJSEL_BACKCR%02d", p), GetObjSelBackColorDefault(p), back);
    io.Colour(plat::Format("OPT-OBJSEL_PENCR%02d", p), GetObjSelPenColorDefault(p), pen);
    if (reading) {
      SetObjSelBackColor(p, back);
      SetObjSelPenColor(p, pen);
    }
  }
  for (int p = 1; p < kPresets; ++p) {
    uint32_t pen2 = m_selPen2[p];
    io.Colour(plat::Format("OPT-OBJSEL_PEN2CR%02d", p), GetObjSelPen2ColorDefault(p), pen2);
    if (reading) SetObjSelPen2Color(p, pen2);
  }
  for (int i = 0; i < kHistoryCount; ++i) {
    io.Text(Key("HIST_PATH_", i + 1), u"", kPathMax + 1, m_history[i]);
  }
}

void CMyGlobal::LoadIni() {
  m_iniPerUser = false;
  std::u16string path = AppFilePath(kIniName);
  if (FileExistKind(path) != 1) {
    std::u16string user = SpecialFolderPath(7, kIniName);
    if (FileExistKind(user) == 1) {
      path = user;
      m_iniPerUser = true;
    }
  }
  CMyIni ini;
  // A file that cannot be opened gives every key its default through the same reads.
  ini.OpenRead(path);
  OptionReader reader{ini};
  ExchangeOptions(reader);
  if (m_kavId == 0) m_kavId = MakeInstallationId();
  ini.Close();
}

int CMyGlobal::SaveIni() {
  // The per-user file is used only when it already existed at start; where the program folder
  // cannot be written, the file goes to the per-user folder, where the next start finds it.
  std::u16string path =
      m_iniPerUser ? SpecialFolderPath(7, kIniName) : AppFilePathForWrite(kIniName);
  if (path.empty()) return -1;
  CMyIni ini;
  int rc = ini.OpenWrite(path);
  if (rc != 0) return rc;
  OptionWriter writer{ini};
  ExchangeOptions(writer);
  return ini.Close();
}
