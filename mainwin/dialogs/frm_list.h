// TfrmList: the program's generic list dialog. It paints a list of text items in which the user
// chooses one; it can also let the user reorder, delete, add (typed, or picked from a second list
// file) and edit items, writing the list back to its file or straight into the caller's list. In
// action mode (opened by the book window) the chosen item is carried out instead of returned: its
// keywords move to a sheet and cell, set the cursor cell's text or copy a text.
#pragma once
#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "macrocommon/macro_list.h"

class CMyLine;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class QWidget;

class TfrmList : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kRowHeight = 18;  // pixels per drawn item
  static constexpr int kPathMax = 260;   // paths and texts must stay below this
  static constexpr int kTitleMax = 60;   // add title and add message must stay below this

  explicit TfrmList(QWidget* owner);
  ~TfrmList() override;

  // ---- set-up, before the dialog is shown ----
  // Caption and message are set when given; the second message is cleared when none is given.
  void SetTexts(const char16_t* caption, const char16_t* message, const char16_t* second);
  // Shows the items of a list file, owned by the dialog. Loader 1 reads the registered-macro
  // list's form (macro_list.h: a byte-order mark picks UTF-8 or UTF-16, else Shift-JIS) and
  // writes back in what it read; any other loader reads the UTF-16LE list-file form. A missing file gives an empty list that is created on the first
  // save; an unreadable one an empty list without a path. "$F" in the message becomes the file
  // name.
  void LoadListFile(const std::u16string& path, int loader);
  // Shows the caller's list (never deleted here); changes go straight into it.
  void SetLines(CMyLine* list);
  void SetButtonMode(int deleteMode, int reorder, int actionMode);
  // Adding by picking an item of a second list file.
  void EnableAdd(const std::u16string& path, const char16_t* title, const char16_t* message, int loader,
                 int maxItems, int duplicates);
  // Adding and editing by typing, items of at most itemMax characters.
  void EnableEdit(const char16_t* title, int itemMax, int maxItems, int duplicates);

  // ---- results, after the dialog closed ----
  int GetSelectedIndex() const { return m_nSelected; }
  std::u16string GetSelectedText() const;
  int GetListSaved() const { return m_saved; }
  int GetItemCount() const;
  std::u16string GetItem(int row) const;

  // ---- the dialog's own operations ----
  void SelectRow(int row, int removeOld);
  void UpdateScrollBar(bool keepPosition);
  void MoveSelection(int delta);
  bool IsDuplicate(const std::u16string& text, int skip);
  void SaveList();
  void ReleaseList();
  bool CheckListReady();
  // The rows that fit the painted list.
  int VisibleRows() const;

  // ---- handlers ----
  void FormClose();
  void cmd_CloseClick();
  void cmd_OkClick();
  // Tag -1 moves the chosen item up, 1 down.
  void btn_ListUpClick(int tag);
  void cmd_AddClick();
  void cmd_DelClick();
  void cmd_EditClick();
  void pai_MainMouseDown(int y);
  void pai_MainDblClick();
  void scr_RightChange();
  // Up, Down and Return (Qt key codes); true when the key was used.
  bool lst_FileKeyDown(int key);
  void FormMouseWheelDown();
  void FormMouseWheelUp();
  void FormResize();
  // Draws the list as it stands into an image of the paint box's size.
  QImage pai_MainPaint() const;

  // Tests answer the nested pick and input dialogs themselves instead of their modal loops.
  void SetDialogRunner(std::function<void(QDialog&)> runner) { m_runner = std::move(runner); }

  QWidget* pai_Main;
  QScrollBar* scr_Right;
  QLabel* lbl_Msg;
  QLabel* lbl_Msg2;
  QListWidget* lst_File;
  QPushButton* btn_ListUp;
  QPushButton* btn_ListDown;
  QPushButton* cmd_Add;
  QPushButton* cmd_Del;
  QPushButton* cmd_Edit;
  QPushButton* cmd_Ok;
  QPushButton* cmd_Close;

 public slots:
  void reject() override;

 protected:
  void done(int r) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  class PaintBox;
  void Warn(const char16_t* text);
  void RunDialog(QDialog& dialog);
  CMyLine* List() const { return m_list; }
  // Action mode: carries out the keywords of an item in the owning book window.
  void RunAction(const std::u16string& item);
  // Puts text before the chosen row (appends with none) and makes it the chosen row.
  void InsertItem(const std::u16string& text);

  uint8_t m_modified = 0;
  uint8_t m_loader = 0;
  uint8_t m_reorder = 0;
  uint8_t m_deleteMode = 0;
  uint8_t m_actionMode = 0;
  uint8_t m_saved = 0;
  int32_t m_addMode = 0;
  int32_t m_ownsList = 0;
  CMyLine* m_list = nullptr;
  int32_t m_barDrawn = 0;
  int32_t m_rowHeight = kRowHeight;
  std::u16string m_secondPath;
  std::u16string m_addTitle;
  std::u16string m_addMessage;
  uint8_t m_duplicates = 0;
  int32_t m_maxItems = 20;
  int32_t m_itemMax = 30;
  uint8_t m_secondLoader = 0;
  int32_t m_nSelected = -1;
  uint8_t m_scrollUpdate = 0;
  std::u16string m_path;
  MacroListEncoding m_encoding = MacroListEncoding::Ansi;  // how a loader-1 file was read
  std::function<void(QDialog&)> m_runner;
};
