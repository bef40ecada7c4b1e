// TfrmObjSetup: its controls, loading an object into them and writing it back on OK.
#include "objects/obj_setup.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/global.h"
#include "objects/core/obj.h"
#include "platform/ui/help.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/ui/qstring_text.h"

namespace {
// Items are added in the given order, so entry i is the i-th string. LoadObject and cmd_OkClick
// map stored values to and from these indices.
QComboBox* List(QWidget* owner, std::initializer_list<const char16_t*> items) {
  auto* box = new QComboBox(owner);
  for (const char16_t* item : items) box->addItem(plat::ToQString(item));
  return box;
}
QLabel* Label(QWidget* owner, const char16_t* text) { return new QLabel(plat::ToQString(text), owner); }
void Warn(const char16_t* text) { plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning); }
}  // namespace

// The constructor only builds and lays out the controls; the button-kind row stays hidden.
// LoadObject must run before the dialog is shown, because it sets per object kind which controls
// take part and fills the colour tables that cmd_OkClick reads.
TfrmObjSetup::TfrmObjSetup(QWidget* owner, CMyGlobal* options) : QDialog(owner), m_options(options) {
  setWindowTitle(plat::ToQString(u"オブジェクト設定"));
  txt_Memo = new QPlainTextEdit(this);
  txt_Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The filter set here makes focusing the text select all of it, through eventFilter.
  txt_Memo->installEventFilter(this);
  cbo_Style = List(this, {u"枠と塗りつぶし", u"枠のみ", u"塗りつぶしのみ", u"影付き", u"枠と塗りつぶしなし"});
  cbo_ImgStyle = List(this, {u"(なし)", u"枠あり"});
  cbo_ArrowStyle = List(this, {u"矢印", u"なし", u"丸め"});
  cbo_BlockArrowWeight = List(this, {u"1", u"2", u"3", u"4", u"5", u"6", u"7"});
  cbo_LineWeight = List(this, {u"細線", u"普通", u"太線"});
  cbo_ArrowStyleFrom = List(this, {u"(なし)", u"黒丸（●）", u"開いた矢印", u"矢印（▲）", u"線"});
  cbo_ArrowStyleTo = List(this, {u"(なし)", u"黒丸（●）", u"開いた矢印", u"矢印（▲）", u"線"});
  cbo_BtnKind = List(this, {u"0:編集中", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"});
  cbo_BackColor = new QComboBox(this);
  // The colour list has 15 entries, indices 0 to 14, which index the m_back, m_pen and m_pen2
  // tables in cmd_OkClick. Entry 0 holds the object's own colours.
  for (int i = 1; i <= 15; ++i) cbo_BackColor->addItem(QString::asprintf("C%02d", i));
  cbo_BackColor->setIconSize(QSize(48, 14));
  lbl_BackColor = Label(this, u"背景色 ／");
  lbl_PenColor = Label(this, u"線色");
  // Labels emit no click signal, so their mouse release is caught in eventFilter instead.
  lbl_BackColor->installEventFilter(this);
  lbl_PenColor->installEventFilter(this);
  lbl_Style = Label(this, u"スタイル");
  lbl_LineWeight = Label(this, u"線太さ");
  lbl_ArrowSize = Label(this, u"矢印の大きさ");
  lbl_ArrowKind = Label(this, u"矢印種類");
  lbl_From = Label(this, u"始点種類");
  lbl_To = Label(this, u"終点種類");
  lbl_BtnKind = Label(this, u"ボタン種類(get_para()の値)");
  lbl_BtnNote = Label(this, u"※0以外選択後、編集は範囲選択、ボタン編集モードで行います。");
  lbl_BtnKind->hide();
  lbl_BtnNote->hide();
  cbo_BtnKind->hide();
  cmd_CrClear = new QToolButton(this);
  cmd_CrClear->setText(QStringLiteral("↺"));
  cmd_CrClear->setToolTip(plat::ToQString(u"変更した色を元の色に戻します"));
  cmd_Font = new QPushButton(plat::ToQString(u"フォント..."), this);
  cmd_Ok = new QPushButton(plat::ToQString(u"Ok(&O)"), this);
  cmd_Cancel = new QPushButton(plat::ToQString(u"キャンセル(&C)"), this);
  cmd_Help = new QPushButton(plat::ToQString(u"ヘルプ(&H)"), this);

  auto* grid = new QGridLayout;
  int row = 0;
  grid->addWidget(Label(this, u"テキスト"), row, 0);
  grid->addWidget(txt_Memo, row++, 1, 1, 3);
  grid->addWidget(lbl_Style, row, 0);
  grid->addWidget(cbo_Style, row, 1);
  grid->addWidget(cbo_ImgStyle, row++, 2);
  grid->addWidget(lbl_LineWeight, row, 0);
  grid->addWidget(cbo_LineWeight, row++, 1);
  grid->addWidget(lbl_ArrowKind, row, 0);
  grid->addWidget(cbo_ArrowStyle, row, 1);
  grid->addWidget(lbl_ArrowSize, row, 2);
  grid->addWidget(cbo_BlockArrowWeight, row++, 3);
  grid->addWidget(lbl_From, row, 0);
  grid->addWidget(cbo_ArrowStyleFrom, row, 1);
  grid->addWidget(lbl_To, row, 2);
  grid->addWidget(cbo_ArrowStyleTo, row++, 3);
  grid->addWidget(lbl_BtnKind, row, 0);
  grid->addWidget(cbo_BtnKind, row++, 1);
  grid->addWidget(lbl_BtnNote, row++, 0, 1, 4);
  auto* colours = new QHBoxLayout;
  colours->addWidget(lbl_BackColor);
  colours->addWidget(lbl_PenColor);
  colours->addWidget(cbo_BackColor);
  colours->addWidget(cmd_CrClear);
  colours->addWidget(cmd_Font);
  grid->addLayout(colours, row++, 0, 1, 4);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmd_Ok);
  buttons->addWidget(cmd_Cancel);
  buttons->addWidget(cmd_Help);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  connect(cmd_Ok, &QPushButton::clicked, this, &TfrmObjSetup::cmd_OkClick);
  connect(cmd_Cancel, &QPushButton::clicked, this, &TfrmObjSetup::cmd_CancelClick);
  connect(cmd_Font, &QPushButton::clicked, this, &TfrmObjSetup::cmd_FontClick);
  connect(txt_Memo, &QPlainTextEdit::textChanged, this, &TfrmObjSetup::txt_MemoChange);
  connect(cmd_Help, &QPushButton::clicked, this, &TfrmObjSetup::cmd_HelpClick);
  connect(cmd_CrClear, &QToolButton::clicked, this, &TfrmObjSetup::cmd_CrClearClick);
  connect(cbo_BackColor, &QComboBox::currentIndexChanged, this, [this] { cbo_BackColorChange(); });
  // activated fires only when the user picks an item, so the SetEntry call in LoadObject does not
  // run cbo_StyleChange.
  connect(cbo_Style, &QComboBox::activated, this, [this] { cbo_StyleChange(); });
}

// A release on the background label passes 0 and one on the pen label passes 1. The event always
// goes on to QDialog, so nothing is consumed.
bool TfrmObjSetup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == lbl_BackColor) lbl_BackColorClick(0);
    if (watched == lbl_PenColor) lbl_BackColorClick(1);
  }
  if (watched == txt_Memo && event->type() == QEvent::FocusIn) txt_MemoEnter();
  return QDialog::eventFilter(watched, event);
}

void TfrmObjSetup::txt_MemoEnter() { txt_Memo->selectAll(); }

void TfrmObjSetup::SetEntry(QComboBox* list, int entry) {
  // An out-of-range value clears the selection (-1). cmd_OkClick then leaves that setting
  // unchanged, since it writes only entries of 0 or more.
  list->setCurrentIndex(entry >= 0 && entry < list->count() ? entry : -1);
}

void TfrmObjSetup::LoadObject(CMyObj* object) {
  // The tables are filled from slot 1; slot 0 is set later from the object's current colours.
  for (int i = 1; i <= 14; ++i) {
    m_back[i] = m_options ? m_options->GetObjSelBackColor(i) : CMyGlobal::GetObjSelBackColorDefault(i);
    m_pen[i] = m_options ? m_options->GetObjSelPenColor(i) : CMyGlobal::GetObjSelPenColorDefault(i);
    m_pen2[i] = m_options ? m_options->GetObjSelPen2Color(i) : CMyGlobal::GetObjSelPen2ColorDefault(i);
  }
  m_frameOnly = 0;
  m_object = object;
  // With a null object the tables are filled and m_object is null, so OK only warns.
  if (!object) return;
  int kind = object->GetKind();
  // Everything is first disabled or hidden, and each kind's case shows or enables only what
  // applies to it.
  txt_Memo->setEnabled(false);
  cbo_ImgStyle->hide();
  cbo_ImgStyle->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{lbl_ArrowSize, cbo_BlockArrowWeight, lbl_ArrowKind, cbo_ArrowStyle,
                                                    lbl_From, cbo_ArrowStyleFrom, lbl_To, cbo_ArrowStyleTo})
    w->hide();
  switch (kind) {
    case kObjBlockArrow:
      // Item 4 is removed before item 3, so index 3 still names the same entry when it is taken
      // out.
      cbo_Style->removeItem(4);
      cbo_Style->removeItem(3);
      lbl_ArrowSize->show(), cbo_BlockArrowWeight->show(), lbl_ArrowKind->show(), cbo_ArrowStyle->show();
      break;
    case kObjCallout:
    case kObjFigure:
      txt_Memo->setEnabled(true);
      cbo_Style->removeItem(4);
      cbo_Style->removeItem(3);
      break;
    case kObjImage:
      cbo_Style->setEnabled(false);
      cbo_Style->hide();
      m_frameOnly = 1;
      lbl_BackColor->hide();
      cbo_ImgStyle->show();
      cbo_ImgStyle->setEnabled(true);
      break;
    case kObjTextBox: txt_Memo->setEnabled(true); break;
    case kObjLine:
      cbo_Style->setEnabled(false);
      m_frameOnly = 1;
      lbl_From->show(), cbo_ArrowStyleFrom->show(), lbl_To->show(), cbo_ArrowStyleTo->show();
      break;
    case kObjButton:
      txt_Memo->setEnabled(true);
      lbl_BtnKind->show(), lbl_BtnNote->show(), cbo_BtnKind->show();
      for (QWidget* w : std::initializer_list<QWidget*>{lbl_BackColor, lbl_PenColor, cbo_BackColor, cmd_CrClear, lbl_Style,
                                                        cbo_Style, lbl_LineWeight, cbo_LineWeight})
        w->hide();
      break;
    default:
      cbo_Style->setEnabled(false);
      cbo_LineWeight->setEnabled(false);
      break;
  }
  if (txt_Memo->isEnabled()) SetMemoText(object->GetText());
  const ObjAttributes& a = object->GetAttributes();
  // The stored style is loaded whenever the combo is either enabled or visible. A hidden combo can
  // still be disabled here, and the reverse also occurs.
  if (cbo_Style->isEnabled() || !cbo_Style->isHidden()) {
    int style = a.frameStyle;
    // Styles above 3 map to entry 4 and negatives to 0. If entries 3 and 4 were removed, the count
    // is 3, so a style of 7 becomes 4 and then 0.
    int entry = style > 3 ? 4 : style < 0 ? 0 : style;
    if (entry >= cbo_Style->count()) entry = 0;
    SetEntry(cbo_Style, entry);
    // A frame-only style switches the dialog to the m_pen2 colours and hides the background label.
    if (style == kFrameOnly) m_frameOnly = 1;
  }
  if (cbo_ImgStyle->isEnabled()) SetEntry(cbo_ImgStyle, a.frameStyle == 1 ? 1 : 0);
  if (!cbo_ArrowStyle->isHidden()) SetEntry(cbo_ArrowStyle, object->GetArrowShape());
  if (!cbo_BlockArrowWeight->isHidden()) {
    int size = object->GetArrowSize() - 1;
    // Arrow sizes 1 to 7 map to entries 0 to 6; any other size shows entry 2, the size 3.
    SetEntry(cbo_BlockArrowWeight, size >= 0 && size < 7 ? size : 2);
  }
  if (cbo_LineWeight->isEnabled()) {
    int code = a.penWidthCode - 1;
    // Width codes 1 to 3 map to entries 0 to 2; any other code shows entry 0.
    SetEntry(cbo_LineWeight, code >= 0 && code < 3 ? code : 0);
  }
  if (!cbo_ArrowStyleFrom->isHidden()) {
    SetEntry(cbo_ArrowStyleFrom, a.startHead >= 0 && a.startHead < 5 ? a.startHead : -1);
    SetEntry(cbo_ArrowStyleTo, a.endHead >= 0 && a.endHead < 5 ? a.endHead : -1);
  }
  if (!cbo_BtnKind->isHidden()) SetEntry(cbo_BtnKind, a.buttonValue >= 0 && a.buttonValue < 10 ? a.buttonValue : 0);
  if (m_frameOnly) lbl_BackColor->hide();
  // Slot 0 copies the object's colours, with m_pen2 taking the pen colour too, so keeping entry 0
  // writes back the same colours.
  m_back[0] = a.backColor;
  m_pen[0] = a.penColor;
  m_pen2[0] = a.penColor;
  cbo_BackColor->setCurrentIndex(0);
  cmd_CrClear->setEnabled(false);
  RepaintColours();
  m_fontChanged = 0;
  m_font = object->GetFont();
  m_fontColor = object->GetFontColor();
}

void TfrmObjSetup::cmd_OkClick() {
  if (!m_object) {
    Warn(u"P)OBJの設定がありません。");
    return;
  }
  CMyObj* o = m_object;
  if (txt_Memo->isEnabled()) o->SetText(MemoText());
  int entry = cbo_Style->currentIndex();
  // Only entry 4 is translated, to kFrameNone; every other entry is written as the frame style
  // itself. Entry 4 exists only when the kind's case did not remove it.
  if (cbo_Style->isEnabled() && entry >= 0) o->SetFrameStyle(entry == 4 ? kFrameNone : entry);
  entry = cbo_ImgStyle->currentIndex();
  // For images the entry is the frame style itself, and DrawImage frames the picture when it is 1.
  if (cbo_ImgStyle->isEnabled() && entry >= 0) o->SetFrameStyle(entry);
  entry = cbo_ArrowStyle->currentIndex();
  if (!cbo_ArrowStyle->isHidden() && entry >= 0) o->SetArrowShape(entry == 0 ? 0 : entry == 1 ? 1 : 2);
  entry = cbo_LineWeight->currentIndex();
  if (cbo_LineWeight->isEnabled() && !cbo_LineWeight->isHidden() && entry >= 0) o->SetPenWidth(entry + 1, 0);
  entry = cbo_BlockArrowWeight->currentIndex();
  if (!cbo_BlockArrowWeight->isHidden() && entry >= 0) {
    bool number = false;
    // The size comes from the item's text, 1 to 7, and falls back to 3 if the text is not a
    // number.
    int size = cbo_BlockArrowWeight->currentText().toInt(&number);
    o->SetArrowSize(number ? size : 3);
  }
  if (!cbo_ArrowStyleFrom->isHidden() && cbo_ArrowStyleFrom->currentIndex() >= 0)
    o->SetStartHead(cbo_ArrowStyleFrom->currentIndex());
  if (!cbo_ArrowStyleTo->isHidden() && cbo_ArrowStyleTo->currentIndex() >= 0)
    o->SetEndHead(cbo_ArrowStyleTo->currentIndex());
  if (!cbo_BtnKind->isHidden() && cbo_BtnKind->currentIndex() >= 0) o->SetButtonValue(cbo_BtnKind->currentIndex());
  int c = cbo_BackColor->currentIndex();
  // The colour index is checked against 0 to 14, the slots cmd_OkClick reads. Frame-only objects
  // take their pen colour from m_pen2.
  if (c >= 0 && c <= 14) {
    o->SetBackColor(m_back[c]);
    o->SetPenColor(m_frameOnly ? m_pen2[c] : m_pen[c]);
  }
  // The font and its colour are written only when m_fontChanged is set; LoadObject clears it.
  if (m_fontChanged) {
    o->SetFont(m_font);
    o->SetFontColor(m_fontColor);
    m_fontChanged = 0;
  }
  // m_okResult is set before accept so that it is already 1 when the dialog closes.
  m_okResult = 1;
  accept();
}

void TfrmObjSetup::cmd_CancelClick() {
  m_okResult = 0;
  reject();
}

void TfrmObjSetup::cmd_HelpClick() {
  plat::ShowHelp(plat::HelpTopic::ObjectSetup, u"ファイルが見付かりません。", u"ヘルプファイルのオープンに失敗しました。");
}
