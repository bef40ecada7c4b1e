// TfrmPrintOption: the page set-up dialog "ページ設定" of a sheet's print settings: header and
// footer (on/off, three texts with insertable page, page count, date and time tokens, height),
// their font, the title rows repeated on every page and the print scale.
#pragma once
#include <QDialog>

#include "objects/scale_spin.h"
#include "platform/ui/font_desc.h"

struct SheetPrintSettings;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TfrmPrintOption : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmPrintOption(QWidget* owner);

  void SetPixelsPerUnit(double pixels) { m_pixelsPerUnit = pixels > 0 ? pixels : 1; }
  void SetFont(const plat::LogFontW& font) { m_font = font; }
  const plat::LogFontW& GetFont() const { return m_font; }
  int GetResult() const { return m_result; }
  // The settings shown, and (after Ok) written back.
  void LoadFrom(const SheetPrintSettings& p);
  void StoreTo(SheetPrintSettings* p) const;

  // field: one of the texts or heights; off makes it read-only and grey.
  void SetFieldEnabled(QLineEdit* field, bool on);
  void chk_HeaderOnClick();
  void chk_FutterOnClick();
  void chk_FixRowClick();
  void txt_HeaderLeftEnter(int tag);
  void txt_HeaderLeftExit();
  void sbt_PageClick(int tag);
  void cmd_FontClick();
  void txt_FixRowStartExit();
  void txt_FixRowEndExit();
  void cmd_OkClick();
  void cmd_CancelClick();
  // 1, or -1 (after its message) for a text that is no height under 1000 mm.
  static int CheckHeight(const QString& text);

  QCheckBox* chk_HeaderOn;
  QCheckBox* chk_FutterOn;
  QLineEdit* txt_HeaderLeft;
  QLineEdit* txt_HeaderCenter;
  QLineEdit* txt_HeaderRight;
  QLineEdit* txt_FutterLeft;
  QLineEdit* txt_FutterCenter;
  QLineEdit* txt_FutterRight;
  QLineEdit* txt_HeaderHeight;
  QLineEdit* txt_FutterHeight;
  QPushButton* cmd_Font;
  QLabel* lbl_InsTitle;
  QToolButton* sbt_Page;
  QToolButton* sbt_AllPage;
  QToolButton* sbt_Date;
  QToolButton* sbt_Time;
  QCheckBox* chk_FixRow;
  QLineEdit* txt_FixRowStart;
  QLineEdit* txt_FixRowEnd;
  TScaleSpin* spin_Ritu;
  QPushButton* cmd_Ok;
  QPushButton* cmd_Cancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* TextField(int tag) const;
  void ShowHeights(int height);

  int m_result = 0;
  plat::LogFontW m_font;
  double m_pixelsPerUnit = 1;
  int m_focusTag = 0;
};
