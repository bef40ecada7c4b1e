// TfrmFilter: the filter dialog of one column. It makes a condition (page "基本") or a keyword
// group (page "複数") for the column, lists the sheet's conditions (page "設定フィルタ条件") and
// removes the column's conditions. The handlers are public so that they can be driven without
// showing the dialog.
#pragma once
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "core/db.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

class TfrmFilter : public QDialog {
  Q_OBJECT
 public:
  enum { kResultCancelled = 0, kResultAdded = 1, kResultRemoved = 2 };
  explicit TfrmFilter(QWidget* owner);

  void Setup(int column, int startRow, int showConditions, CMyDB* sheet, uint8_t fixed);
  int GetResult() const { return m_result; }
  void FillConditionList();
  // 0 stored, -1 refused (a message was shown).
  int StoreBaseFilter();
  int StoreMultiFilter();
  void UpdateButtons();
  void PageControl1Change();
  void cmd_OkClick();
  void cmd_CancelClick();
  void cmd_FilterClearClick();
  void cmd_GroupSelClick();
  void lst_ListDblClick();

  QLineEdit* txt_Col;
  QLineEdit* txt_Row;
  QTabWidget* PageControl1;
  QWidget* tab_Base;
  QWidget* tab_Fukusu;
  QWidget* tab_Where;
  QComboBox* cbo_Find;
  QComboBox* cbo_Where;
  QCheckBox* chk_Other;
  QCheckBox* chk_Oomozi;
  QPlainTextEdit* mem_Find;
  QPushButton* cmd_GroupSel;
  QListWidget* lst_List;
  QCheckBox* chk_WhereAdd;
  QPushButton* cmd_FilterClear;
  QPushButton* cmd_Ok;
  QPushButton* cmd_Cancel;

 private:
  int Column() const;
  int StartRow() const;
  std::vector<std::u16string> MemoLines() const;
  int Refuse(const char16_t* text, QWidget* focus);

  int m_result = kResultCancelled;
  FilterCond m_condition{};
  CMyDB* m_sheet = nullptr;
  int m_column = 0;
  // The index of the first condition each line of lst_List shows.
  std::vector<int> m_lineFirst;
};
