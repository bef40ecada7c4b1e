// Cell functions of the book window: the set-up dialog driven through its handlers builds the
// function text of each kind, which lands in every visible cell of the selection; its refusals,
// the field-name list, the tool menu's enabling, recalculation from the data menu and undo.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>
#include <functional>

#include "book_window_cmds_fixture.h"
#include "gridview/kav_draw.h"
#include "mainwin/dialogs/frm_func.h"
#include "platform/ui/qstring_text.h"

namespace mainwin_test {
namespace {

// Fixture that opens the function dialog of a kind from the tool menu, plays it through a dialog
// runner and splits stored function cells into formula and value.
class FuncCmds : public BookWindowCmds {
 protected:
  CMyKavDraw& View() { return m_form->Grid()->View(); }
  void Block(int c1, int r1, int c2, int r2) { View().SetSelection(2, kViewSelBlock, c1, r1, c2, r2); }
  // Opens the dialog of a kind from the tool menu; fill plays it instead of its modal loop and,
  // with ok, Ok is pressed after it.
  int Open(int kind, const std::function<void(TfrmCal&)>& fill, bool ok = true) {
    // Stays -1 when the runner never runs, for example when the menu item is disabled.
    int result = -1;
    m_form->SetDialogRunner([&](QDialog& d) {
      auto* f = qobject_cast<TfrmCal*>(&d);
      // ASSERT inside the lambda only leaves the lambda; the -1 result then shows the failure to
      // the caller.
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->GetKind(), kind);
      fill(*f);
      if (ok) f->cmd_OkClick();
      result = f->GetResult();
    });
    // The popup handler runs first so the items are enabled for the current selection; only an
    // enabled item of the wanted kind is triggered.
    m_form->popCalPopup();
    for (QAction* a : m_form->CalMenu()->actions()) {
      if (a->isEnabled() && a == Item(kind)) a->trigger();
    }
    return result;
  }
  QAction* Item(int kind) {
    // Kinds 1 to 4 have their own items; any other kind, such as 1001, maps to the row-sum item.
    const char* name = kind == 1 ? "mnusCalCSum" : kind == 2 ? "mnusCalCCalc" : kind == 3 ? "mnusCalCTIME"
                     : kind == 4 ? "mnuCalCUnion" : "mnusCalRSum";
    return m_form->CalMenu()->findChild<QAction*>(QString::fromUtf8(name));
  }
  // The formula part of a stored function cell.
  std::u16string Formula(int c, int r) {
    const std::u16string t = Cell(c, r);
    // A function cell is stored as formula, tab, value. Without a tab the whole text is returned,
    // because find gives npos and substr takes everything.
    return t.substr(0, t.find(u'\t'));
  }
  std::u16string Value(int c, int r) {
    const std::u16string t = Cell(c, r);
    const size_t tab = t.find(u'\t');
    return tab == std::u16string::npos ? std::u16string() : t.substr(tab + 1);
  }
  static void Set(QLineEdit* box, const char16_t* text) { box->setText(plat::ToQString(text)); }
  void FreshPrompt() {
    // A new scripted prompt gives each case an empty message list and request log.
    m_prompt.reset();
    m_prompt = std::make_unique<plat::ScriptedPrompt>();
  }
  // A record definition of one row a record, field names in row 0.
  void Fields(const std::vector<const char16_t*>& names) {
    for (size_t i = 0; i < names.size(); ++i) Put(int(i), 0, names[i]);
    // Names go across row 0, one per column, before the record definition is set.
    Db().SetRecordDef(1, 0, 1);
  }
};

TEST_F(FuncCmds, EachKindWritesItsExactTextIntoEveryCellOfTheSelection) {
  struct Case {
    const char* what;
    int kind;
    std::function<void(TfrmCal&)> fill;
    const char16_t* formula;
  } cases[] = {
      {"sum two", 1, [](TfrmCal& f) { Set(f.txt_Val[1], u"2"), Set(f.txt_Val[2], u"5"); }, u"=C:SUM(2,5)"},
      {"sum mode only", 1, [](TfrmCal& f) { f.cbo_Val4->setCurrentIndex(2); }, u"=C:SUM(,,,1)"},
      {"sum nothing", 1, [](TfrmCal&) {}, u"=C:SUM()"},
      {"sum 007", 1, [](TfrmCal& f) { Set(f.txt_Val[1], u"007"); }, u"=C:SUM(007)"},
      {"sum mode 10", 1, [](TfrmCal& f) { f.cbo_Val4->setCurrentIndex(4); }, u"=C:SUM(,,,10)"},
      {"sum decimals", 1, [](TfrmCal& f) { Set(f.txt_Val[2], u"3"), f.cbo_Val3->setCurrentIndex(3); },
       u"=C:SUM(,3,2)"},
      {"sum loose integer", 1, [](TfrmCal& f) { Set(f.txt_Val[1], u" 4x"); }, u"=C:SUM(4)"},
      {"calc", 2, [](TfrmCal& f) { Set(f.txt_Val1Text, u"($1+$2)*4"); }, u"=C:CALC('($1+$2)*4')"},
      {"calc decimals", 2, [](TfrmCal& f) { Set(f.txt_Val1Text, u"$1/3"), f.cbo_Val3->setCurrentIndex(2); },
       u"=C:CALC('$1/3',1)"},
      {"time break 2", 3,
       [](TfrmCal& f) {
         Set(f.txt_Val[1], u"1"), Set(f.txt_Val[2], u"2");
         Set(f.txt_BreakFrom[1], u"12:00"), Set(f.txt_BreakTo[1], u"13:00");
       },
       u"=C:TIME(1,2,,,'','12:00-13:00')"},
      {"time rounding", 3,
       [](TfrmCal& f) { Set(f.txt_Val[1], u"1"), Set(f.txt_Val[2], u"2"), f.cbo_Val4TmMaru->setCurrentIndex(4); },
       u"=C:TIME(1,2,,115)"},
      {"time no rounding item", 3,
       [](TfrmCal& f) { Set(f.txt_Val[1], u"1"), Set(f.txt_Val[2], u"2"), f.cbo_Val4TmMaru->setCurrentIndex(1); },
       u"=C:TIME(1,2)"},
      {"union newline", 4,
       [](TfrmCal& f) { f.cbo_UnionKind->setCurrentText(QStringLiteral("3:改行")), Set(f.txt_Val[2], u"1"),
                        Set(f.txt_Val[3], u"abc"); },
       u"=C:UNION(3,1,'abc')"},
      {"union own separator", 4,
       [](TfrmCal& f) { f.cbo_UnionKind->setCurrentText(QStringLiteral("-")), Set(f.txt_Val[2], u"1"),
                        Set(f.txt_Val[3], u"abc"); },
       u"=C:UNION('-',1,'abc')"},
      {"union empty separator", 4,
       [](TfrmCal& f) { f.cbo_UnionKind->setCurrentText(QString()), Set(f.txt_Val[8], u"2"); },
       u"=C:UNION(0,2)"},
  };
  for (const Case& c : cases) {
    // Two cells of column 5, both of which must receive the same formula.
    Block(5, 1, 5, 2);
    FreshPrompt();
    EXPECT_EQ(Open(c.kind, c.fill), 1) << c.what;
    EXPECT_EQ(Formula(5, 1), c.formula) << c.what;
    EXPECT_EQ(Formula(5, 2), c.formula) << c.what;
    EXPECT_TRUE(Texts().empty()) << c.what;
  }
  // Rows: a sum down the column, in a one-row selection.
  Block(1, 4, 2, 4);
  // Kind 1001 writes an "=R:" sum into each cell of a one-row selection.
  EXPECT_EQ(Open(1001, [](TfrmCal& f) { Set(f.txt_Val[1], u"1"), Set(f.txt_Val[2], u"3"); }), 1);
  EXPECT_EQ(Formula(1, 4), u"=R:SUM(1,3)");
  EXPECT_EQ(Formula(2, 4), u"=R:SUM(1,3)");
  EXPECT_EQ(m_form->StatusText(2), QStringLiteral("変更あり"));
}

TEST_F(FuncCmds, TheWrittenFunctionsAreEvaluated) {
  Put(0, 0, u"2");
  Put(1, 0, u"3");
  Put(0, 1, u"4");
  Put(1, 1, u"5");
  Block(2, 0, 2, 1);
  // SUM(1,2) adds 1-based columns 1 and 2: 2 + 3 = 5 in row 0 and 4 + 5 = 9 in row 1.
  Open(1, [](TfrmCal& f) { Set(f.txt_Val[1], u"1"), Set(f.txt_Val[2], u"2"); });
  EXPECT_EQ(Value(2, 0), u"5");
  EXPECT_EQ(Value(2, 1), u"9");
  Block(3, 0, 3, 1);
  // $1 and $2 are columns 1 and 2: (2 + 3) * 4 = 20 and (4 + 5) * 4 = 36.
  Open(2, [](TfrmCal& f) { Set(f.txt_Val1Text, u"($1+$2)*4"); });
  EXPECT_EQ(Value(3, 0), u"20");
  EXPECT_EQ(Value(3, 1), u"36");
}

TEST_F(FuncCmds, RefusalsShowTheirMessageKeepTheDialogOpenAndLeaveTheSheetAlone) {
  struct Case {
    const char* what;
    int kind;
    std::function<void(TfrmCal&)> fill;
    const char16_t* message;
  } cases[] = {
      {"sum 0", 1, [](TfrmCal& f) { Set(f.txt_Val[1], u"0"); }, u"開始列が不正です。"},
      {"sum -1", 1, [](TfrmCal& f) { Set(f.txt_Val[1], u"-1"); }, u"開始列が不正です。"},
      {"sum second abc", 1, [](TfrmCal& f) { Set(f.txt_Val[2], u"abc"); }, u"終了列が不正です。"},
      {"sum order", 1, [](TfrmCal& f) { Set(f.txt_Val[1], u"5"), Set(f.txt_Val[2], u"2"); },
       u"開始列と終了列の大小関係が不正です。"},
      {"rows order", 1001, [](TfrmCal& f) { Set(f.txt_Val[1], u"5"), Set(f.txt_Val[2], u"2"); },
       u"開始行と終了行の大小関係が不正です。"},
      {"calc empty", 2, [](TfrmCal&) {}, u"計算式が未入力です。"},
      {"time no start", 3, [](TfrmCal& f) { Set(f.txt_Val[2], u"2"); }, u"開始時間指定列を指定してください。"},
      {"time no end", 3, [](TfrmCal& f) { Set(f.txt_Val[1], u"1"); }, u"終了時間指定列を指定してください。"},
      {"time bad start", 3, [](TfrmCal& f) { Set(f.txt_Val[1], u"x"), Set(f.txt_Val[2], u"2"); },
       u"開始時間指定列が不正です。"},
      {"time bad end", 3, [](TfrmCal& f) { Set(f.txt_Val[1], u"1"), Set(f.txt_Val[2], u"0"); },
       u"終了時間指定列が不正です。"},
      {"break equal", 3,
       [](TfrmCal& f) {
         Set(f.txt_Val[1], u"1"), Set(f.txt_Val[2], u"2");
         Set(f.txt_BreakFrom[0], u"12:00"), Set(f.txt_BreakTo[0], u"12:00");
       },
       u"休憩時間１の自至が不正です。"},
      {"break short", 3,
       [](TfrmCal& f) {
         Set(f.txt_Val[1], u"1"), Set(f.txt_Val[2], u"2");
         // "9:00" has a one-digit hour and fails the HH:MM check, although 12:00 later than 9:00
         // would be a valid break.
         Set(f.txt_BreakFrom[0], u"9:00"), Set(f.txt_BreakTo[0], u"12:00");
       },
       u"休憩時間１(自)は時間形式(HH:MM)で入力してださい。"},
      {"break to minutes", 3,
       [](TfrmCal& f) {
         Set(f.txt_Val[1], u"1"), Set(f.txt_Val[2], u"2");
         Set(f.txt_BreakFrom[2], u"12:00"), Set(f.txt_BreakTo[2], u"12:60");
       },
       u"休憩時間３(至)は時間形式(HH:MM)で入力してださい。"},
      {"break no to", 3,
       [](TfrmCal& f) { Set(f.txt_Val[1], u"1"), Set(f.txt_Val[2], u"2"), Set(f.txt_BreakFrom[0], u"12:00"); },
       u"休憩時間１(至)が未入力です。"},
      {"break no from", 3,
       [](TfrmCal& f) { Set(f.txt_Val[1], u"1"), Set(f.txt_Val[2], u"2"), Set(f.txt_BreakTo[3], u"12:00"); },
       u"休憩時間４(自)が未入力です。"},
      {"union nothing", 4, [](TfrmCal&) {}, u"結合文字列を指定してください。"},
      {"too long", 4,
       [](TfrmCal& f) {
         // Seven arguments of 20 characters each make the function text too long.
         for (int i = 2; i <= 8; ++i) Set(f.txt_Val[i], u"abcdefghijklmnopqrst");
       },
       u"関数のサイズがオーバーしました。"},
  };
  // The cell that each refusal must leave untouched.
  Put(5, 1, u"keep");
  for (const Case& c : cases) {
    Block(5, 1, 5, 1);
    FreshPrompt();
    bool stillOpen = false;
    // Ok is pressed inside fill and not by Open, so fill can record whether the dialog stayed
    // open; the refused dialog then returns 0.
    EXPECT_EQ(Open(c.kind,
                   [&](TfrmCal& f) {
                     c.fill(f);
                     f.cmd_OkClick();
                     stillOpen = f.GetResult() == 0;
                   },
                   false),
              0)
        << c.what;
    EXPECT_TRUE(stillOpen) << c.what;
    EXPECT_EQ(Texts(), (Strs{c.message})) << c.what;
    // The caption is checked only when the prompt logged a request.
    if (!m_prompt->Requests().empty()) { EXPECT_EQ(m_prompt->Requests()[0].caption, u"注意") << c.what; }
    EXPECT_EQ(Cell(5, 1), u"keep") << c.what;
  }
}

TEST_F(FuncCmds, CancelWritesNothing) {
  Put(0, 0, u"x");
  Block(0, 0, 0, 0);
  // Cancel inside fill closes with result 0 and writes nothing.
  EXPECT_EQ(Open(1, [](TfrmCal& f) {
              Set(f.txt_Val[1], u"2");
              f.cmd_CancelClick();
            },
                 false),
            0);
  EXPECT_EQ(Cell(0, 0), u"x");
}

TEST_F(FuncCmds, FieldNamesAreOfferedAndStandForTheirColumn) {
  // Column 2 (1-based 3) is "数量"; a 21-character name and one with a line break are no fields.
  Fields({u"名前", u"単価", u"数量", u"abcdefghijklmnopqrstu", u"上\n下", u"金額"});
  Block(6, 1, 6, 1);
  FreshPrompt();
  Open(1, [&](TfrmCal& f) {
    // Six names minus the 21-character one and the one with a line break leave four fields, in
    // column order.
    ASSERT_EQ(f.FieldCount(), 4);
    EXPECT_EQ(f.FieldName(2), u"数量");
    EXPECT_EQ(f.FieldName(3), u"金額");
    // ScanFieldNames returns the 1-based column: "数量" sits in column 2, giving 3, and "金額" in
    // column 5, giving 6. Names that are not fields give 0.
    EXPECT_EQ(f.ScanFieldNames(u"数量"), 3);
    EXPECT_EQ(f.ScanFieldNames(u"金額"), 6);
    EXPECT_EQ(f.ScanFieldNames(u"abcdefghijklmnopqrstu"), 0);
    EXPECT_EQ(f.ScanFieldNames(u"上\n下"), 0);
    // Leading zeros are accepted, so "0012" is 12; any non-digit gives 0.
    EXPECT_EQ(f.ColumnNumberOf(u"0012"), 12);
    EXPECT_EQ(f.ColumnNumberOf(u"x1"), 0);
    // The list shows while an argument box has the focus; a double click fills that box.
    EXPECT_FALSE(f.FieldListShown());
    f.SetFocusedArgument(2);
    EXPECT_TRUE(f.FieldListShown());
    // At 16 pixels a row, y = 35 falls in row 2; y = 144 is row 9, past the four names, so the
    // hovered row stays 2.
    f.pai_FieldMouseMove(16 * 2 + 3);
    EXPECT_EQ(f.GetHoveredRow(), 2);
    f.pai_FieldMouseMove(16 * 9);  // below the names: the hovered row stays
    EXPECT_EQ(f.GetHoveredRow(), 2);
    // Fills the focused argument box with the hovered name.
    f.pai_FieldDblClick();
    EXPECT_EQ(f.txt_Val[2]->text(), QStringLiteral("数量"));
    f.SetFocusedArgument(0);
    EXPECT_FALSE(f.FieldListShown());
    // With no argument focused the list is hidden and the double click changes no box.
    f.pai_FieldDblClick();
    EXPECT_EQ(f.txt_Val[1]->text(), QString());
    // A field name stays as typed and counts as its column in the order check.
    Set(f.txt_Val[1], u"数量");
    Set(f.txt_Val[2], u"2");
    // "数量" counts as column 3, which is larger than 2, so this is refused; with "金額" (column 6)
    // the order holds and the names are written as typed.
    f.cmd_OkClick();
    EXPECT_EQ(f.GetResult(), 0);
    Set(f.txt_Val[2], u"金額");
    f.cmd_OkClick();
  }, false);
  EXPECT_EQ(Texts(), (Strs{u"開始列と終了列の大小関係が不正です。"}));
  EXPECT_EQ(Formula(6, 1), u"=C:SUM(数量,金額)");
  // A field name in a union is a column, other texts are constants.
  Block(7, 1, 7, 1);
  Open(4, [](TfrmCal& f) {
    // The field name is written unquoted as a column and "様" is quoted as a constant; with no
    // separator chosen the first argument is 0.
    Set(f.txt_Val[2], u"名前"), Set(f.txt_Val[3], u"様");
  });
  EXPECT_EQ(Formula(7, 1), u"=C:UNION(0,名前,'様')");
  // Sums down a column get no list.
  Block(1, 5, 1, 5);
  Open(1001, [](TfrmCal& f) {
    EXPECT_EQ(f.FieldCount(), 0);
    f.SetFocusedArgument(1);
    EXPECT_FALSE(f.FieldListShown());
  }, false);
}

TEST_F(FuncCmds, WithoutRecordDefinitionTheListNeverShows) {
  Put(0, 0, u"名前");
  Block(3, 1, 3, 1);
  // The names are in row 0, but without a record definition there are no fields and ColumnNumberOf
  // does not resolve them.
  Open(1, [](TfrmCal& f) {
    EXPECT_EQ(f.FieldCount(), 0);
    f.SetFocusedArgument(1);
    EXPECT_FALSE(f.FieldListShown());
    EXPECT_EQ(f.ColumnNumberOf(u"名前"), 0);
  }, false);
}

TEST_F(FuncCmds, TheToolMenuEnablesTheKindsTheSelectionShapeAllows) {
  struct Case {
    const char* what;
    std::function<void()> select;
    bool across, down;
  } cases[] = {
      {"cell", [&] { Block(1, 1, 1, 1); }, true, true},
      {"column run", [&] { Block(1, 1, 1, 4); }, true, false},
      {"row run", [&] { Block(1, 1, 3, 1); }, false, true},
      {"block", [&] { Block(1, 1, 3, 4); }, false, false},
      {"whole column", [&] { View().SetSelection(2, kViewSelColumns, 1, -1, 1, -2); }, false, false},
      {"whole row", [&] { View().SetSelection(2, kViewSelRows, -1, 1, -2, 1); }, false, false},
      {"sheet", [&] { View().SetSelection(2, kViewSelSheet, -1, -1, -2, -2); }, false, false},
  };
  for (const Case& c : cases) {
    c.select();
    m_form->popCalPopup();
    for (int kind : {1, 2, 3}) EXPECT_EQ(Item(kind)->isEnabled(), c.across) << c.what << " kind " << kind;
    EXPECT_EQ(Item(1001)->isEnabled(), c.down) << c.what;
    EXPECT_TRUE(Item(4)->isEnabled()) << c.what;
  }
}

TEST_F(FuncCmds, RecalculationFromTheDataMenuRefreshesEveryFunctionCell) {
  Put(0, 0, u"2");
  Put(1, 0, u"3");
  Block(2, 0, 2, 0);
  Open(1, [](TfrmCal& f) { Set(f.txt_Val[1], u"1"), Set(f.txt_Val[2], u"2"); });
  ASSERT_EQ(Value(2, 0), u"5");
  // A change stored without recalculation leaves the old result.
  Db().SetCellText(0, 0, u"10", 0);
  Db().FlushRecord();
  ASSERT_EQ(Value(2, 0), u"5");
  QAction* run = m_form->findChild<QAction*>(QStringLiteral("mnuDataCalRun"));
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(run->isEnabled());
  run->trigger();
  EXPECT_EQ(Value(2, 0), u"13");
  EXPECT_EQ(m_form->StatusText(0), QStringLiteral("計算実行しました。"));
}

TEST_F(FuncCmds, UndoTakesTheWrittenFunctionsBack) {
  Put(4, 1, u"a");
  Put(4, 2, u"b");
  // The block includes the empty row 3, and a single undo takes all three written cells back,
  // restoring their earlier texts.
  Block(4, 1, 4, 3);
  Open(4, [](TfrmCal& f) { Set(f.txt_Val[2], u"x"); });
  ASSERT_EQ(Formula(4, 3), u"=C:UNION(0,'x')");
  Undo();
  EXPECT_EQ(Column(4), (Strs{u"", u"a", u"b"}));
}

}  // namespace
}  // namespace mainwin_test
