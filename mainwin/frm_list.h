// TfrmList: the generic list dialog. It shows the items of a list file; in delete mode the user
// removes items, with reordering the user moves them, and every change is written back to the
// file at once and again when the dialog closes after a change. Otherwise the user chooses an item.
#pragma once
#include <QDialog>
#include <memory>
#include <string>

class CMyLine;
class QLabel;
class QListWidget;
class QPushButton;

class TfrmList : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmList(QWidget* owner);
  ~TfrmList() override;

  // Caption and message texts; second may be null.
  void SetTexts(const char16_t* caption, const char16_t* message, const char16_t* second);
  // Loads the items of a list file (loader 0: the list-file reader of CMyLine); a missing or
  // unreadable file gives an empty list. "$F" in the message becomes the file name.
  void LoadListFile(const std::u16string& path, int loader);
  // Delete mode shows the delete button, hides the choose button and names the close button
  // "閉じる(&C)"; reorder shows the up and down buttons.
  void SetButtonMode(int deleteMode, int reorder, int actionMode);

  // The chosen row, -1 after cancel.
  int GetSelectedIndex() const { return m_nSelected; }
  // 1 when the dialog wrote its list back after a change.
  int GetListSaved() const { return m_nListSaved; }

  void cmd_OkClick();
  void cmd_DelClick();
  void cmd_UpClick();
  void cmd_DownClick();
  void cmd_CloseClick();

  QLabel* lbl_Msg;
  QLabel* lbl_Msg2;
  QListWidget* lst_Main;
  QPushButton* cmd_Ok;
  QPushButton* cmd_Del;
  QPushButton* cmd_Up;
  QPushButton* cmd_Down;
  QPushButton* cmd_Close;

 protected:
  void done(int r) override;

 private:
  void ShowItems(int selected);
  void Moved(int from, int to);
  void WriteBack();

  std::unique_ptr<CMyLine> m_list;
  std::u16string m_path;
  QString m_message;
  int m_nSelected = -1;
  int m_nListSaved = 0;
  bool m_changed = false;
};
