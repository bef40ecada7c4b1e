// A print job: the temporary PDF file of a print that was killed is cleared by the next print or
// start, the one of a print still running is not; the pages the system dialog offers.
#include <gtest/gtest.h>

#include <QAbstractPrintDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QPrinter>
#include <QProcess>
#include <QThread>
#include <chrono>

#include "obj_fixture.h"
#include "obj_test_util.h"
#include "print_job_util.h"
#include "objects/print.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/qstring_text.h"

namespace {

// Where the child print says it is midway, and the file it prints to.
constexpr char kReadyVariable[] = "KAV_PRINT_CHILD_READY";
constexpr char kOutputVariable[] = "KAV_PRINT_CHILD_OUTPUT";

// One page through the job to pdf; EndDoc's answer.
int PrintOnePage(const std::u16string& pdf) {
  CMyPrint::SetOutputFile(pdf);
  CMyPrint job(nullptr);
  if (!job.CurrentPrinterDC(nullptr, false) || job.StartDoc(u"x") != 1 || !job.StartPage()) return -1;
  job.PageCanvas()->TextOut(100, 100, u"page");
  job.EndPage();
  const int done = job.EndDoc();
  CMyPrint::SetOutputFile(u"");
  return done;
}

// The child's side (run only as the child, by the test below): a print stopped midway, its first
// page drawn, until it is killed (or a minute has passed).
TEST(PrintJobChild, DISABLED_StaysMidway) {
  const char* ready = std::getenv(kReadyVariable);
  const char* output = std::getenv(kOutputVariable);
  if (!ready || !output) GTEST_SKIP() << "run by PrintJob.AKilledPrintsTemporaryIsClearedALiveOneKept";
  CMyPrint::SetOutputFile(plat::FromUtf8(output));
  CMyPrint job(nullptr);
  ASSERT_NE(job.CurrentPrinterDC(nullptr, false), nullptr);
  ASSERT_EQ(job.StartDoc(u"midway"), 1);
  ASSERT_TRUE(job.StartPage());
  job.PageCanvas()->TextOut(100, 100, u"midway");
  job.EndPage();
  ASSERT_TRUE(job.StartPage());
  ASSERT_TRUE(plat::CreateNewFile(plat::FromUtf8(ready)));
  for (int i = 0; i < 600; ++i) QThread::msleep(100);
}

class PrintJob : public ObjTest {};

TEST_F(PrintJob, AKilledPrintsTemporaryIsClearedALiveOneKept) {
  for (const bool byStart : {true, false}) {
    SCOPED_TRACE(byStart ? "cleared at start" : "cleared by the next print");
    const std::u16string dir = objtest::MakeTempDir();
    const printjob::TempFolderAs temp(dir);
    const std::u16string ready = dir + u"ready";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), plat::ToQString(dir));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The child runs its one test whole, whatever share of the tests this process runs.
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    env.insert(QString::fromLatin1(kReadyVariable), plat::ToQString(ready));
    env.insert(QString::fromLatin1(kOutputVariable), plat::ToQString(dir + u"child.pdf"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // A fresh process of this test program, which runs only the child's side.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PrintJobChild.DISABLED_StaysMidway"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted(10000));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!plat::FileExists(ready) && child.state() == QProcess::Running && std::chrono::steady_clock::now() < until)
      child.waitForFinished(50);
    ASSERT_TRUE(plat::FileExists(ready)) << child.readAll().toStdString();
    const QStringList midway = printjob::PrintTemporaries(dir);
    ASSERT_EQ(midway.size(), 1);

    // The print still runs: neither a start nor another print takes its temporary.
    CMyPrint::RemoveLeftoverTemporaries();
    EXPECT_EQ(PrintOnePage(dir + u"other.pdf"), 1);
    EXPECT_EQ(printjob::PrintTemporaries(dir), midway);

    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(printjob::PrintTemporaries(dir), midway);  // what the killed print left
    EXPECT_FALSE(plat::FileExists(dir + u"child.pdf"));
    if (byStart) {
      CMyPrint::RemoveLeftoverTemporaries();  // as KavEd's start does
    } else {
      EXPECT_EQ(PrintOnePage(dir + u"next.pdf"), 1);
    }
    EXPECT_TRUE(printjob::PrintTemporaries(dir).isEmpty());
  }
}

// The system print dialog offers every page the preview counts, and "all pages" is every page,
// not the first 99999.
TEST_F(PrintJob, TheSystemDialogReachesTheLastPage) {
  const std::u16string dir = objtest::MakeTempDir();
  CMyPrint::SetOutputFile(dir + u"system.pdf");
  struct Case {
    const char* name;
    bool range;
    int wantFrom, wantTo;
  } cases[] = {{"all pages", false, 1, CMyPrint::kLastPage}, {"a range", true, 123456, 123457}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int offered = 0;
    CMyPrint::SetDialogRunner([&](QDialog& dialog) {
      auto* system = qobject_cast<QAbstractPrintDialog*>(&dialog);
      if (!system) return int(QDialog::Rejected);
      offered = system->maxPage();
      system->printer()->setPrintRange(c.range ? QPrinter::PageRange : QPrinter::AllPages);
      if (c.range) system->printer()->setFromTo(c.wantFrom, c.wantTo);
      return int(QDialog::Accepted);
    });
    CMyPrint job(nullptr);
    job.SetPageCount(234567);
    ASSERT_NE(job.PrinterByKind(nullptr, kPrintCommonDialog, 1), nullptr);
    EXPECT_EQ(offered, 234567);
    EXPECT_EQ(job.GetFromPage(), c.wantFrom);
    EXPECT_EQ(job.GetToPage(), c.wantTo);
  }
  CMyPrint::SetDialogRunner(nullptr);
  CMyPrint::SetOutputFile(u"");
}

}  // namespace
