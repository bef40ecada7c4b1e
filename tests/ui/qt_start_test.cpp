/*
 * Installs the Qt services, then checks that Qt's own buttons and dialogs speak Japanese and that
 * the current clipboard reaches the system one, and that loading translations again still
 * succeeds.
 */
#include "platform/ui/qt_start.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>

#include "platform/base/clipboard.h"

namespace {

// The test folder's environment makes the QApplication.
TEST(QtStart, QtsOwnButtonsSpeakJapaneseAndCopiesReachTheSystemClipboard) {
  plat::InstallQtServices();
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Cancel | QMessageBox::Yes);
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
  // Any change from the source text shows that the file dialog's texts were loaded, whatever their
  // wording.
  EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
  ASSERT_EQ(plat::CurrentClipboard().SetText(u"表"), 0);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("表"));
  EXPECT_TRUE(plat::LoadQtTranslations()) << "a second call keeps the loaded texts";
  plat::SetClipboard(nullptr);
}

}  // namespace
