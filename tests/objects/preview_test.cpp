#include "objects/preview.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>

#include "core/db.h"
#include "core/global.h"
#include "core/line.h"
#include "book/book_info.h"
#include "platform/ui/qstring_text.h"
#include "obj_fixture.h"
#include "obj_test_util.h"
#include "pdf_print_util.h"
#include "print_job_util.h"
#include "objects/core/obj_list.h"
#include "objects/obj_syori.h"
#include "objects/print.h"
#include "objects/page_setup.h"
#include "objects/print_dialog.h"
#include <QSpinBox>
#include <QComboBox>
#include "objects/printer_setup.h"
#include <QPrinter>
#include <QPrinterInfo>
#include <QFileInfo>
#include <QRegularExpression>
#include "platform/base/text.h"
#include "objects/printer_choice.h"
#include "platform/ui/last_folder.h"

using objtest::Pixel;

namespace {

class PreviewTest : public ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    syori.SetList(&objects);
    info = SheetInfo{};
    SheetPrintSettings& p = info.print;
    for (int32_t& m : p.margins) m = 1000;
    p.headerHeight = p.footerHeight = 650;
    p.repeatFirst = p.repeatLast = p.further44 = p.further48 = -1;
    p.font.lfHeight = 16;
    p.font.SetFace(u"Monospace");
    options.SetPrnScrFit(false);
    options.SetPrnMarginLine(false);
    options.SetPrnKind(kPrintNoDialog);
  }
  void TearDown() override {
    CMyPrint::SetOutputFile(u"");
    CMyPrint::SetDialogRunner(nullptr);
    ObjTest::TearDown();
  }
  // rows rows of "x" in column 0 at the default height.
  void Rows(int rows) {
    for (int r = 0; r < rows; ++r) ASSERT_EQ(sheet->SetCellText(0, r, u"x", 0), 0);
    sheet->FlushRecord();
  }
  // A preview of the sheet as the book window opens it.
  std::unique_ptr<TfrmPreview> Open() {
    sheets.SetLine(0, &info, sizeof info);
    auto d = std::make_unique<TfrmPreview>(nullptr, &options);
    d->PrepareDateTokens();
    d->SetSheet(0, &sheets, &printers);
    d->PreparePages(sheet.get(), &syori, 0);
    return d;
  }
  SheetInfo& Stored() { return *reinterpret_cast<SheetInfo*>(sheets.GetData(0)); }
  // Rows that fill about pages pages of A4 at the default margins.
  int RowsPerPage() const { return 1000 / sheet->GetDefaultRowHeight(); }

  std::unique_ptr<CMyDB> sheet = std::make_unique<CMyDB>();
  CMyObjList objects;
  CMyObjSyori syori;
  CMyGlobal options;
  CMyLine sheets{4096};
  CMyLine printers{256};
  SheetInfo info;
};

TEST_F(PreviewTest, PagingAndStatus) {
  Rows(RowsPerPage() * 2);
  auto d = Open();
  int n = d->PageCount();
  ASSERT_GE(n, 2);
  EXPECT_EQ(d->StatusBar1->text(), QString::asprintf("ページ：1/%d - 横:1 縦:%d", n, n));
  EXPECT_FALSE(d->cmd_Prev->isEnabled());
  EXPECT_TRUE(d->cmd_Next->isEnabled());
  d->cmd_NextClick();
  EXPECT_EQ(d->CurrentPage(), 2);
  EXPECT_TRUE(d->cmd_Prev->isEnabled());
  for (int i = 0; i < n + 2; ++i) d->cmd_NextClick();
  EXPECT_EQ(d->CurrentPage(), n);
  EXPECT_FALSE(d->cmd_Next->isEnabled());
  d->cmd_PrevClick();
  EXPECT_EQ(d->CurrentPage(), n - 1);
}

TEST_F(PreviewTest, TokensOfHeadersAndFooters) {
  Rows(RowsPerPage() * 2);
  auto d = Open();
  int n = d->PageCount();
  QString today = QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd"));
  struct Case {
    std::u16string text;
    int page;
    std::u16string want;
  } cases[] = {
      {u"&PAGE&/&ALL_PAGE&", 3, u"3/" + QString::number(n).toStdU16String()},
      {u"&YYYY/MM/DD&", 1, today.toStdU16String()},
      {u"[&YY/MM/DD&]", 1, u"[" + today.mid(2).toStdU16String() + u"]"},
      {u"&page&&PAGE", 1, u"&page&&PAGE"},  // exact tokens only
      {u"&PAGE&&PAGE&", 12, u"1212"},
      {std::u16string(34, u'a') + u"&YYYY/MM/DD&&YYYY/MM/DD&&YYYY/MM/DD&", 1,
       (std::u16string(34, u'a') + (today + today + today).toStdU16String()).substr(0, 70)},
  };
  for (const Case& c : cases) EXPECT_EQ(d->ExpandTokens(c.text, c.page), c.want);
  std::u16string time = d->ExpandTokens(u"&HH:MM:SS&|&HH:MM&", 1);
  ASSERT_EQ(time.size(), 14u);
  EXPECT_EQ(time.substr(0, 5), time.substr(9));
}

TEST_F(PreviewTest, DraggingAMarginHandleMovesTheMargin) {
  Rows(5);
  auto d = Open();
  d->resize(620, 760);
  d->show();
  d->chk_ScrFit->setChecked(true);
  d->chk_ScrFitClick();
  double zoom = d->Zoom();
  ASSERT_LT(zoom, 1.0);
  ASSERT_GE(zoom, 0.25);
  int before = d->HandlePos(0, 1);
  int left = d->Margins()[0];
  d->StripMouse(0, TfrmPreview::kMove, before + 1);  // within 2 pixels: takes the handle
  d->StripMouse(0, TfrmPreview::kPress, before + 1);
  d->StripMouse(0, TfrmPreview::kRelease, before + 41);
  EXPECT_NEAR(d->HandlePos(0, 1), before + 40, 2);
  EXPECT_GT(d->Margins()[0], left + 1000);  // 40 window pixels are over 10 mm at any zoom below 1
  EXPECT_EQ(d->IsSettingsChanged(), 1);

  // A press away from the handles drags nothing; the bottom margin never goes below 0.
  int top = d->Margins()[1];
  d->StripMouse(1, TfrmPreview::kMove, 3);
  d->StripMouse(1, TfrmPreview::kPress, 3);
  d->StripMouse(1, TfrmPreview::kRelease, 50);
  EXPECT_EQ(d->Margins()[1], top);
  int bottom = d->HandlePos(1, 2);
  d->StripMouse(1, TfrmPreview::kMove, bottom);
  d->StripMouse(1, TfrmPreview::kPress, bottom);
  d->StripMouse(1, TfrmPreview::kRelease, bottom + 500);
  EXPECT_EQ(d->Margins()[3], 0);

  int kept = d->Margins()[0];
  d->close();
  EXPECT_EQ(Stored().print.margins[0], kept);
  EXPECT_EQ(Stored().print.margins[3], 0);
  EXPECT_EQ(Stored().print.scale, 100);
  EXPECT_TRUE(options.GetPrnScrFit());
}

bool HasInk(const QImage& image, uint32_t colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (Pixel(image, x, y) == colour) return true;
  return false;
}

TEST_F(PreviewTest, MarginsAndBandsTooWideStillLeaveARow) {
  Rows(3);
  info.print.margins[1] = 30000;  // below the paper's end
  info.print.margins[3] = 14000;
  info.print.headerOn = info.print.footerOn = 1;
  info.print.footerHeight = 90000;
  auto d = Open();
  EXPECT_EQ(d->PageCount(), 3);  // one row a page, never an empty page
  EXPECT_TRUE(HasInk(d->PageImage(), 0));
}

// Pages of a PDF as images at 40 dpi.
std::vector<QImage> PdfPages(const std::u16string& pdf, const std::u16string& dir) {
  QString prefix = plat::ToQString(dir) + QStringLiteral("page");
  // A tool that does not end is killed with its process object: the pages are then missing.
  QProcess tool;
  tool.start(QStringLiteral("pdftoppm"),
             {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), plat::ToQString(pdf), prefix});
  tool.waitForFinished(120000);
  std::vector<QImage> pages;
  for (int i = 1; i < 10; ++i) {
    QImage page(prefix + QStringLiteral("-%1.png").arg(i));
    if (page.isNull()) page.load(prefix + QStringLiteral("-0%1.png").arg(i));
    if (page.isNull()) break;
    pages.push_back(page.convertToFormat(QImage::Format_RGB32));
  }
  return pages;
}

// True when some pixel of the rows y0..y1 is darker than mid grey.
bool DarkIn(const QImage& image, int y0, int y1) {
  for (int y = y0; y < y1 && y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 100) return true;
  return false;
}

bool RedIn(const QImage& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      QRgb c = image.pixel(x, y);
      if (qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80) return true;
    }
  return false;
}

class PreviewPrintTest : public PreviewTest {
 protected:
  void SetUp() override {
    PreviewTest::SetUp();
    dir = objtest::MakeTempDir();
    pdf = dir + u"out.pdf";
    CMyPrint::SetOutputFile(pdf);
    // Two pages of rows, a header with the page number and a footer, a red box on page 1.
    Rows(RowsPerPage() + RowsPerPage() / 2);
    info.print.headerOn = info.print.footerOn = 1;
    info.print.headerHeight = info.print.footerHeight = 1500;
    info.print.font.lfHeight = 40;
    plat::StrCopy(info.print.header[1], kPrintTextUnits, u"&PAGE&/&ALL_PAGE&");
    plat::StrCopy(info.print.footer[2], kPrintTextUnits, u"FOOT");
    int i = objects.Add(56, 0, 0, 0);
    objects.GetAt(i)->SetPoints(200, 40, 400, 120);
    objects.GetAt(i)->SetBackColor(0x0000FF);
  }
  std::u16string dir, pdf;
};

TEST_F(PreviewPrintTest, NoDialogPrintsEveryPageWithHeadersFootersAndObjects) {
  auto d = Open();
  ASSERT_EQ(d->PageCount(), 2);
  EXPECT_EQ(d->PrintPages(d->PrintScale()), 1);
  std::vector<QImage> pages = PdfPages(pdf, dir);
  ASSERT_EQ(pages.size(), 2u);
  for (const QImage& page : pages) {
    SCOPED_TRACE(&page - pages.data());
    // A4 at 40 dpi; margins 10 mm (16 px), header and footer bands 15 mm (24 px).
    EXPECT_NEAR(page.width(), 331, 2);
    EXPECT_NEAR(page.height(), 468, 2);
    EXPECT_FALSE(DarkIn(page, 0, 15));        // the top margin stays blank
    EXPECT_TRUE(DarkIn(page, 16, 40));        // header text
    EXPECT_TRUE(DarkIn(page, 468 - 40, 468 - 16));  // footer text
  }
  EXPECT_TRUE(RedIn(pages[0]));
  EXPECT_FALSE(RedIn(pages[1]));
  // "1/2" and "2/2": the header bands differ.
  EXPECT_NE(pages[0].copy(0, 16, 331, 24), pages[1].copy(0, 16, 331, 24));
  // The preview's page image is back on screen after printing.
  EXPECT_TRUE(RedIn(d->PageImage()));
}

TEST_F(PreviewPrintTest, OwnDialogPrintsTheChosenRange) {
  options.SetPrnKind(kPrintOwnDialog);
  auto d = Open();
  CMyPrint::SetDialogRunner([](QDialog& dialog) {
    auto* own = dynamic_cast<TfrmPrnDlg*>(&dialog);
    if (!own) return int(QDialog::Rejected);
    EXPECT_TRUE(own->rdo_PageAll->isChecked());
    EXPECT_FALSE(own->txt_PageFrom->isEnabled());
    EXPECT_EQ(own->txt_Paper->text(), QStringLiteral("A4シート(210×297mm)"));
    own->rdo_PageSel->setChecked(true);
    own->rdo_PageAllClick();
    EXPECT_TRUE(own->txt_PageFrom->isEnabled());
    own->txt_PageFrom->setText(QStringLiteral("2"));
    own->txt_PageTo->setText(QStringLiteral("x"));  // no number: to the end
    own->cmd_RunClick();
    return own->result();
  });
  ASSERT_EQ(d->PrintPages(d->PrintScale()), 1);
  std::vector<QImage> pages = PdfPages(pdf, dir);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_FALSE(RedIn(pages[0]));  // page 2 only

  // Cancelled: no printer, nothing printed.
  CMyPrint::SetDialogRunner([](QDialog& dialog) {
    if (auto* own = dynamic_cast<TfrmPrnDlg*>(&dialog)) own->cmd_CloseClick();
    return int(QDialog::Rejected);
  });
  EXPECT_EQ(d->PrintPages(d->PrintScale()), 0);
}

TEST_F(PreviewPrintTest, PageSetUpChangesTheLayoutAndMarksTheSheet) {
  auto d = Open();
  int pages = d->PageCount();
  CMyPrint::SetDialogRunner([](QDialog& dialog) {
    auto* setup = dynamic_cast<TfrmPrintOption*>(&dialog);
    if (!setup) return int(QDialog::Rejected);
    EXPECT_TRUE(setup->chk_HeaderOn->isChecked());
    setup->spin_Ritu->setValue(50);  // half the size: fewer pages
    setup->cmd_OkClick();
    return setup->result();
  });
  d->cmd_PageSetClick();
  EXPECT_EQ(d->IsSettingsChanged(), 1);
  EXPECT_DOUBLE_EQ(d->PrintScale(), 0.5);
  EXPECT_LT(d->PageCount(), pages);
  d->close();
  EXPECT_EQ(Stored().print.scale, 50);
}

}  // namespace

namespace {

TEST_F(PreviewPrintTest, PrinterSetUpIsKeptAsTheSheetsOwnSetting) {
  auto d = Open();
  int portraitWidth = d->PageImage().width();
  CMyPrint::SetDialogRunner([](QDialog& dialog) {
    auto* setup = dynamic_cast<TfrmPrnSetup*>(&dialog);
    if (!setup) return int(QDialog::Rejected);
    int a5 = setup->cmb_Paper->findText(QStringLiteral("A5シート(148×210mm)"));
    EXPECT_GE(a5, 0);
    setup->cmb_Paper->setCurrentIndex(a5);
    setup->rdo_Landscape->setChecked(true);
    setup->cmd_OkClick();
    return setup->result();
  });
  d->cmd_PrintSetClick();
  EXPECT_EQ(d->IsSettingsChanged(), 1);
  // A sheet on the default printer gets setting 1: items 2 and 3 of the book's list.
  EXPECT_EQ(Stored().print.printerNo, 1);
  ASSERT_EQ(printers.GetCount(), 4);
  EXPECT_GE(printers.GetLineLen(2), 220);
  EXPECT_EQ(d->PageImage().width(), portraitWidth);  // A5 across is as wide as A4 upright
  EXPECT_GT(d->PageImage().width(), d->PageImage().height());

  // Opened again, the sheet's setting is loaded from the list: A5 landscape, 210 x 148 mm.
  CMyPrint::SetDialogRunner(nullptr);
  d->close();
  d.reset();
  info = Stored();
  auto again = Open();
  EXPECT_NEAR(again->PageImage().width() * 2540.0 / 96 / 100, 210, 2);
  EXPECT_NEAR(again->PageImage().height() * 2540.0 / 96 / 100, 148, 2);

  // Cancelled: nothing changes.
  CMyPrint::SetDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
  again->cmd_PrintSetClick();
  EXPECT_EQ(again->IsSettingsChanged(), 0);
}

}  // namespace

namespace {

TEST_F(PreviewTest, ACardSheetPagesThroughAllItsRecords) {
  CMyDB data;
  data.SetRecordDef(1, 0, 0);
  ASSERT_EQ(data.SetCellText(0, 0, u"Name", 0), 0);
  for (int r = 1; r <= 10; ++r) ASSERT_EQ(data.SetCellText(0, r, u"n", 0), 0);
  data.FlushRecord();
  // Two columns wider than half the page: two pages across, one down, three records a card.
  ASSERT_EQ(sheet->SetCellText(0, 0, u"${Name,3}", 0), 0);
  ASSERT_EQ(sheet->SetCellText(1, 0, u"y", 0), 0);
  sheet->FlushRecord();
  sheet->SetColumnWidth(0, 500);
  sheet->SetColumnWidth(1, 500);
  ASSERT_EQ(sheet->SetCardMode(1, &data, 1), 0);
  ASSERT_EQ(sheet->GetRecordsPerCard(), 3);
  sheet->SetCardTopRecord(3);
  {
    auto d = Open();
    ASSERT_EQ(d->PageCount(), 8);
    EXPECT_EQ(d->StatusBar1->text(), QStringLiteral("ページ：1/8 - 横:2 縦:1"));
    for (int i = 0; i < 4; ++i) d->cmd_NextClick();
    ASSERT_EQ(d->CurrentPage(), 5);
    EXPECT_EQ(sheet->GetCardTopRecord(), 6);  // the first page of the third card
    d->close();
  }
  EXPECT_EQ(sheet->GetCardTopRecord(), 3);  // the card shown before comes back

  // The card page's preview: the card on screen only.
  sheets.SetLine(0, &info, sizeof info);
  TfrmPreview d(nullptr, &options);
  d.SetSheet(0, &sheets, &printers);
  d.PreparePages(sheet.get(), &syori, 1);
  EXPECT_EQ(d.PageCount(), 2);
}

}  // namespace

namespace {

// The output of a poppler tool run on the file ("" when the tool failed).
QString Poppler(const char* tool, const QStringList& args) {
  QProcess p;
  p.start(QString::fromUtf8(tool), args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A sheet of six pages printed on the PDF printer, which is the default where the system has no
// printer: a small document of text (not page images) that other programs read.
TEST_F(PreviewTest, SixPagesPrintToASmallPdfWhoseTextCanBeExtracted) {
  std::u16string dir = objtest::MakeTempDir(), pdf = dir + u"sheet.pdf";
  int perPage = RowsPerPage();
  for (int r = 0; r < perPage * 6 - perPage / 2; ++r) {
    std::u16string row = u"行" + plat::FromUtf8(std::to_string(r + 1));
    ASSERT_EQ(sheet->SetCellText(0, r, row.c_str(), 0), 0);
    ASSERT_EQ(sheet->SetCellText(1, r, r % 2 ? u"日本語の文字列" : u"Latin text", 0), 0);
  }
  sheet->FlushRecord();
  int asked = 0;
  CMyPrint::SetFileChooser([&](QWidget*) {
    ++asked;
    return pdf;
  });
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    // Without a system printer the sheet's default printer is the PDF file, and no dialog asks.
    CMyPrint probe(nullptr);
    probe.LoadDefaultPrinter(nullptr, false);
    EXPECT_EQ(probe.DeviceName(), prnchoice::kPdfPrinterName);
  } else {
    // A machine with printers: the sheet's own setting names the PDF file.
    prnblock::Mode mode;
    mode.deviceName = prnchoice::kPdfPrinterName;
    prnblock::Block block;
    prnblock::WriteMode(&block, mode);
    prnblock::Block names = prnblock::MakeNames({u"kaved", prnchoice::kPdfPrinterName, u""});
    printers.SetLine(2, block.data(), int(block.size()));
    printers.SetLine(3, names.data(), int(names.size()));
    info.print.printerNo = 1;
  }
  auto d = Open();
  ASSERT_EQ(d->PageCount(), 6);
  ASSERT_EQ(d->PrintPages(d->PrintScale()), 1);
  CMyPrint::SetFileChooser(nullptr);
  EXPECT_EQ(asked, 1);  // the file is asked once, when the job starts
  EXPECT_TRUE(prompt.Requests().empty());

  QString file = plat::ToQString(pdf);
  ASSERT_TRUE(QFileInfo::exists(file));
  EXPECT_LT(QFileInfo(file).size(), 200 * 1024);
  QString summary = Poppler("pdfinfo", {file});
  EXPECT_TRUE(summary.contains(QRegularExpression(QStringLiteral("Pages:\\s+6\\b")))) << summary.toStdString();
  // The CJK fonts share the glyphs of "日" and "行" with radicals of lower code points: the text
  // reads back as the ideographs printed all the same.
  QString text = Poppler("pdftotext", {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
  EXPECT_FALSE(text.isEmpty());
  EXPECT_TRUE(text.contains(QStringLiteral("日本語の文字列"))) << text.left(400).toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("Latin text")));
  EXPECT_TRUE(text.contains(QStringLiteral("行1")));
  EXPECT_TRUE(text.contains(QStringLiteral("行%1").arg(perPage * 6 - perPage / 2)))  // the last page
      << text.right(300).toStdString();
}

// More pages than four digits count: "all pages" prints every page the preview counts, and a
// range typed in the program's own dialog reaches past page 9999.
TEST_F(PreviewTest, PagesPastTheTenThousandthArePrinted) {
  constexpr int kRows = 10002;
  for (int r = 0; r < kRows; ++r)
    ASSERT_EQ(sheet->SetCellText(0, r, plat::FromUtf8(std::to_string(r + 1)).c_str(), 0), 0);
  sheet->FlushRecord();
  // Margins that leave room for one row a page.
  info.print.margins[1] = info.print.margins[3] = 14500;
  const std::u16string dir = objtest::MakeTempDir(), pdf = dir + u"many.pdf";
  CMyPrint::SetOutputFile(pdf);
  CMyPrint::SetTextLayer(false);  // Qt's own file: the pages, not the text layer, are looked at
  auto d = Open();
  ASSERT_EQ(d->PageCount(), kRows);
  const QString file = plat::ToQString(pdf);
  auto pages = [&] {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Poppler("pdfinfo", {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
  };
  auto pageText = [&](int n) {
    return Poppler("pdftotext", {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"), QString::number(n),
                                 file, QStringLiteral("-")})
        .trimmed();
  };
  ASSERT_EQ(d->PrintPages(d->PrintScale()), 1);
  EXPECT_TRUE(prompt.Requests().empty());
  EXPECT_EQ(pages(), kRows);
  for (int n : {1, 9999, 10000, kRows}) EXPECT_EQ(pageText(n), QString::number(n));
  pdfprint::ExpectValidFile(pdf, 64ll << 20);

  options.SetPrnKind(kPrintOwnDialog);
  CMyPrint::SetDialogRunner([](QDialog& dialog) {
    auto* own = dynamic_cast<TfrmPrnDlg*>(&dialog);
    if (!own) return int(QDialog::Rejected);
    EXPECT_EQ(own->txt_PageTo->text(), QString::number(kRows));  // the last page
    own->rdo_PageSel->setChecked(true);
    own->rdo_PageAllClick();
    own->txt_PageFrom->setText(QStringLiteral("10001"));
    own->cmd_RunClick();
    return own->result();
  });
  ASSERT_EQ(d->PrintPages(d->PrintScale()), 1);
  EXPECT_EQ(pages(), 2);
  EXPECT_EQ(pageText(1), QStringLiteral("10001"));
  EXPECT_EQ(pageText(2), QStringLiteral("10002"));
  CMyPrint::SetTextLayer(true);
}

// The page range of the program's own dialog: a range that holds no page to print, or a number
// too large to hold, is said and the dialog stays; "to" without a number runs to the end.
TEST_F(PreviewTest, TheOwnDialogsRangeIsTakenOrSaid) {
  struct Case {
    const char* name;
    QString from, to;
    int pageCount;
    int wantFrom, wantTo;  // 0: refused
  } cases[] = {
      {"a range", QStringLiteral("2"), QStringLiteral("5"), 20, 2, 5},
      {"five digits", QStringLiteral("12345"), QStringLiteral("23439"), 23439, 12345, 23439},
      {"to the end", QStringLiteral("3"), QStringLiteral("x"), 20, 3, CMyPrint::kLastPage},
      {"to past the last page", QStringLiteral("3"), QStringLiteral("99"), 20, 3, 99},
      {"from past the last page", QStringLiteral("21"), QStringLiteral("30"), 20, 0, 0},
      {"from after to", QStringLiteral("5"), QStringLiteral("4"), 20, 0, 0},
      {"too large to hold", QStringLiteral("1"), QStringLiteral("9999999999"), 20, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt.ClearRequests();
    TfrmPrnDlg dialog(nullptr);
    dialog.Setup(nullptr, nullptr, false, u"", 1);
    dialog.SetPageCount(c.pageCount);
    dialog.rdo_PageSel->setChecked(true);
    dialog.rdo_PageAllClick();
    dialog.txt_PageFrom->setText(c.from);
    dialog.txt_PageTo->setText(c.to);
    EXPECT_EQ(dialog.txt_PageFrom->text(), c.from);  // no digit is cut off
    EXPECT_EQ(dialog.txt_PageTo->text(), c.to);
    dialog.cmd_RunClick();
    if (c.wantFrom == 0) {
      EXPECT_EQ(dialog.GetResult(), 0);
      ASSERT_EQ(prompt.Requests().size(), 1u);
      EXPECT_EQ(prompt.Requests()[0].text, prnchoice::kPageRangeInvalid);
    } else {
      EXPECT_EQ(dialog.GetResult(), 1);
      EXPECT_TRUE(prompt.Requests().empty());
      EXPECT_EQ(dialog.GetFromPage(), c.wantFrom);
      EXPECT_EQ(dialog.GetToPage(), c.wantTo);
    }
  }
}

// A radical that shares its glyph with an ideograph reads back as the radical where the radical,
// not the ideograph, was printed.
TEST_F(PreviewTest, APrintedRadicalReadsBackAsTheRadical) {
  std::u16string pdf = objtest::MakeTempDir() + u"radical.pdf";
  ASSERT_EQ(sheet->SetCellText(0, 0, u"\u2F47\u2F8F", 0), 0);  // ⽇⾏
  ASSERT_EQ(sheet->SetCellText(1, 0, u"本", 0), 0);
  sheet->FlushRecord();
  CMyPrint::SetOutputFile(pdf);
  auto d = Open();
  ASSERT_EQ(d->PrintPages(d->PrintScale()), 1);
  QString text = Poppler("pdftotext", {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                       plat::ToQString(pdf), QStringLiteral("-")});
  EXPECT_TRUE(text.contains(QStringLiteral("\u2F47\u2F8F"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("本")));
  EXPECT_FALSE(text.contains(QStringLiteral("日")));
}

// A job that cannot start, or whose PDF file cannot be written, is said once and printed nothing:
// the preview reports the failure and marks nothing changed. Tests may run as root, so the file is
// made unwritable by its place (below a regular file, or a folder in its place), not by modes.
TEST_F(PreviewTest, APrintThatFailsReportsNothingPrinted) {
  Rows(3);
  const std::u16string dir = objtest::MakeTempDir();
  const std::u16string plain = dir + u"plain";
  objtest::WriteFile(plain, {'x'});
  const char* tmp = std::getenv("TMPDIR");
  const std::string savedTmp = tmp ? tmp : "";
  const bool hadTmp = tmp != nullptr;
  struct Case {
    const char* name;
    std::u16string output;
    std::u16string tmp;  // the temporary folder of the job, when not the usual one
    const char16_t* said;
  } cases[] = {
      {"folder is a file", plain + u"/x.pdf", u"", prnchoice::kPdfWriteFailed},
      {"target is a folder", dir, u"", prnchoice::kPdfWriteFailed},
      {"job cannot start", dir + u"y.pdf", plain, prnchoice::kStartDocFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMyPrint::SetOutputFile(c.output);
    auto d = Open();
    if (!c.tmp.empty()) setenv("TMPDIR", plat::ToUtf8(c.tmp).c_str(), 1);
    const size_t before = prompt.Requests().size();
    EXPECT_EQ(d->PrintPages(d->PrintScale()), 0);
    if (!c.tmp.empty() && hadTmp) setenv("TMPDIR", savedTmp.c_str(), 1);
    if (!c.tmp.empty() && !hadTmp) unsetenv("TMPDIR");
    ASSERT_EQ(prompt.Requests().size(), before + 1);
    EXPECT_EQ(prompt.Requests().back().text, c.said);
    EXPECT_EQ(d->IsSettingsChanged(), 0);
  }
  EXPECT_FALSE(QFileInfo::exists(plat::ToQString(dir + u"y.pdf")));
  CMyPrint::SetOutputFile(u"");
}

// A sheet of many pages printed while the temporary folder is full (a file-size limit stops
// every write past 64 KiB, as a full disk would): the print stops at the first page refused,
// says so once, and places no file.
TEST_F(PreviewTest, AFullTemporaryFolderStopsThePrintWithOneMessage) {
  for (int r = 0; r < RowsPerPage() * 200; ++r)
    ASSERT_EQ(sheet->SetCellText(0, r, plat::FromUtf8("row " + std::to_string(r)).c_str(), 0), 0);
  sheet->FlushRecord();
  const std::u16string dir = objtest::MakeTempDir(), target = dir + u"kept.pdf";
  objtest::WriteFile(target, {'o', 'l', 'd'});
  const printjob::TempFolderAs temp(dir);
  CMyPrint::SetOutputFile(target);
  auto d = Open();
  ASSERT_GT(d->PageCount(), 150);

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const rlimit full{64 << 10, saved.rlim_max};
  auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
  const int printed = d->PrintPages(d->PrintScale());
  setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(printed, 0);
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, prnchoice::kStartPageFailed);
  EXPECT_EQ(objtest::ReadFile(target), (objtest::Bytes{'o', 'l', 'd'}));
  EXPECT_TRUE(printjob::PrintTemporaries(dir).isEmpty());
}

// The PDF file dialog starts in the folder of the last PDF file chosen this run.
TEST_F(PreviewTest, ThePdfDialogStartsWhereTheLastPdfWasChosen) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "the PDF file is the default printer only without system printers";
  Rows(3);
  plat::LastFolder::ForgetAll();
  const QString dir = plat::ToQString(objtest::MakeTempDir());
  const QString pdf = QDir(dir).filePath(QStringLiteral("first.pdf"));
  // Answers the next file dialog shown.
  auto answer = [](std::function<void(QFileDialog&)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      poll->stop();
      poll->deleteLater();
      act(*dialog);
    });
    poll->start(10);
  };
  auto d = Open();
  QString firstStart, secondStart;
  answer([&](QFileDialog& dialog) {
    firstStart = dialog.directory().absolutePath();
    dialog.selectFile(pdf);
    static_cast<QDialog&>(dialog).accept();  // the file dialog's own accept, as its Save button
  });
  EXPECT_EQ(d->PrintPages(d->PrintScale()), 1);
  EXPECT_TRUE(QFileInfo::exists(pdf));
  answer([&](QFileDialog& dialog) {
    secondStart = dialog.directory().absolutePath();
    dialog.reject();
  });
  EXPECT_EQ(d->PrintPages(d->PrintScale()), 0);  // cancelled
  EXPECT_EQ(firstStart, QDir::currentPath());
  EXPECT_EQ(secondStart, QDir(dir).absolutePath());
  plat::LastFolder::ForgetAll();
}

// A PDF file that cannot be written is reported; the job cancelled in the save dialog is not.
TEST_F(PreviewTest, APdfThatCannotBeWrittenIsReported) {
  Rows(3);
  CMyPrint::SetFileChooser([](QWidget*) { return std::u16string(u"/nonexistent-folder/x.pdf"); });
  auto d = Open();
  CMyPrint* printer = d->Printer();
  printer->SetOutputFile(u"");
  ASSERT_NE(printer->PrinterByKind(nullptr, kPrintNoDialog, 1), nullptr);
  if (printer->Printer()->outputFormat() == QPrinter::PdfFormat) {
    ASSERT_EQ(printer->StartDoc(u"x"), 1);
    printer->StartPage();
    ASSERT_NE(printer->PageCanvas(), nullptr);
    printer->EndPage();
    EXPECT_EQ(printer->EndDoc(), 0);
    ASSERT_FALSE(prompt.Requests().empty());
    EXPECT_EQ(prompt.Requests().back().text, prnchoice::kPdfWriteFailed);

    // Cancelled in the save dialog: nothing printed, nothing said.
    size_t said = prompt.Requests().size();
    CMyPrint::SetFileChooser([](QWidget*) { return std::u16string(); });
    ASSERT_NE(printer->PrinterByKind(nullptr, kPrintNoDialog, 1), nullptr);
    EXPECT_EQ(printer->StartDoc(u"x"), 0);
    EXPECT_EQ(prompt.Requests().size(), said);
  }
  CMyPrint::SetFileChooser(nullptr);
}

}  // namespace
