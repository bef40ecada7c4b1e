// The book window's undo command: every change is taken back until the sheet equals its earlier
// state; an open editor and an empty history only beep; steps of deleted sheets are skipped.
#include <QAction>

#include "book_window_cmds_fixture.h"
#include "book/main_core.h"

namespace mainwin_test {
namespace {

using UndoCmds = BookWindowCmds;

TEST_F(UndoCmds, EachChangeIsUndoneToTheSheetBeforeIt) {
  Put(0, 0, u"a0");
  Put(1, 0, u"b0");
  Put(0, 1, u"a1");
  Put(0, 2, u"a2");
  struct Change {
    const char* name;
    std::function<void()> run;
  } changes[] = {
      {"typed over", [&] { m_form->MoveCursor(0, 0); Type("new"); Key(Qt::Key_Return); }},
      {"typed into empty", [&] { m_form->MoveCursor(4, 4); Type("e"); Key(Qt::Key_Tab); }},
      {"Delete key", [&] { m_form->MoveCursor(1, 0); Key(Qt::Key_Delete); }},
      {"row inserted", [&] { m_form->MoveCursor(0, 1); Key(Qt::Key_I, Qt::ControlModifier); }},
      {"row deleted", [&] { m_form->MoveCursor(0, 1); Key(Qt::Key_D, Qt::ControlModifier); }},
      {"text pasted", [&] {
         m_clip.SetText(u"p\tq\r\nr\ts\r\n");
         m_form->MoveCursor(1, 1);
         Key(Qt::Key_V, Qt::ControlModifier);
       }},
  };
  for (const Change& c : changes) {
    const auto before = Snapshot();
    c.run();
    EXPECT_NE(Snapshot(), before) << c.name;
    Undo();
    EXPECT_EQ(Snapshot(), before) << c.name;
  }
  EXPECT_TRUE(m_prompt->Requests().empty());
}

TEST_F(UndoCmds, OpenEditorAndEmptyHistoryLeaveTheSheetAlone) {
  // Nothing recorded yet.
  Undo();
  EXPECT_EQ(Cell(0, 0), u"");
  Put(0, 0, u"kept");
  m_form->MoveCursor(0, 1);
  Type("open");
  Undo();
  EXPECT_TRUE(m_form->IsEditing());
  EXPECT_EQ(Cell(0, 0), u"kept");
  Key(Qt::Key_Escape);
  Undo();
  EXPECT_EQ(Cell(0, 0), u"");
  Undo();
  EXPECT_EQ(Cell(0, 0), u"");
}

TEST_F(UndoCmds, StepOfADeletedSheetIsSkipped) {
  Put(2, 2, u"mine");
  // A sheet of this book's store that is gone before the undo.
  CMyMainCore& core = m_main->Core();
  int index = core.CreateSheetDB(u"other");
  ASSERT_GE(index, 0);
  CMyDB* other = core.GetSheetDB(index);
  other->SetUndo(int16_t(index), m_form->Book()->undo);
  ASSERT_EQ(other->SetCellText(0, 0, u"x", 1), 0);
  core.DeleteSheetDB(index);
  Undo();
  EXPECT_EQ(Cell(2, 2), u"");
  EXPECT_EQ(CursorCol(), 2);
  EXPECT_EQ(CursorRow(), 2);
}

}  // namespace
}  // namespace mainwin_test
