#include "platform/ui/qt_clipboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QThread>
#include <string>
#include <string_view>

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

// Cells put on the clipboard are texts, not the bytes of a file: a U+FEFF at either end and a
// leading U+FFFE stay as they are, neither dropped as a byte order mark nor swapping the rest.
TEST(QtClipboard, KeepsEveryUnitOfTheCells) {
  if (!GuiApp()) GTEST_SKIP() << "no GUI application in this process";
  struct Case {
    const char* name;
    std::u16string_view text;
  };
  const Case cases[] = {
      {"a leading U+FEFF", u"\uFEFFab"},
      {"a leading U+FFFE before a tab", u"\uFFFEab\tc"},
      {"a trailing U+FEFF", u"ab\uFEFF"},
      {"cells of two rows", u"\uFEFFa\tb\r\n\uFFFEc\td\uFEFF"},
  };
  plat::QtClipboard clipboard;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(clipboard.SetText(c.text), 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdU16String(), c.text);
    std::u16string back;
    EXPECT_EQ(clipboard.GetText(back), 0);
    EXPECT_EQ(back, c.text);
  }
}

TEST(QtClipboard, InstallReplacesTheDefault) {
  if (!GuiApp()) GTEST_SKIP() << "no GUI application in this process";
  plat::InstallQtClipboard();
  ASSERT_EQ(plat::CurrentClipboard().SetText(u"abc"), 0);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
  plat::SetClipboard(nullptr);
}

}  // namespace
