// Commands that save, create, open or switch books take the text being typed along: it is stored
// in the sheet it was typed into, never lost and never carried into another book.
#include <QAction>
#include <QTest>
#include <QToolButton>

#include "book_window_cmds_fixture.h"
#include "core/global.h"
#include "book/main_core.h"
#include "platform/base/number.h"
#include "platform/ui/qstring_text.h"

namespace mainwin_test {
namespace {

class LostEdit : public BookWindowCmds {
 protected:
  // The cells of a book file as a fresh reader sees them: "column,row=text".
  std::vector<std::u16string> FileCells(const std::u16string& path) {
    CMyGlobal global;
    CMyMainCore core(&global);
    const int book = core.OpenBookFile(path.c_str());
    EXPECT_GE(book, 0);
    std::vector<std::u16string> out;
    BookInfo* info = book >= 0 ? core.GetBook(book) : nullptr;
    const SheetInfo* sheet = info ? mainwin_core::SheetAt(info->sheets, 0) : nullptr;
    CMyDB* db = sheet ? core.GetSheetDB(sheet->sheetIndex) : nullptr;
    for (int r = 0; db && r < db->GetRowCount(); ++r) {
      for (int c = 0; c < db->GetUsedColumnCount(); ++c) {
        if (!db->BeginRead(c, r, 0) || !db->ReadText()[0]) continue;
        out.push_back(plat::FormatUtf8("%d,%d=", c, r) + db->ReadText());
      }
    }
    return out;
  }
  void ShowActive() {
    m_form->show();
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form));
  }
};

TEST_F(LostEdit, CtrlSStoresTheOpenEditBeforeWritingTheFile) {
  const std::u16string path = Path("typed.kav");
  m_form->SetPathChooser([&](bool, const QString&) { return plat::ToQString(path); });
  ShowActive();
  m_form->MoveCursor(1, 2);
  Type("abc");
  ASSERT_TRUE(m_form->IsEditing());
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(m_form->IsEditing());
  EXPECT_EQ(Cell(1, 2), u"abc");
  EXPECT_EQ(FileCells(path), (Strs{u"1,2=abc"}));
  // Saved means saved: nothing is left marked as changed.
  EXPECT_EQ(m_form->StatusText(2), QString());

  // Saving in place again (no dialog) also takes the edit along.
  Type("def");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(FileCells(path), (Strs{u"1,2=def"}));
  EXPECT_TRUE(m_prompt->Requests().empty());
}

TEST_F(LostEdit, NewOpenAndSwitchingBooksStoreTheEditInTheBookItWasTypedInto) {
  const std::u16string other = MakeBookFile("other.kav", {u"S1"});
  struct Case {
    const char* name;
    std::function<void(TfrmData*)> command;
  } cases[] = {
      {"File > New", [](TfrmData* f) { f->FindMenuAction(QStringLiteral("新規ファイル作成(&N)"))->trigger(); }},
      {"File > Open", [](TfrmData* f) { f->FindMenuAction(QStringLiteral("開く(&O)..."))->trigger(); }},
      {"tool button Open", [](TfrmData* f) { f->tbtn_OpenClick(); }},
      {"recent file", [](TfrmData* f) { f->popMenuHistPath1Click(0); }},
  };
  for (const Case& c : cases) {
    m_main->Global()->AddHistoryPath(other.c_str());
    m_form->SetPathChooser([&](bool, const QString&) { return plat::ToQString(other); });
    const int before = m_form->GetBookNo();
    CMyDB* typedInto = m_form->CurrentDB();
    m_form->MoveCursor(0, 0);
    Type("abc");
    ASSERT_TRUE(m_form->IsEditing()) << c.name;
    c.command(m_form);
    EXPECT_FALSE(m_form->IsEditing()) << c.name;
    ASSERT_NE(m_form->GetBookNo(), before) << c.name;
    // The new book's first cell is empty; the text is in the book that was shown.
    EXPECT_EQ(Cell(0, 0), u"") << c.name;
    typedInto->FlushRecord();
    ASSERT_TRUE(typedInto->BeginRead(0, 0, 0)) << c.name;
    EXPECT_EQ(std::u16string(typedInto->ReadText()), u"abc") << c.name;
    // Back to a state where the other book can be opened again.
    m_main->Core().CloseBook(m_form->GetBookNo());
    m_form->ShowBook(before);
  }
  EXPECT_TRUE(m_prompt->Requests().empty());
}

TEST_F(LostEdit, TheEnterMovesRightMenuItemStoresTheEditBeforeToggling) {
  QAction* item = m_form->FindMenuAction(QStringLiteral("改行で右移動(&M)"));
  ASSERT_NE(item, nullptr);
  auto* button = m_form->findChild<QToolButton*>(QStringLiteral("tb_Ret"));
  const bool wasDown = button->isChecked();
  m_form->MoveCursor(2, 2);
  Type("xy");
  item->trigger();
  EXPECT_FALSE(m_form->IsEditing());
  EXPECT_EQ(Cell(2, 2), u"xy");
  EXPECT_NE(button->isChecked(), wasDown);
}

}  // namespace
}  // namespace mainwin_test
