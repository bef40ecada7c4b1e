// TfrmDataDetail: the read-only detail-text window. KavEd shows cell details and book-macro
// compile logs in it; KavMacro shows its console copy. The caller clears mem_Main, adds its lines
// and shows the window without waiting.
#pragma once
#include <QDialog>

class QPlainTextEdit;

class TfrmDataDetail : public QDialog {
  Q_OBJECT
 public:
  // KavEd's window is "データ詳細" centred on its owner; KavMacro's is "コンソール表示" centred on
  // the screen.
  enum class Variant { KavEd, KavMacro };

  explicit TfrmDataDetail(QWidget* owner, Variant variant = Variant::KavEd);

  QPlainTextEdit* mem_Main;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Variant m_variant;
};
