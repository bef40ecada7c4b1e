/*
 * Tests the keyword editing dialog against a UTF-16LE keyword file in a temporary folder: the grid
 * shows headings, loaded values and fixed texts, and saving writes edited values back or warns on
 * failure.
 */
#include "macrotool/keyword_form.h"

#include <gtest/gtest.h>

#include <QTableWidget>

#include "macrotool/core/keyword_file.h"
#include "platform/base/prompt.h"
#include "../macrotool_core/temp_dir.h"
#include "platform/ui/qstring_text.h"

namespace {

// Returns an empty string for a cell without an item, so a missing cell fails a comparison instead
// of crashing.
QString Cell(const QTableWidget* g, int r, int c) { return g->item(r, c) ? g->item(r, c)->text() : QString(); }

TEST(KeywordFormTest, ShowsDefaultsAndSavesEditedValues) {
  TempDir dir;
  const std::u16string path = dir.Write("McKeyword.dat", Utf16LE("\r\nC:\r\n"));
  TfrmKeyword form(nullptr, path);
  EXPECT_EQ(form.windowTitle(), plat::ToQString(u"キーワード編集"));
  EXPECT_EQ(Cell(form.sgMain, 0, 3), plat::ToQString(u"値"));
  EXPECT_EQ(Cell(form.sgMain, 1, 3), plat::ToQString(u"シート:"));
  EXPECT_EQ(Cell(form.sgMain, 2, 3), QStringLiteral("C:"));
  EXPECT_EQ(Cell(form.sgMain, 6, 0), QStringLiteral("7"));
  EXPECT_EQ(Cell(form.sgMain, 7, 3), plat::ToQString(u"＜指定できません。＞"));
  EXPECT_FALSE(form.sgMain->item(1, 2)->flags() & Qt::ItemIsEditable);

  // A value of a single blank is saved as a blank, not dropped.
  form.sgMain->item(6, 3)->setText(QStringLiteral(" "));
  form.sgMain->item(7, 3)->setText(QStringLiteral("typed"));
  form.cmd_SaveClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  keywordfile::Values v = keywordfile::Load(path);
  EXPECT_EQ(v[1], u"C:");
  EXPECT_EQ(v[7], u" ");
  EXPECT_EQ(v[5], u"＜指定できません。＞");
}

TEST(KeywordFormTest, FailedSaveWarnsAndStaysOpen) {
  // Records the dialog's warning instead of showing it, so the test can read its text and caption.
  plat::ScriptedPrompt prompt;
  TempDir dir;
  // The parent folder does not exist, so saving fails.
  TfrmKeyword form(nullptr, dir.Path("missing/McKeyword.dat"));
  form.cmd_SaveClick();
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, u"保存に失敗しました。");
  EXPECT_EQ(prompt.Requests()[0].caption, u"注意");
  EXPECT_NE(form.result(), QDialog::Accepted);
}

}  // namespace
