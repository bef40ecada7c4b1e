// TfrmObjSetup: the modal dialog "オブジェクト設定" that edits one drawing object's text, frame
// style or picture frame, line weight, heads or block-arrow shape, button value, colours (from 14
// presets kept in the options) and font. Changes reach the object only on OK; presets edited here
// are kept in the options even when the dialog is cancelled.
// Files: obj_setup.cpp (controls, loading, OK), obj_setup_colours.cpp (colour list, presets, font),
// obj_setup_memo.cpp (the text).
#pragma once
#include <QDialog>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/font_desc.h"

class CMyGlobal;
class CMyObj;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
namespace plat {
class Canvas;
struct Rect;
}

class TfrmObjSetup : public QDialog {
  Q_OBJECT
 public:
  // The preset colour chooser (the system dialog by default; tests install their own).
  using ColourChooser = bool (*)(QWidget* owner, uint32_t initial, uint32_t* chosen);
  static void SetColourChooser(ColourChooser colour);

  TfrmObjSetup(QWidget* owner, CMyGlobal* options);

  void LoadObject(CMyObj* object);
  int GetOkResult() const { return m_okResult; }

  // --- handlers ---
  void cmd_OkClick();
  void cmd_CancelClick();
  void cmd_FontClick() { ChooseFont(); }
  void cmd_HelpClick();
  void cbo_BackColorDrawItem(plat::Canvas& dc, int index, const plat::Rect& rect);
  void cbo_BackColorChange();
  // tag 0 the back colour, 1 the pen colour.
  void lbl_BackColorClick(int tag);
  void cmd_CrClearClick();
  void cbo_StyleChange();
  void txt_MemoEnter();
  // Refuses text typed or pasted beyond 500 characters.
  void txt_MemoChange();
  void ChooseFont();

  bool FrameOnly() const { return m_frameOnly != 0; }
  uint32_t BackColor(int i) const { return m_back[i]; }
  uint32_t PenColor(int i) const { return m_pen[i]; }
  uint32_t Pen2Color(int i) const { return m_pen2[i]; }

  QPlainTextEdit* txt_Memo;
  QComboBox* cbo_Style;
  QComboBox* cbo_ImgStyle;
  QComboBox* cbo_ArrowStyle;
  QComboBox* cbo_BlockArrowWeight;
  QComboBox* cbo_LineWeight;
  QComboBox* cbo_ArrowStyleFrom;
  QComboBox* cbo_ArrowStyleTo;
  QComboBox* cbo_BtnKind;
  QComboBox* cbo_BackColor;
  QLabel* lbl_BackColor;
  QLabel* lbl_PenColor;
  QLabel* lbl_Style;
  QLabel* lbl_LineWeight;
  QLabel* lbl_ArrowSize;
  QLabel* lbl_ArrowKind;
  QLabel* lbl_From;
  QLabel* lbl_To;
  QLabel* lbl_BtnKind;
  QLabel* lbl_BtnNote;
  QToolButton* cmd_CrClear;
  QPushButton* cmd_Font;
  QPushButton* cmd_Ok;
  QPushButton* cmd_Cancel;
  QPushButton* cmd_Help;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RepaintColours();
  bool PresetChanged(int i) const;
  static void SetEntry(QComboBox* list, int entry);
  void SetMemoText(std::u16string_view text);
  std::u16string MemoText() const;

  CMyGlobal* m_options;
  CMyObj* m_object = nullptr;
  int m_okResult = 0;
  int m_frameOnly = 0;
  uint32_t m_back[17] = {};
  uint32_t m_pen[17] = {};
  uint32_t m_pen2[17] = {};
  int m_memoLength = 0;  // the memo's text as the object would store it
  int m_fontChanged = 0;
  uint32_t m_fontColor = 0;
  plat::LogFontW m_font;
};
