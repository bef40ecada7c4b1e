// The edit and data menu commands that write many cells of the selection: series fill, filling
// empty cells, quick calc, character forms, and the column tools (union, split, compare, group,
// length). The grid view does the work under the hourglass and shows its own refusals.
#include <QGuiApplication>

#include "core/db.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "mainwin/book_window/frm_data.h"
#include "platform/base/prompt.h"

namespace {

void Caution(const char16_t* text) {
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
}

// Runs a grid operation under the hourglass cursor.
template <typename Op>
int Busy(Op op) {
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const int r = op();
  QGuiApplication::restoreOverrideCursor();
  return r;
}

}  // namespace

int TfrmData::RunTool(const std::function<int(CMyKavDraw&)>& tool, int changedFrom) {
  if (!m_grid || !m_db) return -1;
  CommitEdit();
  const int r = Busy([&] { return tool(m_grid->View()); });
  if (r >= changedFrom) SetModifiedMark(1);
  RepaintAll();
  return r;
}

void TfrmData::mnuEditAutoSeqClick() {
  if (!m_grid || !m_db) return;
  CommitEdit();
  const int r = Busy([&] { return m_grid->View().AutoFillSeries(); });
  if (r > 0) {
    SetModifiedMark(1);
    RepaintAll();
  }
}

void TfrmData::mnuEditNullValClick() {
  if (!m_grid || !m_db) return;
  CommitEdit();
  std::u16string text;
  if (AskInput(u"セットする値", 30, &text) != 1) return;
  RunTool([&](CMyKavDraw& v) { return v.FillEmptyCells(text.c_str()); });
}

void TfrmData::mnuEditSisokuClick() {
  const int r = RunTool([](CMyKavDraw& v) { return v.ConvertToCalc(); }, 1);
  UpdateStatusBar(2);
  if (r == 0) Caution(u"クイック演算対象データが存在しません。");
  else if (r < 0) Caution(u"範囲指定が不正です。(１列のみ指定可)");
}

void TfrmData::menuEditChgUpperCaseClick(int tag) {
  RunTool([tag](CMyKavDraw& v) { return v.ConvertCharForms(tag); });
}
