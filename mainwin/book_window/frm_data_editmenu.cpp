// The edit and data menu commands that rearrange or size what is shown: sorting, fitting column
// widths, showing and hiding rows, and the one-line input the value-asking commands use. Each
// handler stores an open edit first, lets the grid view do the work and repaints.
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>

#include "core/db.h"
#include "dialogs/input_dialog.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_grid.h"
#include "platform/base/prompt.h"
#include "platform/ui/canvas.h"

int TfrmData::AskInput(const std::u16string& title, int maxLength, std::u16string* text) {
  if (m_asker) return m_asker(title, maxLength, text);
  TfrmInput dialog(this);
  dialog.Setup(TfrmInput::ModeAny, title, maxLength, text->c_str());
  dialog.exec();
  if (dialog.GetResult() != 1) return 0;
  *text = dialog.GetText();
  return 1;
}

void TfrmData::SetInputAsker(std::function<int(const std::u16string&, int, std::u16string*)> asker) {
  m_asker = std::move(asker);
}

void TfrmData::RepaintAll() {
  UpdateScrollRanges();
  RepaintGrid(1);
}

void TfrmData::SortCommand(int tag, int flag) {
  if (!m_grid || !m_db) return;
  CommitEdit();
  m_db->FlushRecord();
  const int order = tag == 1 || tag == 3 ? 1 : -1;
  const int kind = tag == 2 || tag == 3 ? kSortKeyNumeric : 0;
  int r = 0;
  {
    plat::Canvas dc(m_grid->Front());
    r = m_grid->View().SortSelection(dc, order, kind, flag);
  }
  if (r == 0) SetModifiedMark(1);
  pai_Grid->update();
  UpdateStatusBar(0);
}

void TfrmData::mnuDataSortUpClick(int tag) { SortCommand(tag, 0); }

void TfrmData::mnusSortUpClick(int tag) { SortCommand(tag, 1); }

void TfrmData::mnusColAutoSizeClick() {
  if (!m_grid || !m_db) return;
  CommitEdit();
  int r = 0;
  {
    plat::Canvas dc(m_grid->Front());
    r = m_grid->View().AutoFitColumns(dc);
  }
  if (r > 0) SetModifiedMark(1);
  Redraw(0);
}

void TfrmData::mnusRowViewOnClick() {
  if (!m_grid || !m_db) return;
  CommitEdit();
  if (m_grid->View().ShowRows()) SetModifiedMark(1);
  Redraw(0);
}

void TfrmData::mnusRowViewOffClick() {
  if (!m_grid || !m_db) return;
  CommitEdit();
  if (m_grid->View().HideRows()) SetModifiedMark(1);
  else plat::ShowMessage(u"データ部以外は非表示に出来ません。", plat::kCaptionWarning, plat::PromptIcon::Warning);
  m_grid->View().SkipHiddenRow(nullptr);
  Redraw(0);
}

void TfrmData::tb_RetClick() { CommitEdit(); }
