// The list dialog: choosing, adding, editing, deleting and reordering items, the list file's exact
// bytes, the caller's own list, keys and scrolling, the drawn selection bar, and action mode in a
// book window.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <filesystem>

#include "dialogs/input_dialog.h"
#include "mainwin/dialogs/frm_list.h"
#include "mainwin/book_window/book_grid.h"
#include "platform/ui/qstring_text.h"
#include "mainwin_fixture.h"
#include "core/sheet_test_util.h"
#include "platform/base/clipboard.h"

namespace fs = std::filesystem;
using mainwin_test::Bytes;

namespace {

std::string Units(const std::u16string& t) { return std::string(reinterpret_cast<const char*>(t.data()), t.size() * 2); }
std::string FileBytes(const fs::path& p) {
  std::vector<char> b = Bytes(p);
  return {b.begin(), b.end()};
}

class ListDialog : public mainwin_test::MainWinTest {
 protected:
  void SetUp() override {
    MainWinTest::SetUp();
    fs::create_directories(m_dir / "list_data");
  }
  fs::path File(const std::string& name) const { return m_dir / "list_data" / name; }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(File(name), std::ios::binary | std::ios::trunc) << bytes;
  }
  // A dialog over list_data/<name> with items a..; the typed text answers every input dialog.
  std::unique_ptr<TfrmList> Open(const std::string& name, QWidget* owner = nullptr) {
    auto d = std::make_unique<TfrmList>(owner);
    d->SetTexts(u"リスト", u"リスト($F)データを編集します。", nullptr);
    d->LoadListFile(plat::FromUtf8(File(name).string()), 0);
    d->SetDialogRunner([this](QDialog& w) {
      if (auto* in = dynamic_cast<TfrmInput*>(&w)) {
        m_initial = in->GetText();
        if (m_typed.empty()) return in->cmd_CancelClick();
        in->txt_Data->setText(plat::ToQString(m_typed));
        in->cmd_OkClick();
      } else if (auto* pick = dynamic_cast<TfrmList*>(&w)) {
        m_pickItems = pick->GetItemCount();
        pick->SelectRow(m_pickRow, 1);
        if (m_pickRow >= 0) pick->cmd_OkClick();
        else pick->cmd_CloseClick();
      }
    });
    return d;
  }
  std::u16string m_typed, m_initial;
  int m_pickRow = -1, m_pickItems = -1;
};

TEST_F(ListDialog, FileNameInTheMessageAndALastLineWithoutLineEnd) {
  Write("abc.lst", Units(u"一\r\n二"));
  auto d = Open("abc.lst");
  EXPECT_EQ(d->lbl_Msg->text(), QStringLiteral("リスト(abc.lst)データを編集します。"));
  ASSERT_EQ(d->GetItemCount(), 2);
  EXPECT_EQ(d->GetItem(1), u"二");
  d->EnableEdit(u"項目", 0, 20, 0);
  m_typed = u"三";
  d->cmd_AddClick();  // appended with no choice, and written at once with CR LF after every item
  EXPECT_EQ(FileBytes(File("abc.lst")), Units(u"一\r\n二\r\n三\r\n"));
  EXPECT_EQ(d->GetSelectedIndex(), 2);
  EXPECT_EQ(d->GetListSaved(), 1);
}

TEST_F(ListDialog, AddInsertsBeforeTheChoiceAndRefusesDuplicatesAndAFullList) {
  Write("l.lst", Units(u"a\r\nb\r\nc\r\nd\r\n"));
  auto d = Open("l.lst");
  d->EnableEdit(u"項目", 0, 20, 0);
  d->SelectRow(3, 1);
  m_typed = u"x";
  d->cmd_AddClick();
  EXPECT_EQ(FileBytes(File("l.lst")), Units(u"a\r\nb\r\nc\r\nx\r\nd\r\n"));
  EXPECT_EQ(d->GetSelectedIndex(), 3);
  m_typed = u"b";
  d->cmd_AddClick();
  m_typed.clear();  // the input is cancelled: nothing happens
  d->cmd_AddClick();
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"既に登録されています。"});
  EXPECT_EQ(d->GetItemCount(), 5);

  std::u16string twenty;
  for (int i = 0; i < 20; ++i) twenty += u"i" + plat::FromUtf8(std::to_string(i)) + u"\r\n";
  Write("full.lst", Units(twenty));
  auto full = Open("full.lst");
  full->EnableEdit(u"項目", 0, 20, 0);
  m_typed = u"new";
  m_prompt->ClearRequests();
  full->cmd_AddClick();
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"これ以上追加することは出来ません。"});
  EXPECT_EQ(full->GetItemCount(), 20);
}

TEST_F(ListDialog, AddByPickingFromASecondList) {
  Write("l.lst", Units(u"a\r\n"));
  Write("pick.lst", Units(u"p0\r\n" + std::u16string(261, u'z') + u"\r\np2\r\n"));
  auto d = Open("l.lst");
  d->EnableAdd(plat::FromUtf8(File("pick.lst").string()), u"選択", u"追加する項目", 0, 20, 0);
  EXPECT_TRUE(d->cmd_Add->isVisibleTo(d.get()));
  m_pickRow = 2;
  d->cmd_AddClick();
  EXPECT_EQ(m_pickItems, 3);
  m_pickRow = 1;
  d->cmd_AddClick();
  m_pickRow = -1;
  d->cmd_AddClick();
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"データサイズが大きいので追加出来ません。"});
  EXPECT_EQ(FileBytes(File("l.lst")), Units(u"a\r\np2\r\n"));

  // A dialog without anything to add from refuses.
  auto bare = Open("l.lst");
  m_prompt->ClearRequests();
  bare->cmd_AddClick();
  bare->cmd_EditClick();
  bare->SelectRow(0, 1);
  bare->cmd_DelClick();
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"追加できません。", u"編集出来ません。", u"削除できません。"}));
}

TEST_F(ListDialog, EditReplacesTheChosenItem) {
  Write("l.lst", Units(u"a\r\nb\r\n" + std::u16string(31, u'y') + u"\r\n"));
  auto d = Open("l.lst");
  d->EnableEdit(u"項目", 0, 20, 0);
  d->cmd_EditClick();
  d->SelectRow(2, 1);
  d->cmd_EditClick();  // 31 characters, the default maximum is 30
  d->SelectRow(0, 1);
  m_typed = u"b";
  d->cmd_EditClick();
  EXPECT_EQ(m_initial, u"a");
  m_typed = u"a";  // the item itself is no duplicate
  d->cmd_EditClick();
  m_typed = u"A2";
  d->cmd_EditClick();
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"選択してください。", u"データが長すぎます。", u"既に登録されています。"}));
  EXPECT_EQ(FileBytes(File("l.lst")), Units(u"A2\r\nb\r\n" + std::u16string(31, u'y') + u"\r\n"));
}

TEST_F(ListDialog, DeleteAsksAndReorderIsWrittenOnClose) {
  Write("l.lst", Units(u"a\r\nb\r\nc\r\n"));
  auto d = Open("l.lst");
  d->SetButtonMode(1, 1, 0);
  EXPECT_FALSE(d->cmd_Ok->isVisibleTo(d.get()));
  EXPECT_EQ(d->cmd_Close->text(), QStringLiteral("閉じる(&C)"));
  d->cmd_DelClick();
  d->btn_ListUpClick(-1);
  d->SelectRow(0, 1);
  d->cmd_DelClick();  // No is the default answer
  m_prompt->Push(plat::IDYES);
  d->cmd_DelClick();
  EXPECT_EQ(FileBytes(File("l.lst")), Units(u"b\r\nc\r\n"));
  EXPECT_EQ(d->GetSelectedIndex(), 0);  // now names the next item
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"リストを選択してください。", u"リストを選択してください。",
                                                  u"選択項目を削除します。よろしいですか？",
                                                  u"選択項目を削除します。よろしいですか？"}));
  d->btn_ListUpClick(-1);  // row 0 cannot go up: a beep, nothing changes
  d->btn_ListUpClick(1);
  EXPECT_EQ(FileBytes(File("l.lst")), Units(u"b\r\nc\r\n"));
  d->cmd_CloseClick();
  EXPECT_EQ(FileBytes(File("l.lst")), Units(u"c\r\nb\r\n"));
  EXPECT_EQ(d->GetSelectedIndex(), -1);
}

TEST_F(ListDialog, FilesThatCannotBeReadOrWritten) {
  // Missing: an empty list created on the first save.
  auto d = Open("new.lst");
  d->EnableEdit(u"項目", 0, 20, 0);
  m_typed = u"x";
  d->cmd_AddClick();
  EXPECT_EQ(FileBytes(File("new.lst")), Units(u"x\r\n"));
  // A folder in the file's place of the next save: reported, the saved flag set all the same.
  fs::remove(File("new.lst"));
  fs::create_directories(File("new.lst"));
  m_typed = u"y";
  d->cmd_AddClick();
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"リストの保存に失敗しました。"});
  EXPECT_EQ(d->GetListSaved(), 1);
  // Odd bytes and long lines are read as far as they go; nothing crashes.
  Write("odd.lst", Units(u"ab") + "\x41");
  EXPECT_EQ(Open("odd.lst")->GetItem(0), u"ab");
  Write("long.lst", Units(std::u16string(1500, u'q')));
  auto l = Open("long.lst");
  ASSERT_EQ(l->GetItemCount(), 2);
  EXPECT_EQ(l->GetItem(0).size(), 1024u);
}

TEST_F(ListDialog, CallersListIsChangedInPlace) {
  CMyLine lines(2048);
  for (const char16_t* t : {u"a", u"b"}) lines.SetString(lines.GetCount(), t);
  TfrmList d(nullptr);
  d.SetLines(&lines);
  d.EnableEdit(u"項目", 0, 20, 0);
  d.SetDialogRunner([](QDialog& w) {
    auto& in = dynamic_cast<TfrmInput&>(w);
    in.txt_Data->setText(QStringLiteral("c"));
    in.cmd_OkClick();
  });
  d.cmd_AddClick();
  ASSERT_EQ(lines.GetCount(), 3);
  EXPECT_EQ(std::u16string(lines.GetString(2)), u"c");
  EXPECT_EQ(d.GetListSaved(), 1);
  EXPECT_TRUE(fs::is_empty(m_dir / "list_data"));
}

TEST_F(ListDialog, KeysChooseAndScrollAndEnterChooses) {
  std::u16string many;
  for (int i = 0; i < 40; ++i) many += u"item" + plat::FromUtf8(std::to_string(i)) + u"\r\n";
  Write("l.lst", Units(many));
  auto d = Open("l.lst");
  const int fit = d->VisibleRows();
  ASSERT_GT(fit, 2);
  ASSERT_LT(fit, 40);
  EXPECT_TRUE(d->scr_Right->isEnabled());
  d->lst_FileKeyDown(Qt::Key_Up);  // nothing chosen: Up does nothing
  EXPECT_EQ(d->GetSelectedIndex(), -1);
  d->lst_FileKeyDown(Qt::Key_Down);
  EXPECT_EQ(d->GetSelectedIndex(), 0);
  for (int i = 0; i < fit; ++i) d->lst_FileKeyDown(Qt::Key_Down);
  EXPECT_EQ(d->GetSelectedIndex(), fit);
  EXPECT_EQ(d->scr_Right->value(), 1);  // scrolled so that the choice is seen
  d->FormMouseWheelDown();
  EXPECT_EQ(d->scr_Right->value(), 2);
  d->pai_MainMouseDown(TfrmList::kRowHeight * 2 + 5);  // third visible row
  EXPECT_EQ(d->GetSelectedIndex(), 4);
  d->lst_FileKeyDown(Qt::Key_Return);
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(d->GetSelectedText(), u"item4");

  // OK without a choice, and a click below the items, choose nothing.
  Write("two.lst", Units(u"a\r\nb\r\n"));
  auto two = Open("two.lst");
  EXPECT_FALSE(two->scr_Right->isEnabled());
  two->pai_MainMouseDown(TfrmList::kRowHeight * 5);
  two->cmd_OkClick();
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"リストを選択してください。"});
  EXPECT_EQ(two->GetSelectedText(), u"");
}

TEST_F(ListDialog, SelectionBarInvertsItsRow) {
  Write("l.lst", Units(u"a\r\nb\r\n"));
  auto d = Open("l.lst");
  const int y = TfrmList::kRowHeight + TfrmList::kRowHeight / 2;  // inside row 1
  EXPECT_EQ(d->pai_MainPaint().pixel(d->pai_Main->width() - 10, y), qRgb(255, 255, 255));
  d->SelectRow(1, 1);
  QImage chosen = d->pai_MainPaint();
  EXPECT_EQ(chosen.pixel(d->pai_Main->width() - 10, y), qRgb(0, 0, 0));
  EXPECT_EQ(chosen.pixel(d->pai_Main->width() - 2, y), qRgb(255, 255, 255));  // the bar ends 4 short
}

TEST_F(ListDialog, ActionModeGoesToSheetAndCellAndSetsAndCopies) {
  m_form->AddSheet(u"月別表", 0);
  ASSERT_EQ(m_form->Tabs()->tabText(1), QStringLiteral("月別表"));
  m_form->SelectSheetByIndex(0);
  Write("act.lst", Units(u"シート:\"月別表\"列:3\r\n列:2\r\nなにもない\r\nシート:無い\r\nSET:一#RET#二\r\nCOPY:写す\r\n"));
  auto d = Open("act.lst", m_form);
  d->SetButtonMode(0, 0, 1);
  plat::MemoryClipboard clip;
  plat::Clipboard* old = plat::SetClipboard(&clip);
  auto run = [&](int row) {
    d->SelectRow(row, 1);
    d->cmd_OkClick();
  };
  run(0);
  EXPECT_EQ(m_form->Tabs()->currentIndex(), 1);
  EXPECT_EQ(m_form->Grid()->GetCursorCol(), 2);
  EXPECT_EQ(m_form->Grid()->GetCursorRow(), 0);
  run(1);
  EXPECT_EQ(m_form->Grid()->GetCursorCol(), 1);
  run(2);
  run(3);
  run(4);
  EXPECT_EQ(sheet_test::ReadCell(*m_form->CurrentDB(), 1, 0), u"一\r\n二");
  run(5);
  std::u16string copied;
  EXPECT_EQ(clip.GetText(copied), 0);
  EXPECT_EQ(copied, u"写す");
  plat::SetClipboard(old);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"処理はありません。", u"シート移動に失敗しました。"}));
  EXPECT_TRUE(d->isVisible() || d->result() == 0);  // the dialog stays in action mode
}

// Escape and the window's close box cancel like "閉じる": an opener (a macro's list pick) reads no
// choice, whatever row was highlighted.
TEST_F(ListDialog, EscapeAndTheCloseBoxCancelLikeTheCloseButton) {
  Write("l.lst", Units(u"a\r\nb\r\nc\r\n"));
  for (const char* how : {"escape", "close box", "閉じる"}) {
    SCOPED_TRACE(how);
    auto d = Open("l.lst");
    d->show();
    d->SelectRow(1, 1);
    ASSERT_EQ(d->GetSelectedIndex(), 1);
    if (std::string(how) == "escape") {
      d->lst_File->setFocus();
      QTest::keyClick(d->lst_File, Qt::Key_Escape);
    } else if (std::string(how) == "close box") {
      d->close();
    } else {
      d->cmd_Close->click();
    }
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(d->GetSelectedIndex(), -1);
    EXPECT_EQ(d->GetSelectedText(), u"");
  }
}

// A column or row that is no place of the sheet is refused with a message before anything of the
// item is done: the sheet, the cursor and the cell stay; the sheet's last row and column are places.
TEST_F(ListDialog, ActionModeRefusesPlacesOutsideTheSheet) {
  m_form->AddSheet(u"月別表", 0);
  m_form->SelectSheetByIndex(0);
  struct Case {
    std::u16string item;
    const char16_t* message;
  };
  const Case cases[] = {
      {u"列:0 行:0", u"不正な列です。"},          {u"列:-7 行:-9", u"不正な列です。"},
      {u"行:999999999", u"不正な行です。"},       {u"列:abc", u"不正な列です。"},
      {u"列:2 行:x SET:z", u"不正な行です。"},    {u"列:1001", u"不正な列です。"},
      {u"行:500001", u"不正な行です。"},          {u"列:+0", u"不正な列です。"},
      {u"シート:\"月別表\"列:0", u"不正な列です。"}, {u"列:99999999999999999999", u"不正な列です。"},
  };
  std::u16string lines;
  for (const Case& c : cases) lines += c.item + u"\r\n";
  lines += u"列:1000 行:500000\r\n";
  Write("act.lst", Units(lines));
  auto d = Open("act.lst", m_form);
  d->SetButtonMode(0, 0, 1);
  m_form->MoveCursor(3, 5);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(plat::ToUtf8(cases[i].item));
    m_prompt->ClearRequests();
    d->SelectRow(int(i), 1);
    d->cmd_OkClick();
    EXPECT_EQ(Texts(), std::vector<std::u16string>{cases[i].message});
    EXPECT_EQ(m_form->Tabs()->currentIndex(), 0);
    EXPECT_EQ(m_form->Grid()->GetCursorCol(), 3);
    EXPECT_EQ(m_form->Grid()->GetCursorRow(), 5);
  }
  EXPECT_EQ(sheet_test::ReadCell(*m_form->CurrentDB(), 3, 5), u"");
  m_prompt->ClearRequests();
  d->SelectRow(int(std::size(cases)), 1);
  d->cmd_OkClick();
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(m_form->Grid()->GetCursorCol(), 999);
  EXPECT_EQ(m_form->Grid()->GetCursorRow(), 499999);
}

}  // namespace
