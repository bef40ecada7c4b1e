// TfrmPrintOption: the page set-up dialog.
#include "objects/page_setup.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <cmath>

#include "book/book_info.h"
#include "platform/base/prompt.h"
#include "platform/ui/font.h"
#include "platform/ui/font_choice.h"
#include "platform/ui/qstring_text.h"

namespace {
// Upper bound on each of the six header and footer texts. It is the field's maximum length, the
// room checked before a token is inserted, and the cut made before a text is copied into the
// settings.
constexpr int kTextChars = 50;

void Warn(const char16_t* text) { plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning); }

// Heights are kept in hundredths of a millimetre and shown with two decimals, so 1250 is shown as
// "12.50".
QString Millimetres(int hundredths) { return QString::asprintf("%4.2f", hundredths / 100.0); }

// The number a text starts with: the whole text must be one.
bool ToInt(const QLineEdit* f, int* n) {
  bool ok = false;
  *n = f->text().trimmed().toInt(&ok);
  return ok;
}

// Turns a shown height in millimetres back into hundredths, rounded to the nearest: "12.5" gives
// 1250. A text that does not parse, including an empty one, gives 0.
int Height(const QLineEdit* f) {
  bool ok = false;
  double v = f->text().trimmed().toDouble(&ok);
  return ok ? int(std::lround(v * 100)) : 0;
}

// Entry 0 is the label shown while no header or footer text has the focus. Entries 1 to 6 follow
// the tags given to the six text fields (header left, centre, right, then footer left, centre,
// right), so a tag indexes this table directly.
const char16_t* const kInsertTitles[7] = {u"挿入文字（ヘッダー・フッター）", u"挿入文字（ヘッダー左端）",
                                          u"挿入文字（ヘッダー中央）",       u"挿入文字（ヘッダー右端）",
                                          u"挿入文字（フッター左端）",       u"挿入文字（フッター中央）",
                                          u"挿入文字（フッター右端）"};
}  // namespace

TfrmPrintOption::TfrmPrintOption(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("ページ設定"));
  auto* top = new QGridLayout(this);
  auto* group = new QGroupBox(QStringLiteral(" ヘッダー・フッター "), this);
  auto* g = new QGridLayout(group);
  const char* heads[4] = {"左端", "中央", "右端", "高さ"};
  for (int i = 0; i < 4; ++i) g->addWidget(new QLabel(QString::fromUtf8(heads[i]), group), 0, i + 1);
  g->addWidget(chk_HeaderOn = new QCheckBox(QStringLiteral("ヘッダー"), group), 1, 0);
  g->addWidget(chk_FutterOn = new QCheckBox(QStringLiteral("フッター"), group), 2, 0);
  QLineEdit** texts[6] = {&txt_HeaderLeft, &txt_HeaderCenter, &txt_HeaderRight,
                          &txt_FutterLeft, &txt_FutterCenter, &txt_FutterRight};
  // Field i goes in row 1 + i / 3 and column 1 + i % 3 and gets tag i + 1. For example, i = 4
  // lands at row 2, column 2 with tag 5 (footer centre), and TextField maps the tag back through
  // the same order.
  for (int i = 0; i < 6; ++i) {
    QLineEdit* f = *texts[i] = new QLineEdit(group);
    f->setMaxLength(kTextChars);
    // eventFilter reads this tag. The height and repeat-row fields have no tag, so they read as 0
    // and never take part in token insertion.
    f->setProperty("tag", i + 1);
    f->installEventFilter(this);
    g->addWidget(f, 1 + i / 3, 1 + i % 3);
  }
  g->addWidget(txt_HeaderHeight = new QLineEdit(group), 1, 4);
  g->addWidget(txt_FutterHeight = new QLineEdit(group), 2, 4);
  // Six characters allow "999.99", the largest value CheckHeight accepts.
  for (QLineEdit* f : {txt_HeaderHeight, txt_FutterHeight}) f->setMaxLength(6);
  g->addWidget(new QLabel(QStringLiteral("mm"), group), 1, 5);
  g->addWidget(cmd_Font = new QPushButton(QStringLiteral("フォント設定..."), group), 3, 4);
  g->addWidget(lbl_InsTitle = new QLabel(plat::ToQString(kInsertTitles[0]), group), 3, 0, 1, 2);
  auto* inserts = new QHBoxLayout;
  QToolButton** buttons[4] = {&sbt_Page, &sbt_AllPage, &sbt_Date, &sbt_Time};
  const char* captions[4] = {"ページ", "総ページ", "日付", "時間"};
  for (int i = 0; i < 4; ++i) {
    QToolButton* b = *buttons[i] = new QToolButton(group);
    b->setText(QString::fromUtf8(captions[i]));
    b->setEnabled(false);
    // The text field keeps the focus (and so its tag) while a button is clicked.
    b->setFocusPolicy(Qt::NoFocus);
    // Each button passes its index 0 to 3, which picks its token in sbt_PageClick.
    connect(b, &QToolButton::clicked, this, [this, i] { sbt_PageClick(i); });
    inserts->addWidget(b);
  }
  g->addLayout(inserts, 4, 0, 1, 4);
  top->addWidget(group, 0, 0, 1, 4);
  top->addWidget(chk_FixRow = new QCheckBox(QStringLiteral("固定行の指定"), this), 1, 0);
  top->addWidget(new QLabel(QStringLiteral("開始"), this), 1, 1);
  top->addWidget(txt_FixRowStart = new QLineEdit(QStringLiteral("1"), this), 1, 2);
  top->addWidget(new QLabel(QStringLiteral("終了"), this), 1, 3);
  top->addWidget(txt_FixRowEnd = new QLineEdit(QStringLiteral("1"), this), 1, 4);
  for (QLineEdit* f : {txt_FixRowStart, txt_FixRowEnd}) {
    // Both repeat-row fields are watched so that leaving one can bring the pair back into order.
    f->setMaxLength(2);
    f->installEventFilter(this);
  }
  top->addWidget(new QLabel(QStringLiteral("拡大/縮小"), this), 2, 0);
  top->addWidget(spin_Ritu = new TScaleSpin(this), 2, 1);
  // The scale runs from 30 to 100 % in steps of 5. LoadFrom falls back to 100 for a stored value
  // outside this range.
  spin_Ritu->setRange(30, 100);
  spin_Ritu->setSingleStep(5);
  spin_Ritu->setValue(100);
  top->addWidget(new QLabel(QStringLiteral("％"), this), 2, 2);
  top->addWidget(cmd_Ok = new QPushButton(QStringLiteral("Ok(&O)"), this), 3, 2);
  top->addWidget(cmd_Cancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this), 3, 3);
  // The dialog is fixed at its layout's natural size, so it cannot be resized.
  setFixedSize(sizeHint());
  // clicked is emitted only by user clicks, not by setChecked, which is why LoadFrom calls these
  // handlers itself after setting the boxes.
  connect(chk_HeaderOn, &QCheckBox::clicked, this, [this] { chk_HeaderOnClick(); });
  connect(chk_FutterOn, &QCheckBox::clicked, this, [this] { chk_FutterOnClick(); });
  connect(chk_FixRow, &QCheckBox::clicked, this, [this] { chk_FixRowClick(); });
  connect(cmd_Font, &QPushButton::clicked, this, [this] { cmd_FontClick(); });
  connect(cmd_Ok, &QPushButton::clicked, this, [this] { cmd_OkClick(); });
  connect(cmd_Cancel, &QPushButton::clicked, this, [this] { cmd_CancelClick(); });
}

// A tagged text enables the token buttons when it gains focus and disables them when it loses
// focus. Leaving either repeat-row field reconciles the pair. The event is always passed on and
// never consumed.
bool TfrmPrintOption::eventFilter(QObject* watched, QEvent* event) {
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    bool in = event->type() == QEvent::FocusIn;
    // A field without a "tag" property converts to 0, which selects the repeat-row branches.
    int tag = field->property("tag").toInt();
    if (tag > 0) {
      in ? txt_HeaderLeftEnter(tag) : txt_HeaderLeftExit();
    } else if (!in && field == txt_FixRowStart) {
      txt_FixRowStartExit();
    } else if (!in && field == txt_FixRowEnd) {
      txt_FixRowEndExit();
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Tags 1 to 6 map to the six texts in the order they were built. Any other tag, including 0 for
// "no text focused", gives null.
QLineEdit* TfrmPrintOption::TextField(int tag) const {
  QLineEdit* const fields[6] = {txt_HeaderLeft, txt_HeaderCenter, txt_HeaderRight,
                                txt_FutterLeft, txt_FutterCenter, txt_FutterRight};
  return tag >= 1 && tag <= 6 ? fields[tag - 1] : nullptr;
}

// Read-only rather than disabled, so the field can still take focus and eventFilter still sees it.
// The colours give it a greyed look.
void TfrmPrintOption::SetFieldEnabled(QLineEdit* field, bool on) {
  field->setReadOnly(!on);
  QPalette p = field->palette();
  p.setColor(QPalette::Base, palette().color(on ? QPalette::Base : QPalette::Button));
  p.setColor(QPalette::Text, on ? palette().color(QPalette::Text) : QColor(0x80, 0x80, 0x80));
  field->setPalette(p);
}

// Applies the box to the three header texts and the header height. It is called on click and after
// LoadFrom.
void TfrmPrintOption::chk_HeaderOnClick() {
  for (QLineEdit* f : {txt_HeaderLeft, txt_HeaderCenter, txt_HeaderRight, txt_HeaderHeight})
    SetFieldEnabled(f, chk_HeaderOn->isChecked());
}

void TfrmPrintOption::chk_FutterOnClick() {
  for (QLineEdit* f : {txt_FutterLeft, txt_FutterCenter, txt_FutterRight, txt_FutterHeight})
    SetFieldEnabled(f, chk_FutterOn->isChecked());
}

void TfrmPrintOption::chk_FixRowClick() {
  for (QLineEdit* f : {txt_FixRowStart, txt_FixRowEnd}) SetFieldEnabled(f, chk_FixRow->isChecked());
}

// Tags 1 to 3 are header texts and 4 to 6 footer texts, so the buttons follow the matching box.
// Tag 5 with the footer off still changes the title, but it leaves the buttons disabled.
void TfrmPrintOption::txt_HeaderLeftEnter(int tag) {
  m_focusTag = tag;
  bool on = tag <= 3 ? chk_HeaderOn->isChecked() : chk_FutterOn->isChecked();
  for (QToolButton* b : {sbt_Page, sbt_AllPage, sbt_Date, sbt_Time}) b->setEnabled(on);
  lbl_InsTitle->setText(plat::ToQString(kInsertTitles[tag]));
}

void TfrmPrintOption::txt_HeaderLeftExit() {
  // A tag of 0 makes TextField return null, so a token click with no text focused warns instead of
  // inserting.
  m_focusTag = 0;
  lbl_InsTitle->setText(plat::ToQString(kInsertTitles[0]));
  for (QToolButton* b : {sbt_Page, sbt_AllPage, sbt_Date, sbt_Time}) b->setEnabled(false);
}

// The room check counts the whole text plus the token. A 44-character text takes "&PAGE&" (6
// characters, 50 in total) but refuses "&ALL_PAGE&" (10 characters, 54 in total).
void TfrmPrintOption::sbt_PageClick(int tag) {
  QLineEdit* field = TextField(m_focusTag);
  if (!field) {
    Warn(u"設定先を選択してください。");
    return;
  }
  const char* tokens[4] = {"&PAGE&", "&ALL_PAGE&", "&YYYY/MM/DD&", "&HH:MM&"};
  // An index outside 0 to 3 falls back to the page token.
  QString token = QString::fromLatin1(tag >= 0 && tag < 4 ? tokens[tag] : tokens[0]);
  QString text = field->text();
  if (text.size() + token.size() > kTextChars) {
    Warn(u"サイズをオーバーしました。");
    return;
  }
  // The cursor is read before setText, which moves it to the end. Afterwards it is placed just
  // after the inserted token.
  int at = field->cursorPosition();
  field->setText(text.insert(at, token));
  field->setCursorPosition(at + int(token.size()));
}

// Both bands always get the same height.
void TfrmPrintOption::ShowHeights(int height) {
  txt_HeaderHeight->setText(Millimetres(height));
  txt_FutterHeight->setText(Millimetres(height));
}

// A cancelled choice keeps the current font. A chosen font without a face name is refused, and the
// heights stay unchanged.
void TfrmPrintOption::cmd_FontClick() {
  plat::LogFontW font = m_font;
  if (plat::ChooseFont(this, font, nullptr)) {  // the print settings keep no text colour
    if (font.Face().empty()) {
      Warn(u"フォント名がありません。");
      return;
    }
    m_font = font;
  }
  // The band fits one line of the font, chosen or not.
  QFontMetrics metrics(plat::MakeFont(m_font));
  // One line plus 2 pixels is converted into hundredths of a millimetre. At 96/2540 pixels per
  // unit, 40 pixels gives int(1058.3) = 1058, shown as "10.58". SetPixelsPerUnit keeps the divisor
  // positive.
  int line = metrics.height() + 2;
  ShowHeights(int(line / m_pixelsPerUnit));
}

// When start is left larger than end, end is raised to match: start 5 with end 3 becomes end 5.
// Non-numbers and negatives are left for cmd_OkClick to report.
void TfrmPrintOption::txt_FixRowStartExit() {
  int first = 0, last = 0;
  if (ToInt(txt_FixRowStart, &first) && ToInt(txt_FixRowEnd, &last) && first >= 0 && last >= 0 && last < first)
    txt_FixRowEnd->setText(txt_FixRowStart->text());
}

// The mirror of the start check lowers start to end: start 5 with end 3, left from the end field,
// becomes start 3.
void TfrmPrintOption::txt_FixRowEndExit() {
  int first = 0, last = 0;
  if (ToInt(txt_FixRowStart, &first) && ToInt(txt_FixRowEnd, &last) && first >= 0 && last >= 0 && last < first)
    txt_FixRowStart->setText(txt_FixRowEnd->text());
}

// Accepts only digits with at most one point, so signs and commas are refused. An empty text or a
// lone point passes, and StoreTo then stores 0. The limit uses truncated hundredths: "999.99"
// gives 99999 and passes, while "1000" gives 100000 and fails.
int TfrmPrintOption::CheckHeight(const QString& text) {
  bool point = false;
  for (QChar c : text) {
    if (c == u'.') {
      if (point) {
        plat::Beep();
        Warn(u"不正な数字です。");
        return -1;
      }
      point = true;
    } else if (c < u'0' || c > u'9') {
      plat::Beep();
      Warn(u"不正な数字です。");
      return -1;
    }
  }
  if (text.isEmpty() || text == QStringLiteral(".")) return 1;
  if (std::trunc(text.toDouble() * 100) >= 100000) {
    plat::Beep();
    Warn(u"サイズがオーバーしました。");
    return -1;
  }
  return 1;
}

// Checks run in order: scale, header height, repeat start, repeat end, then their order. The first
// failure stops the checks with focus on that field. The repeat rows are checked even when their
// box is unchecked.
void TfrmPrintOption::cmd_OkClick() {
  // A scale typed out of range (corrected with its message as the field was left) stops this Ok.
  spin_Ritu->interpretText();
  if (spin_Ritu->TakeCorrected()) {
    spin_Ritu->setFocus();
    return;
  }
  if (CheckHeight(txt_HeaderHeight->text()) < 0) return;
  int first = 0, last = 0;
  // Rows are entered 1-based, so 0 is refused along with negatives and non-numbers.
  if (!ToInt(txt_FixRowStart, &first) || first <= 0) {
    Warn(u"不正な固定列です。");
    txt_FixRowStart->setFocus();
    return;
  }
  if (!ToInt(txt_FixRowEnd, &last) || last <= 0) {
    Warn(u"不正な固定列です。");
    txt_FixRowEnd->setFocus();
    return;
  }
  if (last < first) {
    Warn(u"固定列の終了は開始以上の値で入力してください。");
    txt_FixRowStart->setFocus();
    return;
  }
  // m_result is what callers read through GetResult.
  m_result = 1;
  accept();
}

void TfrmPrintOption::cmd_CancelClick() {
  m_result = 0;
  reject();
}

// Repeat rows are stored 0-based, with a negative first meaning none, and shown 1-based, so
// repeatFirst 0 shows as 1. With no rows stored, the fields keep their current text.
void TfrmPrintOption::LoadFrom(const SheetPrintSettings& p) {
  SetFont(p.font);
  QCheckBox* checks[2] = {chk_HeaderOn, chk_FutterOn};
  const int32_t on[2] = {p.headerOn, p.footerOn};
  // Header and footer each hold three fixed slots of kPrintTextUnits units.
  const char16_t(*texts[2])[kPrintTextUnits] = {p.header, p.footer};
  const int heights[2] = {p.headerHeight, p.footerHeight};
  QLineEdit* heightFields[2] = {txt_HeaderHeight, txt_FutterHeight};
  for (int g = 0; g < 2; ++g) {
    checks[g]->setChecked(on[g] != 0);
    for (int i = 0; i < 3; ++i) TextField(1 + 3 * g + i)->setText(plat::ToQString(texts[g][i]));
    heightFields[g]->setText(Millimetres(heights[g]));
  }
  // Called directly because setChecked does not emit clicked. They grey the fields to match the
  // loaded boxes.
  chk_HeaderOnClick();
  chk_FutterOnClick();
  if (p.repeatFirst < 0) {
    chk_FixRow->setChecked(false);
  } else {
    chk_FixRow->setChecked(true);
    txt_FixRowStart->setText(QString::number(p.repeatFirst + 1));
    txt_FixRowEnd->setText(QString::number(p.repeatLast + 1));
  }
  chk_FixRowClick();
  spin_Ritu->setValue(p.scale < 30 || p.scale > 100 ? 100 : p.scale);
}

void TfrmPrintOption::StoreTo(SheetPrintSettings* p) const {
  p->font = GetFont();
  p->headerOn = chk_HeaderOn->isChecked() ? 1 : 0;
  p->footerOn = chk_FutterOn->isChecked() ? 1 : 0;
  char16_t(*texts[2])[kPrintTextUnits] = {p->header, p->footer};
  for (int g = 0; g < 2; ++g)
    for (int i = 0; i < 3; ++i) {
      std::u16string s = TextField(1 + 3 * g + i)->text().left(kTextChars).toStdU16String();
      // Each slot is cleared in full before the copy, so a shorter text leaves no tail of the
      // previous one.
      std::fill(texts[g][i], texts[g][i] + kPrintTextUnits, u'\0');
      std::copy(s.begin(), s.end(), texts[g][i]);
    }
  // An unparsable height is stored as 0.
  p->headerHeight = Height(txt_HeaderHeight);
  p->footerHeight = Height(txt_FutterHeight);
  int first = 0, last = 0;
  // Rows are stored only when the box is checked and both numbers are positive. They go back to
  // 0-based, so 1 and 3 store 0 and 2. In every other case both become -1.
  if (chk_FixRow->isChecked() && ToInt(txt_FixRowStart, &first) && ToInt(txt_FixRowEnd, &last) && first > 0 &&
      last > 0) {
    p->repeatFirst = first - 1;
    p->repeatLast = last - 1;
  } else {
    p->repeatFirst = p->repeatLast = -1;
  }
  p->scale = spin_Ritu->value();
}
