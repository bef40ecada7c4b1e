// CMyGlobal: KavEd's one settings object. It holds every option of "KavEd.ini", the window
// placements, the book of each window slot, the recent files, the user keys, the drawing-object
// defaults and presets, the macro keywords and run lists, and the process-wide find condition with
// its compiled fuzzy pattern. Texts it returns live in its own buffers until the next call that
// writes the same buffer.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/match.h"

class CMyLine;

class CMyGlobal {
 public:
  CMyGlobal();
  ~CMyGlobal();
  CMyGlobal(const CMyGlobal&) = delete;
  CMyGlobal& operator=(const CMyGlobal&) = delete;

  // ---- options file (global_ini.cpp) ----
  // Reads "KavEd.ini" from the program folder, or from the per-user folder when only that one
  // exists; every missing or unusable key takes its default.
  void LoadIni();
  // Writes every option back to the file LoadIni chose: 0, or negative when it could not be
  // written (the old file is then kept as it was).
  int SaveIni();
  bool IsIniPerUser() const { return m_iniPerUser; }

  // ---- options (global_options.cpp) ----
  int32_t GetKavId() const { return m_kavId; }
  bool GetToolView() const { return m_toolView; }
  void SetToolView(bool on) { m_toolView = on; }
  bool GetRetDir() const { return m_retDir; }
  void SetRetDir(bool on) { m_retDir = on; }
  int32_t GetUndoSize() const { return m_undoSize; }
  void SetUndoSize(int32_t size) { m_undoSize = size; }
  int32_t GetExpCharCode() const { return m_expCharCode; }
  void SetExpCharCode(int32_t code);
  int32_t GetImpCharCode() const { return m_impCharCode; }
  void SetImpCharCode(int32_t code);
  int32_t GetExpBom() const { return m_expBom; }
  void SetExpBom(int32_t on) { m_expBom = on; }
  int32_t GetExpRetKind() const { return m_expRetKind; }
  void SetExpRetKind(int32_t kind) { m_expRetKind = kind; }
  int32_t GetXmlYRitu() const { return m_xmlYRitu; }
  void SetXmlYRitu(int32_t percent) { m_xmlYRitu = percent; }
  int32_t GetXmlXRitu() const { return m_xmlXRitu; }
  void SetXmlXRitu(int32_t percent) { m_xmlXRitu = percent; }
  bool GetPrnScrFit() const { return m_prnScrFit; }
  void SetPrnScrFit(bool on) { m_prnScrFit = on; }
  bool GetPrnMarginLine() const { return m_prnMarginLine; }
  void SetPrnMarginLine(bool on) { m_prnMarginLine = on; }
  int32_t GetCalOn() const { return m_calOn; }
  void SetCalOn(int32_t value);
  int32_t GetDblFormDigits() const { return m_dblFormDigits; }
  void SetDblFormDigits(int32_t digits);
  void SetFloatSyosu(int32_t digits);
  int32_t GetGridSize() const { return m_gridSize; }
  void SetGridSize(int32_t size);
  int32_t GetFormulaMark() const { return m_formulaMark; }
  void SetFormulaMark(int32_t on) { m_formulaMark = on; }
  int32_t GetCursorColorKind() const { return m_cursorColorKind; }
  uint32_t GetCursorColor() const { return m_cursorColor; }
  void SetCursorColorKind(int32_t kind);
  bool IsCellRetView() const { return m_cellRetView; }
  void SetCellRetView(bool on) { m_cellRetView = on; }
  bool GetCpDblRetOnly() const { return m_cpDblRetOnly; }
  void SetCpDblRetOnly(bool on) { m_cpDblRetOnly = on; }
  bool IsTabDblWarn() const { return m_tabDblWarn; }
  void SetTabDblWarn(bool on) { m_tabDblWarn = on; }
  bool GetFlDblRetOnly() const { return m_flDblRetOnly; }
  void SetFlDblRetOnly(bool on) { m_flDblRetOnly = on; }
  bool GetBflOn() const { return m_bflOn; }
  void SetBflOn(bool on) { m_bflOn = on; }
  int32_t GetBackupListMax() const { return m_backupListMax; }
  void SetBackupListMax(int32_t n);
  int32_t GetBackupOneMax() const { return m_backupOneMax; }
  void SetBackupOneMax(int32_t n);
  int32_t GetFitMarginW() const { return m_fitMarginW; }
  void SetFitMarginW(int32_t px);
  int32_t GetFitMarginH() const { return m_fitMarginH; }
  void SetFitMarginH(int32_t px);
  int32_t GetMacroLoopMax() const { return m_macroLoopMax; }
  void SetMacroLoopMax(int32_t n);
  const char16_t* GetStMacroName() const { return m_stMacroName.c_str(); }
  void SetStMacroName(const char16_t* name);
  int32_t GetPrnKind() const { return m_prnKind; }
  void SetPrnKind(int32_t kind) { m_prnKind = kind; }
  int32_t GetFindCursorKind() const { return m_findCursorKind; }
  void SetFindCursorKind(int32_t kind) { m_findCursorKind = kind; }
  int32_t GetFindKindSel() const { return m_findKindSel; }
  void SetFindKindSel(int32_t page) { m_findKindSel = page; }
  int32_t GetObjImgWaku() const { return m_objImgWaku; }
  void SetObjImgWaku(int32_t on) { m_objImgWaku = on; }
  int32_t GetExpIniKind() const { return m_expIniKind; }
  void SetExpIniKind(int32_t index) { m_expIniKind = index; }
  // Default extension of a text export, with its dot (at most 5 characters).
  const char16_t* GetExportExtension() const { return m_expDefKaku.c_str(); }
  void SetExportExtension(const char16_t* text);
  // Characters the fuzzy find skips; kept only when shorter than 30 characters.
  void SetFindIgnoreChars(const char16_t* chars);

  // Default font of new sheets.
  void SetDefaultFont(const char16_t* name, int32_t height, int32_t weight);
  int32_t GetDefaultFontHeight() const { return m_defFontHeight == 0 ? 12 : m_defFontHeight; }
  int32_t GetDefaultFontWeight() const { return m_defFontWeight; }
  const char16_t* GetDefaultFontName();
  bool HasDefaultFont() const { return !m_defFontName.empty(); }

  // Window placements (slots 0..3) and the book shown in each window slot (0..4).
  void SetFormRect(int slot, int32_t left, int32_t top, int32_t width, int32_t height);
  // Hands the stored rectangle of slot to moveWindow (the window's own move, without repainting)
  // when its width and height are both non-zero; false when nothing was moved.
  bool ApplyFormRect(int slot,
                     const std::function<void(int32_t, int32_t, int32_t, int32_t)>& moveWindow) const;
  void SetWinMax(int slot, bool on);
  bool GetWinMax(int slot) const;
  void SetFormBookNo(int slot, int32_t book);
  int32_t GetFormBookNo(int slot) const;

  // Recent files, newest first.
  void AddHistoryPath(const char16_t* path);
  const char16_t* GetHistoryPath(int index) const;

  // User keys 0..9, plain and shifted; codes of 1000 and more name a macro of the user-key list.
  void SetUserKey(int index, int32_t code, bool shifted);
  int32_t GetUserKey(int index, bool shifted) const;
  const char16_t* GetUserKeyMacroName(int32_t code);
  int32_t RegisterUserKeyMacro(const char16_t* name, const char16_t* newName);

  // Drawing-object defaults per kind 0..5 and the style presets 0..14.
  uint32_t GetObjPenColor(int kind) const;
  uint32_t GetObjBackColor(int kind) const;
  int32_t GetObjPenWidth(int kind) const;
  void SetObjPenColor(int kind, uint32_t colour);
  void SetObjBackColor(int kind, uint32_t colour);
  void SetObjPenWidth(int kind, int32_t width);
  static uint32_t GetObjPenColorDefault(int kind);
  static uint32_t GetObjBackColorDefault(int kind);
  static int32_t GetObjPenWidthDefault(int kind);
  uint32_t GetObjSelBackColor(int preset) const;
  uint32_t GetObjSelPenColor(int preset) const;
  uint32_t GetObjSelPen2Color(int preset) const;
  void SetObjSelBackColor(int preset, uint32_t colour);
  void SetObjSelPenColor(int preset, uint32_t colour);
  void SetObjSelPen2Color(int preset, uint32_t colour);
  static uint32_t GetObjSelBackColorDefault(int preset);
  static uint32_t GetObjSelPenColorDefault(int preset);
  static uint32_t GetObjSelPen2ColorDefault(int preset);

  // ---- macros (global_macro.cpp) ----
  // File name of run list slot 0..9 (empty text otherwise), in the shared result buffer.
  const char16_t* GetMacroListFileName(int slot);
  // Run-list slot shown at menu position n, -1 outside 0..9.
  static int MacroListMenuIndex(int n);
  // Keyword of MacroKeywordKind kind from "McKeyword.dat"; reload 1 reads the file again.
  const char16_t* GetMacroKeyword(int kind, int reload);
  // Path of the book whose macro is about to run; the caller keeps the text alive.
  void SetBookPathRef(const char16_t* path) { m_bookPathRef = path; }

  // ---- numbers ----
  // Text of value with "OPT-DBLFM_DIG" decimals, trailing zeros removed; shared result buffer.
  const char16_t* FormatNumber(double value);

  // ---- find condition (global_find.cpp) ----
  int SetFindCondition(const char16_t* text, int32_t kind, uint8_t negate, uint8_t replace,
                       int32_t confirm);
  int SetReplaceText(const char16_t* text);
  void SetFindMark(uint8_t on, uint32_t colour);
  const char16_t* GetFindText() const { return m_findText.c_str(); }
  const char16_t* GetReplaceText() const { return m_replaceText.c_str(); }
  int32_t GetMatchKind() const { return m_matchKind; }
  void SetMatchKind(int32_t kind) { m_matchKind = kind; }
  uint8_t IsFindNegate() const { return m_findNegate; }
  uint8_t IsReplaceMode() const { return m_replaceMode; }
  void SetReplaceMode(uint8_t on) { m_replaceMode = on; }
  bool IsReplaceConfirm() const { return m_replaceConfirm != 0; }
  int32_t GetReplaceConfirmMode() const { return m_replaceConfirm; }
  void SetReplaceConfirmMode(int32_t mode) { m_replaceConfirm = mode; }
  int32_t GetFindScope() const { return m_findScope; }
  void SetFindScope(int32_t scope) { m_findScope = scope; }
  int32_t GetReplaceScope() const { return m_replaceScope; }
  void SetReplaceScope(int32_t scope) { m_replaceScope = scope; }
  uint8_t IsFindMark() const { return m_findMark; }
  uint32_t GetFindMarkColor() const { return m_findMarkColor; }
  uint8_t GetFindNextSheet() const { return m_findNextSheet; }
  void SetFindNextSheet(uint8_t on) { m_findNextSheet = on; }
  int32_t GetFindState() const { return m_findState; }
  void SetFindState(int32_t state) { m_findState = state; }
  int32_t GetSpecialKind() const { return m_specialKind; }
  void SetSpecialKind(int32_t kind) { m_specialKind = kind; }
  int32_t GetLengthValue() const { return m_lengthValue; }
  void SetLengthValue(int32_t n) { m_lengthValue = n; }
  int32_t GetLengthCompare() const { return m_lengthCompare; }
  void SetLengthCompare(int32_t how) { m_lengthCompare = how; }
  const char16_t* GetFindIgnoreChars() const { return m_ignoreChars.c_str(); }

  // ---- text primitives (global_match.cpp): they read no member, safe from any thread ----
  static int FindText(int start, const char16_t* text, const char16_t* pattern);
  static int FindTextNoCase(int start, const char16_t* text, const char16_t* pattern);
  static int FindInList(const char16_t* text, const char16_t* list);
  static int FindInListNoCase(const char16_t* text, const char16_t* list);
  static int FieldLength(const char16_t* text);
  static int MatchHead(const char16_t* text, const char16_t* pattern, int mode);
  static int MatchHeadNoCase(const char16_t* text, const char16_t* pattern, int mode);
  static int CompareText(const char16_t* a, const char16_t* b, int n);
  // Writes text with every occurrence of find replaced into out (room for n + 1 characters).
  static int ReplaceAll(const char16_t* text, const char16_t* find, const char16_t* replacement,
                        char16_t* out, int n, int exact);

  // ---- fuzzy find (global_fuzzy.cpp): user-interface thread only ----
  int CompilePattern(const char16_t* pattern, int32_t positionKind, int32_t flags,
                     const char16_t* ignoreChars, uint8_t orMode);
  int MatchPattern(const char16_t* text);
  char16_t FoldChar(const char16_t* text, int* consumed, char16_t hint) const;
  int MatchPatternAt(const char16_t* text) const;
  int SearchPattern(const char16_t* text) const;
  // The compiled pattern, for inspection: folded text (OR words separated by zeros) and words.
  const char16_t* GetFoldedPattern() const { return m_folded.data(); }
  int32_t GetFoldedLength() const { return m_foldedLength; }
  int32_t GetWordCount() const { return m_wordCount; }
  const char16_t* GetWord(int i) const;

  static constexpr int kFindTextMax = 50;
  static constexpr int kPatternMax = 60;
  static constexpr int kIgnoreCharsMax = 30;  // the list holds fewer than this
  static constexpr int kWordMax = 10;
  static constexpr int kHistoryCount = 5;
  static constexpr int kPathMax = 259;
  static constexpr int kUserKeyCount = 10;
  static constexpr int kObjKinds = 6;
  static constexpr int kPresets = 15;

 private:
  template <class Io>
  void ExchangeOptions(Io& io);
  static int32_t MakeInstallationId();
  void BuildFoldTables();
  void ClearOptions();
  bool LoadUserKeyList();
  const char16_t* Result(const std::u16string& text);

  // texts
  std::u16string m_result;  // the shared result buffer (at most 254 units and the terminator)
  // find tables
  std::array<char16_t, 240> m_foldWidth{};
  std::array<char16_t, 192> m_foldKana{};
  // options file
  bool m_iniPerUser = false;
  // installation
  int32_t m_kavId = 0;
  // window slots and placements
  std::array<int32_t, 5> m_formBookNo{};
  std::array<bool, 4> m_winMax{};
  std::array<int32_t, 4> m_formLeft{}, m_formTop{}, m_formWidth{}, m_formHeight{};
  // export
  int32_t m_expIniKind = 1;
  std::u16string m_expDefKaku;
  // cursor
  uint32_t m_cursorColor = 0x053239;
  // recent files
  std::array<std::u16string, kHistoryCount> m_history;
  // macro keywords
  std::unique_ptr<CMyLine> m_keywords;
  const char16_t* m_bookPathRef = nullptr;
  // view and files
  bool m_toolView = true, m_retDir = false;
  int32_t m_undoSize = 1000000, m_expCharCode = 10, m_impCharCode = -1, m_expBom = 1;
  int32_t m_expRetKind = 0, m_xmlYRitu = 0, m_xmlXRitu = 0;
  bool m_prnScrFit = true, m_prnMarginLine = true;
  // numbers and cells
  int32_t m_calOn = -1, m_numberPrecision = 15, m_dblFormDigits = 3, m_floatSyosu = 1;
  int32_t m_gridSize = 4, m_formulaMark = 1, m_cursorColorKind = 0;
  bool m_cellRetView = true, m_cpDblRetOnly = true, m_tabRetWarn = true, m_tabDblWarn = true;
  bool m_flDblRetOnly = true, m_bflOn = true;
  int32_t m_backupListMax = 100, m_backupOneMax = 3;
  int32_t m_defFontHeight = 0, m_defFontWeight = 0;
  std::u16string m_defFontName;
  int32_t m_fitMarginW = 16, m_fitMarginH = 0;
  // object defaults and presets
  std::array<uint32_t, 10> m_objPenColor{}, m_objBackColor{};
  std::array<int32_t, 10> m_objPenWidth{};
  int32_t m_objImgWaku = 0;
  std::array<uint32_t, kPresets> m_selBack{}, m_selPen{}, m_selPen2{};
  // macros
  int32_t m_macroLoopMax = 100000;
  std::u16string m_stMacroName;
  // user keys
  std::array<int32_t, kUserKeyCount> m_userKey{}, m_userSKey{};
  std::unique_ptr<CMyLine> m_userKeyList;
  // misc
  int32_t m_prnKind = 0, m_findCursorKind = 1, m_findKindSel = 0;

  // find condition
  std::u16string m_findText;
  uint8_t m_replaceMode = 0;
  int32_t m_replaceConfirm = kReplaceOnScreen;
  std::u16string m_replaceText;
  int32_t m_findScope = 1, m_replaceScope = 0;
  int32_t m_matchKind = kMatchContainNoCase;
  uint8_t m_findNegate = 0, m_findMark = 0;
  uint32_t m_findMarkColor = 0x00F2FF;
  uint8_t m_findNextSheet = 0;
  int32_t m_findState = 0, m_specialKind = kFindNormal, m_lengthValue = 0, m_lengthCompare = 0;
  // compiled fuzzy pattern; words are offsets into m_folded (-1 none)
  std::array<char16_t, 64> m_folded{};
  int32_t m_curWord = 0;
  std::array<int32_t, kWordMax + 1> m_words{};
  int32_t m_wordCount = 0;
  uint8_t m_orMode = 1;
  std::u16string m_ignoreChars = u"-";
  int32_t m_foldedLength = 0;
  int32_t m_positionKind = 0, m_foldFlags = 0;
  int32_t m_foldWidthOn = 0, m_foldCaseOn = 0, m_foldKanaOn = 0, m_foldDashOn = 0;
  int32_t m_foldSpacesOn = 0, m_foldIgnoreOn = 0;
  int32_t m_zeroMode = 1;
};
