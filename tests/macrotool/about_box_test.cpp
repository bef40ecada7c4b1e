/*
 * Checks that the about box shows the compiled code version, 0.12.
 */
#include "macrotool/about_box.h"

#include <gtest/gtest.h>

#include <QLabel>


TEST(AboutBoxTest, ShowsTheCompiledCodeVersion) {
  TAboutBox box(nullptr);
  EXPECT_EQ(box.lbl_CompileVer->text(), QStringLiteral("0.12"));
}
