// The book window's preview commands: the File menu items and the tool button open the print
// preview of the sheet shown; what the preview changes in the sheet marks the book modified.
#include <QMenu>
#include <QMenuBar>

#include "book_window_cmds_fixture.h"
#include "core/global.h"
#include "mainwin/core/core_util.h"
#include "objects/preview.h"

namespace mainwin_test {
namespace {

class Preview : public BookWindowCmds {
 protected:
  void SetUp() override {
    BookWindowCmds::SetUp();
    m_main->Global()->SetPrnScrFit(false);
    m_form->SetDialogRunner([this](QDialog& d) {
      auto* preview = dynamic_cast<TfrmPreview*>(&d);
      ASSERT_NE(preview, nullptr);
      ++m_opened;
      m_pages = preview->PageCount();
      if (m_dragMargin) {
        int at = preview->HandlePos(0, 1);
        preview->StripMouse(0, TfrmPreview::kMove, at);
        preview->StripMouse(0, TfrmPreview::kPress, at);
        preview->StripMouse(0, TfrmPreview::kRelease, at + 30);
      }
      preview->close();
    });
  }
  QAction* Item(const char* name) { return m_form->findChild<QAction*>(QString::fromUtf8(name)); }
  const SheetInfo* Info() { return mainwin_core::SheetAt(m_form->Book()->sheets, 0); }
  int m_opened = 0;
  int m_pages = 0;
  bool m_dragMargin = false;
};

TEST_F(Preview, MenuAndToolButtonOpenThePreviewOfTheSheet) {
  for (int r = 0; r < 120; ++r) Put(0, r, u"行");
  ASSERT_NE(Item("mnuFilePreview"), nullptr);
  EXPECT_TRUE(Item("mnuFilePreview")->isEnabled());
  Item("mnuFilePreview")->trigger();
  EXPECT_EQ(m_opened, 1);
  EXPECT_GE(m_pages, 2);
  auto* button = m_form->findChild<QToolButton*>(QStringLiteral("tbtn_Preview"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->toolTip(), QStringLiteral("プレビュー"));
  button->click();
  EXPECT_EQ(m_opened, 2);
  // The card page's preview is for card sheets only.
  emit m_form->menuBar()->actions().first()->menu()->aboutToShow();
  EXPECT_FALSE(Item("mnuFileCardPreview")->isEnabled());
}

TEST_F(Preview, AMovedMarginIsKeptAndMarksTheBook) {
  Put(0, 0, u"a");
  m_form->Book()->modified = 0;
  Item("mnuFilePreview")->trigger();
  EXPECT_EQ(m_form->Book()->modified, 0);  // looked at only
  EXPECT_EQ(Info()->print.margins[0], 1000);
  m_dragMargin = true;
  Item("mnuFilePreview")->trigger();
  EXPECT_GT(Info()->print.margins[0], 1000);
  EXPECT_NE(m_form->Book()->modified, 0);
}

}  // namespace
}  // namespace mainwin_test
