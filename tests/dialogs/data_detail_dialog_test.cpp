/*
 * Checks the data detail dialog in both variants: the default one only by caption, the KavMacro
 * one also by size, a read-only memo on a pale yellow base, a window that shows without blocking,
 * and Ctrl+A selecting every line.
 */
#include "dialogs/data_detail_dialog.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include "platform/ui/qstring_text.h"


namespace {

TEST(DataDetailDialogTest, CaptionsOfBothPrograms) {
  TfrmDataDetail ed(nullptr);
  EXPECT_EQ(ed.windowTitle(), plat::ToQString(u"データ詳細"));
  TfrmDataDetail mc(nullptr, TfrmDataDetail::Variant::KavMacro);
  EXPECT_EQ(mc.windowTitle(), plat::ToQString(u"コンソール表示"));
  EXPECT_EQ(mc.size(), QSize(585, 134));
  EXPECT_TRUE(mc.mem_Main->isReadOnly());
  EXPECT_EQ(mc.mem_Main->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0x99));
}

TEST(DataDetailDialogTest, ShowsLinesWithoutWaitingAndCtrlASelectsAll) {
  TfrmDataDetail dlg(nullptr, TfrmDataDetail::Variant::KavMacro);
  dlg.mem_Main->clear();
  dlg.mem_Main->appendPlainText(plat::ToQString(u"一行目"));
  dlg.mem_Main->appendPlainText(QStringLiteral("second"));
  dlg.show();  // returns at once: the window is not modal
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_FALSE(dlg.isModal());
  dlg.mem_Main->setFocus();
  QTest::keyClick(dlg.mem_Main, Qt::Key_A, Qt::ControlModifier);
  // QPlainTextEdit's selectedText marks each line break with U+2029, so the two appended lines
  // come back joined by that character rather than by a newline.
  EXPECT_EQ(dlg.mem_Main->textCursor().selectedText(),
            plat::ToQString(u"一行目") + QChar(0x2029) + QStringLiteral("second"));
  dlg.close();
}

}  // namespace
