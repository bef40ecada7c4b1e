// TfrmFind: the find and replace dialog. One instance serves every book window; it edits the
// settings object's one find condition and tells the calling window how it closed (its result).
// Its handlers are public so that tests set the controls and press the buttons without a modal
// loop. Split over frm_find*.cpp (controls and buttons, storing the condition).
#pragma once
#include <QDialog>
#include <array>
#include <cstdint>

class CMyGlobal;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TfrmData;

class TfrmFind : public QDialog {
  Q_OBJECT
 public:
  // How the dialog closed.
  enum Result : int { kClosed = 0, kFindUp = -1, kFindDown = 1, kFindTop = 8, kFindAll = 9 };

  TfrmFind(CMyGlobal* global, QWidget* parent);
  ~TfrmFind() override;

  // ---- set-up and state (frm_find.cpp) ----
  // Prepares the dialog for a find (replace 0) or a replace (1) for window; selection: the
  // window has a selection of more than one cell.
  void Setup(TfrmData* window, int replace, uint8_t selection);
  int GetResult() const { return m_result; }
  bool IsReplace() const { return m_replace == 1; }
  void FormShow();
  void FormClose();
  void UpdateButtons(bool confirm);

  // ---- handlers (frm_find.cpp) ----
  void cmd_UpFindClick(int tag);
  void cmd_ReplaceNextClick(int tag);
  void cmd_AllRepClick();
  void cmd_CancelClick();
  void chk_ColorFlagClick(bool fromShow = false);
  void chk_RepChkClick();
  void cbo_ColorChange();
  void cbo_SpeKindChange();

  // ---- storing the condition (frm_find_store.cpp) ----
  uint8_t StoreCondition();
  uint8_t StoreNormalCondition();
  uint8_t StoreSpecialCondition();
  void StoreOptions();
  void StoreMatchKind();
  void StoreScopes();
  // The palette colour of a colour list item (item 0's for none).
  uint32_t PaletteColor(int item) const;

  // Controls with the design's names.
  QTabWidget* PageControl1 = nullptr;
  QWidget* tabNormal = nullptr;
  QWidget* tabSpe = nullptr;
  QComboBox* cbo_Data = nullptr;
  QLabel* lbl_Rep = nullptr;
  QComboBox* cbo_Rep = nullptr;
  QCheckBox* chk_RepChk = nullptr;
  QGroupBox* grp_RepChk = nullptr;
  QRadioButton* rdo_RepChkScr = nullptr;
  QRadioButton* rdo_RepChkF1 = nullptr;
  QComboBox* cbo_FindKind = nullptr;
  QComboBox* cbo_FindKindRep = nullptr;
  QCheckBox* chk_Other = nullptr;
  QCheckBox* chk_Oomozi = nullptr;
  QGroupBox* grp_FindFunc = nullptr;
  QRadioButton* opt_FindFunc = nullptr;
  QRadioButton* opt_FindVal = nullptr;
  QLabel* lbl_RepFunc = nullptr;
  QComboBox* cbo_SpeKind = nullptr;
  QCheckBox* chk_SpeSpcOr = nullptr;
  QLabel* lbl_SpeText = nullptr;
  QComboBox* cbo_SpeText = nullptr;
  QLabel* lbl_SpeLen = nullptr;
  QLineEdit* txt_SpeLen = nullptr;
  QComboBox* cbo_SpeLenKind = nullptr;
  QCheckBox* chk_SpeZen = nullptr;
  QCheckBox* chk_SpeOomozi = nullptr;
  QCheckBox* chk_SpeKana = nullptr;
  QCheckBox* chk_SpeSen = nullptr;
  QCheckBox* chk_SpeSpc = nullptr;
  QCheckBox* chk_SpeZero = nullptr;
  QCheckBox* chk_SpeText2 = nullptr;
  QLineEdit* txt_SpeText2 = nullptr;
  QPushButton* cmd_UpFind = nullptr;
  QPushButton* cmd_DownFind = nullptr;
  QPushButton* cmd_TopFind = nullptr;
  QCheckBox* chk_NextSheet = nullptr;
  QPushButton* cmd_Replace = nullptr;
  QPushButton* cmd_ReplaceNext = nullptr;
  QPushButton* cmd_AllRep = nullptr;
  QCheckBox* chk_ColorFlag = nullptr;
  QComboBox* cbo_Color = nullptr;
  QPushButton* cmd_Cancel = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  // Esc and the close box close like "閉じる".
  void reject() override;

 private:
  void FormCreate();
  QWidget* BuildNormalPage();
  QWidget* BuildSpecialPage();
  // Sets the result, runs the close steps and hides the dialog.
  void CloseWith(int result);

  CMyGlobal* m_global;
  int m_result = 0;
  std::array<uint32_t, 16> m_colors{};
  int m_replace = 0;
  uint8_t m_selection = 0;
  TfrmData* m_window = nullptr;
};

// The numeric kind items of the find, filter and extraction dialogs: 1 when the pattern passes
// the checks of a number (after the message otherwise, caption "注意"), else 0.
int CheckNumericPattern(const char16_t* pattern);
// The MatchKind of kind list item i (no item: 0): items 0-4 are i, or i + 5 with case; items 5-11
// are i + 5.
int32_t MatchKindOfItem(int item, bool withCase);
