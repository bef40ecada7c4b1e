// A book window with one sheet opened from a book file, and the mouse on its grid area: drawing
// objects armed from the palette and drawn with a drag, and the sheet's object list.
#pragma once
#include <QTest>

#include "mainwin/book_window/book_grid.h"
#include "book/book_info.h"
#include "mainwin_fixture.h"
#include "objects/core/obj_list.h"
#include "palette_fixture.h"

namespace mainwin_test {

class ObjectsTest : public MainWinTest {
 protected:
  void SetUp() override {
    MainWinTest::SetUp();
    m_book = MakeBookFile("objects.kav", {u"S1"});
    ASSERT_EQ(m_form->OpenBook(m_book.c_str()), 0);
    m_area = m_form->findChild<QWidget*>(QStringLiteral("pai_Grid"));
    ASSERT_NE(m_area, nullptr);
  }
  QPoint Centre(int col, int row) {
    QRect r;
    EXPECT_TRUE(m_form->Grid()->GetCellRect(col, row, &r));
    return r.center();
  }
  void Palette(int col, int row) { PressPaletteCell(m_form, col, row); }
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(m_area, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(m_area, (from + to) / 2);
    QTest::mouseMove(m_area, to);
    QTest::mouseRelease(m_area, Qt::LeftButton, Qt::NoModifier, to);
  }
  CMyObjList* List() {
    SheetInfo* info = mainwin_core::SheetAt(m_form->Book()->sheets, 0);
    return info ? info->objects : nullptr;
  }
  // Draws a text box over the cells from (c1, r1) to (c2, r2) with the object palette.
  CMyObj* DrawBox(int c1, int r1, int c2, int r2) {
    Palette(2, 0);  // object palette
    Palette(2, 3);  // text box
    Drag(Centre(c1, r1), Centre(c2, r2));
    CMyObjList* list = List();
    return list && list->GetCount() > 0 ? list->GetAt(list->GetCount() - 1) : nullptr;
  }
  std::u16string m_book;
  QWidget* m_area = nullptr;
};

}  // namespace mainwin_test
