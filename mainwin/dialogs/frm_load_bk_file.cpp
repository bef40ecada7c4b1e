/*
 * Builds the chooser of automatic backup copies. The constructor loads the backup record from the
 * backup base folder into a line list in which each entry takes backup_list::kLinesPerEntry lines,
 * and adds one list row per entry with its time and the file-name part of its book path. Row r
 * therefore maps to entry r, whose lines start at r * kLinesPerEntry. Selecting a row shows that
 * entry's book path. OK resolves the entry's copy line against the base folder, checks that the
 * file exists, stores the path and accepts with result 1. Cancel rejects with result 0.
 */
#include "mainwin/dialogs/frm_load_bk_file.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/line.h"
#include "core/paths.h"
#include "book/core_util.h"
#include "mainwin/book_window/frm_data_backup_list.h"
#include "platform/ui/qstring_text.h"

namespace {
}  // namespace

TfrmLoadBkFile::TfrmLoadBkFile(QWidget* owner) : QDialog(owner), m_list(std::make_unique<CMyLine>(1024)) {
  setWindowTitle(QStringLiteral("自動バックアップファイル読込"));
  setFixedSize(543, 371);
  auto* text1 = new QLabel(QStringLiteral("保存直前に保持したファイルを読み込むことが出来ます。"), this);
  auto* text2 = new QLabel(QStringLiteral("一覧の保存した日とファイル名を参考に読込むファイルを選択してください。"), this);
  lst_Main = new QListWidget(this);
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(12);
  lst_Main->setFont(font);
  auto* pathLabel = new QLabel(QStringLiteral("選択ファイルのパス"), this);
  txt_Path = new QLineEdit(this);
  txt_Path->setReadOnly(true);
  cmd_Ok = new QPushButton(QStringLiteral("読み込む(&R)"), this);
  cmd_Close = new QPushButton(QStringLiteral("キャンセル(&C)"), this);

  auto* pathRow = new QHBoxLayout;
  pathRow->addWidget(pathLabel);
  pathRow->addWidget(txt_Path, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmd_Ok);
  buttons->addWidget(cmd_Close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text1);
  layout->addWidget(text2);
  layout->addWidget(lst_Main, 1);
  layout->addLayout(pathRow);
  layout->addLayout(buttons);

  connect(lst_Main, &QListWidget::currentRowChanged, this, [this] { lst_MainClick(); });
  connect(lst_Main, &QListWidget::itemDoubleClicked, this, [this] { cmd_OkClick(); });
  connect(cmd_Ok, &QPushButton::clicked, this, &TfrmLoadBkFile::cmd_OkClick);
  connect(cmd_Close, &QPushButton::clicked, this, &TfrmLoadBkFile::cmd_CloseClick);

  // The base folder is kept because cmd_OkClick resolves each entry's copy line against it later.
  m_base = backup_list::BaseFolder();
  backup_list::Load(*m_list, m_base);
  // Rows are added in entry order, so a row index equals its entry index; lst_MainClick and
  // cmd_OkClick both rely on this when they compute the entry's first line.
  for (int e = 0; e < backup_list::EntryCount(*m_list); ++e) {
    const int first = e * backup_list::kLinesPerEntry;
    std::u16string_view time = m_list->GetString(first + backup_list::kTimeLine);
    std::u16string_view file = GetFileNamePart(m_list->GetString(first + backup_list::kPathLine));
    lst_Main->addItem(plat::ToQString(time) + QStringLiteral("　：　") + plat::ToQString(file));
  }
  // Leaves no row current, so the path box stays empty and OK warns until the user picks a row.
  lst_Main->setCurrentRow(-1);
}

TfrmLoadBkFile::~TfrmLoadBkFile() = default;

void TfrmLoadBkFile::lst_MainClick() {
  const int row = lst_Main->currentRow();
  // The row is -1 when the list is empty or nothing is chosen; the path box is cleared so it never
  // shows a stale path.
  if (row < 0) {
    txt_Path->clear();
    return;
  }
  txt_Path->setText(plat::ToQString(m_list->GetString(row * backup_list::kLinesPerEntry + backup_list::kPathLine)));
}

void TfrmLoadBkFile::cmd_OkClick() {
  const int row = lst_Main->currentRow();
  if (row < 0) {
    mainwin_core::Warn(u"リストを選択してください。");
    return;
  }
  std::u16string path = backup_list::CopyPath(
      m_base, m_list->GetString(row * backup_list::kLinesPerEntry + backup_list::kCopyLine));
  // An empty path, or any file kind other than 1, counts as not found, and the dialog stays open.
  if (path.empty() || FileExistKind(path) != 1) {
    mainwin_core::Warn(u"ファイルが見つかりません。");
    return;
  }
  m_path = path;
  // The result is set before accept() so a caller that reads GetResult() after the modal loop ends
  // sees 1.
  m_nResult = 1;
  accept();
}

void TfrmLoadBkFile::cmd_CloseClick() {
  // Cancel resets the result explicitly, so GetResult() returns 0 even if it was set earlier.
  m_nResult = 0;
  reject();
}
