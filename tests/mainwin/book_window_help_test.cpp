// The help menu, the About box with its system-information list, the detail window of a cell or
// a range, and the multi-line input dialog.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "book_window_cmds_fixture.h"
#include "dialogs/data_detail_dialog.h"
#include "dialogs/memo_dialog.h"
#include "gridview/kav_draw.h"
#include "mainwin/dialogs/frm_about.h"
#include "platform/ui/help.h"
#include "ui/scripted_opener.h"

namespace mainwin_test {
namespace {

class HelpCmds : public BookWindowCmds {
 protected:
  void TearDown() override {
    TfrmAbout::SetOpener(nullptr);
    BookWindowCmds::TearDown();
  }
  // Runs a command and keeps what its dialog showed: the caption and the lines of its text.
  struct Shown {
    QString caption;
    QStringList lines;
  };
  Shown Detail() {
    Shown shown;
    m_form->SetDialogRunner([&](QDialog& d) {
      auto* detail = qobject_cast<TfrmDataDetail*>(&d);
      ASSERT_NE(detail, nullptr);
      shown.caption = d.windowTitle();
      shown.lines = detail->mem_Main->toPlainText().split(QLatin1Char('\n'));
    });
    m_form->mnusDataDetailClick();
    return shown;
  }
  CMyKavDraw& View() { return m_form->Grid()->View(); }
  // The item of the help menu with this caption, or null.
  QAction* HelpItem(const char* caption) {
    for (QAction* a : m_form->menuBar()->actions()) {
      if (a->text() != QStringLiteral("ヘルプ(&H)") || !a->menu()) continue;
      for (QAction* i : a->menu()->actions())
        if (i->text() == QString::fromUtf8(caption)) return i;
    }
    return nullptr;
  }
};

TEST_F(HelpCmds, DetailOfOneCellShowsItsTextAndSize) {
  Put(1, 1, u"ab\r\ncd");
  m_form->MoveCursor(1, 1);
  const Shown shown = Detail();
  EXPECT_EQ(shown.caption, QStringLiteral("データ詳細(サイズ：6)"));
  EXPECT_EQ(shown.lines, (QStringList{QStringLiteral("ab"), QStringLiteral("cd")}));
}

TEST_F(HelpCmds, DetailOfARangeCountsVisibleRowsLongestTextAndSum) {
  Put(0, 0, u"1");
  Put(1, 0, u"2.5");
  Put(2, 1, u"longest");
  Put(3, 2, u"x");
  Put(0, 2, u"10");
  // Row 1 hidden by a filter on column 0: only rows 0 and 2 are counted.
  FilterCond cond{};
  cond.column = 0;
  cond.match = 0;
  cond.except = 1;
  Db().AddFilter(&cond);  // an empty keyword with "except": rows whose cell is empty fail
  m_form->ApplyFilters();
  ASSERT_FALSE(Db().IsRecordVisible(1));
  View().SetSelection(2, kViewSelBlock, 0, 0, 3, 2);
  const Shown shown = Detail();
  EXPECT_EQ(shown.caption, QStringLiteral("範囲情報"));
  ASSERT_EQ(shown.lines.size(), 4);
  EXPECT_EQ(shown.lines[0], QStringLiteral("範囲(行列)：(1,1) - (3,4)"));
  EXPECT_EQ(shown.lines[1], QStringLiteral("行列:2 x 4"));
  // The longest text of the visible rows: "10" in row 3, column 1 (row 2 is hidden).
  EXPECT_EQ(shown.lines[2], QStringLiteral("最大文字数：3 (該当行列：1, 2)"));
  EXPECT_TRUE(shown.lines[3].startsWith(QStringLiteral("集計：13.5"))) << shown.lines[3].toStdString();
}

TEST_F(HelpCmds, AboutBoxListsTheBookAndItsSheets) {
  Put(2, 4, u"abc");
  QStringList lines;
  QString doc;
  m_form->SetDialogRunner([&](QDialog& d) {
    auto* about = qobject_cast<TfrmAbout*>(&d);
    ASSERT_NE(about, nullptr);
    for (int i = 0; i < about->lst_Inf->count(); ++i) lines << about->lst_Inf->item(i)->text();
    doc = about->txt_PathDoc->text();
    EXPECT_EQ(about->lbl_Ver->text(), QStringLiteral("Ver：4.41"));
  });
  m_form->mnuHelpAboutClick();
  ASSERT_GT(lines.size(), 12);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Book名：")));
  EXPECT_EQ(lines.mid(1, 3), (QStringList{QStringLiteral("Ver：4.41"), QStringLiteral("FileVer：1.19"),
                                          QStringLiteral("CompileVer：0.12")}));
  EXPECT_EQ(lines[4], QStringLiteral("行最大：5"));
  EXPECT_EQ(lines[5], QStringLiteral("列最大：3"));
  EXPECT_TRUE(lines[6].endsWith(QStringLiteral("該当行：5")));
  EXPECT_TRUE(lines.contains(QStringLiteral("シート数：1")));
  EXPECT_TRUE(lines.contains(QStringLiteral("ブックマクロ有無：無し")));
  // A new, never-saved book has no path.
  const int open = int(lines.indexOf(QStringLiteral("OPENファイルパス：")));
  ASSERT_GE(open, 0);
  EXPECT_EQ(lines[open + 1], QStringLiteral("（未選択）"));
  EXPECT_TRUE(doc.isEmpty());
  EXPECT_EQ(lines.last(), QStringLiteral("プリンタ番号：0"));
}

TEST_F(HelpCmds, AboutBoxCopiesItsListAndOpensFolders) {
  TfrmAbout about(m_form);
  about.lst_Inf->addItems({QStringLiteral("a"), QStringLiteral("b")});
  about.cmd_CopyClick();
  EXPECT_EQ(ClipText(), u"a\r\nb\r\n");

  QString opened;
  bool succeed = true;
  TfrmAbout::SetOpener([&](const QString& path) {
    opened = path;
    return succeed;
  });
  struct Case {
    const char* what;
    QString app, doc;
    int tag;
    bool succeed;
    QString opened;             // empty: nothing opened
    const char16_t* message;    // null: none
  } cases[] = {
      {"empty book path", QStringLiteral("/prog"), QString(), 1, true, QString(), u"パスが存在しません。"},
      {"program folder, trailing slash", QStringLiteral("/prog/"), QString(), 0, true, QStringLiteral("/prog"), nullptr},
      {"book's folder", QStringLiteral("/prog"), QStringLiteral("/books/a.kav"), 1, true, QStringLiteral("/books"), nullptr},
      {"the system refuses", QStringLiteral("/prog"), QString(), 0, false, QStringLiteral("/prog"),
       u"フォルダを開くのに失敗しました。"},
  };
  for (const Case& c : cases) {
    m_prompt->ClearRequests();
    opened.clear();
    succeed = c.succeed;
    about.txt_PathApp->setText(c.app);
    about.txt_PathDoc->setText(c.doc);
    about.cmd_OpenPathClick(c.tag);
    EXPECT_EQ(opened, c.opened) << c.what;
    if (c.message) {
      ASSERT_EQ(Texts().size(), 1u) << c.what;
      EXPECT_EQ(Texts()[0], c.message) << c.what;
    } else {
      EXPECT_TRUE(Texts().empty()) << c.what;
    }
  }
}

// The help menu's items open the shipped pages at their topics; without the pages they say so.
TEST_F(HelpCmds, HelpItemsOpenTheirTopicsPages) {
  QUrl opened;
  plat::SetHelpOpenerForTests([&](const QUrl& url) {
    opened = url;
    return true;
  });
  ASSERT_NE(HelpItem("目次(&M)"), nullptr);
  HelpItem("目次(&M)")->trigger();
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"ファイルが見付かりません。"}));
  EXPECT_TRUE(opened.isEmpty());

  // The pages the build ships, in this test's program folder.
  char self[4096] = {};
  ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
  std::filesystem::copy(std::filesystem::path(self).parent_path().parent_path() / "bin" / "help", m_dir / "help");
  struct Case {
    const char* caption;
    const char* page;
    const char* anchor;
  } cases[] = {
      {"目次(&M)", "index.html", "contents"},
      {"メイン画面(メニュー等)(&M)", "book.html", "main"},
      {"ショートカットキー(&K)", "book.html", "keys"},
      {"関数(&F)", "cells.html", "functions"},
      {"カード関連一覧(&C)", "card.html", "card"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    QAction* a = HelpItem(c.caption);
    ASSERT_NE(a, nullptr);
    opened.clear();
    a->trigger();
    EXPECT_EQ(opened.toLocalFile(), QString::fromStdString((m_dir / "help" / c.page).string()));
    EXPECT_EQ(opened.fragment(), QString::fromUtf8(c.anchor));
  }
  EXPECT_EQ(Texts().size(), 1u);
  plat::SetHelpOpenerForTests(nullptr);
}

// A page that is there but that no browser took says it could not be opened, and where it is.
TEST_F(HelpCmds, HelpThatDoesNotOpenSaysSo) {
  plat::SetHelpOpenerForTests([](const QUrl&) { return false; });
  std::filesystem::create_directories(m_dir / "help");
  std::ofstream(m_dir / "help" / "book.html") << "<p id=\"keys\"></p>";
  m_form->mnuHelpHelpMokujiClick(2);
  const std::u16string page = plat::FromUtf8((m_dir / "help" / "book.html").string());
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"ヘルプを開くことが出来ませんでした。\n" + page}));
  plat::SetHelpOpenerForTests(nullptr);
}

// The desktop's opener tells by its exit code whether it opened the page; one that fails is told,
// with the page's path, when it ends.
TEST_F(HelpCmds, HelpSaysWhenTheDesktopsOpenerFails) {
  std::filesystem::create_directories(m_dir / "help");
  std::ofstream(m_dir / "help" / "book.html") << "<p id=\"keys\"></p>";
  const std::u16string page = plat::FromUtf8((m_dir / "help" / "book.html").string());
  struct Case {
    int exitCode;
    std::vector<std::u16string> said;
  } cases[] = {
      {1, {u"ヘルプを開くことが出来ませんでした。\n" + page}},
      {0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exitCode);
    m_prompt->ClearRequests();
    uitest::ScriptedOpener opener(c.exitCode);
    QAction* keys = HelpItem("ショートカットキー(&K)");
    ASSERT_NE(keys, nullptr);
    keys->trigger();
    ASSERT_TRUE(uitest::HelpOpenersEnded());
    EXPECT_EQ(Texts(), c.said);
    EXPECT_NE(opener.Arguments().find("book.html#keys"), std::string::npos) << opener.Arguments();
  }
}

TEST_F(HelpCmds, DoubleClickOnTheCellTextOpensTheDetail) {
  Put(0, 0, u"seen");
  m_form->MoveCursor(0, 0);
  bool shown = false;
  m_form->SetDialogRunner([&](QDialog&) { shown = true; });
  QLabel* label = nullptr;
  for (QLabel* l : m_form->findChildren<QLabel*>()) {
    if (l->text() == QStringLiteral("seen")) label = l;
  }
  ASSERT_NE(label, nullptr);
  QTest::mouseDClick(label, Qt::LeftButton);
  EXPECT_TRUE(shown);
}

TEST_F(HelpCmds, MemoKeepsFiveHundredCharactersAndItsLineBreaks) {
  TfrmMemo memo(m_form);
  memo.txt_Memo->setPlainText(QString(600, QLatin1Char('a')));
  EXPECT_EQ(memo.txt_Memo->toPlainText().size(), TfrmMemo::kMaxChars);
  memo.txt_Memo->setPlainText(QStringLiteral("one\ntwo"));
  memo.Button2Click();
  EXPECT_EQ(memo.GetResult(), 0);
  EXPECT_TRUE(memo.GetText().empty());
  memo.Button1Click();
  EXPECT_EQ(memo.GetResult(), 1);
  EXPECT_EQ(memo.GetText(), u"one\r\ntwo");
}

}  // namespace
}  // namespace mainwin_test
