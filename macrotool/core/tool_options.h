// CMyGlobal of KavMacro: the registration tool's own option object (smaller than KavEd's class of
// the same name) over the options file "KavMacro.ini", and the names of the ten run-list files.
#pragma once
#include <cstdint>
#include <string>

namespace kavmacro {

// "OPT-MOZI_CODE" numbers the codes in the order of its option list.
enum SourceCodeOption { kSourceAnsi = 0, kSourceUtf8 = 1, kSourceUtf16 = 2 };
// "OPT-DBLSYORI": what a double click on a registered macro does.
enum DblSyori { kDblNothing = 0, kDblInternalEditor = 1, kDblExternalEditor = 2 };

// The MoziCode a source without byte-order mark is read with: 1 UTF-8, 2 UTF-16LE, else ANSI.
// Every reader of the option maps it through here.
int SourceMoziCode(int moziCodeOption);

class CMyGlobal {
 public:
  // The longest editor path that is stored (the field holds 259 characters and the terminator).
  static constexpr int kEditPathMax = 259;
  static constexpr const char16_t* kIniName = u"KavMacro.ini";

  // The built-in defaults (a command-line compile works with these and never reads the file).
  CMyGlobal() = default;

  // --- options file
  // Reads "KavMacro.ini" from the program folder, or from the per-user folder when only that one
  // exists (which then also receives the save).
  void LoadMacroToolIni();
  // Writes the options back; a file that cannot be written is skipped without message.
  void SaveMacroToolIni();
  // The file that Load read and Save writes.
  std::u16string IniPath() const;
  bool IsPerUser() const { return m_perUser != 0; }

  // --- setters (each keeps the option's accepted range)
  void SetMoziCode(int code);      // 0..2, any other value becomes 0
  void SetDblSyori(int action);    // 0..2, any other value leaves the current one
  void SetBom(uint8_t on) { m_bom = on; }
  // Stores the path when it has at most 259 characters; returns false when it was not stored.
  bool SetEditPath(const std::u16string& path);
  void SetEditShowErr(uint8_t on) { m_editShowErr = on; }
  // Top and left at least 0, height and width at least 50.
  void SetEditRect(int top, int left, int height, int width);

  // --- getters
  int GetMoziCode() const { return m_moziCode; }
  int GetDblSyori() const { return m_dblSyori; }
  uint8_t GetBom() const { return m_bom; }
  const std::u16string& GetEditPath() const { return m_editPath; }
  uint8_t GetEditShowErr() const { return m_editShowErr; }
  int GetEditTop() const { return m_editTop; }
  int GetEditLeft() const { return m_editLeft; }
  int GetEditHeight() const { return m_editHeight; }
  int GetEditWidth() const { return m_editWidth; }

  // The file name of run-list slot 0..9; the empty text for any other slot.
  const std::u16string& GetMacroListFileName(int slot);

 private:
  std::u16string m_result;
  uint8_t m_perUser = 0;
  int m_moziCode = kSourceAnsi;
  uint8_t m_bom = 1;
  std::u16string m_editPath;
  uint8_t m_editShowErr = 1;
  int m_dblSyori = kDblNothing;
  int m_editTop = 20;
  int m_editLeft = 20;
  int m_editWidth = 600;
  int m_editHeight = 400;
};

// The one option object while the registration window or a command-line compile runs.
extern CMyGlobal* g_pGlobal;

}  // namespace kavmacro
