// TfrmCardWhereList: the conditions of an extraction into a new sheet. One condition in the
// fields (or none: all records), or a list of up to five; the previous extraction's conditions can
// be shown and loaded back. The handlers are public so that they can be driven without showing
// the dialog.
#pragma once
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "mainwin/book_window/card_where.h"

class CMyDB;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TfrmCardWhereList : public QDialog {
  Q_OBJECT
 public:
  enum { kResultCancelled = 0, kResultSingle = 1, kResultList = 2 };
  explicit TfrmCardWhereList(QWidget* owner);

  void Setup(CMyDB* sheet, uint8_t showPrevious, uint8_t prevByName, const std::u16string& prevName, int prevCount,
             const CardWhere* prev);
  int GetResult() const { return m_result; }
  int GetCount() const { return m_count; }
  uint8_t IsByName() const { return m_byName; }
  const CardWhere* GetConditions() const { return m_conditions; }
  // 0 built, -1 refused (a message was shown).
  int BuildCondition(int index);
  void UpdateControls();
  void FillConditionList();
  void ShowPrevious(bool on);
  void cbo_FieldChange() { UpdateControls(); }
  void cbo_WhereChange();
  void cmd_OkClick();
  void cmd_CancelClick();
  void cmd_WhereAddClick();
  void cmd_WhereDelClick();
  void cmd_WhereRunClick();
  void chk_PrevClick();
  void lst_ListDblClick();
  void lst_PrevDblClick();

  QLabel* lbl_Field;
  QComboBox* cbo_Field;
  QLabel* lbl_Row;
  QLineEdit* txt_Row;
  QComboBox* cbo_Find;
  QComboBox* cbo_Where;
  QCheckBox* chk_Other;
  QCheckBox* chk_Oomozi;
  QPushButton* cmd_Ok;
  QPushButton* cmd_Cancel;
  QPushButton* cmd_WhereAdd;
  QPushButton* cmd_WhereDel;
  QListWidget* lst_List;
  QPushButton* cmd_WhereRun;
  QCheckBox* chk_Prev;
  QLabel* lbl_Prev;
  QLabel* lbl_PrevSheetName;
  QListWidget* lst_Prev;

 private:
  void FillFieldItems();
  // Puts a stored condition back into the fields; -1 after a message.
  int LoadCondition(const CardWhere& c);
  static QString ConditionLine(const CardWhere& c);

  int m_result = kResultCancelled;
  uint8_t m_byName = 0;
  int m_fieldRow = -1;
  int m_count = 0;
  CardWhere m_conditions[kCardWhereMax] = {};
  CMyDB* m_sheet = nullptr;
  const CardWhere* m_prev = nullptr;
  int m_prevCount = 0;
  uint8_t m_prevByName = 0;
};
