/*
 * Builds the About dialog in code: a row with the CompileVer caption and a value label, and a
 * default OK button that accepts. FormCreate fills the label with "%d.%02d", so major 0 and minor
 * 12 show as "0.12".
 */
#include "macrotool/about_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/base/number.h"
#include "platform/ui/qstring_text.h"

namespace {
// The compiled-code version 12, shown as whole part and two-digit fraction.
constexpr int kCompileVerMajor = 0;
constexpr int kCompileVerMinor = 12;
}  // namespace

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
  setWindowTitle(plat::ToQString(u"バージョン情報"));
  lbl_CompileVer = new QLabel(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("CompileVer : "), this));
  row->addWidget(lbl_CompileVer);
  row->addStretch();
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(ok, 0, Qt::AlignRight);
  // Runs last, once lbl_CompileVer exists.
  FormCreate();
}

void TAboutBox::FormCreate() {
  lbl_CompileVer->setText(plat::ToQString(plat::Format("%d.%02d", kCompileVerMajor, kCompileVerMinor)));
}
