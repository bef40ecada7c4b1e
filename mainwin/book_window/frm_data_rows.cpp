// The row, column and cell commands of the grid's context menus: insert and delete whole rows and
// columns, shift cells, fit row heights. The grid view does the work and reports its refusals; the
// window forgets the internal copy first (its mark would point at moved cells) and repaints.
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "mainwin/book_window/frm_data.h"
#include "objects/obj_syori.h"
#include "platform/ui/canvas.h"

void TfrmData::RunStructureCommand(const std::function<int(CMyKavDraw&, plat::Canvas&)>& command,
                                   bool dropObjectCopy) {
  if (!m_grid || !m_db) return;
  CommitEdit();
  DropCopySource(1);
  if (dropObjectCopy) ObjectController().ClearCopy();
  int result = 0;
  {
    plat::Canvas dc(m_grid->Front());
    result = command(m_grid->View(), dc);
  }
  if (result >= 0) SetModifiedMark(1);
  UpdateScrollRanges();
  Redraw(0);
}

void TfrmData::mnusRowRecInsClick(int tag) {
  RunStructureCommand([tag](CMyKavDraw& v, plat::Canvas& dc) { return v.InsertRows(dc, tag); });
}

void TfrmData::mnusRowRecDelClick() {
  RunStructureCommand([](CMyKavDraw& v, plat::Canvas& dc) { return v.DeleteRows(dc); }, true);
}

void TfrmData::mnusColInsColClick(int tag) {
  const int normal = tag == 0 ? 1 : 0;
  RunStructureCommand([normal](CMyKavDraw& v, plat::Canvas& dc) { return v.InsertColumns(dc, normal); }, true);
}

void TfrmData::mnusColDelColClick() {
  RunStructureCommand([](CMyKavDraw& v, plat::Canvas& dc) { return v.DeleteColumns(dc); }, true);
}

void TfrmData::mnusAreaInsRowClick(int tag) {
  RunStructureCommand([tag](CMyKavDraw& v, plat::Canvas& dc) { return v.ShiftCells(dc, tag, 0); });
}

void TfrmData::mnusRowDefHeightClick() {
  if (!m_grid || !m_db) return;
  CommitEdit();
  if (m_grid->View().AutoFitRows(0) > 0) SetModifiedMark(1);
  Redraw(0);
}
