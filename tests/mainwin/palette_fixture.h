// Presses on the tool palette's cells and reads of a cell's format, shared by the tests of the
// format and object palettes.
#pragma once
#include <gtest/gtest.h>

#include <QTest>

#include "core/db.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/tool_palette.h"

namespace mainwin_test {

// A left click in the middle of palette cell (col, row).
inline void PressPaletteCell(TfrmData* form, int col, int row) {
  QTest::mouseClick(form->ToolPaletteBox(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(col * ToolPalette::kCell + 10, row * ToolPalette::kCell + 10));
}

// The stored format of cell (c, r), the open record flushed first.
inline CellFormat FormatOfCell(CMyDB& db, int c, int r) {
  db.FlushRecord();
  EXPECT_TRUE(db.BeginRead(c, r, 0));
  return db.ReadFormat();
}

}  // namespace mainwin_test
