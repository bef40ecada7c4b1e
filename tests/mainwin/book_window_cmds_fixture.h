// A book window driven through its key events, with an in-memory clipboard and readers of the
// shown sheet's cells.
#pragma once
#include <QAction>
#include <QKeyEvent>
#include <QTest>
#include <QToolButton>

#include "core/db.h"
#include "core/undo.h"
#include "mainwin/book_window/book_grid.h"
#include "book/book_info.h"
#include "mainwin_fixture.h"
#include "platform/base/clipboard.h"

namespace mainwin_test {

// Beeps with which commands refused since the test began.
inline int g_beeps = 0;
inline void CountBeep() { ++g_beeps; }

class BookWindowCmds : public MainWinTest {
 protected:
  void SetUp() override {
    MainWinTest::SetUp();
    plat::SetClipboard(&m_clip);
    g_beeps = 0;
    plat::SetBeepHandler(&CountBeep);
  }
  void TearDown() override {
    plat::SetBeepHandler(nullptr);
    plat::SetClipboard(nullptr);
    MainWinTest::TearDown();
  }
  // Each character as one key press; characters without a key of their own arrive as the text
  // of a key the window does not route, as an input method delivers them.
  void Type(const char* utf8) {
    for (QChar ch : QString::fromUtf8(utf8)) {
      if (ch.unicode() < 128) {
        QTest::keyClick(m_form, char(ch.unicode()));
      } else {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(m_form, &press);
      }
    }
  }
  void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(m_form, key, mods); }
  CMyDB& Db() { return *m_form->CurrentDB(); }
  std::u16string Cell(int c, int r) {
    CMyDB& db = Db();
    db.FlushRecord();
    if (!db.BeginRead(c, r, 0)) return u"";
    return db.ReadText();
  }
  void Put(int c, int r, const char16_t* text) {
    m_form->MoveCursor(c, r);
    m_form->SetCursorCellText(text);
  }
  int CursorCol() { return m_form->Grid()->GetCursorCol(); }
  int CursorRow() { return m_form->Grid()->GetCursorRow(); }
  // Every stored text with its place: the whole sheet to compare. Empty rows that a typed cell
  // below the data leaves behind after its undo are not counted.
  std::vector<std::u16string> Snapshot() {
    CMyDB& db = Db();
    db.FlushRecord();
    std::vector<std::u16string> out;
    for (int r = 0; r < db.GetRowCount(); ++r) {
      for (int c = 0; c < db.GetUsedColumnCount(); ++c) {
        const std::u16string t = Cell(c, r);
        if (!t.empty()) out.push_back(std::u16string(1, char16_t(c)) + char16_t(r) + t);
      }
    }
    return out;
  }
  // The texts of a column from row 0, or of a row from column 0, up to the last non-empty one.
  std::vector<std::u16string> Column(int c) {
    std::vector<std::u16string> out;
    for (int r = 0; r < Db().GetRowCount(); ++r) out.push_back(Cell(c, r));
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  }
  std::vector<std::u16string> Row(int r) {
    std::vector<std::u16string> out;
    for (int c = 0; c < Db().GetUsedColumnCount(); ++c) out.push_back(Cell(c, r));
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  }
  void Undo() { m_form->FindMenuAction(QStringLiteral("元に戻す(&Z)"))->trigger(); }
  using Strs = std::vector<std::u16string>;
  std::u16string ClipText() {
    std::u16string t;
    m_clip.GetText(t);
    return t;
  }

  plat::MemoryClipboard m_clip;
};

}  // namespace mainwin_test
