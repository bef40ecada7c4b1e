// The book window's preview commands: the File menu items and the tool button open the print
// preview of the sheet shown; what the preview changes in the sheet marks the book modified.
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

#include "book_window_cmds_fixture.h"
#include "core/global.h"
#include "book/core_util.h"
#include "book/book_file.h"
#include "objects/preview.h"
#include "objects/print.h"
#include "objects/printer_choice.h"
#include "objects/printer_setup.h"
#include "platform/ui/qstring_text.h"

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
      if (m_printerSetUp) preview->cmd_PrintSetClick();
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
  bool m_printerSetUp = false;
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

// The printer chosen in the printer set-up (the PDF file, A3, landscape) is the sheet's own
// setting: saved with the book and loaded from it again.
TEST_F(Preview, ThePrinterSetUpIsSavedWithTheBookAndRestored) {
  Put(0, 0, u"a");
  CMyPrint::SetDialogRunner([](QDialog& d) {
    auto* setup = dynamic_cast<TfrmPrnSetup*>(&d);
    if (!setup) return int(QDialog::Rejected);
    // The PDF file is always offered, after the system's queues.
    int pdf = setup->cmb_Printer->findText(plat::ToQString(prnchoice::kPdfPrinterName));
    EXPECT_EQ(pdf, setup->cmb_Printer->count() - 1);
    setup->cmb_Printer->setCurrentIndex(pdf);
    setup->cmb_PrinterChange();
    int a3 = setup->cmb_Paper->findText(QStringLiteral("A3シート(297×420mm)"));
    EXPECT_GE(a3, 0);
    setup->cmb_Paper->setCurrentIndex(a3);
    setup->rdo_Landscape->setChecked(true);
    setup->cmd_OkClick();
    return setup->result();
  });
  m_printerSetUp = true;
  Item("mnuFilePreview")->trigger();
  CMyPrint::SetDialogRunner(nullptr);
  ASSERT_EQ(Info()->print.printerNo, 1);
  EXPECT_NE(m_form->Book()->modified, 0);

  CMyMainCore& core = m_main->Core();
  int book = -1;
  for (int i = 0; i < 10; ++i)
    if (core.GetBook(i) == m_form->Book()) book = i;
  ASSERT_GE(book, 0);
  std::u16string path = Path("printer.kav");
  ASSERT_EQ(SaveBookFile(core, book, path), 0);
  int again = core.OpenBookFile(path.c_str());
  ASSERT_GE(again, 0);
  ASSERT_NE(again, book);
  const SheetInfo* info = mainwin_core::SheetAt(core.GetBook(again)->sheets, 0);
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->print.printerNo, 1);
  CMyPrint restored(nullptr);
  ASSERT_EQ(restored.LoadFromList(info->print.printerNo, core.GetBook(again)->printers), 0);
  EXPECT_EQ(restored.DeviceName(), prnchoice::kPdfPrinterName);
  int w = 0, h = 0;
  restored.GetPaperSize(&w, &h);
  EXPECT_EQ(w, 42000);
  EXPECT_EQ(h, 29700);
}

}  // namespace
}  // namespace mainwin_test
