/*
 * Builds the version-information dialog with its labels, path fields, system-information list and
 * buttons in the constructor. The copy button joins the list lines for the clipboard. The two
 * folder buttons share one handler, told apart by a tag, which hands a folder to a process-wide
 * opener. Through SetOpener, tests can replace that opener, and a null opener brings back the
 * desktop-services one.
 */
#include "mainwin/dialogs/frm_about.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/base/clipboard.h"
#include "platform/base/prompt.h"
#include "platform/ui/qstring_text.h"

namespace {

// The function-local static is shared by every dialog, so SetOpener affects later openings as
// well.
std::function<bool(const QString&)>& FolderOpener() {
  static std::function<bool(const QString&)> opener = [](const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  };
  return opener;
}

void Caution(const char16_t* text) {
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
}

QLineEdit* ReadOnlyField(QWidget* owner) {
  auto* field = new QLineEdit(owner);
  field->setReadOnly(true);
  return field;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* owner) : QDialog(owner) {
  setWindowTitle(plat::ToQString(u"バージョン情報"));
  auto* icon = new QLabel(this);
  icon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
  auto* product = new QLabel(plat::ToQString(u"製品名: カヴエド"), this);
  lbl_Ver = new QLabel(this);
  auto* notice = new QLabel(plat::ToQString(u"カヴエド / カヴマクロ"), this);
  auto* mail = ReadOnlyField(this);
  auto* url = ReadOnlyField(this);
  txt_PathApp = ReadOnlyField(this);
  txt_PathDoc = ReadOnlyField(this);
  cmd_OpenPathApp = new QPushButton(plat::ToQString(u"フォルダ開く"), this);
  cmd_OpenPathDoc = new QPushButton(plat::ToQString(u"フォルダ開く"), this);
  lst_Inf = new QListWidget(this);
  QFont fixed(plat::ToQString(u"ＭＳ ゴシック"));
  // The style hint lets Qt fall back to some monospace font when the named one is not installed.
  fixed.setStyleHint(QFont::Monospace);
  lst_Inf->setFont(fixed);
  cmd_Copy = new QPushButton(plat::ToQString(u"クリップボードにセット"), this);
  OKButton = new QPushButton(plat::ToQString(u"閉じる(&C)"), this);
  // As the default button, this one takes Enter and closes the dialog.
  OKButton->setDefault(true);

  auto* head = new QGridLayout;
  // The icon spans rows 0-2 of column 0, beside the three text lines.
  head->addWidget(icon, 0, 0, 3, 1);
  head->addWidget(product, 0, 1, 1, 2);
  head->addWidget(lbl_Ver, 1, 1, 1, 2);
  head->addWidget(notice, 2, 1, 1, 2);
  head->addWidget(new QLabel(plat::ToQString(u"E-Mail："), this), 3, 1);
  head->addWidget(mail, 3, 2);
  head->addWidget(new QLabel(plat::ToQString(u"URL："), this), 4, 1);
  head->addWidget(url, 4, 2);
  auto* paths = new QGridLayout;
  paths->addWidget(new QLabel(plat::ToQString(u"実行ファイル保存先"), this), 0, 0);
  paths->addWidget(txt_PathApp, 0, 1);
  paths->addWidget(cmd_OpenPathApp, 0, 2);
  paths->addWidget(new QLabel(plat::ToQString(u"ドキュメント保存先"), this), 1, 0);
  paths->addWidget(txt_PathDoc, 1, 1);
  paths->addWidget(cmd_OpenPathDoc, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmd_Copy);
  buttons->addStretch();
  buttons->addWidget(OKButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addLayout(paths);
  layout->addWidget(new QLabel(plat::ToQString(u"システム情報"), this));
  // With stretch 1, the list gets all spare height when the dialog grows.
  layout->addWidget(lst_Inf, 1);
  layout->addLayout(buttons);
  resize(520, 480);

  connect(cmd_Copy, &QPushButton::clicked, this, &TfrmAbout::cmd_CopyClick);
  // Tag 0 opens the executable folder and tag 1 the document folder.
  connect(cmd_OpenPathApp, &QPushButton::clicked, this, [this] { cmd_OpenPathClick(0); });
  connect(cmd_OpenPathDoc, &QPushButton::clicked, this, [this] { cmd_OpenPathClick(1); });
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmAbout::SetOpener(std::function<bool(const QString&)> opener) {
  // A null opener restores the desktop-services default.
  FolderOpener() = opener ? std::move(opener) : [](const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
  };
}

bool TfrmAbout::OpenWithSystem(const QString& path) { return FolderOpener()(path); }

void TfrmAbout::cmd_CopyClick() {
  std::u16string text;
  // Every line, the last one too, ends in CRLF.
  for (int i = 0; i < lst_Inf->count(); ++i) text += lst_Inf->item(i)->text().toStdU16String() + u"\r\n";
  plat::CurrentClipboard().SetText(text);
}

void TfrmAbout::cmd_OpenPathClick(int tag) {
  QString path = (tag == 1 ? txt_PathDoc : txt_PathApp)->text();
  if (path.isEmpty()) {
    Caution(u"パスが存在しません。");
    return;
  }
  // The document field holds a file path, so its parent directory is what gets opened.
  if (tag == 1) path = QFileInfo(path).path();
  while (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))) path.chop(1);
  // The opener's false return, such as a missing folder, shows the failure caution.
  if (!OpenWithSystem(path)) Caution(u"フォルダを開くのに失敗しました。");
}
