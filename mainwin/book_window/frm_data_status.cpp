// The book window's status bar, position labels and the modified mark.
#include <QLabel>

#include "core/db.h"
#include "core/global.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "book/book_info.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/start/frm_main.h"
#include "platform/ui/qstring_text.h"

void TfrmData::SetModifiedMark(int flag) {
  if (m_book) m_book->modified = flag ? 1 : 0;
  StatusBar1[2]->setText(flag ? QStringLiteral("変更あり") : QString());
}

void TfrmData::ShowTransient(const QString& text, int count) {
  StatusBar1[4]->setText(text);
  // A path may be longer than the window is wide: pointing at the panel shows it whole.
  StatusBar1[4]->setToolTip(text);
  m_transientCount = count;
}

void TfrmData::UpdateStatusBar(int mode) {
  // The cursor cell's text is read from the sheet.
  if (!m_grid || HoldsForMacro(MacroHold::View)) return;
  if (mode != 1) {
    StatusBar1[0]->clear();
    if (m_transientCount > 0 && --m_transientCount == 0) {
      StatusBar1[4]->clear();
      StatusBar1[4]->setToolTip(QString());
    }
  }
  lbl_XY->setText(QStringLiteral("行:%1　列:%2").arg(m_grid->GetCursorRow() + 1).arg(m_grid->GetCursorCol() + 1));
  lbl_Data->setText(plat::ToQString(m_grid->GetCursorText()));
  int size = 0;
  int c1, r1, c2, r2;
  m_grid->GetSelection(&c1, &r1, &c2, &r2);
  if (m_grid->GetDragMode(&size) != 0) {
    StatusBar1[1]->setText(QStringLiteral("サイズ：%1").arg(size));
  } else if (c1 == c2 && r1 == r2) {
    int rows = m_db ? m_db->GetRowCount() : 0;
    int cols = m_db ? m_db->GetUsedColumnCount() : 0;
    StatusBar1[1]->setText(QStringLiteral("最大:%1行 %2列").arg(rows).arg(cols));
  } else {
    // Under a filter only the rows shown count.
    const int rows = m_db && m_db->IsFilterActive() ? m_db->CountVisibleRecords(r1, r2) : r2 - r1 + 1;
    QString text = QStringLiteral("行列:%1x%2").arg(rows).arg(c2 - c1 + 1);
    CMyKavDraw& view = m_grid->View();
    CMyGlobal* g = m_main->Global();
    if (g && view.HasSelectionSum()) {
      text += QStringLiteral("　計=") + plat::ToQString(g->FormatNumber(view.GetSelectionSum()));
    }
    StatusBar1[1]->setText(text);
  }
  if (m_book && !m_book->modified && m_db && m_db->IsModified()) SetModifiedMark(1);
  // In card mode an edit may have added a record: the page count and the list follow it.
  if (m_cardPage >= 0) {
    UpdateCardPageLabel();
    RepaintCardList();
  }
  StatusBar1[3]->setText(QStringLiteral("%1%").arg(m_grid->GetZoom()));
  // Every cursor move ends here: the input method follows the cursor cell.
  SyncInputMethod();
}

QString TfrmData::StatusText(int panel) const {
  return panel >= 0 && panel < 5 ? StatusBar1[panel]->text() : QString();
}

QString TfrmData::PositionText() const { return lbl_XY->text(); }
