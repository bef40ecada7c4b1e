// The options dialog of the book window: what it shows of the settings and the sheet, what OK
// stores (and what it refuses or clamps), that Cancel stores nothing, that both open windows take
// the new options, and that they come back from "KavEd.ini" after a restart.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <functional>

#include "book_window_cmds_fixture.h"
#include "core/global.h"
#include "gridview/kav_draw.h"
#include "mainwin/dialogs/frm_option.h"
#include "objects/core/obj.h"
#include "platform/ui/font_desc.h"
#include "platform/ui/help.h"
#include "platform/ui/qstring_text.h"

namespace mainwin_test {
namespace {

// Fixture that plays the options dialog through a script instead of its modal loop, so each test
// can check what the dialog showed and what OK or Cancel left in the global settings, the current
// sheet, the class-wide drawing object defaults and KavEd.ini; m_opened counts the dialogs that
// were really played.
class Options : public BookWindowCmds {
 protected:
  CMyGlobal& G() { return *m_main->Global(); }
  // The next options dialog of window form is played by play instead of its modal loop.
  void Play(TfrmData* form, std::function<void(TfrmOption&)> play) {
    // The lambda captures play by value, so the script outlives the caller's std::function.
    // ASSERT_NE inside this void lambda returns only from the lambda: a dialog of another type
    // fails the test and is neither played nor counted.
    form->SetDialogRunner([this, play](QDialog& d) {
      auto* f = qobject_cast<TfrmOption*>(&d);
      ASSERT_NE(f, nullptr);
      ++m_opened;
      play(*f);
    });
  }
  void Play(std::function<void(TfrmOption&)> play) { Play(m_form, std::move(play)); }
  // Goes through the menu action rather than calling a handler, so every test also proves that the
  // action named mnuOptionOption exists and is enabled; a null form means the fixture's first
  // window.
  void OpenFromMenu(TfrmData* form = nullptr) {
    QAction* a = (form ? form : m_form)->findChild<QAction*>(QStringLiteral("mnuOptionOption"));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
  }
  // Opens the dialog, lets edit change it and presses OK.
  void Confirm(std::function<void(TfrmOption&)> edit) {
    // Play must be installed before OpenFromMenu, because triggering the action runs the dialog
    // through the runner at once; edit runs before cmd_OkClick so that OK stores the edited
    // values.
    Play([edit](TfrmOption& f) {
      edit(f);
      f.cmd_OkClick();
    });
    OpenFromMenu();
  }
  // position is the sheet's place in the book's list; SheetDb maps it through sheetIndex to the
  // core's sheet database, so tests address sheets by tab order.
  SheetInfo* Info(int position) { return mainwin_core::SheetAt(m_form->Book()->sheets, position); }
  CMyDB* SheetDb(int position) { return m_main->Core().GetSheetDB(Info(position)->sheetIndex); }
  std::vector<char> IniBytes() {
    // SaveIni is called first so the bytes reflect the settings as they are now; comparing two
    // reads shows whether Cancel changed anything.
    G().SaveIni();
    return Bytes(m_dir / "KavEd.ini");
  }
  // Coordinates are local to the widget. The object list below has rows 25 pixels high: y 30 is
  // row 1, y 80 is row 3, y 110 is row 4.
  static void Click(QWidget* w, int x, int y) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y)); }
  int m_opened = 0;
};

TEST_F(Options, ShownValuesFollowTheSettingsWithTheirFallbacks) {
  // These stored values have no matching combo entry. After OK, grid size 5 shows and is stored as
  // 4, and line end kind 7 shows as CR + LF and is stored as 0, while cursor colour 9 shows as 黒
  // and stays 9.
  G().SetGridSize(5);
  G().SetExpRetKind(7);
  G().SetCursorColorKind(9);
  G().SetCalOn(0);
  G().SetImpCharCode(2);
  G().SetExpCharCode(0);
  G().SetPrnKind(5);
  Play([](TfrmOption& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("オプション"));
    EXPECT_EQ(f.CurrentPage(), 0);
    EXPECT_EQ(f.pgc_Option->tabText(4), QStringLiteral("レコード・カード"));
    EXPECT_EQ(f.cbo_GridSize->currentText(), QStringLiteral("4"));
    EXPECT_EQ(f.cbo_ExpRetKind->currentText(), QStringLiteral("CR + LF"));
    EXPECT_EQ(f.cbo_SelCurCrKind->currentText(), QStringLiteral("黒"));
    EXPECT_EQ(f.cbo_SimpleCalOn->currentText(), QStringLiteral("OFF"));
    EXPECT_EQ(f.cbo_ImpMoziCode->currentText(), QStringLiteral("UTF8"));
    EXPECT_EQ(f.cbo_ImpExpMoziCode->currentText(), QStringLiteral("UTF16"));
    // Print kind 5 falls back to the first entry.
    EXPECT_EQ(f.cbo_PrnKind->currentIndex(), 0);
    EXPECT_EQ(f.txt_UndoSize->text(), QStringLiteral("1000"));
    EXPECT_EQ(f.txt_XmlXRitu->text(), QStringLiteral("75"));
    EXPECT_EQ(f.cbo_DblFormatDig->currentText(), QStringLiteral("３桁"));
    // No default font: the copy shows the built-in face and the choice is off.
    EXPECT_EQ(f.txt_DefFont->text(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_FALSE(f.chk_DefFont->isChecked());
    EXPECT_FALSE(f.cmd_DefFont->isEnabled());
    EXPECT_TRUE(f.txt_BkFileMax->isEnabled());
    EXPECT_FALSE(f.IsViewMarked());
    EXPECT_FALSE(f.IsRecordMarked());
    f.cmd_OkClick();
  });
  OpenFromMenu();
  // One play proves that the menu opened the dialog exactly once.
  EXPECT_EQ(m_opened, 1);
  EXPECT_EQ(G().GetGridSize(), 4);
  EXPECT_EQ(G().GetExpRetKind(), 0);
  EXPECT_EQ(G().GetCursorColorKind(), 9);
  EXPECT_EQ(G().GetImpCharCode(), 2);
  EXPECT_EQ(G().GetExpCharCode(), 0);
  // OK with only program settings changed leaves the book unmodified, unlike the sheet page test
  // below.
  EXPECT_FALSE(m_form->Book()->modified);
}

TEST_F(Options, TypedNumbersAreCheckedClampedOrReplacedByDefaults) {
  struct Case {
    const char* what;
    // A pointer to member lets one loop type into a different line edit for each case.
    QLineEdit* TfrmOption::*field;
    const char* text;
    std::function<int(CMyGlobal&)> read;
    int expected;
  };
  const Case cases[] = {
      {"undo in kilobytes", &TfrmOption::txt_UndoSize, "2500", [](CMyGlobal& g) { return g.GetUndoSize(); }, 2500000},
      {"undo not a number", &TfrmOption::txt_UndoSize, "abc", [](CMyGlobal& g) { return g.GetUndoSize(); }, 1000000},
      {"backup list too small", &TfrmOption::txt_BkFileMax, "5", [](CMyGlobal& g) { return g.GetBackupListMax(); }, 100},
      {"backup list taken", &TfrmOption::txt_BkFileMax, "150", [](CMyGlobal& g) { return g.GetBackupListMax(); }, 150},
      {"backups per file too many", &TfrmOption::txt_BkFileOneMax, "0", [](CMyGlobal& g) { return g.GetBackupOneMax(); }, 3},
      {"backups per file taken", &TfrmOption::txt_BkFileOneMax, "7", [](CMyGlobal& g) { return g.GetBackupOneMax(); }, 7},
      {"xml ratio low", &TfrmOption::txt_XmlXRitu, "20", [](CMyGlobal& g) { return g.GetXmlXRitu(); }, 50},
      {"xml ratio high", &TfrmOption::txt_XmlYRitu, "300", [](CMyGlobal& g) { return g.GetXmlYRitu(); }, 150},
      {"xml ratio empty", &TfrmOption::txt_XmlXRitu, "", [](CMyGlobal& g) { return g.GetXmlXRitu(); }, 75},
      {"fit margin high", &TfrmOption::txt_FitWidthMargin, "200", [](CMyGlobal& g) { return g.GetFitMarginW(); }, 100},
      {"fit margin not a number", &TfrmOption::txt_FitHeightMargin, "x1", [](CMyGlobal& g) { return g.GetFitMarginH(); }, 0},
  };
  // Worked values: undo "2500" is kilobytes and is stored as 2500000, and text that is not a
  // number gives 1000000; XML ratio 20 rises to 50, 300 falls to 150, and an empty field gives 75
  // although 99 was stored; fit margin 200 falls to 100, and "x1" gives 0.
  for (const Case& c : cases) {
    // A value that differs from every expectation, so a case that stores nothing shows.
    G().SetUndoSize(7000);
    G().SetBackupListMax(100);
    G().SetBackupOneMax(3);
    G().SetXmlXRitu(99);
    G().SetXmlYRitu(99);
    G().SetFitMarginW(16);
    G().SetFitMarginH(9);
    // (f.*c.field) picks the case's line edit on the dialog that is being played.
    Confirm([&c](TfrmOption& f) { (f.*c.field)->setText(QString::fromUtf8(c.text)); });
    EXPECT_EQ(c.read(G()), c.expected) << c.what;
  }
  // None of these is a message: the fields are simply taken or ignored.
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Options, OkAppliesEveryPageToBothWindowsAndTheFileKeepsItOverARestart) {
  // A second book window is opened so the test can see that OK in the first window reaches every
  // open window, not only the one that asked.
  m_form->mnuFileNewClick();
  m_form->mnuFileOpenFormClick();
  TfrmData* other = m_main->Window(1);
  ASSERT_NE(other, nullptr);
  // A selection is painted in the cursor colour.
  other->Grid()->View().SetSelection(2, kViewSelBlock, 0, 0, 2, 3);
  other->Redraw(0);
  // A copy of the second window's painted buffer before OK, compared with the repainted one at the
  // end to show that the new cursor colour reached it.
  const QImage otherBefore = other->Grid()->Front().copy();
  QAction* right = m_form->FindMenuAction(QStringLiteral("改行で右移動(&M)"));
  ASSERT_NE(right, nullptr);
  // Switches the Enter key to move right; the restart below checks that tb_Ret comes back checked.
  right->trigger();
  Confirm([](TfrmOption& f) {
    // Worked mapping: grid index 7 is stored as 16, undo "300" as 300000, import code index 1 as
    // 10 (shown as Shift-JIS later), export code index 2 as 2 (UTF8), line end index 2 as 2 (LF),
    // and cursor colour index 2 as kind 9 (黒).
    f.cbo_GridSize->setCurrentIndex(7);
    f.txt_UndoSize->setText(QStringLiteral("300"));
    f.cbo_PrnKind->setCurrentIndex(2);
    f.cbo_SimpleCalOn->setCurrentIndex(0);
    f.cbo_DblFormatDig->setCurrentIndex(1);
    f.chk_BkFileOn->setChecked(false);
    f.txt_BkFileMax->setText(QStringLiteral("20"));
    f.txt_MacLoopMax->setText(QStringLiteral("5000"));
    f.chk_CpDblRetOnly->setChecked(false);
    f.chk_TabDblWarning->setChecked(false);
    f.chk_FileDblRetOnly->setChecked(false);
    f.cbo_ImpMoziCode->setCurrentIndex(1);
    f.cbo_ImpExpMoziCode->setCurrentIndex(2);
    f.cbo_ExpRetKind->setCurrentIndex(2);
    f.chk_ExpBom->setChecked(false);
    f.chk_FuncMarkOn->setChecked(false);
    f.chk_CellRetView->setChecked(false);
    f.cbo_SelCurCrKind->setCurrentIndex(2);
    f.cbo_FindCursor->setCurrentIndex(2);
    f.chk_ObjImgWaku->setChecked(true);
  });
  CMyGlobal& g = G();
  EXPECT_EQ(g.GetGridSize(), 16);
  EXPECT_EQ(g.GetUndoSize(), 300000);
  EXPECT_EQ(g.GetPrnKind(), 2);
  EXPECT_EQ(g.GetCalOn(), 0);
  EXPECT_EQ(g.GetDblFormDigits(), 1);
  EXPECT_FALSE(g.GetBflOn());
  EXPECT_EQ(g.GetBackupListMax(), 20);
  EXPECT_EQ(g.GetMacroLoopMax(), 5000);
  EXPECT_FALSE(g.GetCpDblRetOnly());
  EXPECT_FALSE(g.IsTabDblWarn());
  EXPECT_FALSE(g.GetFlDblRetOnly());
  EXPECT_EQ(g.GetImpCharCode(), 10);
  EXPECT_EQ(g.GetExpCharCode(), 2);
  EXPECT_EQ(g.GetExpRetKind(), 2);
  EXPECT_EQ(g.GetExpBom(), 0);
  EXPECT_EQ(g.GetFormulaMark(), 0);
  EXPECT_FALSE(g.IsCellRetView());
  EXPECT_EQ(g.GetCursorColorKind(), 9);
  EXPECT_EQ(g.GetFindCursorKind(), 2);
  EXPECT_EQ(g.GetObjImgWaku(), 1);
  EXPECT_EQ(CMyObj::GetDefaultImageFrame(), 1);
  // The image frame default is class-wide and would outlive this test, so it is put back to 0
  // here.
  CMyObj::SetDefaultImageFrame(0);
  // The other window shows its selection in the new colour at once.
  EXPECT_TRUE(other->Grid()->Front() != otherBefore);

  // Closing both windows writes the options; a new start reads them back into the dialog.
  EXPECT_TRUE(other->close());
  EXPECT_TRUE(m_form->close());
  Restart();
  ASSERT_NE(m_form, nullptr);
  EXPECT_TRUE(m_form->findChild<QToolButton*>(QStringLiteral("tb_Ret"))->isChecked());
  Play([](TfrmOption& f) {
    EXPECT_EQ(f.cbo_GridSize->currentText(), QStringLiteral("16"));
    EXPECT_EQ(f.txt_UndoSize->text(), QStringLiteral("300"));
    EXPECT_EQ(f.cbo_PrnKind->currentIndex(), 2);
    EXPECT_FALSE(f.chk_BkFileOn->isChecked());
    // Backup fields follow their check box.
    EXPECT_FALSE(f.txt_BkFileMax->isEnabled());
    EXPECT_TRUE(f.txt_BkFileMax->isReadOnly());
    EXPECT_EQ(f.txt_BkFileMax->text(), QStringLiteral("20"));
    EXPECT_EQ(f.cbo_ImpMoziCode->currentText(), QStringLiteral("Shift-JIS"));
    EXPECT_EQ(f.cbo_ImpExpMoziCode->currentText(), QStringLiteral("UTF8"));
    EXPECT_EQ(f.cbo_ExpRetKind->currentText(), QStringLiteral("LF"));
    EXPECT_FALSE(f.chk_FuncMarkOn->isChecked());
    EXPECT_EQ(f.cbo_SelCurCrKind->currentText(), QStringLiteral("黒"));
    EXPECT_EQ(f.cbo_FindCursor->currentIndex(), 2);
    EXPECT_EQ(f.txt_MacLoopMax->text(), QStringLiteral("5000"));
    f.chk_BkFileOn->setChecked(true);
    // The click handler is called right after setChecked, and the two backup fields then lose
    // their disabled and read-only state.
    f.chk_BkFileOnClick();
    EXPECT_TRUE(f.txt_BkFileMax->isEnabled());
    EXPECT_FALSE(f.txt_BkFileMax->isReadOnly());
    f.cmd_CancelClick();
  });
  OpenFromMenu();
  // m_opened survives Restart: one dialog before it and one after.
  EXPECT_EQ(m_opened, 2);
}

TEST_F(Options, CancelStoresNothingAndTheDialogReopensOnTheLastPage) {
  const std::vector<char> before = IniBytes();
  const uint32_t objectPen = CMyObj::GetDefaultPenColor(0);
  Play([](TfrmOption& f) {
    // The stub colour chooser answers 0x123456 and reports success, so the pen and background
    // buttons change the dialog's copy of row 0 (the click at y 10) without a real colour dialog.
    f.SetColorChooser([](uint32_t& c) {
      c = 0x123456;
      return true;
    });
    f.cbo_GridSize->setCurrentIndex(0);
    f.txt_UndoSize->setText(QStringLiteral("1"));
    Click(f.pai_ObjCr, 30, 10);
    f.cmd_ObjIniPenCrClick();
    f.cmd_ObjIniBackCrClick();
    EXPECT_EQ(f.ObjectDefaults()[0].pen, 0x123456u);
    f.chk_SheetCellOver->setChecked(false);
    f.chk_RecTg->setChecked(true);
    f.SelectPage(TfrmOption::kPageDesign);
    f.cmd_CancelClick();
    EXPECT_EQ(f.GetResult(), 0);
  });
  OpenFromMenu();
  // After Cancel, the ini bytes, the settings, the class-wide pen colour, the sheet's overflow
  // flag (still 1) and its record rows (still 0) are all as they were before.
  EXPECT_EQ(IniBytes(), before);
  EXPECT_EQ(G().GetObjPenColor(0), CMyGlobal::GetObjPenColorDefault(0));
  EXPECT_EQ(CMyObj::GetDefaultPenColor(0), objectPen);
  EXPECT_EQ(Info(0)->overflow, 1);
  EXPECT_EQ(Db().GetRowsPerRecord(), 0);
  EXPECT_FALSE(m_form->Book()->modified);
  Play([](TfrmOption& f) {
    // The dialog reopens on the page it was closed on, even after Cancel.
    EXPECT_EQ(f.CurrentPage(), TfrmOption::kPageDesign);
    f.cmd_CancelClick();
  });
  OpenFromMenu();
  EXPECT_EQ(m_opened, 2);
}

TEST_F(Options, ObjectListSelectsKindsEditsTheirCopiesAndOkStoresThem) {
  Confirm([](TfrmOption& f) {
    uint32_t next = 0x0000AA;
    f.SetColorChooser([&next](uint32_t& c) {
      c = next;
      return true;
    });
    EXPECT_EQ(f.ObjectKind(), 0);
    // Kind 0, the first row, hides the image frame check box.
    EXPECT_TRUE(f.chk_ObjImgWaku->isHidden());
    // Kind 1 (lines) has no background.
    Click(f.pai_ObjCr, 40, 30);
    EXPECT_EQ(f.ObjectKind(), 1);
    EXPECT_FALSE(f.cmd_ObjIniBackCr->isEnabled());
    // Kind 3 offers the image frame.
    Click(f.pai_ObjCr, 40, 80);
    EXPECT_EQ(f.ObjectKind(), 3);
    EXPECT_TRUE(f.cmd_ObjIniBackCr->isEnabled());
    EXPECT_FALSE(f.chk_ObjImgWaku->isHidden());
    // Below the six rows: a beep, the kind stays.
    Click(f.pai_ObjCr, 40, 6 * 25 + 1);
    EXPECT_EQ(g_beeps, 1);
    EXPECT_EQ(f.ObjectKind(), 3);
    // Double clicks on the swatches open the colour choice; elsewhere they beep.
    QTest::mouseDClick(f.pai_ObjCr, Qt::LeftButton, Qt::NoModifier, QPoint(120, 80));
    EXPECT_EQ(f.ObjectDefaults()[3].pen, 0x0000AAu);
    next = 0x00BB00;
    QTest::mouseDClick(f.pai_ObjCr, Qt::LeftButton, Qt::NoModifier, QPoint(180, 80));
    EXPECT_EQ(f.ObjectDefaults()[3].back, 0x00BB00u);
    QTest::mouseDClick(f.pai_ObjCr, Qt::LeftButton, Qt::NoModifier, QPoint(230, 80));
    EXPECT_EQ(g_beeps, 2);
    // Width index 2 gives width 3. The change handler is called directly after setCurrentIndex.
    f.cbo_ObjIniPenKb->setCurrentIndex(2);
    f.cbo_ObjIniPenKbChange();
    EXPECT_EQ(f.ObjectDefaults()[3].width, 3);
    // Kind 4: changed, then put back to its built-in values.
    Click(f.pai_ObjCr, 40, 110);
    EXPECT_EQ(f.cbo_ObjIniPenKb->currentIndex(), 2);  // its own width, 3
    f.cmd_ObjIniPenCrClick();
    // Pressing the pen colour button and then the reset button gives kind 4 its built-in pen
    // colour again.
    f.cmd_ObjIniInitClick();
    EXPECT_EQ(f.ObjectDefaults()[4].pen, CMyGlobal::GetObjPenColorDefault(4));
    // The painted list shows the selected row framed in red.
    QImage image(f.pai_ObjCr->size(), QImage::Format_RGB32);
    f.pai_ObjCr->render(&image);
    // x 5 lies on the row frame: row 4 spans y 100 to 124, so y 110 is red, and row 3 at y 85 is
    // white.
    EXPECT_EQ(image.pixelColor(5, 4 * 25 + 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(5, 3 * 25 + 10), QColor(Qt::white));
  });
  EXPECT_EQ(G().GetObjPenColor(3), 0x0000AAu);
  EXPECT_EQ(G().GetObjBackColor(3), 0x00BB00u);
  EXPECT_EQ(G().GetObjPenWidth(3), 3);
  EXPECT_EQ(G().GetObjPenColor(4), CMyGlobal::GetObjPenColorDefault(4));
  // New drawing objects take the defaults at once.
  EXPECT_EQ(CMyObj::GetDefaultPenColor(3), 0x0000AAu);
  EXPECT_EQ(CMyObj::GetDefaultBackColor(3), 0x00BB00u);
  EXPECT_EQ(CMyObj::GetDefaultPenWidth(3), 3);
  // The class-wide defaults outlive this test's window.
  CMyObj::SetDefaultPenColor(3, CMyGlobal::GetObjPenColorDefault(3));
  CMyObj::SetDefaultBackColor(3, CMyGlobal::GetObjBackColorDefault(3));
  CMyObj::SetDefaultPenWidth(3, CMyGlobal::GetObjPenWidthDefault(3));
}

TEST_F(Options, DefaultFontIsChosenRefusedWithoutAFaceOrCleared) {
  std::u16string face = u"";
  int shownPoints = 0;
  bool withColour = true;
  // The stub font dialog records the size it was shown and whether a colour was offered, then
  // answers the current face at 15 points, bold; with face still empty the first choice is
  // refused.
  plat::SetFontAnswer([&](QFont& font, uint32_t* colour) {
    shownPoints = font.pointSize();
    withColour = colour != nullptr;
    font.setFamily(plat::ToQString(face));
    font.setPointSize(15);
    font.setBold(true);
    return true;
  });
  Confirm([&face, this](TfrmOption& f) {
    f.chk_DefFont->setChecked(true);
    f.chk_DefFontClick();
    EXPECT_TRUE(f.cmd_DefFont->isEnabled());
    f.cmd_DefFontClick();
    EXPECT_EQ(Texts(), Strs{u"フォント名がありません。"});
    // The refused choice keeps the built-in face in the text box.
    EXPECT_EQ(f.txt_DefFont->text(), QStringLiteral("ＭＳ ゴシック"));
    face = u"Noto Sans CJK JP";
    f.cmd_DefFontClick();
    EXPECT_EQ(f.txt_DefFont->text(), QStringLiteral("Noto Sans CJK JP"));
  });
  EXPECT_TRUE(G().HasDefaultFont());
  EXPECT_EQ(std::u16string(G().GetDefaultFontName()), u"Noto Sans CJK JP");
  // 12 pixels at 96 dots per inch is 12 × 72 / 96 = 9 points; in the same way 15 points is 20
  // pixels, stored as the height -20 below.
  EXPECT_EQ(shownPoints, 9);  // no default font yet: 12 pixels
  EXPECT_FALSE(withColour);   // the default font keeps no colour
  EXPECT_EQ(G().GetDefaultFontHeight(), -20);  // 15 points
  // Bold is stored as weight 700.
  EXPECT_EQ(G().GetDefaultFontWeight(), 700);
  Confirm([&](TfrmOption& f) {
    EXPECT_TRUE(f.chk_DefFont->isChecked());
    EXPECT_TRUE(f.cmd_DefFont->isEnabled());
    // Opened again, the dialog shows the stored font at its point size.
    plat::SetFontAnswer([&](QFont& font, uint32_t*) {
      shownPoints = font.pointSize();
      // Declining the dialog keeps the stored font, and the answer is cleared at once so the stub
      // does not outlive the shownPoints it captures.
      return false;
    });
    f.cmd_DefFontClick();
    plat::SetFontAnswer(nullptr);
    EXPECT_EQ(shownPoints, 15);
    f.chk_DefFont->setChecked(false);
    f.chk_DefFontClick();
    EXPECT_FALSE(f.cmd_DefFont->isEnabled());
  });
  EXPECT_FALSE(G().HasDefaultFont());
}

TEST_F(Options, SheetPageSetsTheViewOfTheShownSheetOnly) {
  Confirm([](TfrmOption& f) {
    // Without band rows the band colour cannot be chosen.
    EXPECT_EQ(f.cbo_KougoLine->currentIndex(), 0);
    EXPECT_FALSE(f.cbo_KougoCR->isEnabled());
    f.SetColorChooser([](uint32_t& c) {
      c = 0x445566;
      return true;
    });
    // With no band rows, a click on the colour panel beeps and the panel keeps its colour,
    // 0xF0FFF0.
    f.pan_KougoCRClick();
    EXPECT_EQ(g_beeps, 1);
    EXPECT_EQ(f.BandPanelColor(), 0xF0FFF0u);
    EXPECT_FALSE(f.IsViewMarked());
    f.cbo_KougoLine->setCurrentIndex(2);
    EXPECT_TRUE(f.IsViewMarked());
    EXPECT_TRUE(f.cbo_KougoCR->isEnabled());
    // Band colour index 2 is 0xE6FFFF; a click on the panel then selects entry 6, （カスタム）, with the
    // chosen 0x445566.
    f.cbo_KougoCR->setCurrentIndex(2);
    EXPECT_EQ(f.BandPanelColor(), 0xE6FFFFu);
    f.pan_KougoCRClick();
    EXPECT_EQ(f.cbo_KougoCR->currentIndex(), 6);
    EXPECT_EQ(f.BandPanelColor(), 0x445566u);
    // （カスタム） chosen again gives back the colour the dialog opened with.
    f.cbo_KougoCR->setCurrentIndex(0);
    f.cbo_KougoCR->setCurrentIndex(6);
    EXPECT_EQ(f.BandPanelColor(), 0xF0FFF0u);
    // Choosing again from the panel stores 0x445566 once more, after the switch to entry 0 and
    // back gave the opening colour.
    f.pan_KougoCRClick();
    f.cbo_KougoStart->setCurrentIndex(3);
    f.cbo_KougoColStart->setCurrentIndex(1);
    f.cbo_SheetGridKind->setCurrentIndex(2);
    f.cbo_LastLine->setCurrentIndex(5);
    f.chk_LineCurUmu->setChecked(true);
    f.chk_SheetCellOver->setChecked(false);
  });
  const SheetInfo* info = Info(0);
  // Worked mapping: band index 2 gives 2 rows, start index 3 gives row 3, column index 1 gives
  // column 1, and the cursor line box gives 1. Since the sheet changed, the book is now modified.
  EXPECT_EQ(info->bandRows, 2);
  EXPECT_EQ(info->bandColor, 0x445566);
  EXPECT_EQ(info->bandStartRow, 3);
  EXPECT_EQ(info->bandStartColumn, 1);
  EXPECT_EQ(info->gridKind, 2);
  EXPECT_EQ(info->dataEndLine, 5);
  EXPECT_EQ(info->cursorLine, 1);
  EXPECT_EQ(info->overflow, 0);
  EXPECT_TRUE(m_form->Book()->modified);
  // The grid view took them: leaving the sheet and coming back keeps them.
  SheetViewState state;
  // The view state is read from the grid itself, which shows that OK pushed the values into the
  // live view and not only into SheetInfo.
  m_form->Grid()->View().SaveViewState(&state);
  EXPECT_EQ(state.bandRows, 2);
  EXPECT_EQ(state.bandColor, 0x445566);
  EXPECT_EQ(state.gridKind, 2);
  EXPECT_EQ(state.cellOverflow, 0);
  // The page shows what the sheet holds.
  Play([](TfrmOption& f) {
    EXPECT_EQ(f.cbo_KougoCR->currentIndex(), 6);
    EXPECT_EQ(f.BandPanelColor(), 0x445566u);
    EXPECT_EQ(f.cbo_KougoStart->currentIndex(), 3);
    EXPECT_FALSE(f.chk_SheetCellOver->isChecked());
    f.cmd_CancelClick();
  });
  OpenFromMenu();
}

TEST_F(Options, RecordPageDefinesRecordsLinksACardSheetAndEndsCardMode) {
  // Two new sheets make three; only the third gets records, so the card combo lists only it, as "3
  // : Sheet3" (position plus one and the name).
  m_form->mnusTabNewClick();
  m_form->mnusTabNewClick();
  // Only the third sheet has records, so only it can be linked.
  SheetDb(2)->SetRecordDef(2, 0, 0);
  ASSERT_TRUE(m_form->SelectSheetByIndex(0));
  Confirm([](TfrmOption& f) {
    EXPECT_FALSE(f.chk_RecTg->isChecked());
    EXPECT_FALSE(f.txt_TgRecGyo->isEnabled());
    EXPECT_EQ(f.txt_TgRecGyo->text(), QStringLiteral("1"));
    ASSERT_EQ(f.cbo_FromCard->count(), 2);
    EXPECT_EQ(f.cbo_FromCard->itemText(0), QStringLiteral("（カード連携しない）"));
    EXPECT_EQ(f.cbo_FromCard->itemText(1), QStringLiteral("3 : Sheet3"));
    EXPECT_FALSE(f.chk_LinkCardOn->isEnabled());
    f.chk_RecTg->setChecked(true);
    EXPECT_TRUE(f.IsRecordMarked());
    EXPECT_TRUE(f.txt_TgRecGyo->isEnabled());
    f.txt_TgRecGyo->setText(QStringLiteral("3"));
    // A field row hides the top row; "定義しない" shows it again with 1.
    f.cbo_TgField->setCurrentIndex(2);
    EXPECT_TRUE(f.txt_TgDataTopRow->isHidden());
    f.txt_TgDataTopRow->setText(QStringLiteral("7"));
    f.cbo_TgField->setCurrentIndex(0);
    EXPECT_FALSE(f.txt_TgDataTopRow->isHidden());
    EXPECT_EQ(f.txt_TgDataTopRow->text(), QStringLiteral("1"));
    f.txt_TgDataTopRow->setText(QStringLiteral("4"));
    f.chk_TgAutoCp->setChecked(true);
    f.cbo_FromCard->setCurrentIndex(1);
    EXPECT_TRUE(f.chk_LinkCardOn->isEnabled());
    EXPECT_FALSE(f.txt_LinkCardCol->isEnabled());
    f.chk_LinkCardOn->setChecked(true);
    EXPECT_TRUE(f.txt_LinkCardCol->isEnabled());
    f.txt_LinkCardCol->setText(QStringLiteral("5"));
  });
  CMyDB& db = Db();
  // Typed numbers are one-based and stored zero-based: top row "4" becomes 3 and card column "5"
  // becomes 4. Card combo entry 1 stores sheet position 2, and field index 0 stores -1.
  EXPECT_EQ(db.GetRowsPerRecord(), 3);
  EXPECT_EQ(db.GetFieldRow(), -1);
  EXPECT_EQ(db.GetRecordTopRow(), 3);
  EXPECT_EQ(db.GetAutoCopyLastRecord(), 1);
  EXPECT_EQ(db.GetCardSheet(), 2);
  EXPECT_EQ(db.GetCardListColumn(), 4);
  EXPECT_TRUE(m_form->Book()->modified);

  // A band change leaves card mode on; a record change switches it off.
  ASSERT_EQ(SheetDb(1)->SetCardMode(1, SheetDb(2), 0), 0);
  ASSERT_TRUE(SheetDb(1)->IsCardMode());
  Confirm([](TfrmOption& f) {
    EXPECT_EQ(f.cbo_FromCard->currentIndex(), 1);
    EXPECT_EQ(f.txt_LinkCardCol->text(), QStringLiteral("5"));
    f.cbo_KougoLine->setCurrentIndex(1);
  });
  EXPECT_TRUE(SheetDb(1)->IsCardMode());
  Confirm([](TfrmOption& f) {
    f.chk_RecTg->setChecked(false);
    f.cbo_FromCard->setCurrentIndex(0);
  });
  EXPECT_FALSE(SheetDb(1)->IsCardMode());
  EXPECT_EQ(Db().GetRowsPerRecord(), 0);
  EXPECT_EQ(Db().GetCardSheet(), -1);
  EXPECT_EQ(Db().GetCardListColumn(), -1);
}

TEST_F(Options, ExtractionWithoutRecordsOpensTheRecordPage) {
  // Card extraction with no record definition shows its message and then opens the options on the
  // record page.
  Play([](TfrmOption& f) {
    EXPECT_EQ(f.CurrentPage(), TfrmOption::kPageRecord);
    f.cmd_CancelClick();
  });
  m_form->mnuDataCardOutClick();
  EXPECT_EQ(Texts(), Strs{u"レコード定義してください。\n（[オプション]-[レコード・カード]より設定）"});
  EXPECT_EQ(m_opened, 1);
}

// Help opens the options page at the topic of the page showing, or says the help is missing.
TEST_F(Options, HelpOpensThePageShowing) {
  QUrl opened;
  // The stub opener records the URL and reports success, so no browser is started.
  plat::SetHelpOpenerForTests([&](const QUrl& url) {
    opened = url;
    return true;
  });
  Play([this](TfrmOption& f) {
    f.cmd_HelpClick();
    EXPECT_EQ(Texts(), Strs{u"ファイルが見付かりません。"});
    f.cmd_CancelClick();
  });
  OpenFromMenu();
  // With no help file, only the message is shown and the opener is never called.
  EXPECT_TRUE(opened.isEmpty());

  std::filesystem::create_directories(m_dir / "help");
  // The file holds only the "basic" anchor, yet all five pages open with their own fragment, and
  // the message count stays at 1.
  std::ofstream(m_dir / "help" / "options.html") << "<p id=\"basic\"></p>";
  const char* anchors[] = {"basic", "inout", "design", "sheet", "card"};
  Play([&](TfrmOption& f) {
    for (int page = 0; page < 5; ++page) {
      f.pgc_Option->setCurrentIndex(page);
      f.cmd_HelpClick();
      EXPECT_TRUE(opened.toLocalFile().endsWith(QStringLiteral("/help/options.html")));
      EXPECT_EQ(opened.fragment(), QString::fromUtf8(anchors[page])) << page;
    }
    f.cmd_CancelClick();
  });
  OpenFromMenu();
  EXPECT_EQ(Texts().size(), 1u);
  // The opener hook is cleared so later tests do not call a lambda whose captured url is gone.
  plat::SetHelpOpenerForTests(nullptr);
}

}  // namespace
}  // namespace mainwin_test
