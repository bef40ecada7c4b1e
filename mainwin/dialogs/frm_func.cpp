// TfrmCal: the form, the set-up of each function kind, the buttons and the help.
#include "mainwin/dialogs/frm_func.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/line.h"
#include "core/paths.h"
#include "platform/ui/help.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/ui/qstring_text.h"

namespace {


// The paint box of the field list: it hands its painting and mouse to the dialog.
class FieldBox : public QWidget {
 public:
  // Mouse tracking delivers move events without a pressed button, so the dialog can follow the
  // pointer over the list.
  FieldBox(TfrmCal* dialog, QWidget* parent) : QWidget(parent), m_dialog(dialog) { setMouseTracking(true); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    m_dialog->pai_FieldPaint(p);
  }
  // Only the vertical position is passed, so the dialog picks the list row from y alone.
  void mousePressEvent(QMouseEvent* e) override { m_dialog->pai_FieldMouseDown(int(e->position().y())); }
  void mouseMoveEvent(QMouseEvent* e) override { m_dialog->pai_FieldMouseMove(int(e->position().y())); }
  void leaveEvent(QEvent*) override { m_dialog->pai_FieldMouseLeave(); }
  void mouseDoubleClickEvent(QMouseEvent*) override { m_dialog->pai_FieldDblClick(); }

 private:
  TfrmCal* m_dialog;
};

// One entry per function kind: the formula text used by default, the syntax line shown in txt_Func
// and the description shown in txt_Comment.
struct KindText {
  int kind;
  const char16_t* defaultText;
  const char16_t* syntax;
  const char16_t* comment;
};

// Setup looks up the requested kind in this table. For a kind that is not listed, m_formula,
// txt_Func and txt_Comment keep their previous contents.
const KindText kKinds[] = {
    {TfrmCal::kSumC, u"=C:SUM()", u"=C:SUM([開始列],[終了列],[有効小数点桁数],[モード])",
     u"開始列から終了列までの集計を行います。\n開始列が未指定の場合は1列目から集計します。\n"
     u"終了列が未指定の場合はデータ最終列まで集計します。\nただし、開始列から終了列の間に計算式がある場合は\n"
     u"開始列から計算式の前列までの集計します。"},
    {TfrmCal::kCalcC, u"=C:CALC()", u"=C:CALC('[計算式]',[有効小数点])",
     u"計算式に四則演算を書きます。\n式内に$[列位置]で指定セルの値を使って計算します。\n"
     u"計算式の記述例：列２と列３を加算して4で乗算\n　　($2+$3)*4\n"
     u"※$の後ろに<か>を付けると相対位置となります。例：$<3+$<2"},
    {TfrmCal::kTimeC, u"=C:TIME()",
     u"=C:TIME([開始時間指定列],[終了時間指定列],[有効小数点桁数],[分の丸め],'[休憩時間１]','[休憩時間２]','[休憩"
     u"時間３]','[休憩時間４]')",
     u"開始時間指定列と終了時間指定列の時間を元に経過時間を計算します。\n休憩時間の間は経過時間に含みません。"},
    {TfrmCal::kUnionC, u"=C:UNION()", u"=C:UNION([区切文字],[結合列1],[結合列2],・・・,[結合列7])",
     u"区切文字は結合する文字列と文字列の間に入れる文字を指定します。\n結合列には結合する列番号または文字列を指定します。\n"
     u"※区切文字には任意の文字も入力出来ます。\n※フィールド名と同じ場合は列番号と判断します。"},
    {TfrmCal::kSumR, u"=R:SUM()", u"=R:SUM([開始行],[終了行],[有効小数点桁数],[モード])",
     u"開始行から終了行までの集計を行います。\n開始行が未指定の場合は1行目から集計します。\n"
     u"終了行が未指定の場合はデータ最終行まで集計します。\nただし、開始行から終了行の間に計算式がある場合は\n"
     u"開始行から計算式の前行までの集計します。"},
};

// The empty first item lets index 0 stand for "not entered", which the form's caption says means
// the default value.
QComboBox* List(QWidget* parent, const char* name, std::initializer_list<const char16_t*> items) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromUtf8(name));
  box->addItem(QString());
  for (const char16_t* item : items) box->addItem(plat::ToQString(item));
  return box;
}

}  // namespace

TfrmCal::TfrmCal(QWidget* owner) : QDialog(owner) { BuildForm(); }

TfrmCal::~TfrmCal() = default;

void TfrmCal::BuildForm() {
  setWindowTitle(QStringLiteral("関数設定"));
  auto* grid = new QGridLayout(this);
  int row = 0;
  grid->addWidget(new QLabel(QStringLiteral("説明"), this), row, 0);
  txt_Comment = new QPlainTextEdit(this);
  txt_Comment->setReadOnly(true);
  grid->addWidget(txt_Comment, row++, 1, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("関数"), this), row, 0);
  txt_Func = new QLineEdit(this);
  txt_Func->setReadOnly(true);
  grid->addWidget(txt_Func, row++, 1, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("　引数（未入力のときはデフォルト値）　"), this), row++, 0, 1, 5);

  // The tag property is read by eventFilter when the edit gets focus. txt_Val edits carry their
  // own index 1-8; every other edit carries 0.
  auto edit = [&](int tag, int length) {
    auto* e = new QLineEdit(this);
    e->setMaxLength(length);
    e->setProperty("tag", tag);
    e->installEventFilter(this);
    return e;
  };
  // The txt_Val edits are numbered from 1, and this loop does not create index 0.
  for (int i = 1; i <= 8; ++i) {
    txt_Val[i] = edit(i, 20);
    txt_Val[i]->setObjectName(QStringLiteral("txt_Val%1").arg(i));
  }
  txt_Val1Text = edit(0, 50);
  cbo_Val3 = List(this, "cbo_Val3", {u"0", u"1", u"2", u"3", u"4", u"5"});
  cbo_Val4 = List(this, "cbo_Val4",
                  {u" 0:通常", u" 1:総合計（関数を除く値の集計）", u" 2:小計（関数後、集計を０クリア）",
                   u"10:通常(データ無しのとき空表示)"});
  cbo_Val4TmMaru = List(this, "cbo_Val4TmMaru",
                        {u"  0:丸めなし", u" 15:１５分丸め", u" 30:３０分丸め", u"115:始業・終業１５分丸め",
                         u"130:始業・終業３０分丸め"});
  // The combo is editable so the user can type a separator of up to five characters instead of
  // choosing a listed one.
  cbo_UnionKind = new QComboBox(this);
  cbo_UnionKind->setEditable(true);
  for (const char16_t* item : {u"0:なし", u"1:半角スペース", u"2:全角スペース", u"3:改行"}) cbo_UnionKind->addItem(plat::ToQString(item));
  cbo_UnionKind->lineEdit()->setMaxLength(5);
  // The combos carry tag 0, so focusing one reports argument 0 to SetFocusedArgument.
  for (QComboBox* box : {cbo_Val3, cbo_Val4, cbo_Val4TmMaru, cbo_UnionKind}) {
    box->setProperty("tag", 0);
    box->installEventFilter(this);
  }
  lbl_Val1 = new QLabel(QStringLiteral("開始"), this);
  lbl_Val2 = new QLabel(QStringLiteral("終了"), this);
  lbl_Val3 = new QLabel(QStringLiteral("有効小数点桁数"), this);
  lbl_Val4 = new QLabel(QStringLiteral("モード"), this);
  grid->addWidget(lbl_Val1, row, 0);
  grid->addWidget(txt_Val[1], row, 1);
  // txt_Val[1] and cbo_UnionKind share the same grid cell; ShowOnly never shows both at once.
  grid->addWidget(cbo_UnionKind, row, 1);
  grid->addWidget(txt_Val1Text, row++, 2, 1, 3);
  grid->addWidget(lbl_Val2, row, 0);
  grid->addWidget(txt_Val[2], row++, 1);
  grid->addWidget(lbl_Val3, row, 0);
  grid->addWidget(cbo_Val3, row, 1);
  grid->addWidget(txt_Val[3], row++, 2);
  grid->addWidget(lbl_Val4, row, 0);
  grid->addWidget(cbo_Val4, row, 1);
  grid->addWidget(cbo_Val4TmMaru, row, 2);
  grid->addWidget(txt_Val[4], row++, 3);
  static const char16_t* const kBreakLabels[4] = {u"休憩時間１(HH:MM)", u"休憩時間２(HH:MM)", u"休憩時間３(HH:MM)",
                                                  u"休憩時間４(HH:MM)"};
  for (int i = 0; i < 4; ++i) {
    lbl_Break[i] = new QLabel(plat::ToQString(kBreakLabels[i]), this);
    txt_BreakFrom[i] = edit(0, 5);
    lbl_BreakTo[i] = new QLabel(QStringLiteral("～"), this);
    txt_BreakTo[i] = edit(0, 5);
    grid->addWidget(lbl_Break[i], row, 0);
    grid->addWidget(txt_BreakFrom[i], row, 1);
    grid->addWidget(lbl_BreakTo[i], row, 2);
    grid->addWidget(txt_BreakTo[i], row++, 3);
  }
  // Edits 5 to 8 sit below the break rows and are shown only for the join kind.
  for (int i = 5; i <= 8; ++i) grid->addWidget(txt_Val[i], row++, 1);

  pan_Field = new QWidget(this);
  auto* fieldRow = new QHBoxLayout(pan_Field);
  pai_Field = new FieldBox(this, pan_Field);
  pai_Field->setFont(QFont(QStringLiteral("ＭＳ ゴシック")));
  pai_Field->setMinimumSize(160, 120);
  scr_Field = new QScrollBar(Qt::Vertical, pan_Field);
  connect(scr_Field, &QScrollBar::valueChanged, this, [this] { scr_FieldChange(); });
  fieldRow->addWidget(pai_Field);
  fieldRow->addWidget(scr_Field);
  // The field list spans rows 3 to 8 in column 5. It stays hidden here and is hidden again by
  // FormClose.
  grid->addWidget(pan_Field, 3, 5, 6, 1);
  lbl_Field = new QLabel(QStringLiteral("ダブルクリックで選択項目に値をセット"), this);
  grid->addWidget(lbl_Field, 9, 5);
  pan_Field->hide();
  lbl_Field->hide();

  auto* buttons = new QHBoxLayout;
  cmd_Ok = new QPushButton(QStringLiteral("Ok(&O)"), this);
  cmd_Cancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
  cmd_Help = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
  for (QPushButton* b : {cmd_Ok, cmd_Cancel, cmd_Help}) buttons->addWidget(b);
  grid->addLayout(buttons, row, 0, 1, 6);
  connect(cmd_Ok, &QPushButton::clicked, this, [this] { cmd_OkClick(); });
  connect(cmd_Cancel, &QPushButton::clicked, this, [this] { cmd_CancelClick(); });
  connect(cmd_Help, &QPushButton::clicked, this, [this] { cmd_HelpClick(); });
}

// Kinds of 1000 or more skip the field-name scan.
void TfrmCal::Setup(int kind, CMyDB* sheet) {
  m_kind = kind;
  m_sheet = sheet;
  for (const KindText& k : kKinds) {
    if (k.kind != kind) continue;
    m_formula = k.defaultText;
    txt_Func->setText(plat::ToQString(k.syntax));
    txt_Comment->setPlainText(plat::ToQString(k.comment));
  }
  ShowOnly(kind);
  if (kind < 1000) ScanFieldNames(nullptr);
}

// Labels are renamed only for the kind that needs them. Calc restores the label of argument 3 at
// the end, because the join kind renames that label.
void TfrmCal::ShowOnly(int kind) {
  const bool sum = kind == kSumC || kind == kSumR;
  const bool time = kind == kTimeC;
  const bool unionKind = kind == kUnionC;
  const bool calc = kind == kCalcC;
  if (kind == kSumC) {
    lbl_Val1->setText(QStringLiteral("開始列"));
    lbl_Val2->setText(QStringLiteral("終了列"));
  } else if (kind == kSumR) {
    lbl_Val1->setText(QStringLiteral("開始行"));
    lbl_Val2->setText(QStringLiteral("終了行"));
  } else if (time) {
    lbl_Val1->setText(QStringLiteral("開始時間指定列"));
    lbl_Val2->setText(QStringLiteral("終了時間指定列"));
    lbl_Val4->setText(QStringLiteral("分の丸め"));
  } else if (calc) {
    lbl_Val1->setText(QStringLiteral("計算式"));
  } else if (unionKind) {
    lbl_Val1->setText(QStringLiteral("区切文字"));
    lbl_Val2->setText(QStringLiteral("結合列（文字列）1"));
    lbl_Val3->setText(QStringLiteral("結合列（文字列）2"));
    lbl_Val4->setText(QStringLiteral("結合列（文字列）3"));
  }
  txt_Val[1]->setVisible(sum || time);
  txt_Val1Text->setVisible(calc);
  lbl_Val2->setVisible(!calc);
  txt_Val[2]->setVisible(!calc);
  lbl_Val3->setVisible(true);
  cbo_Val3->setVisible(sum || time || calc);
  cbo_Val4->setVisible(sum);
  cbo_Val4TmMaru->setVisible(time);
  lbl_Val4->setVisible(sum || time || unionKind);
  cbo_UnionKind->setVisible(unionKind);
  for (int i = 3; i <= 8; ++i) txt_Val[i]->setVisible(unionKind);
  for (int i = 0; i < 4; ++i) {
    lbl_Break[i]->setVisible(time);
    txt_BreakFrom[i]->setVisible(time);
    lbl_BreakTo[i]->setVisible(time);
    txt_BreakTo[i]->setVisible(time);
  }
  if (calc) lbl_Val3->setText(QStringLiteral("有効小数点桁数"));
}

// On focus-in, a control carrying a tag reports it to SetFocusedArgument. The base result is
// returned, so the event is never swallowed.
bool TfrmCal::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn) {
    const QVariant tag = watched->property("tag");
    if (tag.isValid()) SetFocusedArgument(tag.toInt());
  }
  return QDialog::eventFilter(watched, e);
}

void TfrmCal::Caution(const std::u16string& text) {
  plat::ShowMessage(text.c_str(), plat::kCaptionWarning, plat::PromptIcon::Warning);
}

void TfrmCal::cmd_OkClick() {
  // r stays -1 for a kind without a builder, so OK leaves the dialog open.
  int r = -1;
  switch (m_kind) {
    case kSumC:
    case kSumR: r = BuildSumFormula(); break;
    case kCalcC: r = BuildCalcFormula(); break;
    case kTimeC: r = BuildTimeFormula(); break;
    case kUnionC: r = BuildUnionFormula(); break;
    default: break;
  }
  // The size check runs before r is tested, so a formula of 100 characters or more is refused even
  // when it was built successfully.
  if (m_formula.size() >= 100) {
    Caution(u"関数のサイズがオーバーしました。");
    return;
  }
  if (r == 0) {
    m_result = 1;
    FormClose();
    done(QDialog::Accepted);
  }
}

void TfrmCal::cmd_CancelClick() {
  m_result = 0;
  FormClose();
  done(QDialog::Rejected);
}

void TfrmCal::cmd_HelpClick() {
  plat::ShowHelp(plat::HelpTopic::CellFunctions, u"ファイルが見付かりません。");
}

// Closing through the close box also runs FormClose.
void TfrmCal::closeEvent(QCloseEvent* e) {
  FormClose();
  QDialog::closeEvent(e);
}

void TfrmCal::FormClose() {
  // Releases the field data and hides the list, so the next Setup starts with the list hidden.
  m_fields.reset();
  pan_Field->hide();
  lbl_Field->hide();
}
