// The object side of the tool palette: the symbol set's figures painted into the object palette,
// a figure armed and drawn, another set chosen; the format palette's object rows; and alignment,
// colours and fonts going to the selected drawing objects instead of the cells.
#include <QImage>
#include <QListWidget>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "book_window_objects_fixture.h"
#include "objects/core/path_data.h"
#include "objects/obj_syori.h"
#include "objects/obj_test_util.h"
#include "objects/sel_kigo.h"
#include "platform/ui/font_desc.h"
#include "platform/ui/qstring_text.h"

namespace mainwin_test {
namespace {

// Symbol sets of filled squares, one colour (COLORREF) a figure.
objtest::Bytes SquareSet(const std::vector<uint32_t>& colours, std::u16string_view title) {
  using namespace objtest;
  objtest::Bytes b = MkpHead(title);
  for (uint32_t colour : colours) {
    b = Join({b, ShapeRecord(ShapeHeader(10, 10, 3, kShapeFill | kShapePen, 0, colour, 0, colour), u"四角"),
              Record(25, ElemData({kElemBeginPath})), Record(25, ElemData({kElemRect, 0, 0, 10, 10})),
              Record(25, ElemData({kElemEndPath, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}))});
  }
  return Join({b, Record(0, {})});
}

class PaletteObjects : public ObjectsTest {
 protected:
  // Writes a set into the program's data folder.
  void WriteSet(const std::string& name, const std::vector<uint32_t>& colours, std::u16string_view title) {
    std::filesystem::create_directories(m_dir / "data");
    objtest::WriteFile(Path("data/" + name), SquareSet(colours, title));
  }
  // The program started again, so that the new window loads its set, with the book open.
  void Reopen() {
    Restart();
    ASSERT_EQ(m_form->OpenBook(m_book.c_str()), 0);
    m_area = m_form->findChild<QWidget*>(QStringLiteral("pai_Grid"));
  }
  QImage PaletteImage() {
    ToolPalette* box = m_form->ToolPaletteBox();
    QImage image(box->size(), QImage::Format_RGB32);
    box->render(&image);
    return image;
  }
  // The colour at the middle of the square of figure i of the page.
  static uint32_t FigureCentre(const QImage& image, int i) {
    return objtest::Pixel(image, 2 + 21 * (i % 4) + 8, 149 + 21 * (i / 4) + 8);
  }
  CellFormat Cell00() { return FormatOfCell(*m_form->CurrentDB(), 0, 0); }
  static std::vector<uint8_t> FormatBytes(const CellFormat& f) {
    const auto* p = reinterpret_cast<const uint8_t*>(&f);
    return {p, p + sizeof f};
  }
  // Two boxes, both selected, and the cursor on a cell with a text.
  void TwoSelectedBoxes() {
    ASSERT_NE(DrawBox(1, 1, 2, 2), nullptr);
    ASSERT_NE(DrawBox(4, 4, 5, 6), nullptr);
    m_form->MoveCursor(0, 0);
    m_form->SetCursorCellText(u"セル");
    List()->SelectAll();
    ASSERT_EQ(m_form->ObjectController().CountSelected(), 2);
    Palette(0, 0);  // back to the format palette
  }
  CMyObj* Object(int i) { return List()->GetAt(i); }
};

TEST_F(PaletteObjects, FiguresArePaintedAndOneIsArmedAndDrawn) {
  const std::vector<uint32_t> colours = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF};
  WriteSet("default.mkp", colours, u"既定");
  Reopen();
  ASSERT_EQ(m_form->SymbolSet().GetCount(), 5);
  // The format palette shows no figures.
  EXPECT_NE(FigureCentre(PaletteImage(), 0), colours[0]);
  Palette(2, 0);
  const QImage image = PaletteImage();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(FigureCentre(image, i), colours[size_t(i)]) << i;
  EXPECT_EQ(FigureCentre(image, 5), 0xFFFFFFu);

  // Row 8 column 0 is figure 4; the drag draws it as a figure object in the shape's colours.
  m_form->SetModifiedMark(0);
  Palette(0, 8);
  EXPECT_TRUE(m_form->ObjectController().IsCreating());
  Drag(Centre(1, 1), Centre(3, 4));
  ASSERT_NE(List(), nullptr);
  ASSERT_EQ(List()->CountLive(), 1);
  EXPECT_EQ(Object(0)->GetKind(), kObjFigure);
  EXPECT_GE(Object(0)->GetFigureIndex(), 0);
  EXPECT_EQ(Object(0)->GetBackColor(), colours[4]);
  EXPECT_EQ(m_form->Book()->modified, 1);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(PaletteObjects, FigureCellsPastTheSetDoNothing) {
  // No set in the program folder: the window starts with an empty set and says nothing.
  EXPECT_EQ(m_form->SymbolSet().GetCount(), 0);
  Palette(2, 0);
  Palette(0, 7);
  EXPECT_FALSE(m_form->ObjectController().IsCreating());

  WriteSet("default.mkp", {0x0000FF, 0x00FF00}, u"既定");
  Reopen();
  Palette(2, 0);
  for (QPoint cell : {QPoint(2, 7), QPoint(0, 8), QPoint(3, 17)}) {
    SCOPED_TRACE(testing::Message() << "column " << cell.x() << " row " << cell.y());
    Palette(cell.x(), cell.y());
    EXPECT_FALSE(m_form->ObjectController().IsCreating());
  }
  Palette(1, 7);
  EXPECT_TRUE(m_form->ObjectController().IsCreating());
  EXPECT_TRUE(Texts().empty());
}

TEST_F(PaletteObjects, ChooserLoadsAnotherSetAndCancelKeepsTheSet) {
  WriteSet("default.mkp", {0x0000FF, 0x00FF00, 0xFF0000}, u"既定");
  WriteSet("other.mkp", {0x00FFFF}, u"他の記号");
  Reopen();
  Palette(2, 0);
  bool confirm = false;
  int opened = 0;
  m_form->SetDialogRunner([&](QDialog& d) {
    auto& chooser = dynamic_cast<TfrmSelKigo&>(d);
    ++opened;
    const auto& files = chooser.FileNames();
    const auto other = std::find(files.begin(), files.end(), u"other.mkp");
    ASSERT_NE(other, files.end());
    chooser.lst_Select->setCurrentRow(int(other - files.begin()));
    if (confirm) {
      chooser.cmd_OkClick();
    } else {
      chooser.cmd_CancelClick();
    }
  });
  Palette(0, 6);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(m_form->SymbolSet().GetCount(), 3);
  confirm = true;
  Palette(1, 6);
  EXPECT_EQ(opened, 2);
  ASSERT_EQ(m_form->SymbolSet().GetCount(), 1);
  const QImage image = PaletteImage();
  EXPECT_EQ(FigureCentre(image, 0), 0x00FFFFu);
  EXPECT_EQ(FigureCentre(image, 1), 0xFFFFFFu);
  // Columns 2-3 of the row are its caption only.
  Palette(2, 6);
  EXPECT_EQ(opened, 2);
  // The new set's figure is what the next drag draws.
  Palette(0, 7);
  Drag(Centre(1, 1), Centre(2, 2));
  ASSERT_EQ(List()->CountLive(), 1);
  EXPECT_EQ(Object(0)->GetBackColor(), 0x00FFFFu);
}

TEST_F(PaletteObjects, FormatPaletteObjectRowsArmTheirKinds) {
  struct Case {
    int col, row;
    int kind, subType, type;
  } cases[] = {
      {0, 19, kObjBlockArrow, 0, 0}, {1, 19, kObjLine, 0, 0},    {2, 19, kObjCallout, 0, 0},
      {0, 20, kObjTextBox, 0, 1},    {1, 20, kObjTextBox, 1, 1}, {2, 20, kObjTextBox, 0, 0},
      {3, 20, kObjTextBox, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.col);
    Palette(c.col, c.row);
    EXPECT_TRUE(m_form->ObjectController().IsCreating());
    const int before = List()->CountLive();
    Drag(Centre(1, 1), Centre(3, 3));
    ASSERT_EQ(List()->CountLive(), before + 1);
    const ObjAttributes& a = List()->GetAt(List()->GetCount() - 1)->GetAttributes();
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(a.subType, c.subType);
    EXPECT_EQ(a.type, c.type);
  }
  // The picture cell asks for the picture at once and places it at the cursor.
  QImage picture(30, 20, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(plat::ToQString(Path("pic.jpg")), "JPG"));
  QStringList patterns;
  m_form->SetKindChooser([&](TfrmData::FileKindDialog& d) {
    patterns = d.patterns;
    return plat::ToQString(Path("pic.jpg"));
  });
  const int before = List()->CountLive();
  Palette(3, 19);
  EXPECT_FALSE(m_form->ObjectController().IsCreating());
  ASSERT_EQ(List()->CountLive(), before + 1);
  EXPECT_EQ(List()->GetAt(List()->GetCount() - 1)->GetKind(), kObjImage);
  EXPECT_TRUE(patterns.join(' ').contains(QStringLiteral("*.jpg")));
  EXPECT_TRUE(Texts().empty());
}

// With objects selected, alignment and colour cells change the objects and leave the cells; the
// thousands separator does nothing; the default colours stay cell formats.
TEST_F(PaletteObjects, SelectedObjectsTakeAlignmentAndColoursInsteadOfTheCells) {
  TwoSelectedBoxes();
  m_form->ToolPaletteBox()->SetColorChooser([](int32_t& colour) {
    colour = 0x336699;
    return true;
  });
  struct Case {
    int col, row;
    std::function<void(const CMyObj&)> check;
  } cases[] = {
      {0, 12, [](const CMyObj& o) { EXPECT_EQ(o.GetBackColor(), 0xFFFFFFu); }},
      {1, 11, [](const CMyObj& o) { EXPECT_EQ(o.GetBackColor(), 0x241CEDu); }},
      {3, 14, [](const CMyObj& o) { EXPECT_EQ(o.GetBackColor(), 0xC1F9EBu); }},
      {2, 10, [](const CMyObj& o) { EXPECT_EQ(o.GetBackColor(), 0x336699u); }},
      {0, 17, [](const CMyObj& o) { EXPECT_EQ(o.GetPenColor(), 0x150088u); }},
      {1, 16, [](const CMyObj& o) { EXPECT_EQ(o.GetPenColor(), 0x241CEDu); }},
      {3, 17, [](const CMyObj& o) { EXPECT_EQ(o.GetPenColor(), 0xFFFFFFu); }},
      {2, 15, [](const CMyObj& o) { EXPECT_EQ(o.GetPenColor(), 0x336699u); }},
      {0, 4, [](const CMyObj& o) { EXPECT_EQ(o.GetAttributes().hAlign, 0); }},
      {2, 4, [](const CMyObj& o) { EXPECT_EQ(o.GetAttributes().hAlign, 2); }},
      {1, 4, [](const CMyObj& o) { EXPECT_EQ(o.GetAttributes().hAlign, 1); }},
      {3, 4, [](const CMyObj& o) { EXPECT_EQ(o.GetAttributes().hAlign, 0); }},
      {0, 5, [](const CMyObj& o) { EXPECT_EQ(o.GetAttributes().vAlign, 0); }},
      {2, 5, [](const CMyObj& o) { EXPECT_EQ(o.GetAttributes().vAlign, 2); }},
      {1, 5, [](const CMyObj& o) { EXPECT_EQ(o.GetAttributes().vAlign, 1); }},
  };
  const std::vector<uint8_t> plain = FormatBytes(Cell00());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.col);
    m_form->SetModifiedMark(0);
    Palette(c.col, c.row);
    c.check(*Object(0));
    c.check(*Object(1));
    EXPECT_EQ(FormatBytes(Cell00()), plain);
    // Objects are kept only with the book: the change must mark it.
    EXPECT_EQ(m_form->Book()->modified, 1);
    EXPECT_EQ(m_form->StatusText(2), QStringLiteral("変更あり"));
  }

  // The thousands separator changes neither the cells nor the objects.
  const ObjAttributes before = Object(0)->GetAttributes();
  m_form->SetModifiedMark(0);
  Palette(1, 2);
  EXPECT_EQ(FormatBytes(Cell00()), plain);
  EXPECT_EQ(std::memcmp(&before, &Object(0)->GetAttributes(), sizeof before), 0);
  EXPECT_EQ(m_form->Book()->modified, 0);

  // The default background is a cell format whether objects are selected or not.
  List()->ClearSelection();
  Palette(1, 11);
  EXPECT_TRUE(Cell00().colorFlags & kFormatOwnBackColor);
  List()->SelectAll();
  Palette(0, 11);
  EXPECT_FALSE(Cell00().colorFlags & kFormatOwnBackColor);
  EXPECT_EQ(Object(0)->GetBackColor(), 0x336699u);
}

// Dark pixels inside palette cell (col, row), its raised edge left out.
int InkInCell(const QImage& image, int col, int row) {
  int ink = 0;
  for (int y = 2; y < ToolPalette::kCell - 2; ++y) {
    for (int x = 2; x < ToolPalette::kCell - 2; ++x) {
      if (qGray(image.pixel(col * ToolPalette::kCell + x, row * ToolPalette::kCell + y)) < 0x90) ++ink;
    }
  }
  return ink;
}

// The object palette's lines and block arrows: each cell draws the object it arms, so of each
// pair the cell whose object has a head shows more ink than its partner without one.
TEST_F(PaletteObjects, LineAndArrowCellsShowTheHeadTheirObjectGets) {
  struct Case {
    int col;
    int kind;
    bool head;
  } cases[] = {
      {0, kObjBlockArrow, false},
      {1, kObjBlockArrow, true},
      {2, kObjLine, false},
      {3, kObjLine, true},
  };
  Palette(2, 0);
  const QImage image = PaletteImage();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row 5 column " << c.col);
    Palette(c.col, 5);
    const int before = List() ? List()->CountLive() : 0;
    Drag(Centre(1, 1), Centre(3, 3));
    ASSERT_EQ(List()->CountLive(), before + 1);
    const CMyObj& o = *List()->GetAt(List()->GetCount() - 1);
    EXPECT_EQ(o.GetKind(), c.kind);
    const bool head = c.kind == kObjLine ? o.GetEndHead() != kHeadNone : o.GetArrowShape() == 0;
    EXPECT_EQ(head, c.head);
  }
  EXPECT_GT(InkInCell(image, 1, 5), InkInCell(image, 0, 5) + 8);
  EXPECT_GT(InkInCell(image, 3, 5), InkInCell(image, 2, 5) + 8);
  // The elbow connectors all end in a head: none of them is drawn as a plain line.
  for (int col = 0; col < 4; ++col) EXPECT_GT(InkInCell(image, col, 4), InkInCell(image, 2, 5) + 8) << col;
}

TEST_F(PaletteObjects, ObjectFontStartsFromTheFirstAndGoesToEverySelected) {
  TwoSelectedBoxes();
  plat::LogFontW first = Object(0)->GetFont();
  first.SetFace(u"Noto Serif CJK JP");
  Object(0)->SetFont(first);
  Object(0)->SetFontColor(0x0000AA);
  const auto cellFont = Cell00().font;
  QString startFamily;
  int startPoints = 0;
  int64_t startColour = -1;
  QString answer = QStringLiteral("Noto Sans CJK JP");
  int asked = 0;
  plat::SetFontAnswer([&](QFont& font, uint32_t* colour) {
    ++asked;
    startFamily = font.family();
    startPoints = font.pointSize();
    startColour = colour ? int64_t(*colour) : -1;
    font.setFamily(answer);
    font.setPointSize(15);
    *colour = 0x123456;
    return true;
  });
  m_form->SetModifiedMark(0);
  Palette(3, 15);
  EXPECT_EQ(startFamily, QStringLiteral("Noto Serif CJK JP"));
  EXPECT_EQ(startPoints, 9);  // the object's 12 pixels
  EXPECT_EQ(startColour, 0x0000AA);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(std::u16string(Object(i)->GetFont().Face()), u"Noto Sans CJK JP") << i;
    EXPECT_EQ(Object(i)->GetFont().lfHeight, -20) << i;
    EXPECT_EQ(Object(i)->GetFontColor(), 0x123456u) << i;
  }
  EXPECT_EQ(Cell00().font, cellFont);
  EXPECT_EQ(m_form->Book()->modified, 1);

  // An empty face name is refused and changes nothing.
  answer.clear();
  Palette(3, 15);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"フォント名がありません。"}));
  EXPECT_EQ(std::u16string(Object(1)->GetFont().Face()), u"Noto Sans CJK JP");

  // Without a selected object the command does not ask.
  List()->ClearSelection();
  m_form->ChooseObjectFont();
  EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace mainwin_test
