/*
 * Edits the values that the macro command get_keyword returns. The constructor builds a
 * four-column grid and two buttons, and FormCreate fills a header row and then one row per entry
 * of keywordfile::Rows(), where only the value column can be edited and its text comes from the
 * keyword file. cmd_SaveClick reads the value column back, keyed by the id in column 0, and writes
 * the file. It closes with accept only when the write succeeds. Load and save both use the
 * constructor's path, and an empty path means keywordfile::FilePath().
 */
#include "macrotool/keyword_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "macrotool/core/keyword_file.h"
#include "platform/base/prompt.h"
#include "platform/ui/qstring_text.h"

namespace {

// Grid column of the editable value; columns 0 to 2 hold id, description and constant and are
// read-only.
constexpr int kValueColumn = 3;


// A cell the user cannot edit.
QTableWidgetItem* Fixed(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  // Only the editable flag is cleared, so the cell can still be selected.
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

// The id of a grid row; -1 when column 0 is not a number.
int RowId(const QTableWidget* grid, int row) {
  const QTableWidgetItem* item = grid->item(row, 0);
  bool ok = false;
  // A missing cell leaves ok false; for example "abc" gives -1 and "3" gives 3.
  const int id = item ? item->text().toInt(&ok) : 0;
  return ok ? id : -1;
}

}  // namespace

TfrmKeyword::TfrmKeyword(QWidget* owner, std::u16string path) : QDialog(owner), m_path(std::move(path)) {
  setWindowTitle(plat::ToQString(u"キーワード編集"));
  resize(742, 336);
  // Row 0 serves as a hand-made header row, so the built-in headers are hidden and the grid has
  // one row more than kLineCount.
  sgMain = new QTableWidget(keywordfile::kLineCount + 1, 4, this);
  sgMain->setObjectName(QStringLiteral("sgMain"));
  sgMain->horizontalHeader()->hide();
  sgMain->verticalHeader()->hide();
  const int widths[4] = {42, 430, 117, 117};
  for (int c = 0; c < 4; ++c) sgMain->setColumnWidth(c, widths[c]);
  Label1 = new QLabel(plat::ToQString(u"マクロの命令 get_keyword([定数])で取得する値を設定します。"), this);
  cmd_Save = new QPushButton(plat::ToQString(u"保存(&S)"), this);
  cmd_Save->setObjectName(QStringLiteral("cmd_Save"));
  cmd_Close = new QPushButton(plat::ToQString(u"閉じる(&C)"), this);
  cmd_Close->setObjectName(QStringLiteral("cmd_Close"));
  cmd_Save->setFixedSize(89, 25);
  cmd_Close->setFixedSize(89, 25);
  connect(cmd_Save, &QPushButton::clicked, this, [this] { cmd_SaveClick(); });
  connect(cmd_Close, &QPushButton::clicked, this, [this] { cmd_CloseClick(); });

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(Label1);
  bottom->addStretch();
  bottom->addWidget(cmd_Save);
  bottom->addWidget(cmd_Close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sgMain, 1);
  layout->addLayout(bottom);
  FormCreate();
}

void TfrmKeyword::FormCreate() {
  const char16_t* headers[4] = {u"ID", u"内容", u"定数", u"値"};
  for (int c = 0; c < 4; ++c) sgMain->setItem(0, c, Fixed(plat::ToQString(headers[c])));
  // The same path rule as in cmd_SaveClick, so the dialog saves to the file it loaded.
  const std::u16string path = m_path.empty() ? keywordfile::FilePath() : m_path;
  const keywordfile::Values values = keywordfile::Load(path);
  int row = 1;
  for (const KeywordRow& k : keywordfile::Rows()) {
    sgMain->setItem(row, 0, Fixed(QString::number(k.id)));
    sgMain->setItem(row, 1, Fixed(plat::ToQString(k.description)));
    sgMain->setItem(row, 2, Fixed(plat::ToQString(k.constant)));
    // The value comes from the loaded file by keyword id, not by grid row.
    sgMain->setItem(row, kValueColumn, new QTableWidgetItem(plat::ToQString(values[k.id])));
    ++row;
  }
}

void TfrmKeyword::cmd_SaveClick() {
  keywordfile::Values values;
  // Starts at 1 to skip the header row.
  for (int row = 1; row < sgMain->rowCount(); ++row) {
    const int id = RowId(sgMain, row);
    // Rows whose id is not a number, is out of range or is a placeholder are skipped, so their
    // slot keeps what a default Values holds.
    if (id < 0 || id >= keywordfile::kLineCount || keywordfile::IsPlaceholder(id)) continue;
    const QTableWidgetItem* item = sgMain->item(row, kValueColumn);
    // A value cell that does not exist is written as an empty string.
    values[id] = item ? item->text().toStdU16String() : std::u16string();
  }
  const std::u16string path = m_path.empty() ? keywordfile::FilePath() : m_path;
  // A negative result is a failed write: the dialog reports it and stays open with the user's
  // edits.
  if (keywordfile::Save(path, values) < 0) {
    plat::ShowMessage(u"保存に失敗しました。", plat::kCaptionWarning, plat::PromptIcon::Warning);
    return;
  }
  accept();
}

void TfrmKeyword::cmd_CloseClick() { reject(); }
