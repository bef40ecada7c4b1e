#include "platform/ui/qt_start.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>

#include "platform/base/clipboard.h"

namespace {

bool GuiApp() {
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

TEST(QtStart, QtsOwnButtonsSpeakJapaneseAndCopiesReachTheSystemClipboard) {
  if (!GuiApp()) GTEST_SKIP() << "no GUI application in this process";
  plat::InstallQtServices();
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Cancel | QMessageBox::Yes);
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
  ASSERT_EQ(plat::CurrentClipboard().SetText(u"表"), 0);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("表"));
  EXPECT_TRUE(plat::LoadQtTranslations()) << "a second call keeps the loaded texts";
  plat::SetClipboard(nullptr);
}

}  // namespace
