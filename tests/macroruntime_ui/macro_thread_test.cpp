// The worker thread and its progress dialog: the hand-over after 50000 statements, the growing
// batches and what the labels show, cancelling, errors in the worker, and message boxes the worker
// asks for, which the user-interface thread shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "macroruntime/macro_exec_program.h"
#include "macroruntime/ui/frm_thread.h"
#include "macroruntime/ui/macro_steps.h"
#include "macroruntime/ui/my_thread.h"
#include "platform/base/number.h"
#include "platform/base/prompt.h"

namespace {

using namespace exectest;

constexpr uint16_t If(uint16_t cmp) { return MakeOpWord(kOpIf, cmp); }
constexpr uint16_t Calc(uint16_t op) { return MakeOpWord(kOpCalc, op, kMacroInt); }
constexpr int kSetCell = 3, kMsg = 90, kInput = 97;

// i = 0; while (i < n) { i = i + 1; cell(1, 1) = i } then, when given, one more built-in call
// with the text "done". Each round is five statements; the run takes 5n + 4 steps that return 1.
Program Counting(int n, int lastCall = 0) {
  Program p;
  p.Init(I(1), plat::IntToText(n)).Init(I(2), u"0").Init(I(3), u"1").Init(S(0), u"done");
  p.Add({kOpWordSetVar, I(0), I(2)});
  p.Add({kOpWordLabel, 1});
  p.Add({If(kCmpLt), I(0), I(1), 6});
  p.Add({Calc(kCalcAdd), I(0), I(0), I(3)});
  p.Add({kOpWordSetPut, I(0), kSetCell, MacroFuncBlock::Pack(0, 2), I(3), I(3)});
  p.Add({kOpWordGoto, 1});
  p.Add({kOpWordLabel, 2});
  if (lastCall == kMsg) p.Add({kOpWordFunc, 0, kMsg, MacroFuncBlock::Pack(0, 1), S(0)});
  if (lastCall == kInput) p.Add({kOpWordSetGet, S(1), kInput, MacroFuncBlock::Pack(0, 1), S(0)});
  p.Add({kOpWordEnd});
  return p;
}

// Notes every progress dialog that is shown.
class DialogWatch : public QObject {
 public:
  DialogWatch() { qApp->installEventFilter(this); }
  ~DialogWatch() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show && qobject_cast<TfrmThread*>(o)) ++shown;
    return false;
  }
  int shown = 0;
};

// Records on which thread each message box is asked and whether a worker was running then.
class ThreadPrompt : public plat::ScriptedPrompt {
 public:
  int Ask(const plat::PromptRequest& r) override {
    onGui.push_back(QThread::currentThread() == qApp->thread());
    duringWorker.push_back(IsMacroWorkerRunning());
    return ScriptedPrompt::Ask(r);
  }
  std::vector<bool> onGui, duringWorker;
};

class MacroThread : public ExecTest {
 protected:
  std::u16string Cell11() {
    if (!m_sheet1.BeginRead(0, 0, 0)) return u"";
    return std::u16string(plat::View(m_sheet1.ReadDisplayText(1)));
  }
  ThreadPrompt prompt;
};

TEST_F(MacroThread, HandOverAfterFiftyThousandStepsWithTheSameResult) {
  struct Case {
    int n;
    bool dialog;
    bool messageOnWorker;
  };
  // With the closing message, 5n + 5 steps return 1. 9998 rounds take 49995 and end on the
  // user-interface thread; 9999 rounds take exactly 50000, so the 50000th call (the message)
  // still returns 1 and the dialog opens although only the end is left; longer runs go on there.
  for (const Case c : {Case{9998, false, false}, Case{9999, true, false}, Case{200000, true, true}}) {
    SCOPED_TRACE(c.n);
    DialogWatch watch;
    CMyMacro x;
    Start(x, Counting(c.n, kMsg));
    int cancelled = -1;
    EXPECT_EQ(RunMacroSteps(x, nullptr, &cancelled), 0);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(watch.shown, c.dialog ? 1 : 0);
    EXPECT_EQ(std::u16string(x.GetText(I(0))), plat::IntToText(c.n));
    EXPECT_EQ(Cell11(), plat::IntToText(c.n));
    // The closing message box is shown on the user-interface thread either way.
    ASSERT_EQ(prompt.onGui.size(), 1u);
    EXPECT_TRUE(prompt.onGui[0]);
    EXPECT_EQ(prompt.duringWorker[0], c.messageOnWorker);
    EXPECT_EQ(prompt.Requests()[0].text, u"done");
    prompt.onGui.clear(), prompt.duringWorker.clear(), prompt.ClearRequests();
    x.EndRun();
  }
}

TEST_F(MacroThread, CancelStopsAfterTheBatchAndKeepsTheSheetConsistent) {
  CMyMacro x;
  Start(x, Counting(2000000000));
  QTimer::singleShot(300, [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<TfrmThread*>(w); d && d->isVisible()) d->cmd_End->click();
  });
  int cancelled = 0;
  EXPECT_EQ(RunMacroSteps(x, nullptr, &cancelled), 1);
  EXPECT_EQ(cancelled, 1);
  // The batch ends between two statements: the cell holds the counter or lags one behind.
  const long long i = std::stoll(plat::ToUtf8(x.GetText(I(0))));
  const long long cell = std::stoll(plat::ToUtf8(Cell11()));
  EXPECT_GT(i, 10000);
  EXPECT_TRUE(cell == i || cell == i - 1) << i << " " << cell;
  EXPECT_EQ(m_sheet1.GetRowCount(), 1);
  x.EndRun();
}

TEST_F(MacroThread, ErrorsInTheWorkerEndItWithTheirResult) {
  // The input is refused on the worker: the run stops with the interpreter's text.
  CMyMacro x;
  Start(x, Counting(20000, kInput));
  int cancelled = -1;
  EXPECT_EQ(RunMacroSteps(x, nullptr, &cancelled), -1);
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(x.GetErrorCode(), -17);
  EXPECT_NE(std::u16string(x.GetMessageText()), u"");
  EXPECT_TRUE(prompt.Requests().empty());
  // On the user-interface thread the same input is allowed.
  CMyMacro y;
  Start(y, Counting(10, kInput));
  RunMacroSteps(y, nullptr, &cancelled);
  EXPECT_NE(y.GetErrorCode(), -17);
}

TEST_F(MacroThread, CountLabelShowsTheGrowingBatchUntilOneTakesLong) {
  struct Case {
    const char* name;
    CMyThread::TickSource clock;
    int rounds;
    const char* shown;
  };
  static uint32_t slow = 0;
  static uint32_t wrap = 0xFFFFFF64u;  // the batch's end reads 0x2C after a start of 0xFFFFFFC8
  const Case cases[] = {
      // One batch of 1001 statements, then the run ends within the next: 1100 is shown.
      {"fast", [] { return uint32_t(0); }, 300, "1100"},
      // Every batch takes a second: the size never grows and 1000 stays.
      {"slow", [] { return slow += 1000; }, 5000, "1000"},
      // A clock about to wrap still measures a short batch.
      {"wrapping", [] { return wrap += 100; }, 300, "1100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMyThread::SetTickSource(c.clock);
    CMyMacro x;
    Start(x, Counting(c.rounds));
    QLabel progress, count(QStringLiteral("0"));
    CMyThread t;
    t.SetTarget(&x, &progress, &count);
    t.start();
    while (!t.IsDone()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    t.wait();
    EXPECT_EQ(t.GetStepResult(), 0);
    EXPECT_EQ(t.GetCancelled(), 0);
    EXPECT_EQ(count.text(), QString::fromLatin1(c.shown));
    EXPECT_NE(progress.text(), QString());
  }
  CMyThread::SetTickSource(nullptr);
}

TEST_F(MacroThread, ProgressFramesCycle) {
  QLabel progress, count(QStringLiteral("0"));
  CMyThread t;
  t.SetTarget(nullptr, &progress, &count);
  std::vector<QString> seen;
  for (int i = 0; i < 18; ++i) {
    t.ShowProgress();
    seen.push_back(progress.text());
  }
  EXPECT_EQ(seen[0], QStringLiteral("●"));
  EXPECT_EQ(seen[9], QStringLiteral("　　　　　　　●・"));
  EXPECT_EQ(seen[16], QStringLiteral("●・・・・・・・・"));
  EXPECT_EQ(seen[17], QStringLiteral("●"));
  EXPECT_EQ(count.text(), QStringLiteral("0"));  // nothing new to show
}

TEST_F(MacroThread, DialogClosesOnlyWhenTheWorkerEnds) {
  TfrmThread d(nullptr);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("実行中・・・"));
  EXPECT_EQ(d.cmd_End->text(), QStringLiteral("キャンセル"));
  EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
  d.show();  // no job: the worker ends at once
  d.reject();
  d.close();
  while (d.Thread()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.GetStepResult(), 0);
  EXPECT_EQ(d.GetCancelled(), 0);
}

}  // namespace
