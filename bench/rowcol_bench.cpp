// Speed of structural edits of a large sheet: inserting and deleting rows moves only item slots
// of the record list, deleting a column unpacks and packs every row once.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/db.h"

namespace {

std::unique_ptr<CMyDB> MakeSheet(int rows, int columns) {
  auto sheet = std::make_unique<CMyDB>();
  const std::u16string text = u"cell";
  for (int row = 0; row < rows; ++row) {
    sheet->OpenRecord(row);
    for (int c = 0; c < columns; ++c) sheet->StoreCellText(c, text.c_str(), 0);
    sheet->StoreRecord();
  }
  return sheet;
}

// 1000 rows at the top of a 500000-row sheet, each kind of template; deleting them again
// restores the sheet for the next round.
void BM_InsertRowsAtTop(benchmark::State& state) {
  auto sheet = MakeSheet(500000 - 1000, 4);
  const int kind = static_cast<int>(state.range(0));
  for (auto _ : state) {
    sheet->SelectRows(0, 999);
    if (sheet->InsertRows(kind) != 0) state.SkipWithError("insert refused");
    state.PauseTiming();
    sheet->SelectRows(0, 999);
    sheet->DeleteRows();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_InsertRowsAtTop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DeleteRowsAtTop(benchmark::State& state) {
  auto sheet = MakeSheet(500000, 4);
  for (auto _ : state) {
    sheet->SelectRows(0, 999);
    sheet->DeleteRows();
    state.PauseTiming();
    sheet->SelectRows(0, 999);
    sheet->InsertRows(1);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DeleteRowsAtTop)->Unit(benchmark::kMillisecond);

// One column of a 100000-row sheet deleted, then put back for the next round.
void BM_DeleteColumn(benchmark::State& state) {
  auto sheet = MakeSheet(100000, 6);
  for (auto _ : state) {
    sheet->SelectColumns(2, 2);
    sheet->DeleteColumns();
    state.PauseTiming();
    sheet->SelectColumns(2, 2);
    sheet->InsertColumns(0);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_DeleteColumn)->Unit(benchmark::kMillisecond);

}  // namespace
