// The extraction conditions dialog: the field items of the sheet, building, listing and loading
// conditions, and the previous extraction.
#include "mainwin/dialogs/frm_card_where_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/db.h"
#include "mainwin/dialogs/field_items.h"
#include "mainwin/dialogs/match_items.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"

namespace {
// cbo_Find's history is loaded from this file in Setup and written to it each time a condition is
// built.
constexpr const char16_t* kHistoryFile = u"KavEdFindList.dat";
// ShowPrevious changes only the height: the taller size makes room for the previous-extraction
// list and the shorter one is for when it is hidden.
constexpr int kHeightWithPrevious = 396;
constexpr int kHeightWithoutPrevious = 296;
// Both UpdateControls and cbo_WhereChange compare the matching item's index with this value to
// enable or disable the case box.
constexpr int kFirstOrderItem = 5;  // the case box counts for the items before it

void Warn(const char16_t* text) { plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning); }

// Copies at most units-1 UTF-16 units so that the terminator still fits; with units 10, a
// twelve-unit name keeps its first nine.
void CopyText(char16_t* out, int units, const QString& text) {
  plat::StrCopy(out, units, text.left(units - 1).toStdU16String().c_str());
}
}  // namespace

TfrmCardWhereList::TfrmCardWhereList(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("抽出条件（新規シートに抽出データ作成）"));
  auto* grid = new QGridLayout;
  lbl_Field = new QLabel(QStringLiteral("フォールド名"), this);
  cbo_Field = new QComboBox(this);
  lbl_Row = new QLabel(QStringLiteral("相対行"), this);
  txt_Row = new QLineEdit(this);
  txt_Row->setMaxLength(3);
  cbo_Find = new QComboBox(this);
  cbo_Find->setEditable(true);
  cbo_Find->setInsertPolicy(QComboBox::NoInsert);
  // The condition's text holds 50 characters; a longer one is refused when the condition is
  // built rather than cut here without a word (a pasted text would lose its end unseen).
  cbo_Where = new QComboBox(this);
  match_items::FillItems(cbo_Where);
  chk_Other = new QCheckBox(QStringLiteral("「以外」を対象とする"), this);
  chk_Oomozi = new QCheckBox(QStringLiteral("大文字／小文字を判断する"), this);
  cmd_Ok = new QPushButton(QStringLiteral("全件抽出実行(&R)"), this);
  cmd_Cancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
  cmd_WhereAdd = new QPushButton(QStringLiteral("追加"), this);
  cmd_WhereDel = new QPushButton(QStringLiteral("削除"), this);
  lst_List = new QListWidget(this);
  cmd_WhereRun = new QPushButton(QStringLiteral("複合条件抽出実行"), this);
  chk_Prev = new QCheckBox(QStringLiteral("前回内容表示"), this);
  lbl_Prev = new QLabel(QStringLiteral("前回の内容　シート："), this);
  lbl_PrevSheetName = new QLabel(this);
  lst_Prev = new QListWidget(this);
  grid->addWidget(lbl_Field, 0, 0);
  grid->addWidget(cbo_Field, 0, 1);
  grid->addWidget(lbl_Row, 0, 2);
  grid->addWidget(txt_Row, 0, 3);
  grid->addWidget(cbo_Find, 1, 0, 1, 2);
  grid->addWidget(cbo_Where, 1, 2, 1, 2);
  grid->addWidget(chk_Other, 2, 0, 1, 2);
  grid->addWidget(chk_Oomozi, 2, 2, 1, 2);
  auto* run = new QHBoxLayout;
  run->addWidget(cmd_Ok);
  run->addWidget(cmd_Cancel);
  auto* list = new QHBoxLayout;
  auto* listButtons = new QVBoxLayout;
  listButtons->addWidget(new QLabel(QStringLiteral("複合条件への処理"), this));
  listButtons->addWidget(cmd_WhereAdd);
  listButtons->addWidget(cmd_WhereDel);
  listButtons->addWidget(cmd_WhereRun);
  list->addWidget(lst_List);
  list->addLayout(listButtons);
  auto* prev = new QHBoxLayout;
  prev->addWidget(lbl_Prev);
  prev->addWidget(lbl_PrevSheetName);
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addLayout(run);
  all->addLayout(list);
  all->addWidget(chk_Prev);
  all->addLayout(prev);
  all->addWidget(lst_Prev);

  // The same handlers run whether a signal fires or the handler is called directly, so a test can
  // call them without the widgets reacting.
  connect(cbo_Field, &QComboBox::currentIndexChanged, this, [this] { cbo_FieldChange(); });
  connect(cbo_Where, &QComboBox::currentIndexChanged, this, [this] { cbo_WhereChange(); });
  connect(cmd_Ok, &QPushButton::clicked, this, [this] { cmd_OkClick(); });
  connect(cmd_Cancel, &QPushButton::clicked, this, [this] { cmd_CancelClick(); });
  connect(cmd_WhereAdd, &QPushButton::clicked, this, [this] { cmd_WhereAddClick(); });
  connect(cmd_WhereDel, &QPushButton::clicked, this, [this] { cmd_WhereDelClick(); });
  connect(cmd_WhereRun, &QPushButton::clicked, this, [this] { cmd_WhereRunClick(); });
  connect(chk_Prev, &QCheckBox::clicked, this, [this] { chk_PrevClick(); });
  connect(lst_List, &QListWidget::itemDoubleClicked, this, [this] { lst_ListDblClick(); });
  connect(lst_Prev, &QListWidget::itemDoubleClicked, this, [this] { lst_PrevDblClick(); });
}

// m_prev keeps the caller's pointer, so the previous conditions must stay alive while the dialog
// is in use; the count is clamped to 0..kCardWhereMax, and it is 0 when there is no array. m_count
// is reset, so every Setup starts with an empty condition list.
void TfrmCardWhereList::Setup(CMyDB* sheet, uint8_t showPrevious, uint8_t prevByName, const std::u16string& prevName,
                              int prevCount, const CardWhere* prev) {
  m_sheet = sheet;
  m_prev = prev;
  m_prevCount = prev ? std::clamp(prevCount, 0, kCardWhereMax) : 0;
  m_prevByName = prevByName;
  m_count = 0;
  m_fieldRow = sheet ? sheet->GetFieldRow() : -1;
  // With a field row, fields are chosen by name; without one they are chosen by column position,
  // and the relative row field is shown so a row within the record can be picked.
  m_byName = m_fieldRow >= 0 ? 1 : 0;
  lbl_Field->setText(m_byName ? QStringLiteral("フォールド名") : QStringLiteral("列位置"));
  lbl_Row->setVisible(!m_byName);
  txt_Row->setVisible(!m_byName);
  FillFieldItems();
  cbo_Field->setCurrentIndex(0);
  cbo_Where->setCurrentIndex(0);
  chk_Other->setChecked(false);
  match_items::LoadHistory(cbo_Find, kHistoryFile);
  cbo_Find->setCurrentText(QString());
  lst_Prev->clear();
  for (int i = 0; i < m_prevCount; ++i) lst_Prev->addItem(ConditionLine(m_prev[i]));
  // When a previous extraction had no conditions, the "(全件抽出)" line is only a display line: with
  // m_prevCount at 0, lst_PrevDblClick refuses it as out of range.
  if (prevName.empty()) {
    lbl_PrevSheetName->setText(QStringLiteral("（なし）"));
  } else {
    lbl_PrevSheetName->setText(plat::ToQString(prevName));
    if (m_prevCount == 0) lst_Prev->addItem(QStringLiteral("（全件抽出）"));
  }
  FillConditionList();
  chk_Prev->setChecked(showPrevious != 0);
  ShowPrevious(showPrevious != 0);
  UpdateControls();
}

void TfrmCardWhereList::FillFieldItems() {
  cbo_Field->clear();
  // Item 0 means no field, so the real fields start at index 1; in column mode, item i stands for
  // column i-1.
  cbo_Field->addItem(QStringLiteral("（指定なし）"));
  cbo_Field->addItems(field_items::List(m_sheet, m_byName != 0));
}

QString TfrmCardWhereList::ConditionLine(const CardWhere& c) {
  return QStringLiteral("%1 %2 '%3' %4%5")
      .arg(plat::ToQString(c.fieldName), plat::ToQString(match_items::KindSign(c.kind)),
           plat::ToQString(c.text), plat::ToQString(match_items::KindText(c.kind, true)),
           c.negate ? QStringLiteral("＜以外＞") : QString());
}

void TfrmCardWhereList::FillConditionList() {
  lst_List->clear();
  for (int i = 0; i < m_count; ++i) lst_List->addItem(ConditionLine(m_conditions[i]));
}

void TfrmCardWhereList::ShowPrevious(bool on) {
  lbl_Prev->setVisible(on);
  lbl_PrevSheetName->setVisible(on);
  lst_Prev->setVisible(on);
  // Only the height changes; the current width is kept.
  resize(width(), on ? kHeightWithPrevious : kHeightWithoutPrevious);
}

void TfrmCardWhereList::chk_PrevClick() { ShowPrevious(chk_Prev->isChecked()); }

void TfrmCardWhereList::UpdateControls() {
  const bool field = cbo_Field->currentIndex() > 0;
  cmd_Ok->setText(field ? QStringLiteral("条件抽出実行(&R)") : QStringLiteral("全件抽出実行(&R)"));
  for (QWidget* w : {static_cast<QWidget*>(cbo_Find), static_cast<QWidget*>(txt_Row),
                     static_cast<QWidget*>(cbo_Where), static_cast<QWidget*>(chk_Other),
                     static_cast<QWidget*>(cmd_WhereAdd)}) {
    w->setEnabled(field);
  }
  const bool listed = m_count > 0;
  // Once the list holds a condition, the single-condition run is disabled and the list must be run
  // with cmd_WhereRun instead.
  cmd_Ok->setEnabled(!listed);
  cmd_WhereRun->setEnabled(listed);
  lst_List->setEnabled(listed);
  cmd_WhereDel->setEnabled(listed);
  // The case box needs both a chosen field and a matching item below kFirstOrderItem;
  // cbo_WhereChange checks only the item.
  chk_Oomozi->setEnabled(field && cbo_Where->currentIndex() < kFirstOrderItem);
}

void TfrmCardWhereList::cbo_WhereChange() { chk_Oomozi->setEnabled(cbo_Where->currentIndex() < kFirstOrderItem); }

// Fields are checked in this order: chosen field and slot range, text length, numeric pattern,
// and, by name, whether the field exists. On success slot index is overwritten, but m_count is not
// changed; updating it is left to the caller.
int TfrmCardWhereList::BuildCondition(int index) {
  const int fieldItem = cbo_Field->currentIndex();
  if (fieldItem < 1 || index < 0 || index >= kCardWhereMax) {
    Warn(u"選択してください。");
    return -1;
  }
  const int item = cbo_Where->currentIndex();
  const std::u16string text = cbo_Find->currentText().toStdU16String();
  // The length is measured in UTF-16 units, so a character outside the BMP counts as two toward
  // the limit.
  if (text.size() > size_t(kCardWhereTextChars)) {
    // Cut, the pattern would pick other records than the user asked for.
    Warn(u"抽出条件の文字列は50文字以内で指定してください。");
    cbo_Find->setFocus();
    return -1;
  }
  // A null result means the text suits the chosen item; anything else is the message to show.
  if (const char16_t* refusal = match_items::CheckNumericPattern(item, text)) {
    Warn(refusal);
    cbo_Find->setFocus();
    return -1;
  }
  CardWhere c{};
  const QString name = cbo_Field->currentText();
  CopyText(c.fieldName, kCardWhereNameUnits, name);
  // The row is typed 1-based and stored 0-based: "3" becomes 2. Text that is not a number, or that
  // falls outside the sheet's rows per record, falls back to row 0.
  if (!m_byName) {
    c.column = fieldItem - 1;
    bool ok = false;
    int row = txt_Row->text().trimmed().toInt(&ok) - 1;
    if (!ok || row < 0 || row >= m_sheet->GetRowsPerRecord()) row = 0;
    c.rowOffset = row;
    c.fieldRowOffset = 0;
  } else {
    // The name is wrapped as a "${name}" reference so that ParseFieldRef returns its column and
    // its record and field-row offsets; a negative column means the name no longer resolves.
    const std::u16string ref = u"${" + name.toStdU16String() + u"}";
    int recordOffset = 0, fieldOffset = 0;
    const int column = CMyDB::ParseFieldRef(m_sheet, ref.c_str(), &recordOffset, &fieldOffset);
    if (column < 0) {
      Warn(u"対象のフィールドは存在しません。");
      return -1;
    }
    c.column = column;
    c.rowOffset = recordOffset;
    c.fieldRowOffset = fieldOffset;
  }
  c.kind = match_items::KindFromItem(item, chk_Oomozi->isChecked());
  c.negate = chk_Other->isChecked() ? 1 : 0;
  plat::StrCopy(c.text, kCardWhereTextUnits, text.c_str());
  m_conditions[index] = c;
  // The text goes into the history only after the condition has been accepted and stored.
  match_items::PushHistory(cbo_Find, text, kHistoryFile);
  return 0;
}

void TfrmCardWhereList::cmd_OkClick() {
  const int fieldItem = cbo_Field->currentIndex();
  // A negative index means the field box is empty.
  if (fieldItem < 0) return Warn(u"選択してください。");
  // With no field chosen, the dialog returns kResultSingle with a count of 0, which means every
  // record is extracted.
  if (fieldItem == 0) {
    m_count = 0;
  } else {
    if (BuildCondition(0) != 0) return;
    m_count = 1;
  }
  m_result = kResultSingle;
  accept();
}

void TfrmCardWhereList::cmd_CancelClick() {
  // Clearing the count makes GetCount read 0 after a cancel, whatever had been added.
  m_count = 0;
  m_result = kResultCancelled;
  reject();
}

void TfrmCardWhereList::cmd_WhereAddClick() {
  if (m_count >= kCardWhereMax) return Warn(u"それ以上は追加できません。");
  if (cbo_Field->currentIndex() < 1) return Warn(u"選択してください。");
  if (BuildCondition(m_count) != 0) return;
  ++m_count;
  FillConditionList();
  UpdateControls();
}

void TfrmCardWhereList::cmd_WhereDelClick() {
  const int line = lst_List->currentRow();
  if (line < 0 || line >= m_count) return Warn(u"リストから削除する条件を選択してください。");
  std::copy(m_conditions + line + 1, m_conditions + m_count, m_conditions + line);
  --m_count;
  FillConditionList();
  UpdateControls();
}

void TfrmCardWhereList::cmd_WhereRunClick() {
  if (m_count == 0) return Warn(u"条件を追加してください。");
  m_result = kResultList;
  accept();
}

// By name, the stored name must match an entry exactly, case included, and entry 0 (no field) does
// not count. By column, column+1 must be a valid entry: with three columns the box holds four
// entries, so column 2 loads and column 3 is refused.
int TfrmCardWhereList::LoadCondition(const CardWhere& c) {
  int fieldItem = -1;
  if (m_byName) {
    fieldItem = cbo_Field->findText(plat::ToQString(c.fieldName), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (fieldItem == 0) fieldItem = -1;
  } else if (c.column + 1 < cbo_Field->count()) {
    fieldItem = c.column + 1;
  }
  if (fieldItem < 1) {
    Warn(u"定義に変更があるため設定でいませんでした。");
    return -1;
  }
  cbo_Field->setCurrentIndex(fieldItem);
  // The stored offset is 0-based and is shown 1-based, the same way BuildCondition reads it back.
  if (!m_byName) txt_Row->setText(QString::number(c.rowOffset + 1));
  int item = 0;
  bool caseBox = false;
  // Splits the stored kind back into a matching item and the case box, the reverse of
  // KindFromItem.
  match_items::ItemFromKind(c.kind, &item, &caseBox);
  cbo_Find->setCurrentText(plat::ToQString(c.text));
  cbo_Where->setCurrentIndex(item);
  chk_Oomozi->setChecked(caseBox);
  chk_Other->setChecked(c.negate != 0);
  // Runs after the field is chosen so that the fields just filled are enabled.
  UpdateControls();
  return 0;
}

void TfrmCardWhereList::lst_ListDblClick() {
  if (m_count == 0) return Warn(u"選択データがありません。");
  const int line = lst_List->currentRow();
  if (line < 0 || line >= lst_List->count()) return Warn(u"リストを選択してください。");
  // Only lines backed by a stored condition can be loaded.
  if (line >= m_count) return Warn(u"定義外です。");
  LoadCondition(m_conditions[line]);
}

void TfrmCardWhereList::lst_PrevDblClick() {
  if (lst_Prev->count() == 0) return Warn(u"選択データがありません。");
  // Conditions built by name cannot be mapped onto column positions, and the reverse is also true,
  // so a mode mismatch is refused before any line is read.
  if (m_prevByName != m_byName) return Warn(u"フィールド定義が異なるため選択できません。");
  const int line = lst_Prev->currentRow();
  if (line < 0 || line >= lst_Prev->count()) return Warn(u"リストを選択してください。");
  // The "(全件抽出)" line shown for a previous extraction with no conditions falls here.
  if (line >= m_prevCount) return Warn(u"定義外です。");
  LoadCondition(m_prev[line]);
}
