// TfrmMacroRun: the modal dialog "マクロ実行" in which the user picks a registered macro to run. It
// lists the registered macros with each one's comment, recompiles a macro through the macro tool,
// registers add-on macros from the folder "macro", renames and deletes macros (with their compiled
// files, the run lists and the user keys), sets the F5 macro and edits the ten run lists.
#pragma once
#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "macrocommon/macro_file_format.h"
#include "macrocommon/macro_list.h"

class CMyFile;
class CMyGlobal;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TfrmMacroRun : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kRunListMax = 20;  // names a run list may hold
  static constexpr int kNameMax = 29;      // longest macro name the dialog runs

  explicit TfrmMacroRun(QWidget* owner);
  ~TfrmMacroRun() override;

  // ---- set-up and results ----
  void SelectMacro(int row);
  void SetRunListTarget(int slot);
  int GetSelectedIndex() const;
  int GetRunRequested() const { return m_runRequested; }
  std::u16string GetMacroName() const { return m_macroName; }
  int GetListsChanged() const { return m_listsChanged; }
  std::u16string GetComment() const;

  // ---- handlers ----
  void FormCreate();
  void FormClose();
  void lst_MainClick();
  int ReadMacroHeader(CMyFile& file);
  void cmd_RunClick();
  int Compile(const std::u16string& name, int addon);
  void cmd_CancelClick();
  void cmd_CtlClick();
  void cmd_CtlClsClick();
  void btn_ListUpClick(int tag);
  void SaveList();
  void mnusDelClick();
  void mnusChgNameClick();
  void cmd_SelRunListChange();
  void txt_SelChange();
  void cmd_RunListEditClick();
  int AddToRunList(int slot);
  void cmd_RunListAddClick();
  void cmd_AddonAddClick();
  int RemoveFromRunLists(int slot, const std::u16string& name, const std::u16string* newName);

  // Tests answer the nested dialogs (list dialogs, one-line input) instead of their modal loops.
  void SetDialogRunner(std::function<void(QDialog&)> runner) { m_runner = std::move(runner); }

  QLabel* Label1;
  QComboBox* cmd_SelRunList;
  QPushButton* cmd_AddonAdd;
  QLineEdit* txt_Sel;
  QPushButton* cmd_RunListEdit;
  QPushButton* cmd_Ctl;
  QLineEdit* txt_Ctl;
  QToolButton* cmd_CtlCls;
  QListWidget* lst_Main;
  QPlainTextEdit* txt_Comment;
  QToolButton* btn_ListUp;
  QToolButton* btn_ListDown;
  QPushButton* cmd_RunListAdd;
  QPushButton* cmd_Run;
  QPushButton* cmd_Cancel;
  QMenu* popMain;
  QAction* mnusChgName;
  QAction* mnusDel;

 protected:
  void done(int r) override;

 private:
  CMyGlobal* Global() const;
  void RunDialog(QDialog& dialog);
  std::u16string SelectedName() const;
  void ShowNames(const std::vector<std::u16string>& names);
  std::u16string RunListFile(int slot) const;  // the file name in the program folder, empty past slot 9
  std::u16string RunListPath(int slot) const;
  // The run-list slot of the drop-down entry shown, -1 for the two registered-list entries.
  int ShownSlot() const;
  void SetListControls(bool all, bool extract);
  // The selected row of the registered list, or -1 after the box that says why there is none.
  int RegisteredRow();

  int32_t m_runRequested = 0;
  uint8_t m_listDirty = 0;
  uint8_t m_listsChanged = 0;
  int32_t m_target = -1;
  uint8_t m_allMode = 0;
  uint8_t m_extractMode = 0;
  std::unique_ptr<MacroNameList> m_extract;
  MacroNameList m_registered;  // the registered list as read (its encoding is written back)
  std::u16string m_macroName;
  std::u16string m_sourcePath;
  MacroCompileInfo m_info{};
  bool m_closed = false;
  std::function<void(QDialog&)> m_runner;
};
