// A real sheet with an undo store under a grid view, for the commands that write the sheet.
#pragma once
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "core/db.h"
#include "core/global.h"
#include "core/undo.h"
#include "fixed_metrics.h"
#include "gridview/kav_draw.h"
#include "platform/base/prompt.h"
#include "platform/ui/canvas.h"

// A CMyDB with its undo store, shown through CMyKavDraw with fixed metrics and drawing into a
// 1000x700 image. Helpers write, read, hide and compare cells, so tests can state sheet contents
// directly.
class SheetViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Attaching the undo store here means that every later edit is recorded, which the tests count
    // with StepCount and reverse with Undo.
    m_sheet.SetUndo(1, &m_undo);
    m_draw.SetSheet(0, &m_sheet);
    m_draw.SetGlobal(&m_global);
    m_draw.CreateBackBuffer(1000, 700, 0, 0, nullptr);
    m_draw.ResizeView(1000, 600);
    // The view is rendered once before any test command runs.
    m_draw.Render(0, 0, 1);
  }
  // The flush stores the cell before the next read or command. A failed ASSERT here ends only this
  // helper, not the calling test.
  void Put(int c, int r, const std::u16string& text) {
    ASSERT_EQ(m_sheet.SetCellText(c, r, text.c_str(), 1), 0);
    m_sheet.FlushRecord();
  }
  std::u16string Cell(int c, int r) {
    m_sheet.FlushRecord();
    // An empty cell and a cell that cannot be opened both read as "".
    if (!m_sheet.BeginRead(c, r, 0)) return u"";
    return m_sheet.ReadText();
  }
  void Hide(int row) {
    m_sheet.FlushRecord();
    // Empty records are stored up to the given row, so SetRecordHidden has a record to mark. Rows
    // already stored are left as they are.
    for (int r = m_sheet.GetStoredRowCount(); r <= row; ++r) {
      m_sheet.OpenRecord(r);
      m_sheet.StoreRecord();
    }
    ASSERT_TRUE(m_sheet.SetRecordHidden(row, true));
  }
  void CursorTo(int c, int r) {
    int first = 0, scrolled = 0;
    m_draw.MoveCursorTo(m_front, c, r, &first, &scrolled);
  }
  // Every stored text with its place, and the row count: the whole sheet to compare.
  std::vector<std::u16string> Snapshot() {
    // The first element is the row count. Each non-empty cell follows as one unit for its column,
    // one for its row, then its text.
    m_sheet.FlushRecord();
    std::vector<std::u16string> out;
    out.push_back(std::u16string(1, char16_t(m_sheet.GetRowCount() & 0xFFFF)));
    for (int r = 0; r < m_sheet.GetRowCount(); ++r) {
      for (int c = 0; c < m_sheet.GetUsedColumnCount(); ++c) {
        const std::u16string t = Cell(c, r);
        if (!t.empty()) out.push_back(std::u16string(1, char16_t(c)) + char16_t(r) + t);
      }
    }
    return out;
  }
  void Undo() {
    // Undo removes the last step from the store and applies it to the sheet. Each part must
    // succeed.
    const UndoStep* step = m_undo.PopStep();
    ASSERT_NE(step, nullptr);
    ASSERT_NE(m_sheet.ApplyUndo(step), nullptr);
  }
  std::vector<std::u16string> Messages() const {
    std::vector<std::u16string> out;
    for (const auto& r : m_prompt.Requests()) out.push_back(r.text);
    return out;
  }

  plat::ScriptedPrompt m_prompt;
  CMyUndo m_undo;
  CMyDB m_sheet;
  FixedMetrics m_metrics;
  CMyGlobal m_global;
  // m_metrics is declared above, so it exists before the view that takes its address.
  CMyKavDraw m_draw{&m_metrics};
  QImage m_image{1000, 700, QImage::Format_RGB32};
  // The canvas draws into m_image, which is declared just before it.
  plat::Canvas m_front{m_image};
};
