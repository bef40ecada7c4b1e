// Window-level behaviours of the book window: the status bar's selection panel, Ctrl+K, the zoom
// ends, the About box's object counts, format keys with objects selected, the cell menu's sheet
// jump, activation between two windows, and what the window takes from the options at creation.
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>

#include "book_window_cmds_fixture.h"
#include "core/global.h"
#include "core/match.h"
#include "gridview/kav_draw.h"
#include "book/main_core.h"
#include "mainwin/dialogs/frm_about.h"
#include "objects/core/obj.h"
#include "objects/core/obj_list.h"
#include "objects/core/obj_types.h"
#include "objects/obj_syori.h"
#include "platform/ui/qstring_text.h"

namespace mainwin_test {
namespace {

class WindowCmds : public BookWindowCmds {
 protected:
  CMyGlobal& G() { return *m_main->Global(); }
  CMyObjList* Objects() {
    EXPECT_EQ(m_form->EnsureObjectList(), 0);
    return m_form->ObjectController().GetList();
  }
  // A text box over 50 x 50 sheet units, selected when select is 1.
  static void AddBox(CMyObjList* list, int select) {
    const int index = list->Add(kObjTextBox, 0, 0, select);
    ASSERT_GE(index, 0);
    list->GetAt(index)->SetPoints(10, 10, 60, 60);
  }
  // The format of a cell that holds text.
  CellFormat Format(int c, int r) {
    Db().FlushRecord();
    EXPECT_TRUE(Db().BeginRead(c, r, 0)) << c << "," << r;
    return Db().ReadFormat();
  }
  // Selects the block from (c1, r1) to (c2, r2) with Shift and the arrows.
  void SelectBlock(int c1, int r1, int c2, int r2) {
    m_form->Grid()->View().SetSelection(0, 0, 0, 0, 0, 0);
    m_form->MoveCursor(c1, r1);
    for (int c = c1; c < c2; ++c) Key(Qt::Key_Right, Qt::ShiftModifier);
    for (int r = r1; r < r2; ++r) Key(Qt::Key_Down, Qt::ShiftModifier);
  }
};

TEST_F(WindowCmds, SelectionPanelShowsTheSumAndOnlyTheRowsAFilterLeaves) {
  G().SetCalOn(-1);
  const char16_t* values[] = {u"1.5", u"2", u"x", u"10", u"-0.5"};
  for (int r = 0; r < 5; ++r) Put(0, r, values[r]);
  SelectBlock(0, 0, 0, 4);
  EXPECT_EQ(m_form->StatusText(1), QStringLiteral("行列:5x1　計=13"));

  // A filter hides row 3: the count and the sum take the rows shown (Shift+Down passes over it).
  FilterCond cond{};
  cond.column = 0;
  cond.match = kMatchListNoCase;
  plat::StrCopy(cond.keyword, kFilterKeywordChars + 1, u"1.5,2,x,-0.5");
  Db().AddFilter(&cond);
  m_form->ApplyFilters();
  SelectBlock(0, 0, 0, 3);
  EXPECT_EQ(m_form->StatusText(1), QStringLiteral("行列:4x1　計=3"));

  // A block of several rows and columns, and quick sums switched off, show no sum.
  m_form->mnusColFilterClearClick();
  SelectBlock(0, 0, 1, 1);
  EXPECT_EQ(m_form->StatusText(1), QStringLiteral("行列:2x2"));
  G().SetCalOn(0);
  SelectBlock(0, 0, 0, 3);
  EXPECT_EQ(m_form->StatusText(1), QStringLiteral("行列:4x1"));
}

TEST_F(WindowCmds, UndoingAPasteShowsTheSheetsSizeAgain) {
  m_form->MoveCursor(0, 0);
  m_clip.SetText(u"a\tb\tc\r\nd\te\tf\r\n");
  Key(Qt::Key_V, Qt::ControlModifier);
  m_form->MoveCursor(3, 3);
  ASSERT_EQ(m_form->StatusText(1), QStringLiteral("最大:2行 3列"));
  Undo();
  // The column count is the widest row the sheet has held, which an undo does not lower.
  EXPECT_EQ(m_form->StatusText(1), QStringLiteral("最大:0行 3列"));
}

TEST_F(WindowCmds, CtrlKDrawsEveryEdgeInThePalettesLineStyle) {
  for (int r = 1; r <= 2; ++r)
    for (int c = 1; c <= 2; ++c) Put(c, r, u"t");
  SelectBlock(1, 1, 2, 2);
  Key(Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(m_form->StatusText(2), QStringLiteral("変更あり"));
  for (int r = 1; r <= 2; ++r) {
    for (int c = 1; c <= 2; ++c) {
      const CellFormat f = Format(c, r);
      for (int edge = 0; edge < 4; ++edge) EXPECT_EQ(f.border[edge], m_form->GetLineStyle()) << c << "," << r;
    }
  }
  // One undo step takes them all away.
  Undo();
  EXPECT_EQ(Format(1, 1).border[0], 0);
}

TEST_F(WindowCmds, ZoomBeyondEitherEndBeepsAndHolds) {
  struct Case {
    int from, step, held;
  } cases[] = {{240, 10, 250}, {250, 10, 250}, {60, -10, 50}, {50, -10, 50}};
  for (const Case& c : cases) {
    m_form->ChangeZoom(0);
    m_form->ChangeZoom(c.from - 100);
    ASSERT_EQ(m_form->Grid()->GetZoom(), c.from);
    g_beeps = 0;
    m_form->ChangeZoom(c.step);
    m_form->ChangeZoom(c.step);
    EXPECT_EQ(m_form->Grid()->GetZoom(), c.held) << c.from;
    EXPECT_EQ(m_form->StatusText(3), QStringLiteral("%1%").arg(c.held)) << c.from;
    EXPECT_EQ(g_beeps, c.from == c.held ? 2 : 1) << c.from;
  }
}

TEST_F(WindowCmds, AboutBoxCountsTheLiveObjectsAndPicturesOfEachSheet) {
  CMyObjList* list = Objects();
  ASSERT_NE(list, nullptr);
  AddBox(list, 0);
  AddBox(list, 0);
  AddBox(list, 1);
  list->HideSelected();  // a removed object is not counted
  const std::u16string picture = Path("p.jpg");
  ASSERT_TRUE(QImage(40, 30, QImage::Format_RGB32).save(plat::ToQString(picture), "JPG"));
  m_form->PlaceObject(kObjImage, 0, picture.c_str(), 0);
  ASSERT_TRUE(m_prompt->Requests().empty()) << plat::ToUtf8(Texts()[0]);
  QStringList lines;
  m_form->SetDialogRunner([&](QDialog& d) {
    auto* about = qobject_cast<TfrmAbout*>(&d);
    ASSERT_NE(about, nullptr);
    for (int i = 0; i < about->lst_Inf->count(); ++i) lines << about->lst_Inf->item(i)->text();
  });
  m_form->mnuHelpAboutClick();
  EXPECT_TRUE(lines.contains(QStringLiteral(" 0:シート(Sheet1) obj:3 img:1 prno:0"))) << lines.join('\n').toStdString();
}

TEST_F(WindowCmds, FormatKeysRefuseWhileObjectsAreSelected) {
  CMyObjList* list = Objects();
  AddBox(list, 1);
  ASSERT_EQ(m_form->ObjectController().CountSelected(), 1);
  ASSERT_EQ(m_form->ObjectController().CopySelected(), 1);
  Put(0, 0, u"t");
  const uint32_t plain = uint32_t(Format(0, 0).backColor);
  m_form->MoveCursor(0, 0);
  EXPECT_EQ(m_form->RunUserKey(320 + 3), -1);
  EXPECT_EQ(Texts(), (Strs{u"オブジェクト選択中です。"}));
  EXPECT_EQ(uint32_t(Format(0, 0).backColor), plain);
  EXPECT_TRUE(m_form->ObjectController().HasCopy());

  // Without a selection the format is applied and the copied objects are forgotten.
  list->ClearSelection();
  EXPECT_EQ(m_form->RunUserKey(320 + 3), 0);
  EXPECT_NE(uint32_t(Format(0, 0).backColor), plain);
  EXPECT_FALSE(m_form->ObjectController().HasCopy());
  EXPECT_EQ(Texts().size(), 1u);
}

TEST_F(WindowCmds, TypingAfterCopyingObjectsForgetsTheCopy) {
  CMyObjList* list = Objects();
  AddBox(list, 1);
  ASSERT_EQ(m_form->ObjectController().CopySelected(), 1);
  list->ClearSelection();
  // A key that moves nothing (F7 here) ends the object copy as any key that is not a cursor move.
  Key(Qt::Key_F7);
  EXPECT_FALSE(m_form->ObjectController().HasCopy());
}

TEST_F(WindowCmds, CellMenuJumpsToTheSheetNamedInTheCursorCell) {
  m_form->mnusTabNewClick();
  ASSERT_EQ(m_form->Tabs()->count(), 2);
  const QString second = m_form->Tabs()->tabText(1);
  m_form->SelectSheetByIndex(0);
  Put(0, 0, second.toStdU16String().c_str());
  QMenu* menu = m_form->GridPopupFor(5, 5);
  ASSERT_NE(menu, nullptr);
  QAction* item = nullptr;
  for (QAction* a : menu->actions()) {
    if (a->text() == QStringLiteral("シート移動(セル内容のシート名)")) item = a;
  }
  ASSERT_NE(item, nullptr);
  item->trigger();
  EXPECT_EQ(m_form->Tabs()->currentIndex(), 1);
}

TEST_F(WindowCmds, ActivationFromTheOtherWindowRestoresTheObjectScaleAndDropsCopies) {
  m_form->mnuFileNewClick();
  m_form->mnuFileOpenFormClick();
  TfrmData* other = m_main->Window(1);
  ASSERT_NE(other, nullptr);
  m_form->ChangeZoom(50);
  ASSERT_TRUE(m_form->Grid()->View().IsZoomSynced());
  CMyObjList* list = Objects();
  AddBox(list, 1);
  ASSERT_EQ(m_form->ObjectController().CopySelected(), 1);
  // The other window's zoom sets the shared scale.
  other->ChangeZoom(-30);
  ASSERT_FALSE(m_form->Grid()->View().IsZoomSynced());
  m_form->FormActivate();
  EXPECT_TRUE(m_form->Grid()->View().IsZoomSynced());
  EXPECT_EQ(m_form->Grid()->GetZoom(), 150);
  EXPECT_FALSE(m_form->ObjectController().HasCopy());
}

TEST_F(WindowCmds, ActivationForgetsACopySourceWhoseTextAnotherProgramReplaced) {
  Put(0, 0, u"mine");
  m_form->MoveCursor(0, 0);
  Key(Qt::Key_C, Qt::ControlModifier);
  ASSERT_NE(m_main->Core().GetCopySource(), nullptr);
  m_form->FormMouseActivate();  // still ours
  EXPECT_NE(m_main->Core().GetCopySource(), nullptr);
  m_clip.SetText(u"theirs");
  m_form->FormMouseActivate();
  EXPECT_EQ(m_main->Core().GetCopySource(), nullptr);
}

TEST_F(WindowCmds, WindowTakesTheSnapGridAndObjectDefaultsFromTheOptionsFile) {
  G().SetGridSize(10);
  G().SetObjPenColor(2, 0x123456);
  G().SetObjPenWidth(2, 3);
  G().SetObjImgWaku(1);
  ASSERT_EQ(G().SaveIni(), 0);
  Restart();
  EXPECT_EQ(m_form->ObjectController().GetGridSnap(), 10);
  EXPECT_EQ(CMyObj::GetDefaultPenColor(2), 0x123456u);
  EXPECT_EQ(CMyObj::GetDefaultPenWidth(2), 3);
  EXPECT_EQ(CMyObj::GetDefaultImageFrame(), 1);
  // Back to the defaults for the tests that follow (the object defaults are the process's).
  std::filesystem::remove(m_dir / "KavEd.ini");
  Restart();
  EXPECT_EQ(CMyObj::GetDefaultPenColor(2), CMyGlobal::GetObjPenColorDefault(2));
  EXPECT_EQ(m_form->ObjectController().GetGridSnap(), 4);
}

TEST_F(WindowCmds, NewSheetsTakeTheDefaultFontAndRebindingKeepsASheetsOwnFont) {
  G().SetDefaultFont(u"Noto Sans CJK JP", 24, 700);
  m_form->mnusTabNewClick();
  CMyDB& db = Db();
  const CellFont* font = db.GetFont(db.GetDefaultFormat().font);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(std::u16string(font->desc.lfFaceName), u"Noto Sans CJK JP");
  EXPECT_EQ(font->desc.lfHeight, 24);
  EXPECT_EQ(font->desc.lfWeight, 700);
  EXPECT_GT(font->heightValue, 20);
  // The rows are as high as the font needs, and the new sheet is not marked changed.
  EXPECT_GT(db.GetDefaultRowHeight(), 20);
  EXPECT_FALSE(db.IsModified());

  // Font 0 of a sheet survives switching away and back.
  CellFont own = *db.GetDefaultFont();
  own.heightValue = 33;
  db.SetDefaultFont(own);
  m_form->SelectSheetByIndex(0);
  m_form->SelectSheetByIndex(1);
  EXPECT_EQ(Db().GetDefaultFont()->heightValue, 33);

  // Without a default font, a new sheet's cells keep the plain format.
  G().SetDefaultFont(nullptr, 0, 0);
  m_form->mnusTabNewClick();
  EXPECT_EQ(Db().GetDefaultFormat().font, 0);
}

}  // namespace
}  // namespace mainwin_test
