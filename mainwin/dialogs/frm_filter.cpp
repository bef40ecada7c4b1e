// The filter dialog: building, listing and removing the column conditions of a sheet.
#include "mainwin/dialogs/frm_filter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/match.h"
#include "mainwin/dialogs/match_items.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"

namespace {
// cbo_Find's history is loaded from this file in Setup and saved to it by StoreBaseFilter.
constexpr const char16_t* kHistoryFile = u"KavEdFilter.dat";
// The memo's textChanged handler cuts the text to this length; cutting raises textChanged again,
// but the text then fits, so it runs only once more.
constexpr int kMemoMaxChars = 10000;
// StoreMultiFilter checks this count after a trailing line break is dropped, and it includes empty
// lines.
constexpr int kMaxKeywordLines = 1000;
// cmd_GroupSelClick stops gathering once one more distinct value turns up beyond this count.
constexpr int kMaxDistinctValues = 100;
// These must match the order in which the three tabs are added below.
enum { kPageBase = 0, kPageMulti = 1, kPageList = 2 };


// A whole number from a field, or fallback when the text is not one.
int FieldNumber(const QLineEdit* edit, int fallback) {
  // The text is trimmed first, so " 12 " gives 12, while empty or non-numeric text gives the
  // fallback.
  bool ok = false;
  int value = edit->text().trimmed().toInt(&ok);
  return ok ? value : fallback;
}
}  // namespace

TfrmFilter::TfrmFilter(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("フィルタ"));
  resize(469, 410);
  auto* top = new QFormLayout;
  txt_Col = new QLineEdit(this);
  // The column is not typed; it comes from Setup or from a double-click on a listed condition.
  txt_Col->setReadOnly(true);
  txt_Row = new QLineEdit(this);
  top->addRow(QStringLiteral("対象列"), txt_Col);
  top->addRow(QStringLiteral("フィルタ開始行"), txt_Row);

  PageControl1 = new QTabWidget(this);
  tab_Base = new QWidget;
  auto* base = new QFormLayout(tab_Base);
  cbo_Find = new QComboBox(tab_Base);
  cbo_Find->setEditable(true);
  cbo_Find->setInsertPolicy(QComboBox::NoInsert);
  // Typing is limited to the keyword size; StoreBaseFilter also cuts to the same length, so text
  // set by code cannot overflow FilterCond::keyword.
  cbo_Find->lineEdit()->setMaxLength(kFilterKeywordChars);
  cbo_Where = new QComboBox(tab_Base);
  match_items::FillItems(cbo_Where);
  chk_Other = new QCheckBox(QStringLiteral("「以外」を対象とする"), tab_Base);
  chk_Oomozi = new QCheckBox(QStringLiteral("大文字／小文字を判断する"), tab_Base);
  base->addRow(QStringLiteral("検索文字列"), cbo_Find);
  base->addRow(QStringLiteral("検索条件"), cbo_Where);
  base->addRow(chk_Other);
  base->addRow(chk_Oomozi);
  PageControl1->addTab(tab_Base, QStringLiteral("基本"));

  tab_Fukusu = new QWidget;
  auto* multi = new QVBoxLayout(tab_Fukusu);
  multi->addWidget(new QLabel(QStringLiteral("検索（改行毎）"), tab_Fukusu));
  mem_Find = new QPlainTextEdit(tab_Fukusu);
  cmd_GroupSel = new QPushButton(QStringLiteral("グループ取得"), tab_Fukusu);
  multi->addWidget(mem_Find);
  multi->addWidget(cmd_GroupSel);
  PageControl1->addTab(tab_Fukusu, QStringLiteral("複数"));

  tab_Where = new QWidget;
  auto* where = new QVBoxLayout(tab_Where);
  lst_List = new QListWidget(tab_Where);
  where->addWidget(lst_List);
  PageControl1->addTab(tab_Where, QStringLiteral("設定フィルタ条件"));

  chk_WhereAdd = new QCheckBox(QStringLiteral("条件追加"), this);
  cmd_FilterClear = new QPushButton(QStringLiteral("対象列フィルタ解除"), this);
  cmd_Ok = new QPushButton(QStringLiteral("実行(&S)"), this);
  cmd_Ok->setDefault(true);
  cmd_Cancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(chk_WhereAdd);
  buttons->addStretch();
  buttons->addWidget(cmd_FilterClear);
  buttons->addWidget(cmd_Ok);
  buttons->addWidget(cmd_Cancel);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  all->addWidget(PageControl1);
  all->addLayout(buttons);

  connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
  connect(cmd_Ok, &QPushButton::clicked, this, [this] { cmd_OkClick(); });
  connect(cmd_Cancel, &QPushButton::clicked, this, [this] { cmd_CancelClick(); });
  connect(cmd_FilterClear, &QPushButton::clicked, this, [this] { cmd_FilterClearClick(); });
  connect(cmd_GroupSel, &QPushButton::clicked, this, [this] { cmd_GroupSelClick(); });
  connect(lst_List, &QListWidget::itemDoubleClicked, this, [this] { lst_ListDblClick(); });
  connect(mem_Find, &QPlainTextEdit::textChanged, this, [this] {
    const QString text = mem_Find->toPlainText();
    if (text.size() > kMemoMaxChars) mem_Find->setPlainText(text.left(kMemoMaxChars));
  });
}

// The field shows the column 1-based: "5" gives column 4, and unreadable text gives column 0.
int TfrmFilter::Column() const { return FieldNumber(txt_Col, 1) - 1; }

// Unreadable text gives kDefaultFilterStartRow; a typed "0" gives -1, which cmd_GroupSelClick
// raises to 0 for its scan.
int TfrmFilter::StartRow() const { return FieldNumber(txt_Row, kDefaultFilterStartRow + 1) - 1; }

// Returns -1 so that a store routine can refuse with a single return statement, leaving focus on
// the field at fault.
int TfrmFilter::Refuse(const char16_t* text, QWidget* focus) {
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
  focus->setFocus();
  return -1;
}

// With fixed set, the start row becomes read-only and its background takes the button colour so
// that it looks locked. showConditions 1 opens the list of set conditions first.
void TfrmFilter::Setup(int column, int startRow, int showConditions, CMyDB* sheet, uint8_t fixed) {
  m_sheet = sheet;
  m_column = column;
  txt_Col->setText(QString::number(column + 1));
  txt_Row->setText(QString::number(startRow + 1));
  if (fixed) {
    txt_Row->setReadOnly(true);
    QPalette p = txt_Row->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Button));
    txt_Row->setPalette(p);
  }
  cbo_Where->setCurrentIndex(3);
  match_items::LoadHistory(cbo_Find, kHistoryFile);
  cbo_Find->setCurrentText(QString());
  FillConditionList();
  if (showConditions == 1) PageControl1->setCurrentIndex(kPageList);
  UpdateButtons();
}

// Filters stored one after another as multi keywords on the same column make up a single line.
// m_lineFirst maps each line to the index of its first filter: the filters [multi col 2, multi col
// 2, single col 2, multi col 5] give three lines, starting at 0, 2 and 3.
void TfrmFilter::FillConditionList() {
  lst_List->clear();
  m_lineFirst.clear();
  const int count = m_sheet ? m_sheet->GetFilterCount() : 0;
  for (int i = 0; i < count;) {
    const FilterCond* c = m_sheet->GetFilter(i);
    // The 1-based column number is right-aligned in four characters so that the lines line up.
    const QString column = QStringLiteral("%1").arg(c->column + 1, 4);
    QString text;
    m_lineFirst.push_back(i);
    if (c->multi == 1) {
      text = column + QStringLiteral("列 ＜複数キーワード＞");
      int j = i + 1;
      while (j < count && m_sheet->GetFilter(j)->multi == 1 && m_sheet->GetFilter(j)->column == c->column) ++j;
      i = j;
    } else {
      // One pass of arg() so that a keyword holding "%1" stays as typed.
      text = QStringLiteral("%1列 %2 '%3' %4%5")
                 .arg(column, plat::ToQString(match_items::KindSign(c->match)), plat::ToQString(c->keyword),
                      plat::ToQString(match_items::KindText(c->match, false)),
                      c->except ? QStringLiteral("＜以外＞") : QString());
      ++i;
    }
    lst_List->addItem(text);
  }
}

void TfrmFilter::UpdateButtons() {
  const int page = PageControl1->currentIndex();
  // The list page only shows conditions, so nothing can be run, added or cleared from it.
  if (page == kPageList) {
    cmd_FilterClear->setEnabled(false);
    chk_WhereAdd->setEnabled(false);
    cmd_Ok->setEnabled(false);
    return;
  }
  // Clearing needs an existing filter on the column; adding to it is offered only on the base
  // page, because a multi-keyword store always replaces the column's filters.
  const bool has = m_sheet && m_sheet->FindFilter(Column()) != -1;
  cmd_FilterClear->setEnabled(has);
  chk_WhereAdd->setEnabled(has && page == kPageBase);
  cmd_Ok->setEnabled(true);
}

void TfrmFilter::PageControl1Change() { UpdateButtons(); }

void TfrmFilter::cmd_OkClick() {
  // The list page never reaches this call because it disables the button, so any page other than
  // the multi page stores a single condition.
  const int stored = PageControl1->currentIndex() == kPageMulti ? StoreMultiFilter() : StoreBaseFilter();
  // After a refusal the message has been shown and the dialog stays open.
  if (stored != 0) return;
  m_result = kResultAdded;
  accept();
}

void TfrmFilter::cmd_CancelClick() {
  m_result = kResultCancelled;
  reject();
}

void TfrmFilter::cmd_FilterClearClick() {
  if (m_sheet) m_sheet->RemoveFilters(Column(), -1);
  // The dialog reports kResultRemoved even when there is no sheet to clear.
  m_result = kResultRemoved;
  accept();
}

int TfrmFilter::StoreBaseFilter() {
  const int item = cbo_Where->currentIndex();
  const std::u16string keyword = cbo_Find->currentText().left(kFilterKeywordChars).toStdU16String();
  if (const char16_t* refusal = match_items::CheckNumericPattern(item, keyword)) return Refuse(refusal, cbo_Find);
  m_condition = FilterCond{};
  m_condition.multi = 0;
  m_condition.column = Column();
  m_condition.startRow = StartRow();
  m_condition.match = match_items::KindFromItem(item, chk_Oomozi->isChecked());
  m_condition.except = chk_Other->isChecked() ? 1 : 0;
  plat::StrCopy(m_condition.keyword, kFilterKeywordChars + 1, keyword.c_str());
  match_items::PushHistory(cbo_Find, keyword, kHistoryFile);
  // Without a sheet the condition is built and its text goes into the history, but nothing is
  // stored; the dialog is still accepted.
  if (!m_sheet) return 0;
  // Unless the add box is checked, the new condition replaces the column's filters; when it is
  // checked, the new condition joins them.
  if (!chk_WhereAdd->isChecked()) m_sheet->RemoveFilters(m_condition.column, -1);
  m_sheet->AddFilter(&m_condition);
  return 0;
}

std::vector<std::u16string> TfrmFilter::MemoLines() const {
  // Splitting on LF and then dropping a trailing CR also handles CR LF text: "a\r\nb\n" gives "a"
  // and "b".
  QStringList lines = mem_Find->toPlainText().split(QLatin1Char('\n'));
  // A final line break ends the last line; it does not start another.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  std::vector<std::u16string> out;
  for (QString& line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    out.push_back(line.toStdU16String());
  }
  return out;
}

int TfrmFilter::StoreMultiFilter() {
  const std::vector<std::u16string> lines = MemoLines();
  if (int(lines.size()) > kMaxKeywordLines) return Refuse(u"キーワード数(改行)が多すぎます。", mem_Find);
  bool any = false;
  for (const std::u16string& line : lines) {
    if (int(line.size()) > kFilterKeywordChars) return Refuse(u"キーワードの文字が長すぎます。", mem_Find);
    // Empty lines are allowed and skipped when storing, but at least one line must hold a keyword.
    any = any || !line.empty();
  }
  if (!any) return Refuse(u"検索キーワードを入力してください。", mem_Find);
  const int column = Column();
  const int startRow = StartRow();
  if (!m_sheet) return 0;
  // The column's filters are always replaced here; the add box is not consulted.
  m_sheet->RemoveFilters(column, -1);
  for (const std::u16string& line : lines) {
    if (line.empty()) continue;
    m_condition = FilterCond{};
    m_condition.multi = 1;
    m_condition.column = column;
    m_condition.startRow = startRow;
    // Each keyword becomes its own case-insensitive equality filter with multi set; they are added
    // one after another, and FillConditionList and lst_ListDblClick rely on that to group them
    // into one entry.
    m_condition.match = kMatchEqualNoCase;
    plat::StrCopy(m_condition.keyword, kFilterKeywordChars + 1, line.c_str());
    m_sheet->AddFilter(&m_condition);
  }
  return 0;
}

void TfrmFilter::cmd_GroupSelClick() {
  auto warn = [](const char16_t* text) { plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning); };
  if (!m_sheet || m_sheet->GetRowCount() == 0) return warn(u"データがありません。");
  m_sheet->FlushRecord();
  const int column = Column();
  std::vector<std::u16string> values;
  bool stopped = false;
  // The scan starts at the start row, raised to 0 when negative, and runs to the end of the sheet.
  for (int row = std::max(0, StartRow()); row < m_sheet->GetRowCount() && !stopped; ++row) {
    // Rows that cannot be read are skipped, and so are empty texts.
    if (!m_sheet->BeginRead(column, row, 0)) continue;
    const char16_t* t = m_sheet->ReadDisplayText(1);
    if (!t || !*t) continue;
    std::u16string text = t;
    if (std::find(values.begin(), values.end(), text) != values.end()) continue;
    // Finding a 101st distinct value ends the scan, so stopped means more than 100 values exist;
    // that value is not kept.
    if (int(values.size()) == kMaxDistinctValues) {
      stopped = true;
    } else {
      values.push_back(std::move(text));
    }
  }
  if (values.empty()) return warn(u"データがありません。");
  QStringList lines;
  for (const std::u16string& v : values) lines << plat::ToQString(v);
  // The memo's text is replaced, not appended to, with one value per line.
  mem_Find->setPlainText(lines.join(QLatin1Char('\n')));
  if (stopped) warn(u"規定数(100)まで取得しました。");
}

void TfrmFilter::lst_ListDblClick() {
  auto warn = [](const char16_t* text) { plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning); };
  const int count = m_sheet ? m_sheet->GetFilterCount() : 0;
  if (count == 0) return warn(u"条件データはありません。");
  const int line = lst_List->currentRow();
  // The line must map to a stored filter; both the mapping and the sheet's filter are checked.
  if (line < 0 || line >= int(m_lineFirst.size()) || !m_sheet->GetFilter(m_lineFirst[size_t(line)])) {
    return warn(u"リストを選択してください。");
  }
  const int first = m_lineFirst[size_t(line)];
  const FilterCond* c = m_sheet->GetFilter(first);
  txt_Col->setText(QString::number(c->column + 1));
  txt_Row->setText(QString::number(c->startRow + 1));
  if (c->multi == 1) {
    QStringList keywords;
    // Collects the run of consecutive multi filters on the same column, using the rule
    // FillConditionList used to make the line.
    for (int j = first; j < count; ++j) {
      const FilterCond* k = m_sheet->GetFilter(j);
      if (k->multi != 1 || k->column != c->column) break;
      keywords << plat::ToQString(k->keyword);
    }
    mem_Find->setPlainText(keywords.join(QLatin1Char('\n')));
    // Changing the tab already calls UpdateButtons through currentChanged; the call at the end
    // covers the case where the page did not change.
    PageControl1->setCurrentIndex(kPageMulti);
  } else {
    int item = 0;
    bool caseBox = false;
    match_items::ItemFromKind(c->match, &item, &caseBox);
    cbo_Find->setCurrentText(plat::ToQString(c->keyword));
    cbo_Where->setCurrentIndex(item);
    chk_Oomozi->setChecked(caseBox);
    chk_Other->setChecked(c->except != 0);
    PageControl1->setCurrentIndex(kPageBase);
  }
  UpdateButtons();
}
