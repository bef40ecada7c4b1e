// The object palette's symbol set: loading it, choosing another one, painting its figures into
// the palette and arming a figure from a press on one of them.
#include "core/db.h"
#include "core/paths.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_obj.h"
#include "mainwin/book_window/tool_palette.h"
#include "objects/core/path_data.h"
#include "objects/sel_kigo.h"
#include "platform/ui/canvas.h"

namespace {
// The figure cells: four across, eleven rows from row 7, a 17-pixel figure 2 pixels inside its
// cell. Only the first page is ever shown.
constexpr int kFigureRow = 7;
constexpr int kFigureRows = 11;
constexpr int kFiguresPerPage = ToolPalette::kColumns * kFigureRows;
constexpr int kSymbolPage = 0;
constexpr int kFigureInset = 2;
constexpr int kFigureSize = 17;
}  // namespace

void TfrmData::LoadSymbolSet() {
  m_symbols = std::make_unique<CMyPathData>();
  // A missing or damaged set leaves the palette without figures; nothing to tell the user.
  m_symbols->Load(AppFilePath(u"data/default.mkp"));
  pai_Tool->SetFigurePainter([this](plat::Canvas& dc) { pai_ToolPaint(dc); });
}

void TfrmData::pai_ToolPaint(plat::Canvas& dc) {
  if (!m_symbols || GetPaletteMode() != ToolPalette::kObjectMode) return;
  const int first = kSymbolPage * kFiguresPerPage;
  for (int i = 0; i < kFiguresPerPage && first + i < m_symbols->GetCount(); ++i) {
    const int x = kFigureInset + ToolPalette::kCell * (i % ToolPalette::kColumns);
    const int y = kFigureInset + ToolPalette::kCell * (kFigureRow + i / ToolPalette::kColumns);
    m_symbols->Draw(dc, first + i, x, y, kFigureSize, kFigureSize);
  }
}

void TfrmData::ChooseSymbolSet() {
  TfrmSelKigo dialog(this);
  RunDialog(dialog);
  if (dialog.GetOkResult() != 1) return;
  m_symbols->Load(dialog.GetFilePath());
  pai_Tool->update();
}

void TfrmData::SymbolPaletteClick(int col, int row) {
  if (row == kFigureRow - 1) {
    if (col <= 1) ChooseSymbolSet();
    return;
  }
  if (row < kFigureRow || row >= kFigureRow + kFigureRows) return;
  // The figure's number within the set (only the first page is ever shown).
  const int start = m_symbols->GetShapeStart(col + ToolPalette::kColumns * (row - kFigureRow));
  if (start == -1) return;
  ObjectController().SetShapeSource(&m_symbols->GetElementList(), start);
  ArmObject(kObjFigure, 0, 0);
}
