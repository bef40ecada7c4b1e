// The book window's status bar and position label show the current state after commands that
// change the sheet or the cursor without a cursor move of their own, and messages fit.
#include <QLabel>
#include <QLayout>
#include <QStatusBar>

#include "book_window_cmds_fixture.h"
#include "core/match.h"
#include "platform/base/files.h"

namespace mainwin_test {
namespace {

class StatusCmds : public BookWindowCmds {
 protected:
  QLabel* Panel(int i) { return m_form->findChild<QLabel*>(QStringLiteral("StatusBar1_%1").arg(i)); }
  void Layout() {
    m_form->show();
    m_form->statusBar()->layout()->activate();
    QCoreApplication::processEvents();
  }
};

TEST_F(StatusCmds, ImportShowsTheNewSheetsSize) {
  const std::u16string path = Path("three.csv");
  {
    plat::File f;
    ASSERT_TRUE(f.Open(path, plat::File::CreateAlways));
    const std::string bytes = "a,b,c\r\n1,2,3\r\n";
    f.Write(bytes.data(), bytes.size());
  }
  m_form->UpdateStatusBar(0);
  ASSERT_EQ(m_form->StatusText(1), QStringLiteral("最大:0行 0列"));
  ASSERT_EQ(m_form->ImportFile(path.c_str(), 1), 0);
  EXPECT_EQ(m_form->StatusText(1), QStringLiteral("最大:2行 3列"));
}

TEST_F(StatusCmds, FilteringMovesThePositionOffTheHiddenRow) {
  for (int r = 0; r < 5; ++r) Put(0, r, r == 2 || r == 3 ? u"drop" : u"keep");
  m_form->MoveCursor(0, 2);
  ASSERT_EQ(m_form->PositionText(), QStringLiteral("行:3　列:1"));
  FilterCond cond{};
  cond.column = 0;
  cond.match = kMatchEqualNoCase;
  plat::StrCopy(cond.keyword, kFilterKeywordChars + 1, u"keep");
  Db().AddFilter(&cond);
  m_form->ApplyFilters();
  ASSERT_FALSE(Db().IsRecordVisible(2));
  // The label names the row the cursor box is on, and typing goes there.
  EXPECT_EQ(m_form->PositionText(), QStringLiteral("行:5　列:1"));
  Type("t");
  Key(Qt::Key_Return);
  EXPECT_EQ(Cell(0, 4), u"t");
  EXPECT_EQ(Cell(0, 2), u"drop");
}

TEST_F(StatusCmds, MessagesAreShownWhole) {
  Layout();
  struct Case {
    int panel;
    QString text;
  } cases[] = {
      {0, QStringLiteral("509セルを置換しました。")},
      {4, QStringLiteral("正常に出力しました（/tmp/out.csv）")},
  };
  for (const Case& c : cases) {
    if (c.panel == 4) {
      m_form->ShowTransient(c.text, 5);
    } else {
      Panel(c.panel)->setText(c.text);
    }
    Layout();
    QLabel* panel = Panel(c.panel);
    ASSERT_NE(panel, nullptr);
    EXPECT_GE(panel->contentsRect().width(), panel->fontMetrics().horizontalAdvance(c.text)) << c.panel;
  }
  EXPECT_EQ(Panel(4)->toolTip(), cases[1].text) << "a text longer than the window can be read whole";
}

}  // namespace
}  // namespace mainwin_test
