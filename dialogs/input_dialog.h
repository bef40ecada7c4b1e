// TfrmInput: the modal one-line input dialog of both programs (sheet names, macro input, list
// names). The caller sets it up, shows it modally, reads GetResult() and then the text of txt_Data.
#pragma once
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmInput : public QDialog {
  Q_OBJECT
 public:
  // KavEd refuses texts with line breaks or TABs at OK; KavMacro only refuses the empty text.
  enum class OkRule { KavEd, KavMacro };
  // Mode 1 lets only name characters through the key filter.
  enum { ModeAny = 0, ModeName = 1 };

  explicit TfrmInput(QWidget* owner, OkRule rule = OkRule::KavEd);

  // Sets the mode, the prompt, the edit's maximum length (0 or less: no limit) and the initial
  // text (empty for null).
  void Setup(int mode, const std::u16string& title, int maxLength, const char16_t* text = nullptr);
  // 1 after OK on an accepted text, 0 after Cancel or closing.
  int GetResult() const { return m_nResult; }
  // The entered text.
  std::u16string GetText() const;

  // Key filter of the edit: true when the typed character is kept.
  bool txt_DataKeyPress(char16_t key) const;
  void cmd_OkClick();
  void cmd_CancelClick();

  QLabel* lbl_Title;
  QLineEdit* txt_Data;
  QPushButton* cmd_Ok;
  QPushButton* cmd_Cancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The message of the first refusal of the text, or null when OK accepts it.
  const char16_t* CheckText(const std::u16string& text) const;

  OkRule m_rule;
  int m_nMode = ModeAny;
  int m_nMaxLength = 0;
  int m_nResult = 0;
};
