// A small sheet and a grid view over it with fixed text metrics, and a cell reader whose texts,
// formats and function flags the test sets.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "core/db.h"
#include "core/global.h"
#include "fixed_metrics.h"
#include "gridview/kav_draw.h"

// Fake cell reader with a read cursor: BeginRead places it at a column and row, ReadNext moves it
// one column right, and the other reads look up the maps at that position.
class FakeCells : public KavCellReader {
 public:
  void BeginRead(CMyDB*, int column, int row) override {
    m_col = column;
    m_row = row;
  }
  void ReadNext() override { ++m_col; }
  // A cell missing from texts reads as an empty string; the call also sets the calc kind from
  // functions, so GetLastCalcKind reports on the cell last read as text.
  std::u16string ReadDisplayText(int) override {
    auto it = texts.find({m_col, m_row});
    m_calc = functions.count({m_col, m_row}) ? 1 : 0;
    return it == texts.end() ? std::u16string() : it->second;
  }
  int GetLastCalcKind() const override { return m_calc; }
  CellFormat ReadFormat() override {
    auto it = formats.find({m_col, m_row});
    return it == formats.end() ? kBlankFormat : it->second;
  }
  bool IsFilterActive(CMyDB*) const override { return filterActive; }
  int GetFilterStartRow(CMyDB*) const override { return filterStartRow; }
  // Only filterColumn has a filter, at index 0; the default -1 gives no column one.
  int FindFilter(CMyDB*, int column) const override { return column == filterColumn ? 0 : -1; }
  bool GetCopyMark(CMyDB*, int* kind, int* c1, int* r1, int* c2, int* r2) const override {
    // A negative copyKind (the default -1) means no copy mark, and the outputs are left untouched.
    if (copyKind < 0) return false;
    *kind = copyKind;
    *c1 = copy[0];
    *r1 = copy[1];
    *c2 = copy[2];
    *r2 = copy[3];
    return true;
  }

  std::map<std::pair<int, int>, std::u16string> texts;
  std::map<std::pair<int, int>, CellFormat> formats;
  std::map<std::pair<int, int>, int> functions;
  bool filterActive = false;
  int filterStartRow = 0;
  int filterColumn = -1;
  int copyKind = -1;
  int copy[4] = {};

 private:
  int m_col = 0, m_row = 0, m_calc = 0;
};

class KavDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_draw.SetSheet(0, &m_sheet);
    m_draw.SetCellReader(&m_cells);
    m_global.SetCalOn(1);
    m_draw.SetGlobal(&m_global);
    m_draw.CreateBackBuffer(1000, 700, 0, 0, nullptr);
    m_draw.ResizeView(1000, 600);
  }
  // Stores rows 0..count-1 so that the sheet has them.
  void MakeRows(int count) {
    for (int r = 0; r < count; ++r) {
      m_sheet.OpenRecord(r);
      m_sheet.StoreRecord();
    }
  }
  void SetRowHeight(int row, int height) {
    m_sheet.OpenRecord(row);
    m_sheet.PutRowAttr(kRowAttrHeight, height);
    m_sheet.StoreRecord();
  }

  CMyDB m_sheet;
  FixedMetrics m_metrics;
  FakeCells m_cells;
  CMyGlobal m_global;
  // Declared last, so it is built after the objects it is given and destroyed before any of them.
  CMyKavDraw m_draw{&m_metrics};
};
