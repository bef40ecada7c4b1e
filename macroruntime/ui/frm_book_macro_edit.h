// TfrmBookMacroEdit: the modal editor of a book's own macro source ("ブックマクロ編集"). A plain
// text memo with the caret's line number, automatic indentation, tabs added to or removed from
// selected lines, templates and a command reference; it stores the text back into the book's
// lines and compiles it through the macro tool, whose log it shows in its console.
#pragma once
#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

class CMyGlobal;
class CMyLine;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TfrmBookMacroEdit : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxLines = 10000;
  // The book file stores a line in at most 1000 bytes with its terminator: 499 characters.
  static constexpr int kMaxLineChars = 499;

  explicit TfrmBookMacroEdit(QWidget* owner, CMyGlobal* global = nullptr);
  ~TfrmBookMacroEdit() override;

  // Edits the book's lines in place; the book keeps them.
  void SetLines(CMyLine* lines);
  int GetUpdated() const { return m_updated; }

  void FormCreate();
  void FormShow();
  void FormClose();
  bool FormCloseQuery();
  void mem_MainChange();
  void mnuFileSaveClick() { Save(false); }
  void cmd_CompileClick() { Save(true); }
  void mnuFileQuitClick() { close(); }
  void mnuEditSelAllClick();
  void lst_CommandDblClick(int row);
  void cmd_HelpClick();
  // Stores the memo into the book's lines (and compiles); false when a limit refused it.
  bool Save(bool compile);
  int WriteSource(const std::u16string& path);
  int Compile();
  void ShowLog();
  void UpdateLineNo();
  // Enter in the memo: the new line starts with the indentation of the line the caret was on.
  void mem_MainKeyDown(int key);
  void mem_MainKeyUp();
  // Tag 0 adds a TAB to the start of every selected line, 1 removes one.
  void mnu_EditTabAddClick(int tag);
  // Tag 1..5: inserts the template "macro/fixform<tag>.kfx" before the caret's line.
  void mnuEditTempleRowClick(int tag);
  // The command reference rows.
  static const std::vector<std::u16string>& CommandRows();

  QPushButton* cmd_Save;
  QPushButton* cmd_Close;
  QLabel* lbl_Gyo;
  QPlainTextEdit* mem_Main;
  QListWidget* lst_Command;
  QPushButton* cmd_Help;
  QPlainTextEdit* mem_Console;
  QPushButton* cmd_Compile;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void BuildMenus(class QVBoxLayout* layout);
  CMyGlobal* m_global;
  CMyLine* m_lines = nullptr;
  int32_t m_updated = 0;
  uint8_t m_dirty = 0;
  std::u16string m_pendingIndent;
  bool m_loading = false;
};
