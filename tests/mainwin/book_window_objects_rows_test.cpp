// Drawing objects stay beside the rows they were drawn at when rows above them are hidden, also
// after the idle compaction has packed those rows: drawn there and hit there.
#include <QImage>
#include <QTest>

#include "book_window_objects_fixture.h"
#include "mainwin/book_window/book_grid.h"
#include "objects/obj_syori.h"
#include "platform/base/number.h"

namespace mainwin_test {
namespace {

// Whether a dark pixel (an object's outline) lies in the column x within a pixel of y.
bool DarkNear(const QImage& image, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy) {
    if (y + dy >= 0 && y + dy < image.height() && qGray(image.pixel(x, y + dy)) < 100) return true;
  }
  return false;
}

TEST_F(ObjectsTest, ObjectsBelowHiddenEmptyRowsStayAtTheirRowsAfterTheIdleCompaction) {
  // Rows 10..19 hidden and without cells, a text beside each of the others.
  CMyDB* db = m_form->CurrentDB();
  constexpr int kRows = 60, kFirstHidden = 10, kHidden = 10;
  for (int r = 0; r < kRows; ++r) {
    if (r >= kFirstHidden && r < kFirstHidden + kHidden) continue;
    ASSERT_EQ(db->SetCellText(0, r, (u"row" + plat::IntToText(r)).c_str(), 1), 0);
  }
  db->FlushRecord();
  for (int r = kFirstHidden; r < kFirstHidden + kHidden; ++r) ASSERT_TRUE(db->SetRecordHidden(r, true));

  // Scrolled down to row 31, a box drawn from beside row 40 to beside row 42.
  m_form->MoveCursor(2, 2 * kRows);
  m_form->MoveCursor(2, 31);
  ASSERT_EQ(m_form->Grid()->GetRowsScrolled(), 31);
  const QPoint from = Centre(2, 40), to = Centre(4, 42);
  ASSERT_NE(DrawBox(2, 40, 4, 42), nullptr);

  for (int i = 0; i < 10; ++i) m_main->CompactIdleRows();
  for (int r = kFirstHidden; r < kFirstHidden + kHidden; ++r) ASSERT_TRUE(db->IsRecordCompact(r)) << r;
  m_form->Redraw(0);
  ASSERT_EQ(m_form->Grid()->GetRowsScrolled(), 31);

  // Drawn where it was drawn: its top edge crosses the middle of the box.
  const QImage& shown = m_form->Grid()->BackBuffer();
  EXPECT_TRUE(DarkNear(shown, (from.x() + to.x()) / 2, from.y()));
  // Hit there: a click away from it drops the selection, a click inside it selects it.
  QTest::mouseClick(m_area, Qt::LeftButton, Qt::NoModifier, Centre(7, 34));
  ASSERT_EQ(m_form->ObjectController().CountSelected(), 0);
  QTest::mouseClick(m_area, Qt::LeftButton, Qt::NoModifier, (from + to) / 2);
  EXPECT_EQ(m_form->ObjectController().CountSelected(), 1);
}

}  // namespace
}  // namespace mainwin_test
