// Object commands of the book window beside the object layer's own: clipboard pictures pasted as
// image objects, dropped picture files, the data menu as it opens, sheet copies that take their
// objects along, and undo of row and column commands that moves the objects back.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QUrl>
#include <functional>

#include "book_window_cmds_fixture.h"
#include "book_window_objects_fixture.h"
#include "gridview/kav_draw.h"
#include "objects/core/obj_temp.h"
#include "objects/obj_syori.h"
#include "platform/base/clipboard.h"
#include "platform/ui/qstring_text.h"

namespace mainwin_test {
namespace {

// Fixture for object commands: text goes through an in-memory clipboard, pictures through Qt's
// system clipboard, and beeps are counted in g_beeps.
class ObjectCmds : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    // The memory clipboard is set as the program's clipboard for text, so a test decides what text
    // a paste finds without touching the system clipboard.
    plat::SetClipboard(&m_clip);
    g_beeps = 0;
    plat::SetBeepHandler(&CountBeep);
    // The system clipboard is emptied at both set-up and tear-down, so a picture from one test
    // never reaches the next one's paste.
    QGuiApplication::clipboard()->clear();
  }
  void TearDown() override {
    // Undone in the reverse order of set-up; both handlers are reset before m_clip, which they
    // point at, is destroyed.
    QGuiApplication::clipboard()->clear();
    plat::SetBeepHandler(nullptr);
    plat::SetClipboard(nullptr);
    ObjectsTest::TearDown();
  }
  CMyKavDraw& View() { return m_form->Grid()->View(); }
  CMyDB& Db() { return *m_form->CurrentDB(); }
  // Moves the cursor and types through the window, the same path a user's edit takes.
  void Put(int c, int r, const char16_t* text) {
    m_form->MoveCursor(c, r);
    m_form->SetCursorCellText(text);
  }
  std::u16string Cell(int c, int r) {
    // Pending edits are written out first so the read sees them; a cell BeginRead cannot open
    // reads as empty, the same as an empty text.
    Db().FlushRecord();
    if (!Db().BeginRead(c, r, 0)) return u"";
    return Db().ReadText();
  }
  // Picture files of this program's naming directly in the shared temporary folder.
  static std::vector<std::u16string> SharedTemporaries() {
    std::vector<std::u16string> found;
    for (const std::u16string& name : plat::ListFolder(plat::TempFolder())) {
      // A length above 4 leaves out a name that is nothing but ".bmp" or ".jpg".
      const bool picture = name.size() > 4 && (name.ends_with(u".bmp") || name.ends_with(u".jpg"));
      if (name.starts_with(u"kav") && picture) found.push_back(name);
    }
    return found;
  }
  // A solid-colour RGB32 image; only its size is checked after a paste or a drop.
  static QImage Picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 255));
    return image;
  }
  // Zero while the sheet has no object list yet.
  int LiveObjects() { return List() ? List()->CountLive() : 0; }
  plat::MemoryClipboard m_clip;
};

TEST_F(ObjectCmds, ClipboardPictureBecomesAPrivateJpegObjectAtTheCursorCell) {
  const std::vector<std::u16string> sharedBefore = SharedTemporaries();
  // The private picture folder is counted before the paste so that exactly one new file can be
  // expected afterwards.
  const size_t privateBefore = plat::ListFolder(objtemp::PictureFolder()).size();
  QGuiApplication::clipboard()->setImage(Picture(48, 36));
  m_form->MoveCursor(2, 3);
  // Ctrl+V is sent as a key event, so the window's own shortcut handling is tested.
  QTest::keyClick(m_form, Qt::Key_V, Qt::ControlModifier);

  ASSERT_EQ(LiveObjects(), 1);
  CMyObj* image = List()->GetAt(0);
  EXPECT_EQ(image->GetKind(), kObjImage);
  // The image object's top-left corner is the cursor cell's left and top edges.
  EXPECT_EQ(image->GetX1(), View().GetCursorColLeft());
  EXPECT_EQ(image->GetY1(), View().GetCursorRowTop());
  const std::u16string copy = image->GetText();
  EXPECT_TRUE(objtemp::InPictureFolder(copy));
  EXPECT_TRUE(copy.ends_with(u".jpg"));
  // The object's file opens as a JPEG and is still 48 by 36 after the conversion.
  EXPECT_EQ(QImage(plat::ToQString(copy), "JPG").size(), QSize(48, 36));
  EXPECT_EQ(m_form->Book()->modified, 1);
  EXPECT_EQ(g_beeps, 0);
  EXPECT_TRUE(Texts().empty());
  // The bitmap step left nothing behind: only the JPEG copy is new, and the shared folder got
  // no file of ours.
  EXPECT_EQ(plat::ListFolder(objtemp::PictureFolder()).size(), privateBefore + 1);
  EXPECT_EQ(SharedTemporaries(), sharedBefore);

  // The pasted picture is kept over a save and an open.
  ASSERT_EQ(m_form->SaveBook(0), 0);
  // The window is restarted before the book is opened, so the object can only come from the saved
  // file.
  Restart();
  ASSERT_EQ(m_form->OpenBook(m_book.c_str()), 0);
  ASSERT_EQ(LiveObjects(), 1);
  EXPECT_EQ(List()->GetAt(0)->GetKind(), kObjImage);
}

// Each case sets what the clipboards hold and the paste kind, then records the objects added, the
// cell text and the beeps it expects. Text wins over a picture; kinds 0 and 10 turn a picture into
// an object; comma, tab and transposed pastes of a picture add nothing and beep once.
TEST_F(ObjectCmds, PasteKindsChooseBetweenTextAndPicture) {
  struct Case {
    const char* name;
    bool text;     // the clipboard holds text too
    bool picture;  // the clipboard holds a picture
    int kind;
    int objects;  // image objects added
    const char16_t* cell;
    int beeps;
  };
  const Case cases[] = {
      {"text before picture", true, true, 0, 0, u"abc", 0},
      {"picture, plain paste", false, true, 0, 1, u"", 0},
      {"picture, paste kind 10", false, true, 10, 1, u"", 0},
      {"picture, comma paste", false, true, 1, 0, u"", 1},
      {"picture, tab paste", false, true, 3, 0, u"", 1},
      {"picture, transposed paste", false, true, 8, 0, u"", 1},
      {"nothing at all", false, false, 0, 0, u"", 1},
      {"text, kind above 9", true, false, 10, 0, u"", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The target cell is emptied each round so the text check only sees this paste.
    Put(1, 1, u"");
    const int before = LiveObjects();
    g_beeps = 0;
    QGuiApplication::clipboard()->clear();
    if (c.picture) QGuiApplication::clipboard()->setImage(Picture(20, 10));
    // Text goes only to the memory clipboard, and it is cleared when a case has no text so the
    // previous case's "abc" cannot be pasted.
    if (c.text) { ASSERT_EQ(m_clip.SetText(u"abc"), 0); }
    else m_clip.Clear();
    m_form->MoveCursor(1, 1);
    // The second argument is 1 only for kind 8, the transposed paste.
    m_form->PasteClipboard(c.kind, c.kind == 8 ? 1 : 0);
    EXPECT_EQ(LiveObjects(), before + c.objects);
    EXPECT_EQ(Cell(1, 1), c.cell);
    EXPECT_EQ(g_beeps, c.beeps);
  }
}

TEST_F(ObjectCmds, DroppedPicturesBecomeImageObjectsAndOtherFilesAreRefused) {
  // The upper-case ".BMP" and the ".jpeg" spelling are both expected to be accepted as pictures.
  ASSERT_TRUE(Picture(30, 20).save(plat::ToQString(Path("a.BMP")), "BMP"));
  ASSERT_TRUE(Picture(30, 20).save(plat::ToQString(Path("b.jpeg")), "JPG"));
  // A one-byte file named ".png": the drop must refuse it with a message.
  ASSERT_TRUE(plat::WriteFileAtomic(Path("c.png"), "x", 1));
  struct Case {
    const char* file;
    int objects;
    const char16_t* message;
  };
  // The counts add up over the cases, 1 then 2, and the refused file leaves them at 2.
  const Case cases[] = {{"a.BMP", 1, nullptr}, {"b.jpeg", 2, nullptr}, {"c.png", 2, u"処理対象外のファイルです。"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    m_prompt->ClearRequests();
    // Reset each round so the modified mark shows what this drop alone did.
    m_form->Book()->modified = 0;
    // Through the window's own drop events, as a file manager delivers the file.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(plat::ToQString(Path(c.file)))});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_form, &enter);
    // Drag-enter is accepted for every file, including the refused one; the refusal only happens
    // at the drop.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_form, &drop);
    EXPECT_EQ(LiveObjects(), c.objects);
    if (c.message) {
      EXPECT_EQ(Texts(), (std::vector<std::u16string>{c.message}));
      EXPECT_EQ(m_form->Book()->modified, 0);
    } else {
      EXPECT_TRUE(Texts().empty());
      EXPECT_EQ(m_form->Book()->modified, 1);
      // The sheet refers to a private copy, never to the dropped file.
      EXPECT_TRUE(objtemp::InPictureFolder(List()->GetAt(c.objects - 1)->GetText()));
    }
  }
}

TEST_F(ObjectCmds, DataMenuCaptionFollowsSelectionFrozenRowsAndRecordDefinition) {
  // Rows 0..9 hold text, which makes row 9 the last stored row in the cases below.
  for (int r = 0; r < 10; ++r) Put(0, r, u"x");  // rows 0..9 stored: the last row is 9
  QMenu* data = m_form->menuBar()->findChild<QMenu*>(QStringLiteral("mnuData"));
  ASSERT_NE(data, nullptr);
  QMenu* sort = data->findChild<QMenu*>(QStringLiteral("mnuDataSort"));
  ASSERT_NE(sort, nullptr);
  // The caption is only updated when the menu is about to open, so the signal is sent before the
  // sort submenu's text is read.
  auto caption = [&] {
    emit data->aboutToShow();
    return sort->menuAction()->text().toStdString();
  };
  struct Case {
    const char* name;
    int r1, r2;         // rows selected
    int rowsPerRecord;  // 0 none
    int topRow;         // record area's first row
    int autoCopy;
    const char* expected;
  };
  // Captions count rows from 1. A single selected row sorts from the first row (or from the record
  // area's first row, topRow + 1 = 3) to the end; rows 2..5 show as 3..6. When the last record is
  // kept as a copy, the last row is left out: 4..9 gives 5..9, not 5..10.
  const Case cases[] = {
      {"one row", 4, 4, 0, 0, 0, "ソート(1行～終端行)(&S)"},
      {"rows", 2, 5, 0, 0, 0, "ソート(3行～6行)(&S)"},
      {"records from the third row", 4, 4, 1, 2, 0, "ソート(3行～終端行)(&S)"},
      {"to the last row", 4, 9, 1, 2, 0, "ソート(5行～10行)(&S)"},
      {"to the last row, its copy kept", 4, 9, 1, 2, 1, "ソート(5行～9行)(&S)"},
      {"above the last row, copy on", 4, 8, 1, 2, 1, "ソート(5行～9行)(&S)"},
      {"one last row, copy on", 9, 9, 1, 2, 1, "ソート(3行～終端行)(&S)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Arguments as the cases give them: rows per record, -1, and the record area's first row.
    Db().SetRecordDef(c.rowsPerRecord, -1, c.topRow);
    Db().SetAutoCopyLastRecord(c.autoCopy);
    View().SelectRows(c.r1, c.r2, 0, 0);
    EXPECT_EQ(caption(), c.expected);
  }

  // Frozen rows never sort: the range starts below them.
  Db().SetRecordDef(0, -1, 0);
  Db().SetAutoCopyLastRecord(0);
  m_form->MoveCursor(1, 3);
  // Freezing at cursor row 3 fixes rows 0..2, so a single row 5 gives "4 to end", rows 0..1 above
  // the line give 4..4, and rows 1..6 give 4..7.
  m_form->mnuOptionColFixClick();
  ASSERT_TRUE(m_form->Grid()->HasFixedPanes());
  View().SelectRows(5, 5, 0, 0);
  EXPECT_EQ(caption(), "ソート(4行～終端行)(&S)");
  View().SelectRows(0, 1, 0, 0);
  EXPECT_EQ(caption(), "ソート(4行～4行)(&S)");
  View().SelectRows(1, 6, 0, 0);
  EXPECT_EQ(caption(), "ソート(4行～7行)(&S)");
}

TEST_F(ObjectCmds, DataMenuDisablesSortAndColumnToolsInCardMode) {
  QMenu* data = m_form->menuBar()->findChild<QMenu*>(QStringLiteral("mnuData"));
  ASSERT_NE(data, nullptr);
  // Reads the enabled state of four submenus and two actions after the menu opens; an item that
  // cannot be found counts as disabled.
  auto enabled = [&] {
    emit data->aboutToShow();
    std::vector<bool> states;
    for (const char* name : {"mnuDataSort", "mnuEditColUnion", "mnuEditDiv", "mnuDataGetLen"}) {
      QMenu* sub = m_form->menuBar()->findChild<QMenu*>(QString::fromUtf8(name));
      states.push_back(sub && sub->menuAction()->isEnabled());
    }
    for (const char* name : {"mnuEditCmp", "mnuEditGroup"}) {
      QAction* a = m_form->menuBar()->findChild<QAction*>(QString::fromUtf8(name));
      states.push_back(a && a->isEnabled());
    }
    return states;
  };
  EXPECT_EQ(enabled(), std::vector<bool>(6, true));
  CMyDB* card = &Db();
  m_form->mnusTabNewClick();
  CMyDB* records = &Db();
  // The new sheet becomes a record source with one row per record; sheet 0 is then put in card
  // mode over it.
  records->SetRecordDef(1, 0, 1);
  ASSERT_TRUE(m_form->SelectSheetByIndex(0));
  ASSERT_EQ(card->SetCardMode(1, records, 0), 0);
  EXPECT_EQ(enabled(), std::vector<bool>(6, false));
  // Leaving card mode must enable all six items again.
  card->SetCardMode(0, nullptr, 0);
  EXPECT_EQ(enabled(), std::vector<bool>(6, true));
}

TEST_F(ObjectCmds, SheetCopyTakesTheObjectsAlongAndKeepsThemOverSaveAndOpen) {
  CMyObj* box = DrawBox(1, 1, 3, 3);
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(Picture(30, 20).save(plat::ToQString(Path("p.bmp")), "BMP"));
  m_form->MoveCursor(5, 6);
  // The picture goes in at the cursor cell (5, 6), so the list holds the box first and the image
  // second.
  m_form->PlaceObject(kObjImage, 0, Path("p.bmp").c_str(), 0);
  ASSERT_EQ(LiveObjects(), 2);
  const std::u16string sourcePicture = List()->GetAt(1)->GetText();

  // Yes is queued for the copy's confirmation question.
  m_prompt->Push(plat::IDYES);
  m_form->mnusSheetCopyClick();
  ASSERT_EQ(m_form->Tabs()->count(), 2);
  ASSERT_EQ(m_form->Tabs()->currentIndex(), 1);
  SheetInfo* copy = mainwin_core::SheetAt(m_form->Book()->sheets, 1);
  ASSERT_NE(copy->objects, nullptr);
  ASSERT_EQ(copy->objects->CountLive(), 2);
  // Each copied object is compared with its source at the same index by kind, left edge and bottom
  // edge.
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(copy->objects->GetAt(i)->GetKind(), List()->GetAt(i)->GetKind());
    EXPECT_EQ(copy->objects->GetAt(i)->GetX1(), List()->GetAt(i)->GetX1());
    EXPECT_EQ(copy->objects->GetAt(i)->GetY2(), List()->GetAt(i)->GetY2());
  }
  // The copy's picture is a file of its own: deleting one sheet cannot take the other's.
  EXPECT_NE(copy->objects->GetAt(1)->GetText(), sourcePicture);
  EXPECT_TRUE(objtemp::InPictureFolder(copy->objects->GetAt(1)->GetText()));
  // Nothing stays selected and the copy buffer is empty.
  EXPECT_EQ(List()->GetSelectedCount(), 0);
  EXPECT_EQ(copy->objects->GetSelectedCount(), 0);
  EXPECT_FALSE(m_form->ObjectController().HasCopy());
  EXPECT_EQ(m_form->Book()->modified, 1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"シートをコピーします。よろしいですか？"}));

  ASSERT_EQ(m_form->SaveBook(0), 0);
  Restart();
  ASSERT_EQ(m_form->OpenBook(m_book.c_str()), 0);
  copy = mainwin_core::SheetAt(m_form->Book()->sheets, 1);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->objects, nullptr);
  EXPECT_EQ(copy->objects->CountLive(), 2);
}

TEST_F(ObjectCmds, SheetCopyWithMoreObjectsThanTheCopyBufferSaysSo) {
  CMyObj* box = DrawBox(1, 1, 2, 2);
  ASSERT_NE(box, nullptr);
  // 100 pasted copies of the box, shifted along x by 10 + i, bring the sheet to 101 objects.
  for (int i = 0; i < 100; ++i) ASSERT_GE(List()->PasteCopy(box, 10 + i, 10, 0), 0);
  ASSERT_EQ(LiveObjects(), 101);
  m_prompt->Push(plat::IDYES);
  m_form->mnusSheetCopyClick();
  // The sheet is still added even though pasting its objects reports a failure.
  ASSERT_EQ(m_form->Tabs()->count(), 2);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{
                         u"シートをコピーします。よろしいですか？",
                         u"オブジェクトの貼り付けに失敗しました。コピー数が多い可能性があります。"}));
  // The source keeps its objects, unselected.
  EXPECT_EQ(LiveObjects(), 101);
  EXPECT_EQ(List()->GetSelectedCount(), 0);
}

TEST_F(ObjectCmds, UndoOfRowAndColumnCommandsPutsObjectsBack) {
  // Stored rows and columns, a line break in row 1 and a long text in column 1 for the fits.
  for (int r = 0; r < 12; ++r) Put(0, r, u"x");
  // Three lines in row 1 and a long text in column 1 make fitting the row height and the column
  // width grow them, so those cases move objects too.
  Put(1, 1, u"long text for the width of the column\r\nsecond line\r\nthird line");
  CMyObj* fixed = DrawBox(0, 0, 1, 1);   // before every change: never moves
  CMyObj* moved = DrawBox(5, 5, 7, 7);  // after every change
  ASSERT_NE(fixed, nullptr);
  ASSERT_NE(moved, nullptr);
  ASSERT_NE(fixed, moved);
  // One more far below every selection, past the stored rows.
  CMyObj* far = DrawBox(5, 2, 7, 3);
  ASSERT_NE(far, nullptr);
  // Moves the box so its top is at GetRowsHeight(40), below every selection and below the 12
  // stored rows.
  far->MoveBy(0, View().GetRowsHeight(40) - far->GetY1());
  struct Where {
    int x1, y1, x2, y2;
    bool operator==(const Where&) const = default;
  };
  auto where = [](CMyObj* o) { return Where{o->GetX1(), o->GetY1(), o->GetX2(), o->GetY2()}; };
  // Positions before any command; each undo must bring all three boxes back to exactly these.
  const Where fixedAt = where(fixed), movedAt = where(moved), farAt = where(far);

  struct Case {
    const char* name;
    std::function<void()> command;
    int dx, dy;  // the sign of the move the command makes
  };
  // dx and dy only give the direction the later box must move; 0 means it must stay on that axis,
  // since the checks below test both greater and smaller.
  const Case cases[] = {
      {"insert rows", [&] { View().SelectRows(1, 2, 0, 0); m_form->mnusRowRecInsClick(0); }, 0, 1},
      {"delete rows", [&] { View().SelectRows(1, 2, 0, 0); m_form->mnusRowRecDelClick(); }, 0, -1},
      // Rows 10..30: only 10 and 11 are stored, so only they come back with the undo.
      {"delete rows past the stored ones", [&] { View().SelectRows(10, 30, 0, 0); m_form->mnusRowRecDelClick(); }, 0, 0},
      {"insert columns", [&] { View().SelectColumns(1, 2, 0, 0); m_form->mnusColInsColClick(0); }, 1, 0},
      {"delete columns", [&] { View().SelectColumns(1, 2, 0, 0); m_form->mnusColDelColClick(); }, -1, 0},
      {"fit row heights", [&] { View().SelectRows(1, 2, 0, 0); m_form->mnusRowDefHeightClick(); }, 0, 1},
      {"fit column widths", [&] { View().SelectColumns(1, 2, 0, 0); m_form->mnusColAutoSizeClick(); }, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.command();
    const Where after = where(moved);
    // A direction of 0 requires neither a larger nor a smaller value, so a case that expects no
    // move fails on any shift.
    EXPECT_EQ(after.x1 > movedAt.x1, c.dx > 0);
    EXPECT_EQ(after.x1 < movedAt.x1, c.dx < 0);
    EXPECT_EQ(after.y1 > movedAt.y1, c.dy > 0);
    EXPECT_EQ(after.y1 < movedAt.y1, c.dy < 0);
    EXPECT_TRUE(where(fixed) == fixedAt);
    m_form->mnuEditUndoClick();
    EXPECT_TRUE(where(moved) == movedAt);
    EXPECT_TRUE(where(fixed) == fixedAt);
    EXPECT_TRUE(where(far) == farAt);
  }
  // No command or undo in the loop may beep.
  EXPECT_EQ(g_beeps, 0);
}

TEST_F(ObjectCmds, RowDeleteAndColumnCommandsForgetTheObjectCopy) {
  for (int r = 0; r < 6; ++r) Put(0, r, u"x");
  ASSERT_NE(DrawBox(5, 5, 6, 6), nullptr);
  CMyObjSyori& objects = m_form->ObjectController();
  struct Case {
    const char* name;
    std::function<void()> command;
    bool keeps;
  };
  // Of these four commands only inserting rows leaves the object copy in place.
  const Case cases[] = {
      {"insert rows", [&] { View().SelectRows(1, 1, 0, 0); m_form->mnusRowRecInsClick(0); }, true},
      {"delete rows", [&] { View().SelectRows(1, 1, 0, 0); m_form->mnusRowRecDelClick(); }, false},
      {"insert columns", [&] { View().SelectColumns(1, 1, 0, 0); m_form->mnusColInsColClick(0); }, false},
      {"delete columns", [&] { View().SelectColumns(1, 1, 0, 0); m_form->mnusColDelColClick(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Ctrl+C with every object selected fills the object copy again before each command, so every
    // case starts with a copy present.
    List()->SelectAll();
    QTest::keyClick(m_form, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(objects.HasCopy());
    c.command();
    EXPECT_EQ(objects.HasCopy(), c.keeps);
  }
}

TEST_F(ObjectCmds, CopyingObjectsForgetsACellRangeCopiedOnTheSheet) {
  Put(0, 0, u"a");
  ASSERT_NE(DrawBox(5, 5, 6, 6), nullptr);
  List()->ClearSelection();
  // With no object selected, Ctrl+C copies the cursor cell and marks this sheet as the copy
  // source.
  QTest::keyClick(m_form, Qt::Key_C, Qt::ControlModifier);  // the cursor cell
  ASSERT_EQ(m_main->Core().GetCopySource(), m_form->CurrentDB());
  ASSERT_TRUE(m_form->CurrentDB()->HasCopyMark());
  List()->SelectAll();
  // Copying objects clears the cell copy: the source is cleared and the sheet's copy mark is
  // removed.
  QTest::keyClick(m_form, Qt::Key_C, Qt::ControlModifier);
  EXPECT_TRUE(m_form->ObjectController().HasCopy());
  EXPECT_EQ(m_main->Core().GetCopySource(), nullptr);
  EXPECT_FALSE(m_form->CurrentDB()->HasCopyMark());
}

TEST_F(ObjectCmds, UndoOnAnotherSheetMovesThatSheetsObjects) {
  for (int r = 0; r < 6; ++r) Put(0, r, u"x");
  CMyObj* box = DrawBox(2, 4, 3, 5);
  ASSERT_NE(box, nullptr);
  const int y = box->GetY1();
  View().SelectRows(1, 1, 0, 0);
  // Inserting a row above the box pushes it down before the second sheet is made.
  m_form->mnusRowRecInsClick(0);
  ASSERT_GT(box->GetY1(), y);
  m_form->mnusTabNewClick();
  ASSERT_EQ(m_form->Tabs()->currentIndex(), 1);
  // The undo goes back to the first sheet and moves its object, not the second sheet's.
  m_form->mnuEditUndoClick();
  EXPECT_EQ(m_form->Tabs()->currentIndex(), 0);
  EXPECT_EQ(box->GetY1(), y);
}

}  // namespace
}  // namespace mainwin_test
