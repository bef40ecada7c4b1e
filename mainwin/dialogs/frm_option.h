// TfrmOption: KavEd's options dialog. Three pages edit the program's options, two edit the sheet
// shown in the book window (its display settings, its record definition and card link). The book
// window fills the controls and reads them back (TfrmData::ExchangeOptions); the dialog itself keeps
// working copies only of the drawing-object defaults and of the default font, and marks which sheet
// pages the user touched.
#pragma once
#include <QDialog>
#include <QPoint>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

class CMyGlobal;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
namespace plat {
struct LogFontW;
}

class TfrmOption : public QDialog {
  Q_OBJECT
 public:
  // Pages in the order shown; the index is what the window asks to show and remembers.
  enum Page { kPageBasic = 0, kPageInOut = 1, kPageDesign = 2, kPageSheet = 3, kPageRecord = 4 };
  static constexpr int kObjKinds = 6;
  static constexpr int kObjRowHeight = 25;
  // Band colours of the "色" items 0..5; item 6 is the custom colour.
  static constexpr int kBandItems = 6;
  static const uint32_t kBandColors[kBandItems];

  struct ObjDefaults {
    uint32_t pen = 0;
    uint32_t back = 0;
    int32_t width = 2;
  };

  explicit TfrmOption(QWidget* owner);
  ~TfrmOption() override;

  // ---- what the window reads after the dialog closed ----
  int GetResult() const { return m_result; }
  bool IsRecordMarked() const { return m_recordMark; }
  bool IsViewMarked() const { return m_viewMark; }
  int CurrentPage() const;
  void SelectPage(int page);
  // Working copies the window fills before showing and reads on OK.
  std::array<ObjDefaults, kObjKinds>& ObjectDefaults() { return m_obj; }
  const std::u16string& FontName() const { return m_fontName; }
  int32_t FontHeight() const { return m_fontHeight; }
  int32_t FontWeight() const { return m_fontWeight; }
  int ObjectKind() const { return m_objKind; }
  uint32_t BandPanelColor() const { return m_bandPanel; }
  void SetBandPanelColor(uint32_t colour);

  // What happens when the dialog is shown: object kind 0, the backup enabling, both marks
  // cleared, the panel's colour kept as the custom band colour, the default font copy loaded.
  void FormShow(CMyGlobal& global);
  // Enabling of the record and card page after its controls were filled.
  void UpdateRecordEnabling();
  void UpdateBandEnabling();
  void UpdateBackupEnabling();

  // The platform's colour dialog; tests answer it (false = cancelled).
  void SetColorChooser(std::function<bool(uint32_t&)> chooser) { m_colorChooser = std::move(chooser); }

  // ---- handlers ----
  void chk_BkFileOnClick();
  void chk_DefFontClick();
  void cmd_DefFontClick();
  void pai_ObjCrMouseDown(int x, int y);
  void pai_ObjCrClick();
  void pai_ObjCrDblClick();
  void SelectObjectKind(int kind);
  void cmd_ObjIniPenCrClick();
  void cmd_ObjIniBackCrClick();
  void cbo_ObjIniPenKbChange();
  void cmd_ObjIniInitClick();
  void cbo_KougoLineChange();
  void cbo_KougoCRChange();
  void pan_KougoCRClick();
  void chk_RecTgClick();
  void cbo_TgFieldChange();
  void cbo_FromCardChange();
  void chk_LinkCardOnClick();
  void cmd_HelpClick();
  void cmd_OkClick();
  void cmd_CancelClick();
  // Paints the object list (the widget calls it).
  void PaintObjectList(class QPainter& painter);

  // ---- controls with their design names ----
  QTabWidget* pgc_Option = nullptr;
  // page 0
  QComboBox* cbo_GridSize = nullptr;
  QLineEdit* txt_UndoSize = nullptr;
  QLineEdit* txt_FitWidthMargin = nullptr;
  QLineEdit* txt_FitHeightMargin = nullptr;
  QComboBox* cbo_PrnKind = nullptr;
  QComboBox* cbo_SimpleCalOn = nullptr;
  QComboBox* cbo_DblFormatDig = nullptr;
  QCheckBox* chk_BkFileOn = nullptr;
  QLineEdit* txt_BkFileMax = nullptr;
  QLineEdit* txt_BkFileOneMax = nullptr;
  QCheckBox* chk_DefFont = nullptr;
  QLineEdit* txt_DefFont = nullptr;
  QPushButton* cmd_DefFont = nullptr;
  QLineEdit* txt_MacLoopMax = nullptr;
  // page 1
  QCheckBox* chk_CpDblRetOnly = nullptr;
  QCheckBox* chk_TabDblWarning = nullptr;
  QCheckBox* chk_FileDblRetOnly = nullptr;
  QComboBox* cbo_ImpMoziCode = nullptr;
  QComboBox* cbo_ImpExpMoziCode = nullptr;
  QComboBox* cbo_ExpRetKind = nullptr;
  QCheckBox* chk_ExpBom = nullptr;
  QLineEdit* txt_XmlXRitu = nullptr;
  QLineEdit* txt_XmlYRitu = nullptr;
  // page 2
  QCheckBox* chk_FuncMarkOn = nullptr;
  QCheckBox* chk_CellRetView = nullptr;
  QComboBox* cbo_SelCurCrKind = nullptr;
  QComboBox* cbo_FindCursor = nullptr;
  QWidget* pai_ObjCr = nullptr;
  QPushButton* cmd_ObjIniPenCr = nullptr;
  QPushButton* cmd_ObjIniBackCr = nullptr;
  QComboBox* cbo_ObjIniPenKb = nullptr;
  QPushButton* cmd_ObjIniInit = nullptr;
  QCheckBox* chk_ObjImgWaku = nullptr;
  // page 3
  QCheckBox* chk_SheetCellOver = nullptr;
  QComboBox* cbo_SheetGridKind = nullptr;
  QCheckBox* chk_LineCurUmu = nullptr;
  QComboBox* cbo_LastLine = nullptr;
  QComboBox* cbo_KougoLine = nullptr;
  QComboBox* cbo_KougoCR = nullptr;
  QLabel* pan_KougoCR = nullptr;
  QComboBox* cbo_KougoStart = nullptr;
  QComboBox* cbo_KougoColStart = nullptr;
  // page 4
  QCheckBox* chk_RecTg = nullptr;
  QLineEdit* txt_TgRecGyo = nullptr;
  QComboBox* cbo_TgField = nullptr;
  QLabel* lbl_TgDataTopRow = nullptr;
  QLineEdit* txt_TgDataTopRow = nullptr;
  QCheckBox* chk_TgAutoCp = nullptr;
  QComboBox* cbo_FromCard = nullptr;
  QCheckBox* chk_LinkCardOn = nullptr;
  QLineEdit* txt_LinkCardCol = nullptr;
  // buttons
  QPushButton* cmd_Help = nullptr;
  QPushButton* cmd_Ok = nullptr;
  QPushButton* cmd_Cancel = nullptr;

 private:
  // frm_option_pages.cpp
  QWidget* BuildBasicPage();
  QWidget* BuildInOutPage();
  QWidget* BuildDesignPage();
  QWidget* BuildSheetPage();
  QWidget* BuildRecordPage();
  void ConnectMarks();
  // Enables a field and paints it white, or disables it in the button colour.
  static void SetFieldEnabled(QWidget* field, bool on);
  bool ChooseColor(uint32_t& colour);
  void RepaintObjectList();

  int m_result = 0;
  bool m_recordMark = false;
  bool m_viewMark = false;
  // Control changes while the window fills the dialog set no mark.
  bool m_quiet = true;
  uint32_t m_customBand = 0xF0FFF0;
  uint32_t m_bandPanel = 0xF0FFF0;
  int m_objKind = 0;
  std::array<ObjDefaults, kObjKinds> m_obj{};
  std::u16string m_fontName;
  int32_t m_fontHeight = 0;
  int32_t m_fontWeight = 0;
  QPoint m_lastMouse{-1, -1};
  std::function<bool(uint32_t&)> m_colorChooser;
};
