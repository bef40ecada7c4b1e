// Applying the sheet's column filters: every row that fails a condition (or a whole keyword group)
// gets the filtered mark, the others lose it. Rows the user hid stay hidden whatever the filters.
#include <QGuiApplication>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

#include "core/db.h"
#include "core/match.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_grid.h"
#include "mainwin/dialogs/frm_filter.h"
#include "platform/ui/canvas.h"

uint8_t TfrmData::TestFilterCondition(const char16_t* text, const char16_t* keyword, uint8_t except,
                                      int32_t kind) {
  return MatchKindTest(text, keyword, kind, except != 0, false) == 1 ? 1 : 0;
}

int TfrmData::ApplyFilters() {
  if (!m_grid || !m_db) return 0;
  CommitEdit();
  m_db->FlushRecord();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const int conditions = m_db->GetFilterCount();
  const int marked = m_db->MarkFilteredRows();
  QGuiApplication::restoreOverrideCursor();
  m_db->SetFilterActive(marked > 0 || conditions > 0 ? 1 : 0);
  tb_Filter->setChecked(m_db->IsFilterActive());
  {
    plat::Canvas dc(m_grid->Front());
    m_grid->View().SkipHiddenRow(&dc);
  }
  UpdateScrollRanges();
  m_grid->Render(scr_Bottom->value(), scr_Right->value(), 1);
  pai_Grid->update();
  tab_Main->update();
  // The cursor may have left a row that is now hidden.
  UpdateStatusBar(0);
  return marked;
}

void TfrmData::mnusCellSheetMoveClick() { SelectSheet(4, 0); }

void TfrmData::mnusColFilterClearClick() {
  if (!m_grid || !m_db) return;
  m_db->RemoveFilters(m_grid->GetCursorCol(), -1);
  ApplyFilters();
}

void TfrmData::ClearAllFilters() {
  if (!m_grid || !m_db) return;
  m_db->ClearFilters();
  ApplyFilters();
}

void TfrmData::SetDialogRunner(std::function<void(QDialog&)> runner) { m_dialogRunner = std::move(runner); }

void TfrmData::RunDialog(QDialog& dialog) {
  if (m_dialogRunner) {
    m_dialogRunner(dialog);
  } else {
    dialog.exec();
  }
}

void TfrmData::OpenFilterDialog(int showConditions) {
  if (!m_grid || !m_db) return;
  CommitEdit();
  m_db->FlushRecord();
  const int column = m_grid->GetCursorCol();
  int startRow = m_db->GetFilterStartRow();
  uint8_t fixed = 0;
  // Frozen rows are headings: filtering starts below them. Otherwise every condition of a
  // sheet shares the start row of its first one.
  if (m_grid->HasFixedPanes() && m_grid->GetFixedRowEnd() > 0) {
    startRow = m_grid->GetFixedRowEnd();
    fixed = 1;
  } else if (m_db->GetFilterCount() > 0) {
    startRow = m_db->GetFilter(0)->startRow;
    fixed = 1;
  }
  TfrmFilter dialog(this);
  dialog.Setup(column, startRow, showConditions, m_db, fixed);
  RunDialog(dialog);
  if (dialog.GetResult() != TfrmFilter::kResultCancelled) {
    ApplyFilters();
  } else {
    tb_Filter->setChecked(m_db->IsFilterActive());
  }
}

void TfrmData::tb_FilterClick(bool down) {
  if (down) {
    OpenFilterDialog(0);
  } else {
    ClearAllFilters();
  }
}
