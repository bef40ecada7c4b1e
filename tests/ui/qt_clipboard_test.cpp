#include "platform/ui/qt_clipboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QThread>

namespace {

// The system clipboard needs a GUI application; a plain core application of another test in the
// same process cannot serve.
bool GuiApp() {
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

TEST(QtClipboard, TextRoundTripAndNoText) {
  if (!GuiApp()) GTEST_SKIP() << "no GUI application in this process";
  plat::QtClipboard clipboard;
  const std::u16string text = u"表\tセル\r\n𠮷";
  ASSERT_EQ(clipboard.SetText(text), 0);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdU16String(), text);
  std::u16string back;
  EXPECT_EQ(clipboard.GetText(back), 0);
  EXPECT_EQ(back, text);

  auto* data = new QMimeData;
  data->setData("application/x-kav-test", "1");
  QGuiApplication::clipboard()->setMimeData(data);
  EXPECT_EQ(clipboard.GetText(back), -3);
}

TEST(QtClipboard, InstallReplacesTheDefault) {
  if (!GuiApp()) GTEST_SKIP() << "no GUI application in this process";
  plat::InstallQtClipboard();
  ASSERT_EQ(plat::CurrentClipboard().SetText(u"abc"), 0);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
  plat::SetClipboard(nullptr);
}

}  // namespace
