// TfrmMain: KavMacro's registration window. The user picks a macro source (an application macro
// of the folder "macro" or a source file of their own), a name and a description, compiles them
// into build/<name>.kmc and so registers the name in "build/KavMcList.dat", which KavEd reads to
// offer the macros. The window also reorders, renames, deletes and recompiles registered macros
// (keeping the run lists in step) and opens sources in the internal or an external editor.
#pragma once
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "macrocommon/macro_list.h"
#include "macrotool/core/registration.h"

class CMyCompile;
class CMyFile;
class CMyLine;
class QAction;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QToolButton;
class TfrmDataDetail;

namespace kavmacro {
class CMyGlobal;
class CMyPublic;
}  // namespace kavmacro

class TfrmMain : public QMainWindow {
  Q_OBJECT
 public:
  static constexpr int kNameMax = 15;
  static constexpr int kCommentMax = 400;

  // Creates the option object (read from "KavMacro.ini"), the utility object and the compiler,
  // and loads the registered list and the application sources. firstForm: the small start window
  // that the timer hides once this window is up (may be null).
  explicit TfrmMain(QWidget* firstForm = nullptr);
  ~TfrmMain() override;

  // ---- registered list and headers (main_form_list.cpp)
  // Mode 0 always loads; 1 loads when the file changed since the last load or save; 2 as 1 but
  // tells the user and returns -1 when it reloaded.
  int LoadMacroList(int mode);
  void SaveMacroList();
  // Reads the header of an open compiled file into the form, or with listFlag into the header
  // list: 0, -1 bad header (reported), -2 record 10, -3 record 11, -4 record 12 missing.
  int ReadMacroHeader(CMyFile& file, int listFlag);
  // The selected macro's header into the header list: 0 or -1 (reported).
  int ReadSelectedHeader();
  void lst_MainClick();
  void cmd_UpClick(int tag);
  void mnuPopRNameClick();
  void mnuPopDelClick();

  // ---- the entry in the form (main_form_entry.cpp)
  // Application sources of macro/*.ksm: the number listed, -1 when none matched.
  int ListSourceFiles();
  void UpdateKindControls();
  void rdo_KindAplClick();
  void SetEntryLock(int index);
  int ReadSetumeiFromSource(const std::u16string& path, int keepName);
  void cbo_AplMacroChange();
  // 1 cancelled, 0 chosen.
  int ChooseSourceFile(int keepName);
  // The source file chosen in the open or save dialog (empty when cancelled), which starts at the
  // file name in the folder of the last source chosen this run, else in "usersrc".
  QString AskSourceFile(bool save, const QString& name);
  void cmd_PathClick() { ChooseSourceFile(0); }
  void mnuPopChgPathClick();
  void chk_CommentEditClick();
  void txt_NameChange();
  void txt_CommentChange();
  // fromUser: asks before discarding changes (rename and delete clear without asking).
  void cmd_ClearClick(bool fromUser = true);

  // ---- compile (main_form_compile.cpp)
  // noConfirm 1: the editor window's save and compile. 0 done or cancelled, -1 no name, -2 no
  // application source, -3 no user path, -4/-5 source missing, -6 path refused, -10 source not
  // loaded, -11 compiled file not saved.
  int CompileMacro(int noConfirm);
  int SetEditorSourcePath(const std::u16string& path);
  const kavmacro::MacroCompileResult& GetCompileResult() const { return m_CompileResult; }
  int CheckCodeLines();
  int RecompileMacro(const std::u16string& kmcPath);
  void cmd_CompileClick() { CompileMacro(0); }
  void cmd_AllRecompileClick();

  // ---- other commands (main_form_commands.cpp)
  void cmd_EditClick();
  void cmd_EditOpenClick();
  void lst_MainDblClick();
  void PopupMenu1Popup();
  void cmd_AplCopyClick();
  void cmd_FolderOpenClick();
  void cmd_ConsoleCopyClick();
  void mnu_HelpRGBClick();
  void mnu_OptionOptionClick();
  void mnuOptionKeywordEditClick();
  void HelpAbout1Execute();
  void cmd_FHelpClick();
  void Timer1Timer();
  // Shows a modal dialog through m_runDialog.
  void RunDialog(QDialog& dialog);

  // ---- seams: tests replace the parts that would need a user or another program
  // Shows a modal dialog (default: exec).
  std::function<void(QDialog&)> m_runDialog;
  // Open and save dialogs: the chosen path, empty when cancelled. start: the path they start at.
  std::function<QString(const QString& start)> m_chooseOpenFile;
  std::function<QString(const QString& start)> m_chooseSaveFile;
  // The colour dialog: false when cancelled; the colour is a COLORREF.
  std::function<bool(uint32_t& colour)> m_chooseColour;
  // Starts a program with one argument; false when it could not be started.
  std::function<bool(const QString& program, const QString& argument)> m_startProgram;
  // Opens a document or folder with the desktop's default program.
  std::function<bool(const QString& path)> m_openDocument;
  // Opens the internal editor on a source and waits until it is closed.
  std::function<void(TfrmMain&, const std::u16string& path)> m_openEditor;

  // The console as the window shows it.
  const kavmacro::MacroConsole& Console() const { return m_console; }
  int SelIndex() const { return m_nSelIndex; }
  bool Modified() const { return m_bModified != 0; }
  bool AskOverwrite() const { return m_bAskOverwrite != 0; }
  const std::u16string& SourcePath() const { return m_szSourcePath; }
  const CMyLine& HeaderList() const { return *m_pHeaderList; }

  // ---- controls
  QRadioButton* rdo_KindApl;
  QRadioButton* rdo_KindUser;
  QPushButton* cmd_AplCopy;
  QComboBox* cbo_AplMacro;
  QLineEdit* txt_Path;
  QPushButton* cmd_Path;
  QLineEdit* txt_Name;
  QPushButton* cmd_Edit;
  QCheckBox* chk_CommentEdit;
  QLabel* lbl_Setumei;
  QPlainTextEdit* txt_Comment;
  QPushButton* cmd_Clear;
  QListWidget* lst_Main;
  QToolButton* cmd_Up;
  QToolButton* cmd_Down;
  QPushButton* cmd_AllRecompile;
  QToolButton* cmd_FHelp;
  QToolButton* cmd_FolderOpen;
  QToolButton* cmd_EditOpen;
  QPushButton* cmd_Compile;
  QPushButton* cmd_Quit;
  QListWidget* lst_Console;
  QToolButton* cmd_ConsoleCopy;
  QCheckBox* chk_Word;
  QCheckBox* chk_Debug;
  QTimer* Timer1;
  QMenu* PopupMenu1;
  QAction* mnuPopEditA;
  QAction* mnuPopEditB;
  QAction* mnuPopRName;
  QAction* mnuPopChgPath;
  QAction* mnuPopDel;
  QAction* FileExit1;
  QAction* mnuOptionKeywordEdit;
  QAction* mnu_OptionOption;
  QAction* mnu_Help;
  QAction* mnu_HelpRGB;
  QAction* HelpAbout1;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  void Connect();
  void FormCreate();
  void FormClose();

  // Shows m_console in lst_Console (lines and colour) and selects its last line.
  void ShowConsole();
  void AddConsole(const std::u16string& line);
  // Selects a row of lst_Main without running the click handler.
  void SelectRow(int row);
  std::u16string RowName(int row) const;
  std::vector<std::u16string> ListNames() const;
  // Checks or unchecks chk_CommentEdit and applies its click handler, as the platform's check box
  // does on every change.
  void SetCommentEdit(bool on);
  std::u16string CommentText() const;
  void SetCommentText(const std::u16string& text);
  // The list file's time text: empty when it cannot be read now, which counts as a change.
  static std::u16string ListTimeText(const std::u16string& path);
  std::u16string ListPath() const;
  void OpenExternalEditor(const std::u16string& source);
  int RowOfName(const std::u16string& name) const;
  // The selected row of lst_Main, or -1 after asking the user to select one.
  int SelectedRow();
  // Reads the header of the macro's compiled file (ReadMacroHeader): 0, or -1 with the failure
  // reported.
  int ReadHeaderOf(const std::u16string& name, int listFlag);
  // After a rename (newName) or a delete (null) of name in lst_Main: saves the list, follows the
  // change in the run lists, clears the entry and tells the user.
  void FollowListChange(const std::u16string& name, const std::u16string* newName, const char16_t* done);

  std::unique_ptr<kavmacro::CMyGlobal> m_pGlobal;
  std::unique_ptr<kavmacro::CMyPublic> m_pPublic;
  std::unique_ptr<CMyCompile> m_pCompile;
  std::unique_ptr<CMyLine> m_pHeaderList;
  int m_nSelIndex = -1;
  int m_bAskOverwrite = 0;
  int m_bFilling = 0;
  std::u16string m_szListTime;
  std::u16string m_szSourcePath;
  uint8_t m_bModified = 0;
  kavmacro::MacroCompileResult m_CompileResult;

  MacroListEncoding m_listEncoding = MacroListEncoding::Ansi;
  kavmacro::MacroConsole m_console;
  QWidget* m_firstForm;
  TfrmDataDetail* m_detail = nullptr;
  int m_listUpdating = 0;
  bool m_rowChangedByPress = false;
  bool m_closed = false;
};
