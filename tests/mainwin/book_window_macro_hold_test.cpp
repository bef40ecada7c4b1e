// A macro run that goes on in the worker thread. While the worker writes the sheets, the book
// window reads none of them on the interface thread, whatever it is sent (showing, resizing,
// painting, its timer, scroll bars, the card list, a book handed over by another start), since
// reading a stored row rewrites it; the view is laid out again at the end. A handed book waits
// until the run, with its follow-up, is over and is shown then.
#include <QApplication>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>

#include "macro_fixture.h"
#include "macroruntime/ui/frm_thread.h"
#include "macroruntime/ui/my_thread.h"
#include "mainwin/book_window/book_grid.h"
#include "mainwin/book_window/tool_palette.h"
#include "platform/base/number.h"

namespace mainwin_test {
namespace {

// At least 50000 statements before the first cell is written: the rest runs on the worker.
constexpr const char16_t* kBusyStart = u"int i, j;\r\ni = 0;\r\nwhile (i < 20000) { i = i + 1; }\r\n";

class MacroHold : public MacroWindowTest {
 protected:
  void SetUp() override {
    MacroWindowTest::SetUp();
    qApp->installEventFilter(&m_watch);
  }
  void TearDown() override {
    qApp->removeEventFilter(&m_watch);
    MacroWindowTest::TearDown();
  }

  // Runs during once the worker's progress dialog is up, from inside its modal loop.
  class ThreadWatch : public QObject {
   public:
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Show && qobject_cast<TfrmThread*>(o)) {
        ++shown;
        auto* dialog = static_cast<TfrmThread*>(o);
        if (during) QTimer::singleShot(0, dialog, [this, dialog] { during(*dialog); });
      }
      return false;
    }
    int shown = 0;
    std::function<void(TfrmThread&)> during;
  } m_watch;

  // Text in columns 0-2 of rows 0..rows-1 of a sheet, every row then put in its compact form.
  static void Fill(CMyDB& db, int rows, const std::u16string& tag) {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < 3; ++c) {
        const std::u16string text = tag + plat::IntToText(r) + u"-" + plat::IntToText(c);
        ASSERT_EQ(db.SetCellText(c, r, text.c_str(), 1), 0);
      }
    }
    db.FlushRecord();
    while (!db.CompactRows(std::chrono::seconds(1))) {
    }
  }
  static std::vector<bool> CompactRows(const CMyDB& db) {
    std::vector<bool> rows;
    for (int r = 0; r < db.GetStoredRowCount(); ++r) rows.push_back(db.IsRecordCompact(r));
    return rows;
  }
  static std::vector<std::u16string> Cells(CMyDB& db) {
    db.FlushRecord();
    std::vector<std::u16string> cells;
    for (int r = 0; r < db.GetRowCount(); ++r) {
      for (int c = 0; c < 5; ++c) {
        cells.push_back(db.BeginRead(c, r, 0) ? std::u16string(plat::View(db.ReadDisplayText(1))) : u"");
      }
    }
    return cells;
  }

  // Everything the window can get while a modal dialog is up, sent one after another.
  void SendEveryEvent(const std::u16string& handed) {
    QWidget* grid = m_form->findChild<QWidget*>(QStringLiteral("pai_Grid"));
    ASSERT_NE(grid, nullptr);
    QWidget* list = m_form->CardList();
    // A minimised window restored, and the window resized.
    QShowEvent show;
    QCoreApplication::sendEvent(m_form, &show);
    for (QWidget* w : {grid, list}) {
      QResizeEvent resize(w->size() + QSize(30, 40), w->size());
      QCoreApplication::sendEvent(w, &resize);
    }
    m_form->resize(m_form->size() + QSize(20, 10));
    // Painting.
    for (QWidget* w : {static_cast<QWidget*>(m_form), grid, list, static_cast<QWidget*>(m_form->ToolPaletteBox())}) {
      w->repaint();
    }
    // The auto-scroll timer, the scroll bars and the card list's bar.
    m_form->Timer1Timer();
    m_form->RowBar()->setValue(m_form->RowBar()->value() + 3);
    m_form->ColBar()->setValue(m_form->ColBar()->value() + 1);
    m_form->CardListBar()->setMaximum(10);
    m_form->CardListBar()->setValue(m_form->CardListBar()->value() + 1);
    // A book handed over by a second start.
    if (!handed.empty()) m_main->OpenFromOtherInstance(handed);
    QCoreApplication::processEvents();
  }
};

TEST_F(MacroHold, NothingTheWindowIsSentDuringAWorkersRunReadsASheet) {
  // The shown card lists the names of the data sheet beside it: both sheets are read for the view.
  CMyDB* card = m_form->CurrentDB();
  m_form->mnusTabNewClick();
  CMyDB* data = m_form->CurrentDB();
  data->SetRecordDef(1, 0, 1);
  ASSERT_TRUE(m_form->SelectSheetByIndex(0));
  card->SetCellText(1, 0, u"${名前}", 0);
  card->SetCardSheet(1);
  card->SetCardListColumn(0, 0);
  m_form->CardModeButton()->click();
  m_form->mnuCardClick();
  Fill(*card, 60, u"c");
  Fill(*data, 300, u"d");
  const std::u16string handed = MakeBookFile("handed.kav", {u"渡された"});
  Compile("busy", kBusyStart);
  const int book = m_form->GetBookNo();

  bool sent = false;
  m_watch.during = [&](TfrmThread& dialog) {
    ASSERT_TRUE(dialog.Thread() != nullptr);
    // The view read its rows before the run; they are compacted again here (this worker only
    // counts, it touches no row), so that any read now shows.
    while (!card->CompactRows(std::chrono::seconds(1)) || !data->CompactRows(std::chrono::seconds(1))) {
    }
    const std::vector<bool> cardBefore = CompactRows(*card), dataBefore = CompactRows(*data);
    ASSERT_GT(std::count(dataBefore.begin(), dataBefore.end(), true), 250);
    SendEveryEvent(handed);
    sent = true;
    EXPECT_EQ(CompactRows(*card), cardBefore) << "a row of the shown sheet was read during the run";
    EXPECT_EQ(CompactRows(*data), dataBefore) << "a row of the card list's sheet was read during the run";
    EXPECT_EQ(m_form->GetBookNo(), book) << "the handed book replaced the running one";
  };
  EXPECT_EQ(m_form->RunMacro(u"busy", 0, -1), 0);
  ASSERT_EQ(m_watch.shown, 1) << "the run did not reach the worker";
  ASSERT_TRUE(sent);
  EXPECT_EQ(m_form->GetBookNo(), book);
  EXPECT_TRUE(Texts().empty());

  EXPECT_EQ(m_form->StatusText(4), QStringLiteral("正常にマクロを実行しました。"));
  // Then the handed book is shown.
  QCoreApplication::processEvents();
  EXPECT_EQ(std::u16string(m_form->Book()->path), handed);
  EXPECT_EQ(m_form->Tabs()->tabText(0), QStringLiteral("渡された"));
}

TEST_F(MacroHold, ASheetGetsTheSameCellsWhateverTheWindowIsSentDuringTheRun) {
  // The worker inserts rows above the filled ones, moving them all each time, and writes into
  // each new row (cell(row, column)).
  Compile("writer", std::u16string(kBusyStart) +
                        u"j = 0;\r\nwhile (j < 3000) { ins_row(1); cell(1, 4) = j; j = j + 1; }\r\n");
  auto run = [&](bool sendEvents) {
    // Each run on a sheet of its own.
    if (sendEvents) {
      m_form->AddSheet(u"二", 0);
      EXPECT_TRUE(m_form->SelectSheetByIndex(1));
    }
    CMyDB* db = m_form->CurrentDB();
    Fill(*db, 200, u"r");
    int rounds = 0;
    m_watch.during = [&](TfrmThread& dialog) {
      if (!sendEvents) return;
      // As long as the worker writes, up to a bound.
      while (dialog.Thread() && dialog.Thread()->isRunning() && rounds < 400) {
        SendEveryEvent(u"");
        ++rounds;
      }
    };
    EXPECT_EQ(m_form->RunMacro(u"writer", 0, -1), 0);
    EXPECT_EQ(m_form->StatusText(4), QStringLiteral("正常にマクロを実行しました。"));
    for (auto& t : Texts()) ADD_FAILURE() << plat::ToUtf8(t);
    if (sendEvents) { EXPECT_GT(rounds, 0); }
    return Cells(*m_form->CurrentDB());
  };
  const std::vector<std::u16string> quiet = run(false);
  ASSERT_EQ(quiet.size(), 3200u * 5);
  EXPECT_EQ(quiet[0 * 5 + 3], u"2999");
  EXPECT_EQ(quiet[2999 * 5 + 3], u"0");
  EXPECT_EQ(quiet[3000 * 5], u"r0-0");
  EXPECT_EQ(quiet[3199 * 5 + 2], u"r199-2");
  const std::vector<std::u16string> disturbed = run(true);
  ASSERT_EQ(disturbed.size(), quiet.size());
  int differing = 0;
  for (size_t i = 0; i < quiet.size(); ++i) differing += quiet[i] != disturbed[i];
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(m_watch.shown, 2);
}

TEST_F(MacroHold, ABookHandedOverDuringARunWaitsUntilTheRunAndItsFollowUpHaveActed) {
  // The run moves to sheet "二" and places the cursor there by its quit, after a follow-up macro.
  m_form->AddSheet(u"二", 0);
  ASSERT_TRUE(m_form->SelectSheetByIndex(0));
  Compile("last", u"cell(1, 1) = \"後続\";\r\nquit(\"二\", 3, 2);\r\n");
  Compile("first", std::u16string(kBusyStart) + u"cell(2, 2) = \"済\";\r\nquit_macro(\"last\");\r\n");
  const std::u16string handed = MakeBookFile("handed.kav", {u"渡された"});
  BookInfo* running = m_form->Book();
  m_watch.during = [&](TfrmThread&) { m_main->OpenFromOtherInstance(handed); };
  EXPECT_EQ(m_form->RunMacro(u"first", 0, -1), 0);
  ASSERT_EQ(m_watch.shown, 1);
  EXPECT_EQ(m_form->Book(), running) << "the run's end acted on another book";
  EXPECT_EQ(m_form->Tabs()->currentIndex(), 1);
  EXPECT_EQ(m_form->Grid()->GetCursorRow(), 2);
  EXPECT_EQ(m_form->Grid()->GetCursorCol(), 1);
  ASSERT_TRUE(m_form->SelectSheetByIndex(0));
  EXPECT_EQ(Cell(1, 1), u"済");
  EXPECT_EQ(Cell(0, 0), u"後続");
  // Once the command is over, the handed book is shown.
  QCoreApplication::processEvents();
  EXPECT_EQ(std::u16string(m_form->Book()->path), handed);
  // Outside a run a hand-over opens at once.
  m_main->OpenFromOtherInstance(MakeBookFile("now.kav", {u"今"}));
  EXPECT_EQ(m_form->Tabs()->tabText(0), QStringLiteral("今"));
}

}  // namespace
}  // namespace mainwin_test
