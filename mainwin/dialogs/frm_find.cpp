// The find dialog's controls and buttons: set-up for a find or a replace, the enabled state of
// the buttons, and the clicks that close it with a result or act on the calling window.
#include "mainwin/dialogs/frm_find.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/global.h"
#include "mainwin/book_window/frm_data.h"
#include "platform/base/prompt.h"
#include "platform/ui/qstring_text.h"

namespace {

// The 14 colours offered by cbo_Color; FormCreate copies them into m_colors, and FromColorRef
// reads each value with red in the lowest byte.
constexpr uint32_t kPalette[14] = {0xC3C3C3, 0x7F7F7F, 0x241CED, 0x277FFF, 0x02DAE6,
                                   0x15D278, 0xC9AEFF, 0x6CBEF4, 0x00F2FF, 0x1DE6B5,
                                   0xDFB553, 0xEAD999, 0xFFF0E1, 0xC1F9EB};
// The colour item selected when the dialog is built, so PaletteColor returns m_colors[8] until the
// user picks another.
constexpr int kFirstColor = 8;
// The most characters the user can type into the edit line of each history combo.
constexpr int kTextMax = 50;

// Builds a fixed, non-editable list holding the items in the given order and selects item start.
QComboBox* Combo(QWidget* parent, const char* name, std::initializer_list<const char*> items,
                 int start) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromUtf8(name));
  for (const char* item : items) box->addItem(QString::fromUtf8(item));
  box->setCurrentIndex(start);
  return box;
}

// The combo is editable but uses NoInsert, so pressing Enter never adds the typed text to the
// list; only UpdateHistory adds entries, after a condition has been stored successfully.
QComboBox* HistoryCombo(QWidget* parent, const char* name) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromUtf8(name));
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->lineEdit()->setMaxLength(kTextMax);
  return box;
}

// Returns the same pointer it was given, so a control can be created and named in one expression,
// keeping the design's names on the controls.
template <class W>
W* Named(W* w, const char* name) {
  w->setObjectName(QString::fromUtf8(name));
  return w;
}

// Red is taken from bits 0-7, green from bits 8-15 and blue from bits 16-23; the top byte is
// ignored. For example, 0x0000FF gives pure red.
QColor FromColorRef(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

// All controls are built here. m_window stays null until Setup runs, and while it is null the
// window-driven buttons do nothing to any window.
TfrmFind::TfrmFind(CMyGlobal* global, QWidget* parent) : QDialog(parent), m_global(global) {
  FormCreate();
}

TfrmFind::~TfrmFind() = default;

// The pages must be built before the connects below, because those connects use chk_RepChk, the
// two radios and cbo_SpeKind, which the pages create. cbo_SpeKindChange at the end also needs the
// special page's widgets.
void TfrmFind::FormCreate() {
  setWindowTitle(QStringLiteral("検索"));
  setFixedSize(530, 303);
  // PaletteColor reads the colours from this copy, and the swatches below are drawn from it.
  for (int i = 0; i < 14; ++i) m_colors[i] = kPalette[i];
  PageControl1 = Named(new QTabWidget(this), "PageControl1");
  tabNormal = BuildNormalPage();
  tabSpe = BuildSpecialPage();
  PageControl1->addTab(tabNormal, QStringLiteral("通常"));
  PageControl1->addTab(tabSpe, QStringLiteral("特殊"));

  auto* buttons = new QVBoxLayout;
  // autoDefault is off so that a button with focus does not capture Enter. Only cmd_DownFind is
  // made the default button, so Enter runs a downward find.
  const auto button = [&](const char* name, const char* caption) {
    auto* b = Named(new QPushButton(QString::fromUtf8(caption), this), name);
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  cmd_UpFind = button("cmd_UpFind", "上検索");
  cmd_DownFind = button("cmd_DownFind", "下検索");
  cmd_DownFind->setDefault(true);
  cmd_TopFind = button("cmd_TopFind", "先頭から検索");
  chk_NextSheet = Named(new QCheckBox(QStringLiteral("シート越え検索"), this), "chk_NextSheet");
  buttons->addWidget(chk_NextSheet);
  cmd_Replace = button("cmd_Replace", "置換");
  cmd_ReplaceNext = button("cmd_ReplaceNext", "置換(次へ)");
  for (QPushButton* b : {cmd_Replace, cmd_ReplaceNext}) {
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
  }
  cmd_AllRep = button("cmd_AllRep", "全て検索");
  chk_ColorFlag = Named(new QCheckBox(QStringLiteral("背景色着色"), this), "chk_ColorFlag");
  buttons->addWidget(chk_ColorFlag);
  cbo_Color = Named(new QComboBox(this), "cbo_Color");
  // The item texts come out as "C00" to "C13", because arg pads i to two digits with '0'. For
  // example, i = 8 gives "C08".
  for (int i = 0; i < 14; ++i) {
    // Each item shows a swatch of its colour with a black outline.
    QPixmap swatch(24, 12);
    swatch.fill(FromColorRef(m_colors[i]));
    QPainter p(&swatch);
    p.setPen(Qt::black);
    // With the default one-pixel pen, this rectangle covers the outermost pixels of the 24 by 12
    // pixmap.
    p.drawRect(0, 0, 23, 11);
    cbo_Color->addItem(QIcon(swatch), QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')));
  }
  cbo_Color->setCurrentIndex(kFirstColor);
  buttons->addWidget(cbo_Color);
  buttons->addStretch();
  cmd_Cancel = button("cmd_Cancel", "閉じる(&C)");

  // The tab widget gets stretch factor 1, so it takes any extra width; the button column keeps its
  // natural width.
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(buttons);

  // The three direction buttons pass tags -1, 1 and 9. cmd_UpFindClick turns tag 9 into kFindTop
  // because 9 is already used by kFindAll.
  connect(cmd_UpFind, &QPushButton::clicked, this, [this] { cmd_UpFindClick(-1); });
  connect(cmd_DownFind, &QPushButton::clicked, this, [this] { cmd_UpFindClick(1); });
  connect(cmd_TopFind, &QPushButton::clicked, this, [this] { cmd_UpFindClick(9); });
  // Tag 0 only replaces in the current cell. Tag 1 replaces and then moves on to the next match
  // below.
  connect(cmd_Replace, &QPushButton::clicked, this, [this] { cmd_ReplaceNextClick(0); });
  connect(cmd_ReplaceNext, &QPushButton::clicked, this, [this] { cmd_ReplaceNextClick(1); });
  connect(cmd_AllRep, &QPushButton::clicked, this, [this] { cmd_AllRepClick(); });
  connect(cmd_Cancel, &QPushButton::clicked, this, [this] { cmd_CancelClick(); });
  // chk_NextSheet shares the colour handler because whether cmd_AllRep is enabled depends on both
  // checkboxes. The handler also writes the options to the settings at once.
  connect(chk_NextSheet, &QCheckBox::clicked, this, [this] { chk_ColorFlagClick(); });
  connect(chk_ColorFlag, &QCheckBox::clicked, this, [this] { chk_ColorFlagClick(); });
  // activated fires only when the user chooses an item, not when setCurrentIndex is called in
  // code, so building the list stores nothing.
  connect(cbo_Color, &QComboBox::activated, this, [this] { cbo_ColorChange(); });
  connect(chk_RepChk, &QCheckBox::clicked, this, [this] { chk_RepChkClick(); });
  connect(rdo_RepChkScr, &QRadioButton::clicked, this, [this] { chk_RepChkClick(); });
  connect(rdo_RepChkF1, &QRadioButton::clicked, this, [this] { chk_RepChkClick(); });
  connect(cbo_SpeKind, &QComboBox::currentIndexChanged, this, [this] { cbo_SpeKindChange(); });
  // The initial call sets the special page's visibility for its starting item 0.
  m_result = 0;
  cbo_SpeKindChange();
}

// The page is created without a parent; addTab in FormCreate gives it one.
QWidget* TfrmFind::BuildNormalPage() {
  auto* page = Named(new QWidget, "tabNormal");
  auto* form = new QFormLayout(page);
  cbo_Data = HistoryCombo(page, "cbo_Data");
  form->addRow(QStringLiteral("検索文字列"), cbo_Data);
  lbl_Rep = Named(new QLabel(QStringLiteral("置換文字列"), page), "lbl_Rep");
  cbo_Rep = HistoryCombo(page, "cbo_Rep");
  form->addRow(lbl_Rep, cbo_Rep);
  // This starting state is replaced by Setup, which reads the confirmation mode from the settings.
  chk_RepChk = Named(new QCheckBox(QStringLiteral("確認して置換"), page), "chk_RepChk");
  chk_RepChk->setChecked(true);
  grp_RepChk = Named(new QGroupBox(page), "grp_RepChk");
  rdo_RepChkScr = Named(new QRadioButton(QStringLiteral("画面で操作"), grp_RepChk), "rdo_RepChkScr");
  rdo_RepChkF1 = Named(new QRadioButton(QStringLiteral("検索先でF1キー置換"), grp_RepChk), "rdo_RepChkF1");
  rdo_RepChkScr->setChecked(true);
  auto* rep = new QHBoxLayout(grp_RepChk);
  rep->addWidget(rdo_RepChkScr);
  rep->addWidget(rdo_RepChkF1);
  form->addRow(chk_RepChk, grp_RepChk);
  // The item order matters. MatchKindOfItem turns the index into a match kind, and items from 7 on
  // are numeric kinds whose text is checked by CheckNumericPattern. Item 3 is the default.
  cbo_FindKind = Combo(page, "cbo_FindKind",
                       {"完全に一致する", "先頭文字が一致", "最後の文字が一致", "一致する文字がある",
                        "いずれか（カンマ区切）", "文字列： 以上（≧）", "文字列： 以下（≦）", "数値： 一致",
                        "数値： 以上（≧）", "数値： 以下（≦）", "数値： 超過（＞）", "数値： 未満（＜）"},
                       3);
  // This list is the replace-mode counterpart and holds only the first four kinds, which map
  // through MatchKindOfItem the same way.
  cbo_FindKindRep = Combo(page, "cbo_FindKindRep",
                          {"完全に一致する", "先頭文字が一致", "最後の文字が一致", "一致する文字がある"}, 3);
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(cbo_FindKind);
  kinds->addWidget(cbo_FindKindRep);
  form->addRow(QStringLiteral("検索方法"), kinds);
  chk_Other = Named(new QCheckBox(QStringLiteral("「以外」を対象"), page), "chk_Other");
  chk_Oomozi = Named(new QCheckBox(QStringLiteral("大文字／小文字を判断する"), page), "chk_Oomozi");
  form->addRow(chk_Other, chk_Oomozi);
  // StoreScopes stores scope 1 when opt_FindFunc is chosen and scope 2 when opt_FindVal is chosen.
  grp_FindFunc = Named(new QGroupBox(QStringLiteral("関数の検索範囲"), page), "grp_FindFunc");
  opt_FindFunc = Named(new QRadioButton(QStringLiteral("関数"), grp_FindFunc), "opt_FindFunc");
  opt_FindVal = Named(new QRadioButton(QStringLiteral("結果"), grp_FindFunc), "opt_FindVal");
  opt_FindVal->setChecked(true);
  auto* func = new QHBoxLayout(grp_FindFunc);
  func->addWidget(opt_FindFunc);
  func->addWidget(opt_FindVal);
  form->addRow(grp_FindFunc);
  // This label is shown only in replace mode, where StoreScopes always stores scope 1.
  lbl_RepFunc = Named(new QLabel(QStringLiteral("関数の検索範囲：　関数のみ"), page), "lbl_RepFunc");
  form->addRow(lbl_RepFunc);
  return page;
}

// The index of cbo_SpeKind selects the branch in StoreSpecialCondition and which widgets
// cbo_SpeKindChange shows.
QWidget* TfrmFind::BuildSpecialPage() {
  auto* page = Named(new QWidget, "tabSpe");
  auto* form = new QFormLayout(page);
  cbo_SpeKind = Combo(page, "cbo_SpeKind",
                      {"あいまい検索", "文字数", "半角", "全角", "改行", "サロゲートペア", "半角数値",
                       "半角数値以外"},
                      0);
  // The checked state of this box is passed as the last argument of CompilePattern when a fuzzy
  // condition is stored.
  chk_SpeSpcOr = Named(new QCheckBox(QStringLiteral("余白毎をOR検索"), page), "chk_SpeSpcOr");
  chk_SpeSpcOr->setChecked(true);
  form->addRow(cbo_SpeKind, chk_SpeSpcOr);
  lbl_SpeText = Named(new QLabel(QStringLiteral("検索文字列"), page), "lbl_SpeText");
  cbo_SpeText = HistoryCombo(page, "cbo_SpeText");
  form->addRow(lbl_SpeText, cbo_SpeText);
  lbl_SpeLen = Named(new QLabel(QStringLiteral("文字数"), page), "lbl_SpeLen");
  txt_SpeLen = Named(new QLineEdit(page), "txt_SpeLen");
  // Four characters allow up to four digits, or a sign plus three digits, which is what
  // ReadInteger accepts.
  txt_SpeLen->setMaxLength(4);
  cbo_SpeLenKind = Combo(page, "cbo_SpeLenKind", {"一致", "以上", "以下(1以上)"}, 0);
  auto* len = new QHBoxLayout;
  len->addWidget(txt_SpeLen);
  len->addWidget(cbo_SpeLenKind);
  form->addRow(lbl_SpeLen, len);
  // Every option made by this helper starts checked and takes a row of its own.
  const auto check = [&](const char* name, const char* caption) {
    auto* c = Named(new QCheckBox(QString::fromUtf8(caption), page), name);
    c->setChecked(true);
    form->addRow(c);
    return c;
  };
  chk_SpeZen = check("chk_SpeZen", "全角と半角を区別しない");
  chk_SpeOomozi = check("chk_SpeOomozi", "大文字と小文字を区別しない");
  chk_SpeKana = check("chk_SpeKana", "ひらがなとカタカナを区別しない（濁音等含む）");
  chk_SpeSen = check("chk_SpeSen", "「ー」と「－」を区別しない");
  chk_SpeSpc = check("chk_SpeSpc", "空白を無視する");
  chk_SpeZero = check("chk_SpeZero", "０のあいまい桁数");
  chk_SpeText2 = Named(new QCheckBox(QStringLiteral("特定文字を無視"), page), "chk_SpeText2");
  // The starting text is replaced by Setup with the ignore characters held in the settings.
  txt_SpeText2 = Named(new QLineEdit(QStringLiteral("-"), page), "txt_SpeText2");
  txt_SpeText2->setMaxLength(CMyGlobal::kIgnoreCharsMax);
  form->addRow(chk_SpeText2, txt_SpeText2);
  return page;
}

// Call this before each show. A replace value of 1 selects replace mode; any other value is
// treated as a find.
void TfrmFind::Setup(TfrmData* window, int replace, uint8_t selection) {
  m_window = window;
  m_replace = replace;
  m_selection = selection;
  txt_SpeText2->setText(plat::ToQString(m_global->GetFindIgnoreChars()));
  const bool rep = replace == 1;
  setWindowTitle(rep ? QStringLiteral("置換") : QStringLiteral("検索"));
  // Replace-only controls are shown in replace mode and find-only controls in find mode; each set
  // is hidden in the other mode.
  for (QWidget* w : std::initializer_list<QWidget*>{lbl_Rep, cbo_Rep, lbl_RepFunc, cbo_FindKindRep, cmd_Replace,
                                                    cmd_ReplaceNext, chk_RepChk, grp_RepChk}) {
    w->setVisible(rep);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{grp_FindFunc, cbo_FindKind, chk_Other}) w->setVisible(!rep);
  chk_NextSheet->setChecked(m_global->GetFindNextSheet() != 0);
  // The saved confirmation mode drives the controls. "At once" unchecks chk_RepChk, and the
  // on-screen and F1 modes each pick their radio. In find mode only the hidden checkbox is set.
  const int mode = m_global->GetReplaceConfirmMode();
  if (rep) {
    cmd_AllRep->setText(selection ? QStringLiteral("選択内全て置換") : QStringLiteral("全て置換"));
    cmd_AllRep->setEnabled(true);
    chk_RepChk->setChecked(mode != kReplaceAtOnce);
    grp_RepChk->setEnabled(mode != kReplaceAtOnce);
    if (mode == kReplaceOnScreen) rdo_RepChkScr->setChecked(true);
    if (mode == kReplaceWithF1) rdo_RepChkF1->setChecked(true);
  } else {
    cmd_AllRep->setText(selection ? QStringLiteral("選択内全て検索") : QStringLiteral("全て検索"));
    // In find mode the all button is enabled only while colour marking is checked, matching
    // chk_ColorFlagClick.
    cmd_AllRep->setEnabled(chk_ColorFlag->isChecked());
    chk_RepChk->setChecked(mode != kReplaceAtOnce);
  }
  UpdateButtons(chk_RepChk->isChecked());
}

// The captions switch to replace wording only for a replace without confirmation. Example: replace
// with chk_RepChk unchecked gives "上置換", disables the radios and disables cmd_Replace and
// cmd_ReplaceNext.
void TfrmFind::UpdateButtons(bool confirm) {
  const bool atOnce = m_replace == 1 && !confirm;
  cmd_UpFind->setText(atOnce ? QStringLiteral("上置換") : QStringLiteral("上検索"));
  cmd_DownFind->setText(atOnce ? QStringLiteral("下置換") : QStringLiteral("下検索"));
  cmd_TopFind->setText(atOnce ? QStringLiteral("先頭から置換") : QStringLiteral("先頭から検索"));
  if (m_replace != 1) return;
  grp_RepChk->setEnabled(confirm);
  rdo_RepChkScr->setEnabled(confirm);
  rdo_RepChkF1->setEnabled(confirm);
  const bool onScreen = confirm && rdo_RepChkScr->isChecked();
  cmd_Replace->setEnabled(onScreen);
  cmd_ReplaceNext->setEnabled(onScreen);
  // Replace-all is disabled when searching across sheets without a selection; with a selection it
  // stays enabled.
  cmd_AllRep->setEnabled(!(chk_NextSheet->isChecked() && !m_selection));
}

// FormShow runs after the base class handler, so its focus calls act on a dialog that is already
// shown.
void TfrmFind::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

// Replace mode hides the special tab and opens the normal page. Find mode reopens the page
// recorded by FormClose through SetFindKindSel.
void TfrmFind::FormShow() {
  if (m_replace == 1) {
    PageControl1->setTabVisible(1, false);
    PageControl1->setCurrentIndex(0);
    cbo_Data->setFocus();
  } else {
    PageControl1->setTabVisible(1, true);
    if (m_global->GetFindKindSel() == 1) {
      PageControl1->setCurrentIndex(1);
      // Focus goes to the text combo only when the current special kind shows it (item 0);
      // otherwise it goes to the kind list.
      if (cbo_SpeText->isHidden()) cbo_SpeKind->setFocus();
      else cbo_SpeText->setFocus();
    } else {
      PageControl1->setCurrentIndex(0);
      cbo_Data->setFocus();
    }
  }
  // Passing true recomputes cmd_AllRep without writing the options back to the settings.
  chk_ColorFlagClick(true);
  m_result = 0;
}

// Example: in find mode with chk_NextSheet checked and no selection, the button is disabled
// whatever the colour box says. Replace mode ignores the colour box entirely.
void TfrmFind::chk_ColorFlagClick(bool fromShow) {
  bool on = !chk_NextSheet->isChecked() || m_selection;
  if (m_replace != 1) on = on && chk_ColorFlag->isChecked();
  cmd_AllRep->setEnabled(on);
  if (!fromShow) StoreOptions();
}

// A colour change writes the sheet-crossing flag and the mark colour to the settings straight
// away.
void TfrmFind::cbo_ColorChange() { StoreOptions(); }

// The mode is written to the settings at once, and Setup reads it back the next time the dialog is
// prepared.
void TfrmFind::chk_RepChkClick() {
  UpdateButtons(chk_RepChk->isChecked());
  int mode = kReplaceAtOnce;
  if (chk_RepChk->isChecked()) mode = rdo_RepChkScr->isChecked() ? kReplaceOnScreen : kReplaceWithF1;
  m_global->SetReplaceConfirmMode(mode);
}

// The length controls are shown only for item 1, and the fuzzy text and its options only for item
// 0. The other kinds need no input, so neither group is shown for them.
void TfrmFind::cbo_SpeKindChange() {
  const int item = cbo_SpeKind->currentIndex();
  for (QWidget* w : std::initializer_list<QWidget*>{lbl_SpeLen, txt_SpeLen, cbo_SpeLenKind}) w->setVisible(item == 1);
  for (QWidget* w : std::initializer_list<QWidget*>{lbl_SpeText, cbo_SpeText, chk_SpeZen, chk_SpeOomozi, chk_SpeKana,
                                                    chk_SpeSen, chk_SpeSpc, chk_SpeZero, chk_SpeText2,
                                                    txt_SpeText2, chk_SpeSpcOr}) {
    w->setVisible(item == 0);
  }
}

// The condition is stored first. If storing is refused, a message has already been shown and the
// dialog stays open.
void TfrmFind::cmd_UpFindClick(int tag) {
  if (!StoreCondition()) return;
  if (m_replace == 1 && chk_RepChk->isChecked() && rdo_RepChkScr->isChecked()) {
    // On-screen confirmation: the dialog stays open and moves the window's cursor.
    const int found = m_window ? m_window->FindNext(tag) : 0;
    setWindowTitle(found == 1 ? QStringLiteral("置換") : QStringLiteral("置換(※検索対象なし)"));
    return;
  }
  // Tags -1 and 1 pass through unchanged as kFindUp and kFindDown.
  CloseWith(tag == 9 ? kFindTop : tag);
}

// m_result is reset because the dialog stays open. When ReplaceOne returns 0, the title says so
// and the cursor does not move. Tag 1 moves downward only after a replacement was made.
void TfrmFind::cmd_ReplaceNextClick(int tag) {
  m_result = 0;
  if (!StoreCondition()) return;
  setWindowTitle(QStringLiteral("置換"));
  if (!m_window) return;
  const int replaced = m_window->ReplaceOne();
  if (replaced == 0) {
    setWindowTitle(QStringLiteral("置換（※セル内に置換対象なし）"));
  } else if (tag == 1) {
    m_window->FindNext(1);
  }
}

// A question is asked only for a replace, or for a find that colours cells; a plain find-all
// closes without asking. Answering No stores nothing.
void TfrmFind::cmd_AllRepClick() {
  const char16_t* question = nullptr;
  if (m_replace == 1) {
    question = m_selection ? u"選択内の対象を全て置換します。\nよろしいですか？"
                           : u"シート内の全ての対象を置換します。\nよろしいですか？";
  } else if (chk_ColorFlag->isChecked()) {
    question = m_selection ? u"選択内の全ての対象セルの背景色が更新されます。\nよろしいですか？"
                           : u"シート内の全ての対象セルの背景色が更新されます。\nよろしいですか？";
  }
  if (question && plat::ShowMessage(question, plat::kCaptionConfirm, plat::PromptIcon::Question,
                                     plat::PromptButtons::YesNo, plat::IDYES) != plat::IDYES) {
    return;
  }
  // The condition is stored only after the confirmation. If storing is refused, the dialog stays
  // open.
  if (StoreCondition()) CloseWith(kFindAll);
}

void TfrmFind::cmd_CancelClick() { CloseWith(kClosed); }

// Esc and the close box go through cmd_CancelClick, so FormClose's writes to the settings still
// happen.
void TfrmFind::reject() { cmd_CancelClick(); }

// done is called only while the dialog is visible. Handlers driven without a modal loop therefore
// still set the result and run FormClose. kClosed maps to Rejected and every other result to
// Accepted.
void TfrmFind::CloseWith(int result) {
  m_result = result;
  cmd_Cancel->setFocus();
  FormClose();
  if (isVisible()) QDialog::done(result == kClosed ? QDialog::Rejected : QDialog::Accepted);
}

void TfrmFind::FormClose() {
  if (m_global->IsReplaceMode() && chk_RepChk->isChecked() && rdo_RepChkScr->isChecked() &&
      m_result != kFindAll) {
    // The on-screen mode replaced through the dialog only: F1 must not go on replacing.
    m_global->SetReplaceMode(0);
  }
  // Only a find records the page last used and the ignore characters; a replace leaves both
  // untouched.
  if (m_replace != 1) {
    m_global->SetFindKindSel(PageControl1->currentIndex());
    // The temporary string lives until the end of the full expression, so the pointer from c_str
    // stays valid for the whole call.
    m_global->SetFindIgnoreChars(txt_SpeText2->text().toStdU16String().c_str());
  }
}
