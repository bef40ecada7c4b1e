// Card mode of the book window: switching on and off with its refusals, paging by keys, palette,
// menu and card list, typing through to the data sheet, the page label and the card list's
// painting, the card-field dialog and the renumbering of repeated references.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <string>
#include <vector>

#include "book_window_cmds_fixture.h"
#include "book/main_core.h"
#include "mainwin/dialogs/frm_card_field_sel.h"
#include "mainwin/dialogs/frm_option.h"
#include "objects/preview.h"
#include "platform/ui/canvas.h"

namespace mainwin_test {
namespace {

// Turns a UTF-8 string into UTF-16; used for the generated record names and scores.
std::u16string U(const std::string& s) { return plat::FromUtf8(s); }

// Fixture for card mode: MakeBook builds the card sheet and the data sheet and keeps their models
// in m_card and m_data, and Switch toggles card mode the way the tool button does.
class CardMode : public BookWindowCmds {
 public:
  // Sheet 0 is the card, sheet 1 the data sheet: field row 0 ("名前", "点数") and one row per
  // record, record i named "n<i+1>" with the score (i+1)*10. The card shows both fields in
  // column 1 beside their captions, and lists the names.
  void MakeBook(int records, const std::vector<std::u16string>& refs = {u"${名前}", u"${点数}"}) {
    // The starting sheet becomes the card. mnusTabNewClick adds a second sheet and makes it
    // current, so the next Db() returns the data sheet.
    m_card = &Db();
    m_form->mnusTabNewClick();
    m_data = &Db();
    m_data->SetCellText(0, 0, u"名前", 1);
    m_data->SetCellText(1, 0, u"点数", 1);
    for (int i = 0; i < records; ++i) {
      m_data->SetCellText(0, i + 1, U("n" + std::to_string(i + 1)).c_str(), 1);
      m_data->SetCellText(1, i + 1, U(std::to_string((i + 1) * 10)).c_str(), 1);
    }
    m_data->FlushRecord();
    // Row 0 of the data sheet becomes its field row; other tests pass -1 here to remove the field
    // row.
    m_data->SetRecordDef(1, 0, 1);
    // The card sheet is selected again before its references are written into column 1.
    ASSERT_TRUE(m_form->SelectSheetByIndex(0));
    for (size_t i = 0; i < refs.size(); ++i) m_card->SetCellText(1, int(i), refs[i].c_str(), 0);
    m_card->FlushRecord();
    // The card is linked to the sheet at tab position 1; -1 removes the link.
    m_card->SetCardSheet(1);
    // The card list takes its text from column 0, the names; -1 leaves the list empty.
    m_card->SetCardListColumn(0, 0);
  }
  // The tool button; the Card menu's items follow as when the menu opens.
  void Switch() {
    m_form->CardModeButton()->click();
    // mnuCardClick brings the Card menu's items up to date, as opening the menu does, so that
    // tests can read them.
    m_form->mnuCardClick();
  }
  QString Page() const { return m_form->CardPageLabel()->text(); }
  // What the card shows in a cell, as the grid reads it.
  std::u16string Shown(int c, int r) {
    m_card->FlushRecord();
    m_card->BeginRead(c, r, 0);
    const char16_t* t = m_card->ReadDisplayText(2);
    return t ? t : u"";
  }
  std::u16string DataCell(int c, int r) {
    m_data->FlushRecord();
    // A failed BeginRead yields "", for example for a row that holds no record.
    if (!m_data->BeginRead(c, r, 0)) return u"";
    return m_data->ReadText();
  }
  QAction* Item(const char* name) { return m_form->findChild<QAction*>(QString::fromUtf8(name)); }
  // Maps a tab position to its sheet entry; tests use it to point sheetIndex elsewhere and back.
  SheetInfo* Info(int position) { return mainwin_core::SheetAt(m_form->Book()->sheets, position); }

  CMyDB* m_card = nullptr;
  CMyDB* m_data = nullptr;
  // Holds the real sheetIndex while a case spoils it, so that its mend step can put it back.
  int m_saved = 0;
};

TEST_F(CardMode, PagesThroughRecordsWritesFieldsThroughAndSwitchesBackOnTheRecord) {
  MakeBook(10);
  Switch();
  ASSERT_TRUE(m_card->IsCardMode());
  EXPECT_TRUE(m_form->CardModeButton()->isChecked());
  // The palette shows mode 2 while card mode is on and mode 0 when it is off.
  EXPECT_EQ(m_form->GetPaletteMode(), 2);
  EXPECT_FALSE(m_form->CardPageLabel()->isHidden());
  // The link label names the data sheet's tab.
  EXPECT_EQ(m_form->CardLinkLabel()->text(), m_form->Tabs()->tabText(1));
  // The page label reads "current/count": 10 records at one record per card give "1/10".
  EXPECT_EQ(Page(), QStringLiteral("1/10"));
  EXPECT_EQ(Shown(1, 0), u"n1");

  struct Step {
    const char* what;
    std::function<void()> act;
    const char* page;
    const char16_t* name;
  };
  // The steps run in order, and each starts from the page the previous one left. Moving past the
  // last card reaches the "New" card, and moving before the first card stays on card 1.
  const Step steps[] = {
      {"next card key", [&] { Key(Qt::Key_Down, Qt::ControlModifier); }, "2/10", u"n2"},
      {"next record key", [&] { Key(Qt::Key_Right, Qt::ControlModifier); }, "3/10", u"n3"},
      {"previous card menu", [&] { Item("mnuCardPagePrev")->trigger(); }, "2/10", u"n2"},
      {"next card menu", [&] { Item("mnuCardPageNext")->trigger(); }, "3/10", u"n3"},
      {"last card by a click on the palette",
       [&] {
         QWidget* palette = m_form->findChild<QWidget*>(QStringLiteral("pai_Tool"));
         // Palette cells are 21 pixels square, so x = 3*21+10 = 73 and y = 4*21+10 = 94 hit the
         // middle of cell (3, 4). That is the same cell as CardPaletteClick(3, 4), the last-card
         // button.
         QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(3 * 21 + 10, 4 * 21 + 10));
       },
       "10/10", u"n10"},
      {"next record palette at the end", [&] { m_form->CardPaletteClick(2, 4); }, "11/New", u""},
      {"first card palette", [&] { m_form->CardPaletteClick(0, 4); }, "1/10", u"n1"},
      {"previous record before the first", [&] { m_form->CardPaletteClick(1, 4); }, "1/10", u"n1"},
      {"previous card before the first", [&] { Key(Qt::Key_Up, Qt::ControlModifier); }, "1/10", u"n1"},
      {"next card palette", [&] { m_form->CardPaletteClick(3, 3); }, "2/10", u"n2"},
      {"card of list line 6", [&] { m_form->pai_LinkCardMouseDown(30, 6 * 16 + 3); }, "7/10", u"n7"},
      {"card after the last", [&] { m_form->CardPaletteClick(0, 6); }, "11/New", u""},
      {"new card menu", [&] { Item("mnuCardNew")->trigger(); }, "11/New", u""},
      {"number 5", [&] { m_form->CardMoveCommand(8, 5); }, "5/10", u"n5"},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(Page(), QString::fromUtf8(s.page)) << s.what;
    EXPECT_EQ(Shown(1, 0), s.name) << s.what;
  }

  // Typing into a field cell stores the text in the data sheet's record of the card.
  m_form->MoveCursor(1, 1);
  Type("77");
  Key(Qt::Key_Return);
  EXPECT_EQ(DataCell(1, 5), u"77");
  EXPECT_EQ(Shown(1, 1), u"77");
  EXPECT_EQ(m_card->GetCardSheet(), 1);
  // A new card takes a new record, and the page count follows.
  Item("mnuCardNew")->trigger();
  m_form->MoveCursor(1, 0);
  Type("zed");
  Key(Qt::Key_Return);
  EXPECT_EQ(DataCell(0, 11), u"zed");
  EXPECT_EQ(Page(), QStringLiteral("11/11"));
  // Card 5 is made current again before switching off, so that the data sheet and the next switch
  // start on record 5.
  m_form->CardMoveCommand(8, 5);

  Switch();
  EXPECT_FALSE(m_card->IsCardMode());
  EXPECT_FALSE(m_form->CardModeButton()->isChecked());
  EXPECT_EQ(m_form->GetPaletteMode(), 0);
  EXPECT_TRUE(m_form->CardPageLabel()->isHidden());
  // Out of card mode the card cell shows its reference text instead of the record's value.
  EXPECT_EQ(Shown(1, 0), u"${名前}");
  // The data sheet opens on the card's record, and card mode starts on it again.
  ASSERT_TRUE(m_form->SelectSheetByIndex(1));
  EXPECT_EQ(CursorRow(), 5);
  ASSERT_TRUE(m_form->SelectSheetByIndex(0));
  Switch();
  EXPECT_EQ(Page(), QStringLiteral("5/11"));
}

TEST_F(CardMode, PageLabelCountsCardsOfSeveralRecords) {
  // "${名前,3}" reaches three records, so each card covers three. Ten records give 4 cards, nine
  // give 3, and a new card after nine records is "4/New".
  struct Case {
    int records;
    std::function<void(TfrmData&)> move;
    const char* page;
  } cases[] = {
      {10, [](TfrmData&) {}, "1/4"},
      {10, [](TfrmData& f) { f.CardPaletteClick(3, 4); }, "4/4"},
      {9, [](TfrmData& f) { f.mnuCardNewClick(); }, "4/New"},
      {9, [](TfrmData& f) { f.CardPaletteClick(3, 4); }, "3/3"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh window and book.
    TearDown();
    SetUp();
    MakeBook(c.records, {u"${名前}", u"${名前,3}"});
    Switch();
    ASSERT_EQ(m_card->GetRecordsPerCard(), 3);
    c.move(*m_form);
    EXPECT_EQ(Page(), QString::fromUtf8(c.page)) << c.records;
  }
}

TEST_F(CardMode, RefusesBadLinksWithTheirMessageAndReleasesTheButton) {
  struct Case {
    const char* what;
    std::function<void(CardMode&)> spoil;
    std::function<void(CardMode&)> mend;
    const char16_t* text;
  } cases[] = {
      {"no link", [](CardMode& t) { t.m_card->SetCardSheet(-1); }, [](CardMode&) {},
       u"カード連携されていません。\n（[オプション]-[レコード・カード]より設定）"},
      {"link past the sheets", [](CardMode& t) { t.m_card->SetCardSheet(5); }, [](CardMode&) {},
       u"シートデータがありません。"},
      {"sheet model gone",
       [](CardMode& t) { t.m_saved = std::exchange(t.Info(1)->sheetIndex, 999); },
       [](CardMode& t) { t.Info(1)->sheetIndex = t.m_saved; }, u"カードDBがありません。"},
      {"data without record definition", [](CardMode& t) { t.m_data->SetRecordDef(0, -1, 0); },
       [](CardMode&) {}, u"カード連携先のレコード定義がありません。"},
  };
  MakeBook(3);
  for (const Case& c : cases) {
    m_prompt->ClearRequests();
    c.spoil(*this);
    Switch();
    ASSERT_EQ(m_prompt->Requests().size(), 1u) << c.what;
    EXPECT_EQ(m_prompt->Requests()[0].text, c.text) << c.what;
    EXPECT_EQ(m_prompt->Requests()[0].caption, u"注意") << c.what;
    EXPECT_EQ(m_prompt->Requests()[0].icon, plat::PromptIcon::Warning) << c.what;
    EXPECT_FALSE(m_card->IsCardMode()) << c.what;
    EXPECT_FALSE(m_form->CardModeButton()->isChecked()) << c.what;
    EXPECT_EQ(m_form->GetPaletteMode(), 0) << c.what;
    // The menu road refuses the same way.
    m_form->mnuCardONOFFClick();
    EXPECT_EQ(m_prompt->Requests().size(), 2u) << c.what;
    EXPECT_FALSE(m_form->CardModeButton()->isChecked()) << c.what;
    c.mend(*this);
    // The link and the record definition are restored, so each case spoils a working book.
    m_card->SetCardSheet(1);
    m_data->SetRecordDef(1, 0, 1);
  }
}

TEST_F(CardMode, MenuFollowsCardModeWhenItOpens) {
  MakeBook(3);
  QAction* onOff = Item("mnuCardONOFF");
  m_form->mnuCardClick();
  // The item's text and check state follow card mode each time mnuCardClick runs; the page items
  // are enabled only in card mode.
  EXPECT_EQ(onOff->text(), QStringLiteral("カードモード(OFF)(&M)"));
  EXPECT_FALSE(onOff->isChecked());
  for (const char* name : {"mnuCardPagePrev", "mnuCardPageNext", "mnuCardNew"}) EXPECT_FALSE(Item(name)->isEnabled());
  onOff->trigger();
  ASSERT_TRUE(m_card->IsCardMode());
  m_form->mnuCardClick();
  EXPECT_EQ(onOff->text(), QStringLiteral("カードモード(ON)(&M)"));
  EXPECT_TRUE(onOff->isChecked());
  for (const char* name : {"mnuCardPagePrev", "mnuCardPageNext", "mnuCardNew"}) EXPECT_TRUE(Item(name)->isEnabled());
  onOff->trigger();
  EXPECT_FALSE(m_card->IsCardMode());
  EXPECT_FALSE(m_form->CardModeButton()->isChecked());
  // The palette's first cell switches card mode off as well; the cells beside it do nothing.
  onOff->trigger();
  // Palette cell (1, 0) leaves card mode on, while cell (0, 0) switches it off and releases the
  // button.
  m_form->CardPaletteClick(1, 0);
  EXPECT_TRUE(m_card->IsCardMode());
  m_form->CardPaletteClick(0, 0);
  EXPECT_FALSE(m_card->IsCardMode());
  EXPECT_FALSE(m_form->CardModeButton()->isChecked());
  EXPECT_EQ(m_form->GetPaletteMode(), 0);
}

TEST_F(CardMode, CardOptionsOpenOnTheRecordPage) {
  MakeBook(3);
  int page = -1;
  m_form->SetDialogRunner([&](QDialog& d) {
    auto* options = qobject_cast<TfrmOption*>(&d);
    ASSERT_NE(options, nullptr);
    page = options->CurrentPage();
  });
  Item("mnuCardOption")->trigger();
  EXPECT_EQ(page, TfrmOption::kPageRecord);
}

// The preview cell of the card palette shows the card page as the card preview menu item does;
// the other cells of its row beside the move cell do nothing.
TEST_F(CardMode, PalettePreviewCellShowsTheCardPage) {
  MakeBook(3);
  Switch();
  ASSERT_TRUE(m_card->IsCardMode());
  std::vector<int> pages;
  m_form->SetDialogRunner([&](QDialog& d) {
    auto* preview = dynamic_cast<TfrmPreview*>(&d);
    ASSERT_NE(preview, nullptr);
    pages.push_back(preview->PageCount());
    preview->close();
  });
  Item("mnuFileCardPreview")->trigger();
  ASSERT_EQ(pages.size(), 1u);
  // Cells 1 and 2 of palette row 6 open no dialog. Cell 3 opens a preview with the same page count
  // as the menu item, and the card page does not move.
  for (int column : {1, 2}) m_form->CardPaletteClick(column, 6);
  EXPECT_EQ(pages.size(), 1u);
  m_form->CardPaletteClick(3, 6);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1], pages[0]);
  EXPECT_EQ(Page(), QStringLiteral("1/3"));
}

TEST_F(CardMode, OpenEditIsStoredInTheCardSheetBeforeTheSwitch) {
  MakeBook(3);
  // The edit opened at (3, 0) is still in progress when the switch comes. The switch ends it and
  // stores "memo" in the card sheet, not in the data record.
  m_form->MoveCursor(3, 0);
  Type("memo");
  ASSERT_TRUE(m_form->IsEditing());
  Switch();
  ASSERT_TRUE(m_card->IsCardMode());
  EXPECT_FALSE(m_form->IsEditing());
  Switch();
  EXPECT_EQ(Cell(3, 0), u"memo");
  EXPECT_EQ(DataCell(3, 1), u"");
}

// Reading a card cell follows its links: a card that is its own data sheet, or two sheets that
// are each other's card, are refused before they could go round for ever.
TEST_F(CardMode, CircularLinksAreRefused) {
  MakeBook(2);
  // The card gets a field row and a reference of its own, and the data sheet is linked back to
  // sheet 0 and put into card mode. Either link target then leads round in a circle.
  m_card->SetCellText(0, 0, u"名前", 0);
  m_card->SetCellText(0, 1, u"${名前}", 0);
  m_card->FlushRecord();
  m_card->SetRecordDef(1, 0, 1);
  m_data->SetCellText(0, 1, u"${名前}", 0);
  m_data->FlushRecord();
  m_data->SetCardSheet(0);
  ASSERT_TRUE(m_form->SelectSheetByIndex(1));
  Switch();
  ASSERT_TRUE(m_data->IsCardMode());
  ASSERT_TRUE(m_form->SelectSheetByIndex(0));
  // Link 0 makes the card its own data sheet, and link 1 points at a sheet that links back; both
  // give the same refusal.
  for (int link : {0, 1}) {
    m_prompt->ClearRequests();
    m_card->SetCardSheet(link);
    Switch();
    EXPECT_EQ(Texts(), (Strs{u"カードDBがありません。"})) << link;
    EXPECT_FALSE(m_card->IsCardMode()) << link;
    EXPECT_FALSE(m_form->CardModeButton()->isChecked()) << link;
  }
}

TEST_F(CardMode, RecordKeysSkipHiddenRecords) {
  MakeBook(5);
  // Records 2 and 3 are hidden. Ctrl+Right from n1 therefore lands on n4, and Ctrl+Left comes back
  // to n1.
  m_data->SetRecordHidden(2, true);
  m_data->SetRecordHidden(3, true);
  Switch();
  Key(Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(Shown(1, 0), u"n4");
  Key(Qt::Key_Left, Qt::ControlModifier);
  EXPECT_EQ(Shown(1, 0), u"n1");
  // The palette's record buttons do not skip.
  m_form->CardPaletteClick(2, 4);
  EXPECT_EQ(Shown(1, 0), u"n2");
}

TEST_F(CardMode, TabsAndSheetCommandsBringThePanelInLine) {
  MakeBook(3);
  Switch();
  ASSERT_EQ(m_form->GetPaletteMode(), 2);
  ASSERT_TRUE(m_form->SelectSheetByIndex(1));
  // Leaving the card sheet shows palette mode 0 and releases the button without switching the
  // sheet out of card mode; coming back restores both.
  EXPECT_EQ(m_form->GetPaletteMode(), 0);
  EXPECT_FALSE(m_form->CardModeButton()->isChecked());
  ASSERT_TRUE(m_form->SelectSheetByIndex(0));
  EXPECT_EQ(m_form->GetPaletteMode(), 2);
  EXPECT_TRUE(m_form->CardModeButton()->isChecked());
  EXPECT_EQ(Page(), QStringLiteral("1/3"));
  // The panel already shows the card: only a forced refresh reports a change.
  EXPECT_EQ(m_form->RefreshCardState(0), 0);
  EXPECT_EQ(m_form->RefreshCardState(1), 1);
  // A new sheet is no card; deleting a sheet switches every card mode off.
  m_form->mnusTabNewClick();
  EXPECT_EQ(m_form->GetPaletteMode(), 0);
  ASSERT_TRUE(m_form->SelectSheetByIndex(0));
  EXPECT_EQ(m_form->GetPaletteMode(), 2);
  // IDYES answers the delete confirmation for the new sheet at position 2. Card mode on sheet 0 is
  // then off.
  m_prompt->Push(plat::IDYES);
  ASSERT_TRUE(m_form->SelectSheetByIndex(2));
  m_form->mnusTabDelClick();
  ASSERT_TRUE(m_form->SelectSheetByIndex(0));
  EXPECT_FALSE(m_card->IsCardMode());
  EXPECT_EQ(m_form->GetPaletteMode(), 0);
  EXPECT_FALSE(m_form->CardModeButton()->isChecked());
}

// Texts of the card list with their line and colour.
struct ListLine {
  int line;
  std::u16string text;
  plat::ColorRef colour;
  bool operator==(const ListLine&) const = default;
};
class ListRecorder : public plat::CanvasRecorder {
 public:
  void OnText(int, int y, std::u16string_view text, const plat::Rect*, plat::ColorRef colour) override {
    // Each drawn text is recorded in drawing order, so a test can compare the whole list at once.
    lines.push_back({y / 16, std::u16string(text), colour});
  }
  std::vector<ListLine> lines;
};

TEST_F(CardMode, CardListShowsOneLinePerCardWithItsColours) {
  MakeBook(4);
  // The record at row index 3 has no name, so the list shows its one-based row number, "(4行目)".
  m_data->SetCellText(0, 3, u"", 1);  // record 3 has no name
  // The hidden record 4 is still listed, drawn in 0x969696.
  m_data->SetRecordHidden(4, true);
  Switch();
  // Palette cell (3, 3) moves to the next card, so card 2 becomes current and is drawn red.
  m_form->CardPaletteClick(3, 3);  // card 2 is current
  auto paint = [&](int height) {
    QImage image = plat::MakeBackBuffer(86, height);
    plat::Canvas dc(image);
    ListRecorder rec;
    dc.SetRecorder(&rec);
    m_form->pai_LinkCardPaint(dc);
    return rec.lines;
  };
  constexpr plat::ColorRef navy = 0x800000, red = 0x0000FF, darkRed = 0x000080, grey = 0x808080;
  EXPECT_EQ(paint(200), (std::vector<ListLine>{{0, u"n1", navy},
                                               {1, u"n2", red},
                                               {2, u"(4行目)", grey},
                                               {3, u"n4", 0x969696},
                                               {4, u"<<NEW>>", grey}}));
  // The current card's empty line and the new card are dark red; a short list stops when full.
  m_form->CardPaletteClick(2, 3);
  EXPECT_EQ(paint(200)[2], (ListLine{2, u"(4行目)", darkRed}));
  m_form->CardPaletteClick(0, 6);
  EXPECT_EQ(paint(200)[4], (ListLine{4, u"<<NEW>>", darkRed}));
  EXPECT_EQ(paint(40).size(), 3u);
  // Scrolling starts the list further down.
  m_form->CardListBar()->setMaximum(4);
  // Scroll value 2 starts the list at the third card, the record without a name.
  m_form->CardListBar()->setValue(2);
  EXPECT_EQ(paint(200).front(), (ListLine{0, u"(4行目)", grey}));
  // Without a list column nothing is listed.
  m_card->SetCardListColumn(-1, 0);
  EXPECT_TRUE(paint(200).empty());
}

TEST_F(CardMode, CardListFramesTheLineUnderThePointerAndScrollsByWheel) {
  MakeBook(3);
  Switch();
  QWidget* list = m_form->CardList();
  // The list must be taller than six 16-pixel lines for the checks below.
  ASSERT_GT(list->height(), 6 * 16);
  const QImage before = m_form->CardListImage().copy();
  // A line counts as framed when the pixel in the middle of its top edge differs from the unframed
  // image.
  auto framed = [&](int line) {
    return m_form->CardListImage().pixel(list->width() / 2, line * 16) != before.pixel(list->width() / 2, line * 16);
  };
  m_form->pai_LinkCardMouseMove(40, 16 + 5);
  EXPECT_TRUE(framed(1));
  EXPECT_TRUE(m_form->CardListBar()->isHidden());
  m_form->pai_LinkCardMouseMove(40, 2 * 16 + 5);
  EXPECT_FALSE(framed(1));
  EXPECT_TRUE(framed(2));
  // The "<<NEW>>" line may be framed, nothing below it.
  m_form->pai_LinkCardMouseMove(40, 5 * 16 + 5);
  EXPECT_FALSE(framed(2));
  EXPECT_FALSE(framed(5));
  EXPECT_EQ(m_form->CardListImage(), before);
  // Moving on to the grid takes the frame away.
  m_form->pai_LinkCardMouseMove(40, 16 + 5);
  ASSERT_TRUE(framed(1));
  // A move over the grid, at (200, 100) in the form, takes the frame off the list.
  m_form->FormMouseMove(0, 200, 100);
  EXPECT_EQ(m_form->CardListImage(), before);
  // A click below the last line moves nothing.
  m_form->pai_LinkCardMouseDown(40, 5 * 16 + 5);
  EXPECT_EQ(Page(), QStringLiteral("1/3"));
  m_form->pai_LinkCardMouseDown(40, 3 * 16 + 5);
  EXPECT_EQ(Page(), QStringLiteral("4/New"));
  // At the left edge the scroll bar shows; the wheel over the list moves it.
  m_form->pai_LinkCardMouseMove(5, 5);
  EXPECT_FALSE(m_form->CardListBar()->isHidden());
  EXPECT_EQ(m_form->CardListBar()->maximum(), 3);
  // One wheel notch down, a delta of -120, moves the bar by one.
  QWheelEvent down(QPointF(40, 5), list->mapToGlobal(QPointF(40, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(list, &down);
  EXPECT_EQ(m_form->CardListBar()->value(), 1);
  m_form->pai_LinkCardMouseMove(40, 5);
  EXPECT_TRUE(m_form->CardListBar()->isHidden());
}

// Play installs a script for the card-field dialog and counts each time the dialog opens in
// m_opened.
class CardFields : public CardMode {
 public:
  void Play(std::function<void(TfrmCardFieldSel&)> play) {
    m_form->SetDialogRunner([this, play](QDialog& d) {
      auto* w = qobject_cast<TfrmCardFieldSel*>(&d);
      ASSERT_NE(w, nullptr);
      ++m_opened;
      play(*w);
    });
  }
  static QStringList Items(TfrmCardFieldSel& w) {
    QStringList out;
    for (int i = 0; i < w.lst_Main->count(); ++i) out << w.lst_Main->item(i)->text();
    return out;
  }
  static void Select(TfrmCardFieldSel& w, std::initializer_list<int> rows) {
    // Rows are marked one by one, because the list allows more than one selection.
    for (int r : rows) w.lst_Main->item(r)->setSelected(true);
  }
  int m_opened = 0;
};

TEST_F(CardFields, WithoutFieldRowPlacesColumnReferencesDownwards) {
  MakeBook(3);
  // Without a field row, the list offers each column of the first record as "N列目:value" and cuts
  // long values with ・・・. The label box is disabled.
  m_data->SetRecordDef(1, -1, 1);
  m_data->SetCellText(2, 1, u"a long text of more than twenty characters", 1);
  // The chosen columns 1 and 3 go downwards from the cursor at (4, 2), each as "${column,record
  // row}", with the record row taken from txt_RecRow.
  m_form->MoveCursor(4, 2);
  Play([](TfrmCardFieldSel& w) {
    EXPECT_EQ(w.windowTitle(), QStringLiteral("カードフィールド設定"));
    EXPECT_EQ(Items(w), (QStringList{QStringLiteral("1列目:n1"), QStringLiteral("2列目:10"),
                                     QStringLiteral("3列目:a long text of m・・・")}));
    EXPECT_FALSE(w.chk_Label->isEnabled());
    Select(w, {0, 2});
    w.txt_RecRow->setText(QStringLiteral("2"));
    w.cmd_OkClick();
    EXPECT_EQ(w.GetResult(), 1);
  });
  // The modified mark is cleared first, so that "変更あり" in the status bar shows the placement
  // itself marked the book.
  m_form->SetModifiedMark(0);
  m_form->FindMenuAction(QStringLiteral("カードフィールド設定(&F)..."))->trigger();
  EXPECT_EQ(m_opened, 1);
  EXPECT_EQ(Cell(4, 2), u"${1,2}");
  EXPECT_EQ(Cell(4, 3), u"${3,2}");
  EXPECT_EQ(m_form->StatusText(2), QStringLiteral("変更あり"));
}

TEST_F(CardFields, WithFieldRowPlacesNamesAndReferencesAcross) {
  MakeBook(3);
  // A name that spans two lines, and the empty name in column 3, are left out of the list.
  m_data->SetCellText(2, 0, u"line\nbreak", 1);
  m_data->SetCellText(4, 0, u"備考", 1);
  m_form->MoveCursor(2, 5);
  Play([](TfrmCardFieldSel& w) {
    // Multi-line and empty names could not be referenced.
    EXPECT_EQ(Items(w), (QStringList{QStringLiteral("名前"), QStringLiteral("点数"), QStringLiteral("備考")}));
    Select(w, {0, 2});
    w.chk_Label->setChecked(true);
    w.rdo_DirYoko->setChecked(true);
    // The record row "x" is no number, so the references carry none. With labels on and across
    // chosen, the names fill row 5 and the references fill row 6 from column 2.
    w.txt_RecRow->setText(QStringLiteral("x"));
    w.cmd_OkClick();
  });
  m_form->GridPopupFor(0, 0)->findChild<QAction*>(QStringLiteral("mnusCardFieldSel"))->trigger();
  EXPECT_EQ(Row(5), (Strs{u"", u"", u"名前", u"備考"}));
  EXPECT_EQ(Row(6), (Strs{u"", u"", u"${名前}", u"${備考}"}));
}

TEST_F(CardFields, RefusalsLeaveTheSheetAlone) {
  MakeBook(3);
  // The sheet is compared with this snapshot at the end, so none of the refusals may change a
  // cell.
  const auto before = Snapshot();
  // Nothing selected: the dialog says so and stays open.
  Play([](TfrmCardFieldSel& w) {
    w.cmd_OkClick();
    EXPECT_EQ(w.GetResult(), 0);
    w.cmd_CancelClick();
  });
  m_form->mnusCardFieldSelClick();
  EXPECT_EQ(m_opened, 1);
  ASSERT_EQ(Texts(), (Strs{u"選択してください。"}));
  // In card mode, and without a link, the dialog does not open.
  Switch();
  m_form->mnusCardFieldSelClick();
  Switch();
  m_card->SetCardSheet(-1);
  m_form->mnusCardFieldSelClick();
  EXPECT_EQ(m_opened, 1);
  EXPECT_EQ(Texts(), (Strs{u"選択してください。", u"カードモード中は使用出来ません。",
                           u"カード連携されていません。\n（[オプション]-[レコード・カード]より設定）"}));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CardFields, RenumberingCountsRepeatedReferences) {
  // Column 1 holds the references on rows 0 to 4. Repeats of one field are numbered by order: the
  // first "${名前}" stays plain, ",7" becomes ",2", and the third gets ",3" while keeping its
  // trailing 円.
  MakeBook(3, {u"${名前}", u"${名前,7}", u"${名前}円", u"${点数}", u"${nothing}"});
  m_prompt->Push(plat::IDYES);
  m_form->mnuCardLinkRenClick();
  EXPECT_EQ(Column(1), (Strs{u"${名前}", u"${名前,2}", u"${名前,3}円", u"${点数}", u"${nothing}"}));
  ASSERT_EQ(m_prompt->Requests().size(), 2u);
  EXPECT_EQ(m_prompt->Requests()[0].text, u"レコード相対位置の再番を実行します。よろしいですか？");
  // The renumbering first asks with Yes and No buttons, then reports with an information prompt.
  EXPECT_EQ(m_prompt->Requests()[0].buttons, plat::PromptButtons::YesNo);
  EXPECT_EQ(m_prompt->Requests()[1].text, u"4件、更新しました。");
  EXPECT_EQ(m_prompt->Requests()[1].icon, plat::PromptIcon::Information);
}

TEST_F(CardFields, RenumberingRefusalsAndNothingToDo) {
  struct Case {
    const char* what;
    std::function<void(CardFields&)> prepare;
    int answer;
    std::vector<std::u16string> texts;
  } cases[] = {
      {"card mode", [](CardFields& t) { t.Switch(); }, plat::IDYES, {u"カードモード中は処理出来ません。"}},
      {"no field row", [](CardFields& t) { t.m_data->SetRecordDef(1, -1, 1); }, plat::IDYES,
       {u"カード連携先がフィールド定義されている必要があります。"}},
      {"no link", [](CardFields& t) { t.m_card->SetCardSheet(-1); }, plat::IDYES,
       {u"カード連携されていません。\n（[オプション]-[レコード・カード]より設定）"}},
      {"declined", [](CardFields&) {}, plat::IDNO, {u"レコード相対位置の再番を実行します。よろしいですか？"}},
            {"no references",
       [](CardFields& t) {
         // "${nothing}" names no field and "plain" holds no reference, so after the question the
         // only report is that there was nothing to update.
         t.m_card->SetCellText(1, 0, u"${nothing}", 0);
         t.m_card->SetCellText(1, 1, u"plain", 0);
       },
       plat::IDYES,
       {u"レコード相対位置の再番を実行します。よろしいですか？", u"更新対象はありませんでした。"}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    MakeBook(3, {u"${名前}", u"${名前,5}"});
    c.prepare(*this);
    // The card is flushed after each case's changes, so that the command reads them.
    m_card->FlushRecord();
    m_prompt->ClearRequests();
    m_prompt->Push(c.answer);
    const auto before = Column(1);
    m_form->mnuCardLinkRenClick();
    EXPECT_EQ(Texts(), c.texts) << c.what;
    // In every case, refused, declined or with nothing to do, column 1 stays as it was.
    EXPECT_EQ(Column(1), before) << c.what;
  }
}

}  // namespace
}  // namespace mainwin_test
