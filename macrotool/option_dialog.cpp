/*
 * Builds the option dialog's widgets in code, loads them from the global option object each time
 * the dialog is shown, and writes them back only when OK is pressed. Each combo's item position is
 * the stored value, so the order of the addItems lists must not change. m_nResult is 1 after OK
 * and 0 after Cancel or creation. The external editor path is picked through m_chooseFile, which
 * the constructor sets to a file-open dialog.
 */
#include "macrotool/option_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "macrotool/core/tool_options.h"
#include "platform/ui/last_folder.h"
#include "platform/ui/qstring_text.h"

using kavmacro::g_pGlobal;

namespace {
}  // namespace

TfrmOption::TfrmOption(QWidget* owner) : QDialog(owner) {
  setWindowTitle(plat::ToQString(u"オプション"));
  cbo_MoziCode = new QComboBox(this);
  cbo_MoziCode->addItems({plat::ToQString(u"SHFT-JIS"), plat::ToQString(u"UTF8"), plat::ToQString(u"UTF16")});
  cbo_DblSyori = new QComboBox(this);
  cbo_DblSyori->addItems({plat::ToQString(u"処理しない"), plat::ToQString(u"内部テキストエディタ起動してマクロソース編集"),
                          plat::ToQString(u"外部テキストエディタ起動してマクロソース編集")});
  chk_BOM = new QCheckBox(plat::ToQString(u"書き込み時のBOM文字有無(UTFのみ)"), this);
  chk_EditShowErr = new QCheckBox(plat::ToQString(u"コンパイルエラー時のメッセージボックス表示"), this);
  txt_EditPath = new QLineEdit(this);
  cmd_EditPath = new QPushButton(plat::ToQString(u"ファイル選択..."), this);
  cmd_Ok = new QPushButton(plat::ToQString(u"Ok(&O)"), this);
  cmd_Cancel = new QPushButton(plat::ToQString(u"キャンセル(&C)"), this);

  auto* internal = new QGroupBox(plat::ToQString(u"内部テキストエディタ設定"), this);
  auto* internalLayout = new QVBoxLayout(internal);
  internalLayout->addWidget(chk_BOM);
  internalLayout->addWidget(chk_EditShowErr);
  auto* external = new QGroupBox(plat::ToQString(u"外部テキストエディタのパス"), this);
  auto* externalLayout = new QHBoxLayout(external);
  externalLayout->addWidget(txt_EditPath);
  externalLayout->addWidget(cmd_EditPath);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmd_Ok);
  buttons->addWidget(cmd_Cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(plat::ToQString(u"文字コード"), this));
  layout->addWidget(cbo_MoziCode);
  layout->addWidget(new QLabel(plat::ToQString(u"マクロ一覧のダブルクリック時の動作"), this));
  layout->addWidget(cbo_DblSyori);
  layout->addWidget(internal);
  layout->addWidget(external);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // fixed border

  connect(cmd_Ok, &QPushButton::clicked, this, &TfrmOption::cmd_OkClick);
  connect(cmd_Cancel, &QPushButton::clicked, this, &TfrmOption::cmd_CancelClick);
  connect(cmd_EditPath, &QPushButton::clicked, this, &TfrmOption::cmd_EditPathClick);
  // The default chooser lists executables first and all files second; replacing m_chooseFile
  // bypasses the real dialog.
  m_chooseFile = [this](const QString& startFolder) {
    return QFileDialog::getOpenFileName(this, QString(), startFolder,
                                        plat::ToQString(u"実行ファイル(*.EXE *.exe);;全てのファイル(*)"));
  };
  FormCreate();
}

void TfrmOption::FormCreate() { m_nResult = 0; }

void TfrmOption::showEvent(QShowEvent* event) {
  // The values are loaded before the base class shows the dialog, and each showing reloads them,
  // so edits from a cancelled showing are discarded.
  FormShow();
  QDialog::showEvent(event);
}

void TfrmOption::FormShow() {
  // Without the global object the widgets keep whatever they already hold.
  if (!g_pGlobal) return;
  // A stored value outside the combo's range selects item 0.
  auto select = [](QComboBox* box, int value) { box->setCurrentIndex(value >= 0 && value < box->count() ? value : 0); };
  select(cbo_MoziCode, g_pGlobal->GetMoziCode());
  select(cbo_DblSyori, g_pGlobal->GetDblSyori());
  chk_BOM->setChecked(g_pGlobal->GetBom() != 0);
  txt_EditPath->setText(plat::ToQString(g_pGlobal->GetEditPath()));
  chk_EditShowErr->setChecked(g_pGlobal->GetEditShowErr() != 0);
}

void TfrmOption::cmd_OkClick() {
  if (g_pGlobal) {
    // No selection (-1) becomes 0 for the code and changes nothing for the double-click action.
    g_pGlobal->SetMoziCode(cbo_MoziCode->currentIndex());
    g_pGlobal->SetDblSyori(cbo_DblSyori->currentIndex());
    g_pGlobal->SetBom(chk_BOM->isChecked() ? 1 : 0);
    g_pGlobal->SetEditPath(txt_EditPath->text().toStdU16String());
    g_pGlobal->SetEditShowErr(chk_EditShowErr->isChecked() ? 1 : 0);
  }
  // OK still accepts with result 1 when there is no global object to write to.
  m_nResult = 1;
  accept();
}

void TfrmOption::cmd_CancelClick() {
  m_nResult = 0;
  reject();
}

void TfrmOption::cmd_EditPathClick() {
  // The start is the folder last used for programs; an empty choice leaves the path text
  // unchanged.
  const QString start = plat::LastFolder::Folder(plat::FileDialogKind::Program);
  const QString path = m_chooseFile ? m_chooseFile(start) : QString();
  plat::LastFolder::Remember(plat::FileDialogKind::Program, path);
  if (!path.isEmpty()) txt_EditPath->setText(path);
}
