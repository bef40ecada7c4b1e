// TfrmMemo: the modal multi-line input of KavEd (the text of drawing objects). The caller shows it
// modally and reads GetResult() and GetText().
#pragma once
#include <QDialog>
#include <string>

class QPlainTextEdit;
class QPushButton;

class TfrmMemo : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kMaxChars = 500;

  explicit TfrmMemo(QWidget* owner);

  // 1 after OK, 0 after Cancel or closing.
  int GetResult() const { return m_nResult; }
  // The text taken at OK.
  const std::u16string& GetText() const { return m_text; }

  void Button1Click();
  void Button2Click();

  QPlainTextEdit* txt_Memo;
  QPushButton* Button1;
  QPushButton* Button2;

 private:
  int m_nResult = 0;
  std::u16string m_text;
};
