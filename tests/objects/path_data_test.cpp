/*
 * Tests for loading and drawing shape sets from .mkp files, and for the dialog that lists those
 * files and previews one. PathDataTest builds file bytes with the objtest helpers, writes them to
 * a temporary folder and loads them into one CMyPathData. It then checks the shapes' line layout,
 * the error codes and the pixels that Draw leaves in a back buffer. SelKigoTest points the program
 * folder at a temporary folder holding good and broken files, then drives TfrmSelKigo through its
 * list, its buttons and its paint handler.
 */
#include "objects/core/path_data.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <set>

#include "obj_test_util.h"
#include "objects/sel_kigo.h"
#include "platform/base/prompt.h"
#include "platform/ui/canvas.h"

using namespace objtest;

namespace {

class PathDataTest : public ::testing::Test {
 protected:
  // Each test gets a fresh folder, so files written by one test never reach another.
  void SetUp() override { dir = MakeTempDir(); }
  // Every load goes through the same file name, so a later call overwrites the earlier bytes; the
  // result is Load's own code.
  int LoadBytes(const Bytes& bytes) {
    WriteFile(dir + u"set.mkp", bytes);
    return set.Load(dir + u"set.mkp");
  }
  // One shape of the given size holding the elements, and the end record.
  static Bytes OneShape(int32_t w, int32_t h, std::initializer_list<Elem> elems, uint8_t flags = 0,
                        uint32_t fill = 0, uint32_t pen = 0, uint8_t margin = 0) {
    // The header's element count is taken from elems.size(), so the declared count always matches
    // the type-25 records that follow before the end record.
    Bytes b = Join({MkpHead(), ShapeRecord(ShapeHeader(w, h, int32_t(elems.size()), flags, margin, fill, 0, pen), u"s")});
    for (const Elem& e : elems) b = Join({b, Record(25, ElemData(e))});
    return Join({b, Record(0, {})});
  }
  // Draws shape 0 into the box (x, y, w, h) on a square buffer of the given size, for pixel
  // checks.
  QImage DrawShape(int x, int y, int w, int h, int size = 40) {
    QImage image = plat::MakeBackBuffer(size, size);
    plat::Canvas dc(image);
    set.Draw(dc, 0, x, y, w, h);
    return image;
  }
  std::u16string dir;
  CMyPathData set;
};

TEST_F(PathDataTest, ShippedSetLoadsWithEveryElementKind) {
  std::u16string path = plat::ProgramFolder() + u"../bin/data/default.mkp";
  ASSERT_EQ(set.Load(path), 0);
  ASSERT_GE(set.GetCount(), 10);
  std::u16string title;
  ASSERT_TRUE(CMyPathData::ReadTitle(path, title));
  EXPECT_FALSE(title.empty());
  std::set<int> types, fillKinds;
  bool bezier = false, plainCurve = false;
  for (int n = 0; n < set.GetCount(); ++n) {
    int start = set.GetShapeStart(n);
    ASSERT_GE(start, 0);
    EXPECT_FALSE(set.GetShapeName(n).empty());
    PathShape s;
    // A shape's line in the element list holds its PathShape header; its elements take the next
    // elementCount lines.
    std::memcpy(&s, set.GetElementList().GetData(start), sizeof s);
    EXPECT_GT(s.width, 0);
    for (int i = 1; i <= s.elementCount; ++i) {
      PathElement e;
      // Every element line must be exactly 60 bytes, the size the memcpy below relies on.
      ASSERT_EQ(set.GetElementList().GetLineLen(start + i), 60);
      std::memcpy(&e, set.GetElementList().GetData(start + i), sizeof e);
      types.insert(e.type);
      if (e.type == kElemEndPath) fillKinds.insert(e.fillKind);
      if (e.type == kElemCurve) (e.flags & kElemBezier ? bezier : plainCurve) = true;
    }
  }
  for (int t : {0, 1, 2, 3, 10, 20, 50, 51}) EXPECT_TRUE(types.count(t)) << t;
  for (int k : {0, 1, 2, 5, 6}) EXPECT_TRUE(fillKinds.count(k)) << k;
  EXPECT_TRUE(bezier && plainCurve);
  // Indexes one past the end and below zero both give -1.
  EXPECT_EQ(set.GetShapeStart(set.GetCount()), -1);
  EXPECT_EQ(set.GetShapeStart(-1), -1);
}

TEST_F(PathDataTest, UnknownRecordsAreSkippedBetweenShapes) {
  Bytes b = Join({MkpHead(), ShapeRecord(ShapeHeader(10, 10, 1), u"一"), Record(25, ElemData({0, 0, 0, 5, 5})),
                  Record(7, Bytes(10, 0xEE)), ShapeRecord(ShapeHeader(20, 20, 0), u"二"), Record(0, {})});
  ASSERT_EQ(LoadBytes(b), 0);
  ASSERT_EQ(set.GetCount(), 2);
  EXPECT_EQ(set.GetShapeStart(0), 0);
  EXPECT_EQ(set.GetShapeStart(1), 2);
  EXPECT_EQ(set.GetShapeName(1), u"二");
}

TEST_F(PathDataTest, BrokenFilesGiveTheirCode) {
  Bytes head = MkpHead();
  Bytes shape = ShapeRecord(ShapeHeader(10, 10, 1), u"x");
  Bytes elem = Record(25, ElemData({0, 0, 0, 5, 5}));
  Bytes wrongMagic = head;
  wrongMagic[2] = 'Q';
  Bytes shortShape = Record(20, Bytes(200, 0));
  Bytes shortElem = Record(25, Bytes(59, 0));
  Bytes cutData = Join({head, shape});
  cutData.resize(cutData.size() - 10);
  // keepsOld marks the failures after which the earlier one-shape set is still there; in the other
  // cases the set is left empty.
  struct Case {
    const char* name;
    Bytes bytes;
    int code;
    bool keepsOld;
  } cases[] = {
      {"short header", Bytes(head.begin(), head.begin() + 8), -2, true},
      {"wrong magic", wrongMagic, -3, true},
      {"short title block", Bytes(head.begin(), head.begin() + 100), -13, true},
      {"ends after title", head, -4, false},
      {"no end record", Join({head, shape, elem}), -4, false},
      {"data cut", cutData, -5, false},
      {"shape record size", Join({head, shortShape, Record(0, {})}), -6, false},
      {"element first", Join({head, elem, Record(0, {})}), -10, false},
      {"element record size", Join({head, shape, shortElem, Record(0, {})}), -11, false},
  };
  Bytes good = Join({head, shape, elem, Record(0, {})});
  for (const Case& c : cases) {
    // The good file is reloaded before each case, so keepsOld is judged against a set of exactly
    // one shape.
    ASSERT_EQ(LoadBytes(good), 0);
    EXPECT_EQ(LoadBytes(c.bytes), c.code) << c.name;
    EXPECT_EQ(set.GetCount(), c.keepsOld ? 1 : 0) << c.name;
  }
  // A missing file gives -1 and also empties the set.
  EXPECT_EQ(set.Load(dir + u"missing.mkp"), -1);
  EXPECT_EQ(set.GetCount(), 0);
}

TEST_F(PathDataTest, ShapePointsLandAtTheirScaledPosition) {
  // Shape 100 x 50 into 20 x 10 at (5, 5): its point (50, 25) is drawn at (15, 10).
  ASSERT_EQ(LoadBytes(OneShape(100, 50, {{0, 50, 25, 100, 25}}, kShapePen, 0, 0x0000FF)), 0);
  QImage image = DrawShape(5, 5, 20, 10);
  EXPECT_EQ(Pixel(image, 15, 10), 0x0000FFu);
  // Scaling by 0.2 puts the end point (100, 25) at (25, 10). Pixel 14 lies left of the start and
  // stays white; pixel 24 lies on the line and is drawn.
  EXPECT_EQ(Pixel(image, 14, 10), 0xFFFFFFu);
  EXPECT_EQ(Pixel(image, 24, 10), 0x0000FFu);
}

// With no shape flags the default colours apply. The fill kind is the twelfth field of element 51,
// which closes the rectangle opened by element 50.
TEST_F(PathDataTest, DefaultColoursWithoutFlagsAndEachFillKind) {
  struct Case {
    int kind;
    uint32_t edge, inside;
  } cases[] = {
      {3, 0x7C4000, 0xFFF0E1},  // stroke and fill
      {1, 0x7C4000, 0xFFFFFF},  // stroke only
      {2, 0xFFF0E1, 0xFFF0E1},  // fill only
      {6, 0xFFF0E1, 0xFFF0E1},
  };
  for (const Case& c : cases) {
    // The 10 x 10 shape is drawn at scale 2, so (10, 10) is inside the rectangle and (10, 0) is on
    // its top edge.
    ASSERT_EQ(LoadBytes(OneShape(10, 10, {{50}, {1, 0, 0, 10, 10}, {51, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, c.kind}})), 0);
    QImage image = DrawShape(0, 0, 20, 20);
    EXPECT_EQ(Pixel(image, 10, 10), c.inside) << c.kind;
    EXPECT_EQ(Pixel(image, 10, 0), c.edge) << c.kind;
  }
}

TEST_F(PathDataTest, ElementOwnFillColourIsUsedForItsPath) {
  // kElemOwnFill makes the element's colour 0x00FF00 win over the shape's fill 0x0000FF.
  ASSERT_EQ(LoadBytes(OneShape(10, 10, {{50}, {1, 0, 0, 10, 10}, {51, 0, 0, 0, 0, 0, 0, 0, 0, kElemOwnFill, 0x00FF00, 3}},
                               kShapeFill, 0x0000FF)),
            0);
  EXPECT_EQ(Pixel(DrawShape(0, 0, 20, 20), 10, 10), 0x00FF00u);
}

TEST_F(PathDataTest, ZeroLengthLinesDrawNothingAndMarkersDrawTheirSquare) {
  // At scale 2 the zero-length line sits at (4, 4), and the type-20 marker at (5, 5) lands at (10,
  // 10).
  ASSERT_EQ(LoadBytes(OneShape(10, 10, {{0, 2, 2, 2, 2}, {20, 5, 5, 5, 5}})), 0);
  QImage image = DrawShape(0, 0, 20, 20);
  // The marker's square: 7 x 7 pixels around (10, 10), red, hollow.
  EXPECT_EQ(Pixel(image, 7, 7), 0x0000FFu);
  EXPECT_EQ(Pixel(image, 13, 13), 0x0000FFu);
  EXPECT_EQ(Pixel(image, 13, 7), 0x0000FFu);
  EXPECT_EQ(Pixel(image, 10, 10), 0xFFFFFFu);
  EXPECT_EQ(Pixel(image, 4, 4), 0xFFFFFFu);  // the zero-length line
}

TEST_F(PathDataTest, PointsFarOutsideTheShapeAreDrawnQuickly) {
  // Coordinates near the int limit: no overflow, and no walk through billions of pixels.
  ASSERT_EQ(LoadBytes(OneShape(10, 10, {{0, 0, 0, 2000000000, 1999999999}, {1, -2000000000, 5, 2000000000, 7}})), 0);
  QImage image = DrawShape(0, 0, 20, 20);
  // The first line starts at the origin, so a drawn pixel at (0, 0) shows the far-off line was
  // still clipped into the box.
  EXPECT_NE(Pixel(image, 0, 0), 0xFFFFFFu);
}

TEST_F(PathDataTest, ShapesWithoutExtentOrWithMissingElementsAreSafe) {
  // Width 0 would divide by zero; a count of 50 with one element present draws that one.
  ASSERT_EQ(LoadBytes(OneShape(0, 10, {{0, 0, 0, 10, 10}})), 0);
  QImage blank = plat::MakeBackBuffer(40, 40);
  // A zero-width shape must leave the buffer equal to a fresh one.
  EXPECT_EQ(DrawShape(0, 0, 20, 20), blank);
  Bytes b = Join({MkpHead(), ShapeRecord(ShapeHeader(10, 10, 50), u"x"), Record(25, ElemData({0, 0, 5, 10, 5})),
                  Record(0, {})});
  ASSERT_EQ(LoadBytes(b), 0);
  // The element from (0, 5) to (10, 5) lands on row 10 at scale 2.
  EXPECT_NE(Pixel(DrawShape(0, 0, 20, 20), 5, 10), 0xFFFFFFu);
}

class SelKigoTest : public ::testing::Test {
 protected:
  // Of the files written, the test below expects only a.mkp and the 30-character name (26 + 4) in
  // the list. The 31-character name, the file with no end record, the one with a broken first byte
  // and the .txt file must all stay out.
  void SetUp() override {
    dir = MakeTempDir();
    plat::MakeFolder(dir + u"data");
    plat::SetProgramFolderForTests(dir);
    Bytes one = Join({MkpHead(u"一つ目"), ShapeRecord(ShapeHeader(10, 10, 1), u"a"),
                      Record(25, ElemData({1, 0, 0, 10, 10})), Record(0, {})});
    WriteFile(dir + u"data/a.mkp", one);
    WriteFile(dir + u"data/" + std::u16string(26, u'b') + u".mkp", Join({MkpHead(u"三十文字"), Record(0, {})}));
    WriteFile(dir + u"data/" + std::u16string(27, u'c') + u".mkp", Join({MkpHead(u"三十一文字"), Record(0, {})}));
    Bytes noEnd = MkpHead(std::u16string(64, u'x'));
    WriteFile(dir + u"data/untitled.mkp", noEnd);
    Bytes bad = one;
    bad[0] = 'X';
    WriteFile(dir + u"data/bad.mkp", bad);
    WriteFile(dir + u"data/other.txt", one);
  }
  // Resets the program folder so later tests do not read this temporary one.
  void TearDown() override { plat::SetProgramFolderForTests(u""); }
  // Records each prompt the dialog raises, so the tests can check its text and caption.
  plat::ScriptedPrompt prompt;
  std::u16string dir;
};

TEST_F(SelKigoTest, ListsReadableSetsWithShortNamesByTitle) {
  // The list shows each file's title, not its file name, while FileNames keeps the names in the
  // same order.
  TfrmSelKigo dlg(nullptr);
  ASSERT_EQ(dlg.lst_Select->count(), 2);
  EXPECT_EQ(dlg.lst_Select->item(0)->text().toStdU16String(), u"一つ目");
  EXPECT_EQ(dlg.lst_Select->item(1)->text().toStdU16String(), u"三十文字");
  EXPECT_EQ(dlg.FileNames()[0], u"a.mkp");
}

TEST_F(SelKigoTest, OkWithoutChoiceWarnsThenReturnsTheChosenPath) {
  TfrmSelKigo dlg(nullptr);
  // The zero-delay timer runs once exec has started its event loop. The first OK, with no row
  // chosen, raises exactly one warning; the second OK closes the dialog with result 1.
  QTimer::singleShot(0, [&] {
    QTest::mouseClick(dlg.cmd_Ok, Qt::LeftButton);
    dlg.lst_Select->setCurrentRow(0);
    QTest::mouseClick(dlg.cmd_Ok, Qt::LeftButton);
  });
  dlg.exec();
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, u"選択してください。");
  EXPECT_EQ(prompt.Requests()[0].caption, u"注意");
  EXPECT_EQ(dlg.GetOkResult(), 1);
  EXPECT_EQ(dlg.GetFilePath(), dir + u"data/a.mkp");
}

TEST_F(SelKigoTest, PreviewDrawsTheSelectedSetAndCancelGivesZero) {
  TfrmSelKigo dlg(nullptr);
  dlg.lst_Select->setCurrentRow(0);
  ASSERT_EQ(dlg.Preview()->GetCount(), 1);
  QImage image = plat::MakeBackBuffer(100, 100);
  dlg.pai_ToolPaint(image);
  // 0x7C4000 is the default edge colour seen in the colour test above, here at the rectangle's
  // corner inside the preview's first cell.
  EXPECT_EQ(Pixel(image, 2, 2), 0x7C4000u);  // the rectangle's corner at the first cell
  QTimer::singleShot(0, [&] { QTest::mouseClick(dlg.cmd_Cancel, Qt::LeftButton); });
  dlg.exec();
  EXPECT_EQ(dlg.GetOkResult(), 0);
}

}  // namespace
