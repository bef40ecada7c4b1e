// TfrmCal: the cell-function set-up dialog. For one function kind it shows the syntax, an
// explanation and the argument boxes, builds the function text from what the user filled in and
// offers the field names of the sheet's record definition, which a double click puts into the
// argument box that has the focus. The handlers are public so that they can be driven without
// showing the dialog.
#pragma once
#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

class CMyDB;
class CMyLine;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QWidget;

class TfrmCal : public QDialog {
  Q_OBJECT
 public:
  // The function kinds, also the tags of the menu items that open the dialog.
  enum { kSumC = 1, kCalcC = 2, kTimeC = 3, kUnionC = 4, kSumR = 1001 };

  explicit TfrmCal(QWidget* owner);
  ~TfrmCal() override;

  void Setup(int kind, CMyDB* sheet);
  int GetResult() const { return m_result; }
  const char16_t* GetFormula() const { return m_formula.c_str(); }
  int GetKind() const { return m_kind; }

  // With null rebuilds the field list (0); with a name the 1-based column of the first field of
  // that name, else 0.
  int ScanFieldNames(const char16_t* name);
  int ColumnNumberOf(const std::u16string& text);
  // Builders: 0 with the function text set, -1 after a message.
  int BuildSumFormula();
  int BuildCalcFormula();
  int BuildTimeFormula();
  int BuildUnionFormula();
  static bool IsTimeText(const std::u16string& text);
  // 0 no break, 1 a valid break, -1 after a message; n is the break's number as shown.
  static int CheckBreak(const char16_t* n, const std::u16string& from, const std::u16string& to);

  void cmd_OkClick();
  void cmd_CancelClick();
  void cmd_HelpClick();
  void FormClose();

  // The field list.
  void SetFocusedArgument(int tag);
  int GetFocusedArgument() const { return m_focused; }
  int GetHoveredRow() const { return m_hovered; }
  int FieldCount() const;
  std::u16string FieldName(int row) const;
  bool FieldListShown() const;
  void pai_FieldPaint(QPainter& painter);
  void pai_FieldMouseDown(int y);
  void pai_FieldMouseMove(int y);
  void pai_FieldMouseLeave();
  void pai_FieldDblClick();
  void scr_FieldChange();

  QLineEdit* txt_Func = nullptr;
  QPlainTextEdit* txt_Comment = nullptr;
  QLabel* lbl_Val1 = nullptr;
  QLabel* lbl_Val2 = nullptr;
  QLabel* lbl_Val3 = nullptr;
  QLabel* lbl_Val4 = nullptr;
  // txt_Val[1] ... txt_Val[8]; index 0 is unused.
  QLineEdit* txt_Val[9] = {};
  QLineEdit* txt_Val1Text = nullptr;
  QComboBox* cbo_Val3 = nullptr;
  QComboBox* cbo_Val4 = nullptr;
  QComboBox* cbo_Val4TmMaru = nullptr;
  QComboBox* cbo_UnionKind = nullptr;
  // The four breaks: label, from box, "～", to box.
  QLabel* lbl_Break[4] = {};
  QLineEdit* txt_BreakFrom[4] = {};
  QLabel* lbl_BreakTo[4] = {};
  QLineEdit* txt_BreakTo[4] = {};
  QWidget* pan_Field = nullptr;
  QWidget* pai_Field = nullptr;
  QScrollBar* scr_Field = nullptr;
  QLabel* lbl_Field = nullptr;
  QPushButton* cmd_Ok = nullptr;
  QPushButton* cmd_Cancel = nullptr;
  QPushButton* cmd_Help = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildForm();
  void ShowOnly(int kind);
  // Reads an argument box by the rule of the sum and time builders: 0 with *text (empty when not
  // given) and *number set, -1 when the box holds no usable column.
  int ReadColumnArg(QLineEdit* box, std::u16string* text, int* number);
  std::u16string DecimalsArg() const;
  void Caution(const std::u16string& text);

  int m_result = 0;
  int m_kind = 0;
  std::u16string m_formula;
  CMyDB* m_sheet = nullptr;
  std::unique_ptr<CMyLine> m_fields;
  int m_focused = 0;
  int m_hovered = -1;
};
