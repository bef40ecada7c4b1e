/*
 * Tests the option dialog against a CMyGlobal that SetUp fills and installs as
 * kavmacro::g_pGlobal, which TfrmOption reads into its controls and writes back only on OK.
 * Interactive tests queue their checks and clicks with QTimer::singleShot(0), so they run inside
 * exec()'s event loop, and the final click is what ends exec(). Choosing an editor goes through
 * the replaceable m_chooseFile instead of a real file dialog. TearDown clears the global so no
 * later test sees a pointer to a destroyed fixture member.
 */
#include "macrotool/option_dialog.h"
#include "platform/ui/last_folder.h"
#include "platform/ui/qstring_text.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <vector>

#include "macrotool/core/tool_options.h"

using kavmacro::CMyGlobal;

namespace {

class OptionDialogTest : public ::testing::Test {
 protected:
  // Each starting value differs from what the tests later set (MoziCode 1 to 2 or 0, Bom 0 to 1,
  // EditShowErr 1 to 0), so every stored change shows.
  void SetUp() override {
    options.SetMoziCode(1);
    options.SetDblSyori(2);
    options.SetBom(0);
    options.SetEditPath(u"/usr/bin/old");
    options.SetEditShowErr(1);
    // The global must be set before the dialog is shown, because showing fills the controls from
    // it.
    kavmacro::g_pGlobal = &options;
  }
  void TearDown() override { kavmacro::g_pGlobal = nullptr; }
  CMyGlobal options;
};

TEST_F(OptionDialogTest, ShowsTheOptionsAndOkStoresThem) {
  TfrmOption dlg(nullptr);
  EXPECT_EQ(dlg.windowTitle(), plat::ToQString(u"オプション"));
  // With a delay of 0 the lambda runs once exec() is spinning, after the controls are filled;
  // clicking OK closes the dialog and lets exec() return.
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(dlg.cbo_MoziCode->currentIndex(), 1);
    EXPECT_EQ(dlg.cbo_DblSyori->currentIndex(), 2);
    EXPECT_FALSE(dlg.chk_BOM->isChecked());
    EXPECT_TRUE(dlg.chk_EditShowErr->isChecked());
    EXPECT_EQ(dlg.txt_EditPath->text(), QStringLiteral("/usr/bin/old"));
    dlg.cbo_MoziCode->setCurrentIndex(2);
    dlg.cbo_DblSyori->setCurrentIndex(0);
    dlg.chk_BOM->setChecked(true);
    dlg.chk_EditShowErr->setChecked(false);
    // The Edit Path button calls this instead of a real file dialog and puts the answer into
    // txt_EditPath.
    dlg.m_chooseFile = [](const QString&) { return QStringLiteral("/opt/editor"); };
    QTest::mouseClick(dlg.cmd_EditPath, Qt::LeftButton);
    QTest::mouseClick(dlg.cmd_Ok, Qt::LeftButton);
  });
  dlg.exec();
  EXPECT_EQ(dlg.m_nResult, 1);
  EXPECT_EQ(options.GetMoziCode(), 2);
  EXPECT_EQ(options.GetDblSyori(), 0);
  EXPECT_EQ(options.GetBom(), 1);
  EXPECT_EQ(options.GetEditShowErr(), 0);
  EXPECT_EQ(options.GetEditPath(), u"/opt/editor");
}

// The chosen path reaches only the text box, so Cancel discards it along with the combo change.
TEST_F(OptionDialogTest, CancelAfterChoosingAFileKeepsEverything) {
  TfrmOption dlg(nullptr);
  QTimer::singleShot(0, [&] {
    dlg.cbo_MoziCode->setCurrentIndex(0);
    dlg.m_chooseFile = [](const QString&) { return QStringLiteral("/opt/editor"); };
    dlg.cmd_EditPathClick();
    EXPECT_EQ(dlg.txt_EditPath->text(), QStringLiteral("/opt/editor"));
    QTest::mouseClick(dlg.cmd_Cancel, Qt::LeftButton);
  });
  dlg.exec();
  EXPECT_EQ(dlg.m_nResult, 0);
  EXPECT_EQ(options.GetMoziCode(), 1);
  EXPECT_EQ(options.GetEditPath(), u"/usr/bin/old");
}

TEST_F(OptionDialogTest, OutOfRangeValuesSelectTheFirstItemAndLongPathsAreDropped) {
  TfrmOption dlg(nullptr);
  // FormShow is called directly, without exec(), to fill the controls from the options.
  dlg.FormShow();
  dlg.cbo_MoziCode->setCurrentIndex(-1);
  dlg.cbo_DblSyori->setCurrentIndex(-1);
  // A 260-unit path is not stored by OK: the options keep the old path.
  dlg.txt_EditPath->setText(QString(260, QChar(u'p')));
  dlg.m_chooseFile = [](const QString&) { return QString(); };  // the open dialog cancelled
  dlg.cmd_EditPathClick();
  dlg.cmd_OkClick();
  EXPECT_EQ(options.GetMoziCode(), 0);     // no selection becomes Shift-JIS
  EXPECT_EQ(options.GetDblSyori(), 2);     // no selection changes nothing
  EXPECT_EQ(options.GetEditPath(), u"/usr/bin/old");
}

// The editor's file dialog starts where the last editor was chosen this run.
TEST_F(OptionDialogTest, TheEditorDialogStartsWhereTheLastEditorWasChosen) {
  // Remembered folders are forgotten first, so the first start is empty, and again at the end, so
  // other tests start clean.
  plat::LastFolder::ForgetAll();
  TfrmOption dlg(nullptr);
  std::vector<QString> starts;
  QString answer = QStringLiteral("/opt/editor/bin/ed");
  dlg.m_chooseFile = [&](const QString& start) {
    starts.push_back(start);
    return answer;
  };
  dlg.cmd_EditPathClick();
  // An empty answer acts as a cancelled choice; it leaves the remembered folder unchanged.
  answer.clear();
  dlg.cmd_EditPathClick();
  dlg.cmd_EditPathClick();
  // The folder remembered is the parent of the chosen file: /opt/editor/bin/ed gives
  // /opt/editor/bin.
  EXPECT_EQ(starts, (std::vector<QString>{QString(), QStringLiteral("/opt/editor/bin"), QStringLiteral("/opt/editor/bin")}));
  plat::LastFolder::ForgetAll();
}

}  // namespace
