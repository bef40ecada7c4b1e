// The options dialog: its frame, the enabling rules of its pages, the object list with its
// working copies, the default font copy and the buttons.
#include "mainwin/dialogs/frm_option.h"

#include <QCheckBox>
#include <algorithm>
#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/global.h"
#include "core/paths.h"
#include "book/core_util.h"
#include "platform/ui/help.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_choice.h"
#include "platform/ui/qstring_text.h"

// Indexed by the item of cbo_KougoCR: items 0 to 5 take their colour from this table, and the item
// at index kBandItems, the last one, takes m_customBand instead (see cbo_KougoCRChange).
const uint32_t TfrmOption::kBandColors[kBandItems] = {0xF0FFF0, 0xFAFFFA, 0xE6FFFF, 0xFFF0F0, 0xF0F0FF, 0xF5F5F5};

namespace {

// Labels of the drawing-object kinds, in kind order.
const char* const kObjLabels[TfrmOption::kObjKinds] = {"【記号】", "【線】", "【カーソル】", "【図形(画像)】", "【吹出】", "【マーク】"};
// The kind whose objects have no background.
constexpr int kLineKind = 1;
// The kind whose objects may carry a frame.
constexpr int kImageKind = 3;

// The label in the object list's last column: width 1 and width 3 get their own names, and every
// other value, the default 2 included, gets the middle name. This follows the order of
// cbo_ObjIniPenKb, whose index is width - 1.
QString WidthName(int32_t width) {
  return QString::fromUtf8(width == 1 ? "細線" : width == 3 ? "太線" : "普通");
}

}  // namespace

// The pages are added in the order of the Page enum, so a tab index equals a Page value.
// ConnectMarks has to run after the Build calls because it connects signals of the controls those
// calls create.
TfrmOption::TfrmOption(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("オプション"));
  pgc_Option = new QTabWidget(this);
  pgc_Option->addTab(BuildBasicPage(), QStringLiteral("基本設定"));
  pgc_Option->addTab(BuildInOutPage(), QStringLiteral("入出力"));
  pgc_Option->addTab(BuildDesignPage(), QStringLiteral("デザイン"));
  pgc_Option->addTab(BuildSheetPage(), QStringLiteral("シート設定"));
  pgc_Option->addTab(BuildRecordPage(), QStringLiteral("レコード・カード"));
  cmd_Help = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
  cmd_Ok = new QPushButton(QStringLiteral("Ok(&O)"), this);
  cmd_Cancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
  cmd_Ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmd_Help);
  buttons->addStretch();
  buttons->addWidget(cmd_Ok);
  buttons->addWidget(cmd_Cancel);
  auto* v = new QVBoxLayout(this);
  v->addWidget(pgc_Option);
  v->addLayout(buttons);
  connect(cmd_Help, &QPushButton::clicked, this, [this] { cmd_HelpClick(); });
  connect(cmd_Ok, &QPushButton::clicked, this, [this] { cmd_OkClick(); });
  connect(cmd_Cancel, &QPushButton::clicked, this, [this] { cmd_CancelClick(); });
  ConnectMarks();
  cmd_Ok->setFocus();
}

TfrmOption::~TfrmOption() = default;

int TfrmOption::CurrentPage() const { return pgc_Option->currentIndex(); }

// An index outside the tab count is ignored, so an out-of-range remembered page leaves the current
// tab showing.
void TfrmOption::SelectPage(int page) {
  if (page >= 0 && page < pgc_Option->count()) pgc_Option->setCurrentIndex(page);
}

// m_quiet starts true, so controls the window filled before this call set no mark. Both marks are
// cleared here before m_quiet drops, and only later changes by the user count. The band colour the
// window set through SetBandPanelColor becomes the custom colour.
void TfrmOption::FormShow(CMyGlobal& global) {
  SelectObjectKind(0);
  UpdateBackupEnabling();
  m_customBand = m_bandPanel;
  m_fontName = global.GetDefaultFontName();
  m_fontHeight = global.GetDefaultFontHeight();
  m_fontWeight = global.GetDefaultFontWeight();
  txt_DefFont->setText(plat::ToQString(m_fontName));
  chk_DefFont->setChecked(global.HasDefaultFont());
  cmd_DefFont->setEnabled(global.HasDefaultFont());
  m_recordMark = false;
  m_viewMark = false;
  m_quiet = false;
  cmd_Ok->setFocus();
}

// Works on any widget. A line edit also becomes read-only when off, and every field gets a white
// base when on or the palette's button colour when off, so a disabled field looks like part of the
// dialog.
void TfrmOption::SetFieldEnabled(QWidget* field, bool on) {
  field->setEnabled(on);
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->setReadOnly(!on);
  QPalette p = field->palette();
  p.setColor(QPalette::Base, on ? QColor(Qt::white) : p.color(QPalette::Button));
  field->setPalette(p);
}

// A chooser installed by SetColorChooser replaces the platform dialog entirely. The colour is
// packed with red in the low byte: red 0x12, green 0x34 and blue 0x56 give 0x563412. On cancel the
// value is left untouched.
bool TfrmOption::ChooseColor(uint32_t& colour) {
  if (m_colorChooser) return m_colorChooser(colour);
  const QColor chosen = QColorDialog::getColor(plat::ToQColor(colour), this);
  if (!chosen.isValid()) return false;
  colour = uint32_t(chosen.red()) | uint32_t(chosen.green()) << 8 | uint32_t(chosen.blue()) << 16;
  return true;
}

// ---- page 0: backups and the default font ----

void TfrmOption::UpdateBackupEnabling() {
  // Called from FormShow as well as from the checkbox, because the checkbox's clicked signal does
  // not fire when the window sets its state.
  const bool on = chk_BkFileOn->isChecked();
  SetFieldEnabled(txt_BkFileMax, on);
  SetFieldEnabled(txt_BkFileOneMax, on);
}

void TfrmOption::chk_BkFileOnClick() { UpdateBackupEnabling(); }

// Only the button follows the box; the working font copy is kept when the box is unchecked.
void TfrmOption::chk_DefFontClick() { cmd_DefFont->setEnabled(chk_DefFont->isChecked()); }

// The font dialog starts from the working copy. Name, height and weight are replaced together, and
// only after the dialog was accepted with a non-empty face; a cancel or an empty name leaves all
// three as they were.
void TfrmOption::cmd_DefFontClick() {
  plat::LogFontW font;
  font.SetFace(m_fontName);
  font.lfHeight = m_fontHeight;
  font.lfWeight = m_fontWeight;
  font.lfCharSet = 128;
  if (!plat::ChooseFont(this, font, nullptr)) return;  // the default font keeps no colour
  if (font.Face().empty()) {
    mainwin_core::Warn(u"フォント名がありません。");
    return;
  }
  m_fontName = std::u16string(font.Face());
  m_fontHeight = font.lfHeight;
  m_fontWeight = font.lfWeight;
  txt_DefFont->setText(plat::ToQString(m_fontName));
}

// ---- page 2: the object list ----

void TfrmOption::PaintObjectList(QPainter& p) {
  p.fillRect(pai_ObjCr->rect(), Qt::white);
  // Each kind takes one row of kObjRowHeight pixels from y = kind * 25. Its columns are the label
  // from x 9, the pen swatch from x 100 to 149, the background swatch from x 160 to 209 (not drawn
  // for the line kind) and the width name from x 220.
  for (int kind = 0; kind < kObjKinds; ++kind) {
    const int top = kind * kObjRowHeight;
    p.setPen(Qt::black);
    p.drawText(QRect(9, top, 90, kObjRowHeight), Qt::AlignVCenter | Qt::AlignLeft, QString::fromUtf8(kObjLabels[kind]));
    p.fillRect(QRect(100, top + 5, 50, kObjRowHeight - 10), plat::ToQColor(m_obj[kind].pen));
    if (kind != kLineKind) p.fillRect(QRect(160, top + 5, 50, kObjRowHeight - 10), plat::ToQColor(m_obj[kind].back));
    p.drawText(QRect(220, top, 40, kObjRowHeight), Qt::AlignVCenter | Qt::AlignLeft, WidthName(m_obj[kind].width));
  }
  // The selected kind is framed in red over its whole row.
  p.setPen(QPen(Qt::red, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(5, m_objKind * kObjRowHeight, 245, kObjRowHeight - 1));
}

void TfrmOption::RepaintObjectList() { pai_ObjCr->update(); }

void TfrmOption::pai_ObjCrMouseDown(int x, int y) { m_lastMouse = QPoint(x, y); }

void TfrmOption::pai_ObjCrClick() {
  // The row comes from the position stored by the last press: y 60 gives row 2. The initial (-1,
  // -1), or a y of 150 or more, falls outside the six rows and beeps.
  const int row = m_lastMouse.y() < 0 ? -1 : m_lastMouse.y() / kObjRowHeight;
  if (row < 0 || row >= kObjKinds) {
    plat::Beep();
    return;
  }
  SelectObjectKind(row);
}

// The background button is disabled for the line kind, and the frame checkbox shows only for the
// image kind. The stored width is clamped before it picks the combo item, so width 0 shows item 0
// and width 7 shows item 2, without changing the stored value.
void TfrmOption::SelectObjectKind(int kind) {
  m_objKind = kind;
  cmd_ObjIniBackCr->setEnabled(kind != kLineKind);
  chk_ObjImgWaku->setVisible(kind == kImageKind);
  cbo_ObjIniPenKb->setCurrentIndex(std::clamp(m_obj[kind].width, 1, 3) - 1);
  RepaintObjectList();
}

void TfrmOption::pai_ObjCrDblClick() {
  const int x = m_lastMouse.x();
  // The hit ranges are wider than the painted swatches: x 100 to 154 opens the pen colour, and 155
  // to 209 opens the background colour. A double click elsewhere, or on the background of the line
  // kind, beeps.
  if (x >= 100 && x <= 154) {
    cmd_ObjIniPenCrClick();
  } else if (x >= 155 && x <= 209 && m_objKind != kLineKind) {
    cmd_ObjIniBackCrClick();
  } else {
    plat::Beep();
  }
}

// A cancelled chooser changes nothing. Object defaults set no sheet mark.
void TfrmOption::cmd_ObjIniPenCrClick() {
  uint32_t colour = m_obj[m_objKind].pen;
  if (!ChooseColor(colour)) return;
  m_obj[m_objKind].pen = colour;
  RepaintObjectList();
}

void TfrmOption::cmd_ObjIniBackCrClick() {
  uint32_t colour = m_obj[m_objKind].back;
  if (!ChooseColor(colour)) return;
  m_obj[m_objKind].back = colour;
  RepaintObjectList();
}

// The item index maps back to a width (0 gives 1). The combo is connected through activated, so
// the setCurrentIndex calls of SelectObjectKind and cmd_ObjIniInitClick do not write back through
// here.
void TfrmOption::cbo_ObjIniPenKbChange() {
  m_obj[m_objKind].width = cbo_ObjIniPenKb->currentIndex() + 1;
  RepaintObjectList();
}

// Resets only the selected kind, to the defaults CMyGlobal gives for it.
void TfrmOption::cmd_ObjIniInitClick() {
  m_obj[m_objKind] = {CMyGlobal::GetObjPenColorDefault(m_objKind), CMyGlobal::GetObjBackColorDefault(m_objKind),
                      CMyGlobal::GetObjPenWidthDefault(m_objKind)};
  cbo_ObjIniPenKb->setCurrentIndex(m_obj[m_objKind].width - 1);
  RepaintObjectList();
}

// ---- page 3: the alternating band ----

void TfrmOption::SetBandPanelColor(uint32_t colour) {
  // The colour goes into the panel's Window role; the panel has auto-fill set when it is built,
  // which is what makes the colour visible.
  m_bandPanel = colour;
  QPalette p = pan_KougoCR->palette();
  p.setColor(QPalette::Window, plat::ToQColor(colour));
  pan_KougoCR->setPalette(p);
}

void TfrmOption::UpdateBandEnabling() {
  // Index 0 of the line count means no banding, which disables the colour, start-row and
  // start-column combos.
  const bool on = cbo_KougoLine->currentIndex() > 0;
  for (QWidget* w : {static_cast<QWidget*>(cbo_KougoCR), static_cast<QWidget*>(cbo_KougoStart),
                     static_cast<QWidget*>(cbo_KougoColStart)})
    SetFieldEnabled(w, on);
}

void TfrmOption::cbo_KougoLineChange() { UpdateBandEnabling(); }

void TfrmOption::cbo_KougoCRChange() {
  // While quiet, the window's filling of the combo must not overwrite the panel colour the window
  // set. An index of -1 from an emptied combo is ignored.
  if (m_quiet) return;
  const int item = cbo_KougoCR->currentIndex();
  if (item < 0) return;
  SetBandPanelColor(item < kBandItems ? kBandColors[item] : m_customBand);
}

void TfrmOption::pan_KougoCRClick() {
  // Picking a colour is refused with a beep while no banding is set.
  if (cbo_KougoLine->currentIndex() <= 0) {
    plat::Beep();
    return;
  }
  uint32_t colour = m_bandPanel;
  if (!ChooseColor(colour)) return;
  // Signals are blocked so that switching to the custom item neither reruns cbo_KougoCRChange nor
  // fires the view mark. The mark is therefore set explicitly below.
  cbo_KougoCR->blockSignals(true);
  cbo_KougoCR->setCurrentIndex(kBandItems);
  cbo_KougoCR->blockSignals(false);
  SetBandPanelColor(colour);
  m_viewMark = true;
}

// ---- page 4: record definition and card link ----

void TfrmOption::UpdateRecordEnabling() {
  // The record fields follow chk_RecTg. The data-top-row line shows only when item 0 (no field
  // row) is chosen. The link checkbox needs a card sheet chosen (index above 0), and the column
  // field needs both the sheet and the checkbox.
  const bool rec = chk_RecTg->isChecked();
  SetFieldEnabled(txt_TgRecGyo, rec);
  SetFieldEnabled(cbo_TgField, rec);
  SetFieldEnabled(txt_TgDataTopRow, rec);
  SetFieldEnabled(chk_TgAutoCp, rec);
  const bool noField = cbo_TgField->currentIndex() <= 0;
  lbl_TgDataTopRow->setVisible(noField);
  txt_TgDataTopRow->setVisible(noField);
  const bool card = cbo_FromCard->currentIndex() > 0;
  chk_LinkCardOn->setEnabled(card);
  SetFieldEnabled(txt_LinkCardCol, card && chk_LinkCardOn->isChecked());
}

void TfrmOption::chk_RecTgClick() { UpdateRecordEnabling(); }

void TfrmOption::cbo_TgFieldChange() {
  // Choosing "no field row" by hand resets the start row to 1. While quiet, the value the window
  // filled in is kept.
  if (!m_quiet && cbo_TgField->currentIndex() == 0) txt_TgDataTopRow->setText(QStringLiteral("1"));
  UpdateRecordEnabling();
}

void TfrmOption::cbo_FromCardChange() { UpdateRecordEnabling(); }

void TfrmOption::chk_LinkCardOnClick() { UpdateRecordEnabling(); }

// ---- buttons ----

void TfrmOption::cmd_HelpClick() {
  // The topic of the page showing; any other page opens the table of contents.
  static constexpr plat::HelpTopic kPages[] = {plat::HelpTopic::OptionBasic, plat::HelpTopic::OptionInOut,
                                               plat::HelpTopic::OptionDesign, plat::HelpTopic::OptionSheet,
                                               plat::HelpTopic::OptionCard};
  const int page = pgc_Option->currentIndex();
  // Pages 0 to 4 map to their topics; -1 or any later page opens the contents.
  const plat::HelpTopic topic = page >= 0 && page < 5 ? kPages[page] : plat::HelpTopic::Contents;
  plat::ShowHelp(topic, u"ファイルが見付かりません。");
}

void TfrmOption::cmd_OkClick() {
  // m_result mirrors the dialog code (1 for OK, 0 for cancel) for GetResult.
  m_result = 1;
  done(QDialog::Accepted);
}

void TfrmOption::cmd_CancelClick() {
  m_result = 0;
  done(QDialog::Rejected);
}
