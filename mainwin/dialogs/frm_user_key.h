// TfrmUserKey: the dialog that gives Ctrl+1..9 and Shift+Ctrl+1..9 a command of their own. It
// lists the eighteen keys with what each carries and assigns a command of the command table or a
// registered macro to the chosen key; every apply goes to the settings object at once.
#pragma once
#include <QDialog>
#include <cstdint>
#include <optional>
#include <vector>

#include "macrocommon/macro_list.h"

class CMyGlobal;
class QComboBox;
class QListWidget;
class QPushButton;

// One command a key can carry; the caption is what the lists show and what an apply matches.
struct UserKeyCommand {
  int32_t kind = 0;
  int32_t code = 0;
  char16_t caption[32] = {};
};

class TfrmUserKey : public QDialog {
  Q_OBJECT
 public:
  // The kind of the registered macros in the kind box.
  static constexpr int kMacroKind = 7;
  // Longest caption or macro name a key can carry.
  static constexpr int kMaxNameLength = 30;

  TfrmUserKey(CMyGlobal* global, QWidget* owner);
  ~TfrmUserKey() override;

  void AddCommand(int32_t kind, int32_t code, const char16_t* caption);
  void FillKeyList();
  void FillFunctionList(int kind);
  void LoadMacroNames();
  void Apply();
  const std::vector<UserKeyCommand>& Commands() const { return m_commands; }
  int GetResult() const { return m_result; }

  void lst_UserKeyClick();
  void cbo_KindChange();
  void lst_SyoriClick();
  void lst_SyoriDblClick();
  void cmd_OkClick();
  void cmd_CancelClick();

  QListWidget* lst_UserKey;
  QComboBox* cbo_Kind;
  QListWidget* lst_Syori;
  QPushButton* cmd_Ok;
  QPushButton* cmd_Cancel;

 protected:
  void done(int r) override;

 private:
  void FormCreate();
  void EnableChoice(bool on);
  // Key row 0..17 to the settings index and set.
  static int KeyIndex(int row) { return row < 9 ? row : row - 9; }
  static bool KeyShifted(int row) { return row >= 9; }

  CMyGlobal* m_global;
  std::vector<UserKeyCommand> m_commands;
  // The registered macros, read when the macro kind is first shown.
  std::optional<MacroNameList> m_macroNames;
  int m_result = 0;
};
