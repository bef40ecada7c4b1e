// A closed book window touches nothing of the program it belonged to. The window is deleted
// later, from the event loop, and the window system may still deliver what it queued behind the
// close (an activation, focus, keys, a drop, the pointer over the grid): none of it reaches the
// window's handlers, whether the close reset the program's registry (the last window) or left the
// other window working.
#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <functional>

#include "book_window_cmds_fixture.h"
#include "book/main_core.h"
#include "objects/core/obj_list.h"
#include "objects/core/obj_types.h"
#include "objects/obj_syori.h"
#include "platform/ui/qstring_text.h"

namespace mainwin_test {
namespace {

// One kind of late event, given to the closed window (its grid area is the child that shows the
// sheet; book is a book file the drop names).
struct LateEvent {
  const char* name;
  std::function<void(TfrmData& form, QWidget& grid, const QString& book)> send;
};

void Drop(QWidget& target, const QString& path) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &enter);
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&target, &drop);
}

const LateEvent kLateEvents[] = {
    // What crashed: the window manager's close is followed by an activation it had queued.
    {"Activation", [](TfrmData& form, QWidget&, const QString&) { QApplication::setActiveWindow(&form); }},
    {"FocusIn",
     [](TfrmData& form, QWidget&, const QString&) {
       QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
       QCoreApplication::sendEvent(&form, &in);
     }},
    {"Keys",
     [](TfrmData& form, QWidget&, const QString&) {
       QTest::keyClick(&form, Qt::Key_A);
       QTest::keyClick(&form, Qt::Key_F2);
       QTest::keyClick(&form, Qt::Key_V, Qt::ControlModifier);
       QTest::keyClick(&form, Qt::Key_1, Qt::ControlModifier);
       QTest::keyClick(&form, Qt::Key_Tab);
     }},
    {"InputMethodCommit",
     [](TfrmData& form, QWidget&, const QString&) {
       QInputMethodEvent commit;
       commit.setCommitString(QStringLiteral("あ"));
       QCoreApplication::sendEvent(&form, &commit);
     }},
    {"DroppedBook", [](TfrmData& form, QWidget&, const QString& book) { Drop(form, book); }},
    // A selection dragged out of the grid (which scrolls on a timer while the button is down).
    {"GridDrag",
     [](TfrmData&, QWidget& grid, const QString&) {
       QTest::mousePress(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
       QTest::mouseMove(&grid, QPoint(grid.width() + 40, grid.height() + 40));
     }},
    {"GridRightPress",
     [](TfrmData&, QWidget& grid, const QString&) {
       QTest::mousePress(&grid, Qt::RightButton, Qt::NoModifier, QPoint(60, 40));
     }},
    {"GridWheel",
     [](TfrmData&, QWidget& grid, const QString&) {
       QWheelEvent wheel(QPointF(60, 40), QPointF(60, 40), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
       QCoreApplication::sendEvent(&grid, &wheel);
     }},
    {"GridDoubleClick",
     [](TfrmData&, QWidget& grid, const QString&) {
       QTest::mouseDClick(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
     }},
    {"SecondClose",
     [](TfrmData& form, QWidget&, const QString&) {
       QCloseEvent close;
       QCoreApplication::sendEvent(&form, &close);
     }},
};

class LateEvents : public BookWindowCmds, public ::testing::WithParamInterface<LateEvent> {
 protected:
  QWidget* GridOf(TfrmData* form) { return form->findChild<QWidget*>(QStringLiteral("pai_Grid")); }
};

// The last window closes (the program's registry is reset) and an event it queued arrives after:
// the window takes nothing of it, asks nothing, and is still deleted from the event loop.
TEST_P(LateEvents, TheLastWindowClosedTakesNone) {
  const QString book = plat::ToQString(MakeBookFile("late.kav", {u"L"}));
  // A copy source whose text another program has replaced since: what an activation acts on.
  Put(0, 0, u"kept");
  Key(Qt::Key_C, Qt::ControlModifier);
  m_clip.SetText(u"another program's");
  QPointer<TfrmData> form = m_form;
  QWidget* grid = GridOf(m_form);
  ASSERT_NE(grid, nullptr);
  m_prompt->Push(plat::IDNO);  // the typed cell is not saved
  ASSERT_TRUE(m_form->close());
  ASSERT_EQ(m_main->Window(0), nullptr);
  ASSERT_FALSE(form.isNull());  // deleted later
  m_form = nullptr;
  m_prompt->ClearRequests();
  GetParam().send(*form, *grid, book);
  ASSERT_FALSE(form.isNull());
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->AutoScrollTimer()->isActive());
  EXPECT_TRUE(m_prompt->Requests().empty());
  // A hand-over from a second start after the close opens nothing either.
  m_main->OpenHandedOver(book.toUtf8());
  EXPECT_TRUE(m_prompt->Requests().empty());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
}

// The second window closes while the first goes on: a late event on the closed one neither
// forgets the first window's copy source nor counts as an activation of another window (which
// would make the first drop its copied objects when it is activated again).
TEST_P(LateEvents, AClosedSecondWindowTakesNoneAndLeavesTheOtherAlone) {
  const QString book = plat::ToQString(MakeBookFile("late.kav", {u"L"}));
  m_form->mnuFileNewClick();
  m_form->mnuFileOpenFormClick();
  QPointer<TfrmData> other = m_main->Window(1);
  ASSERT_FALSE(other.isNull());
  const int otherBook = other->GetBookNo();
  QWidget* grid = GridOf(other);
  ASSERT_NE(grid, nullptr);
  // The first window is the window activated last, and copies cells and objects.
  QApplication::setActiveWindow(m_form);
  Put(0, 0, u"mine");
  m_form->MoveCursor(0, 0);
  Key(Qt::Key_C, Qt::ControlModifier);
  CMyDB* source = m_main->Core().GetCopySource();
  ASSERT_NE(source, nullptr);
  ASSERT_EQ(m_form->EnsureObjectList(), 0);
  CMyObjList* list = m_form->ObjectController().GetList();
  const int box = list->Add(kObjTextBox, 0, 0, 1);
  ASSERT_GE(box, 0);
  list->GetAt(box)->SetPoints(10, 10, 60, 60);
  ASSERT_EQ(m_form->ObjectController().CopySelected(), 1);
  // Another program takes the clipboard: the copy source goes only when this program's own
  // window is activated, not when the closed one is.
  m_clip.SetText(u"another program's");
  ASSERT_TRUE(other->close());
  ASSERT_EQ(m_main->Window(1), nullptr);
  ASSERT_FALSE(other.isNull());
  ASSERT_FALSE(m_main->Core().IsBookOpen(otherBook));
  const int books = m_main->GetOpenBookCount();
  m_prompt->ClearRequests();
  GetParam().send(*other, *grid, book);
  EXPECT_FALSE(other->AutoScrollTimer()->isActive());
  EXPECT_TRUE(m_prompt->Requests().empty());
  EXPECT_EQ(m_main->Core().GetCopySource(), source);
  EXPECT_TRUE(source->HasCopyMark());
  EXPECT_EQ(m_main->GetOpenBookCount(), books);
  EXPECT_EQ(m_main->Window(1), nullptr);
  // Back in the first window: it was the window activated last, so its copied objects stay.
  QApplication::setActiveWindow(m_form);
  EXPECT_TRUE(m_form->ObjectController().HasCopy());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(other.isNull());
  EXPECT_EQ(m_main->Window(0), m_form);
}

INSTANTIATE_TEST_SUITE_P(Late, LateEvents, ::testing::ValuesIn(kLateEvents),
                         [](const ::testing::TestParamInfo<LateEvent>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mainwin_test
