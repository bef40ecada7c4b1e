// Drawing objects in the book window: armed from the object palette, drawn and moved with the
// mouse, kept in the book file, deleted by key, the object menu's enabling and its refusals, and
// pictures placed as private JPEG copies.
#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include "dialogs/memo_dialog.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "book/book_info.h"
#include "mainwin/book_window/tool_palette.h"
#include "platform/ui/qstring_text.h"
#include "book_window_objects_fixture.h"
#include "objects/core/obj_list.h"
#include "objects/core/obj_temp.h"
#include "objects/obj_syori.h"

namespace mainwin_test {
namespace {

TEST_F(ObjectsTest, ArmedBoxIsDrawnMovedSavedAndOpenedAgain) {
  CMyObj* box = DrawBox(1, 1, 3, 4);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetKind(), kObjTextBox);
  EXPECT_EQ(List()->CountLive(), 1);
  EXPECT_FALSE(m_form->ObjectController().IsCreating());
  EXPECT_EQ(m_form->Book()->modified, 1);

  // Moving it by its body: a click outside deselects, a drag from inside moves it.
  const int x1 = box->GetX1(), y1 = box->GetY1();
  QTest::mouseClick(m_area, Qt::LeftButton, Qt::NoModifier, Centre(6, 8));
  EXPECT_EQ(m_form->ObjectController().CountSelected(), 0);
  Drag(Centre(2, 2), Centre(4, 3));
  EXPECT_GT(box->GetX1(), x1);
  EXPECT_GT(box->GetY1(), y1);
  // The drag moved the object, not the cell selection.
  EXPECT_NE(m_form->Grid()->GetSelectionState(), 2);
  const int mx = box->GetX1(), my = box->GetY1();

  ASSERT_EQ(m_form->SaveBook(0), 0);
  Restart();
  ASSERT_EQ(m_form->OpenBook(m_book.c_str()), 0);
  ASSERT_NE(List(), nullptr);
  ASSERT_EQ(List()->CountLive(), 1);
  EXPECT_EQ(List()->GetAt(0)->GetX1(), mx);
  EXPECT_EQ(List()->GetAt(0)->GetY1(), my);
}

TEST_F(ObjectsTest, DeleteKeyRemovesTheSelectedObjectOnly) {
  CMyObj* a = DrawBox(1, 1, 2, 2);
  CMyObj* b = DrawBox(4, 4, 5, 6);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The last drawn is selected; select the first instead.
  QTest::mouseClick(m_area, Qt::LeftButton, Qt::NoModifier, Centre(8, 9));
  QTest::mouseClick(m_area, Qt::LeftButton, Qt::NoModifier, (Centre(1, 1) + Centre(2, 2)) / 2);
  ASSERT_EQ(m_form->ObjectController().CountSelected(), 1);
  QTest::keyClick(m_form, Qt::Key_Delete);
  EXPECT_FALSE(a->IsLive());
  EXPECT_TRUE(b->IsLive());
  // With no object selected, Delete goes back to the cells.
  m_form->SetCursorCellText(u"x");
  QTest::keyClick(m_form, Qt::Key_Delete);
  EXPECT_TRUE(b->IsLive());
}

TEST_F(ObjectsTest, ObjectMenuEnablingFollowsTheSelection) {
  QMenu* menu = m_form->ObjectMenu();
  auto item = [&](const char* name) { return menu->findChild<QAction*>(QString::fromUtf8(name)); };
  auto enabled = [&] {
    m_form->popObjMenuPopup();
    return std::vector<bool>{item("mnusImgFitSize")->isEnabled(), item("mnusObjText")->isEnabled(),
                             item("mnusObjSetup")->isEnabled(), item("mnusObjZTop")->isEnabled()};
  };
  // None selected: set-up stays enabled and answers with its message.
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, true}));
  m_form->mnusObjSetupClick();
  m_form->mnusObjTextClick();
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"オブジェクトを選択してください。",
                                                  u"オブジェクトを選択してください。"}));
  m_prompt->ClearRequests();

  DrawBox(1, 1, 2, 2);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, true, true, true}));
  DrawBox(4, 4, 5, 6);
  m_form->ObjectController().GetList()->SelectAll();
  ASSERT_EQ(m_form->ObjectController().CountSelected(), 2);
  EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, true}));
  m_form->OpenObjectSetup(-1, -1);
  m_form->EditObjectText(-1, -1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"１つのオブジェクトを選択してください。",
                                                  u"１つのオブジェクトを選択してください。"}));
}

TEST_F(ObjectsTest, ObjectSelectButtonOnASheetWithoutObjectsStaysUp) {
  QToolButton* button = m_form->ObjectSelectButton();
  button->click();
  EXPECT_FALSE(button->isChecked());
  EXPECT_EQ(m_form->ObjectController().GetSelectMode(), 0);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"選択するオブジェクトはありません。"}));
  DrawBox(1, 1, 2, 2);
  button->click();
  EXPECT_TRUE(button->isChecked());
  EXPECT_EQ(m_form->ObjectController().GetSelectMode(), 1);
}

TEST_F(ObjectsTest, PicturesBecomePrivateJpegCopiesWithinTheSizeLimit) {
  // A bitmap becomes a JPEG copy; the chosen file itself is never referenced.
  QImage image(40, 30, QImage::Format_RGB32);
  image.fill(Qt::red);
  const std::u16string bmp = Path("pic.bmp");
  ASSERT_TRUE(image.save(plat::ToQString(bmp), "BMP"));
  m_form->PlaceObject(kObjImage, 0, bmp.c_str(), 0);
  ASSERT_NE(List(), nullptr);
  ASSERT_EQ(List()->CountLive(), 1);
  const std::u16string copy = List()->GetAt(0)->GetText();
  EXPECT_NE(copy, bmp);
  EXPECT_TRUE(objtemp::InPictureFolder(copy));
  EXPECT_EQ(copy.substr(copy.size() - 4), u".jpg");
  QImage back(plat::ToQString(copy), "JPG");
  EXPECT_EQ(back.size(), QSize(40, 30));
  EXPECT_TRUE(Texts().empty());

  // Sizes around the limit: exactly 4,000,000 bytes is taken, one more is refused.
  struct Case {
    const char* name;
    size_t size;
    bool taken;
  };
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(image.save(&buffer, "JPG"));
  const Case cases[] = {{"edge.jpg", 4000000, true}, {"over.JPEG", 4000001, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_prompt->ClearRequests();
    // A real picture padded after its end, so only the size differs.
    std::string bytes(jpeg.constData(), size_t(jpeg.size()));
    bytes.resize(c.size, '\0');
    ASSERT_TRUE(plat::WriteFileAtomic(Path(c.name), bytes.data(), bytes.size()));
    const int before = List()->CountLive();
    const size_t filesBefore = plat::ListFolder(objtemp::PictureFolder()).size();
    m_form->PlaceObject(kObjImage, 0, Path(c.name).c_str(), 0);
    EXPECT_EQ(List()->CountLive(), before + (c.taken ? 1 : 0));
    EXPECT_EQ(plat::ListFolder(objtemp::PictureFolder()).size(), filesBefore + (c.taken ? 1 : 0));
    if (!c.taken) { EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"ファイルサイズが大きすぎます。"})); }
  }

  // Other types and unreadable bitmaps are refused with their messages and leave nothing behind.
  struct Refusal {
    const char* name;
    const char* content;
    const char16_t* message;
  };
  const Refusal refusals[] = {{"pic.png", "x", u"使用できない画像です。"},
                              {"broken.bmp", "not a bitmap", u"BMP画像の読込に失敗しました。"},
                              {"missing.jpg", nullptr, u"画像のコピーに失敗しました。"}};
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    m_prompt->ClearRequests();
    if (r.content) { ASSERT_TRUE(plat::WriteFileAtomic(Path(r.name), r.content, strlen(r.content))); }
    const int before = List()->CountLive();
    const size_t filesBefore = plat::ListFolder(objtemp::PictureFolder()).size();
    m_form->PlaceObject(kObjImage, 0, Path(r.name).c_str(), 0);
    EXPECT_EQ(List()->CountLive(), before);
    EXPECT_EQ(plat::ListFolder(objtemp::PictureFolder()).size(), filesBefore);
    EXPECT_EQ(Texts(), (std::vector<std::u16string>{r.message}));
  }
}

TEST_F(ObjectsTest, CopiedObjectPastesOntoAnotherSheetAndTakesItsText) {
  CMyObj* box = DrawBox(1, 1, 3, 3);
  ASSERT_NE(box, nullptr);
  // The text input writes the dialog's text into the object.
  m_form->SetDialogRunner([](QDialog& d) {
    auto& memo = static_cast<TfrmMemo&>(d);
    memo.txt_Memo->setPlainText(QStringLiteral("見出し"));
    memo.Button1Click();
  });
  m_form->mnusObjTextClick();
  EXPECT_EQ(box->GetText(), u"見出し");

  QTest::keyClick(m_form, Qt::Key_C, Qt::ControlModifier);
  m_form->mnusTabNewClick();
  ASSERT_EQ(m_form->Tabs()->currentIndex(), 1);
  QTest::keyClick(m_form, Qt::Key_V, Qt::ControlModifier);
  SheetInfo* second = mainwin_core::SheetAt(m_form->Book()->sheets, 1);
  ASSERT_NE(second->objects, nullptr);
  ASSERT_EQ(second->objects->CountLive(), 1);
  EXPECT_EQ(second->objects->GetAt(0)->GetText(), u"見出し");
  EXPECT_EQ(List()->CountLive(), 1);  // the source stays

  ASSERT_EQ(m_form->SaveBook(0), 0);
  Restart();
  ASSERT_EQ(m_form->OpenBook(m_book.c_str()), 0);
  second = mainwin_core::SheetAt(m_form->Book()->sheets, 1);
  ASSERT_NE(second->objects, nullptr);
  EXPECT_EQ(second->objects->CountLive(), 1);
}

TEST_F(ObjectsTest, TextInputRefusesKindsWithoutText) {
  Palette(2, 0);
  Palette(3, 5);  // straight line
  Drag(Centre(1, 1), Centre(3, 3));
  ASSERT_EQ(List()->CountLive(), 1);
  ASSERT_EQ(m_form->ObjectController().CountSelected(), 1);
  m_form->mnusObjTextClick();
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"テキスト入力出来ないオブジェクトです。"}));
}

}  // namespace
}  // namespace mainwin_test
