// Speed of the packed rows of a large sheet: filling every row through the record buffer,
// reading them back, and rewriting them with a different size.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/db.h"

namespace {

constexpr int kColumns = 8;

std::unique_ptr<CMyDB> MakeSheet() {
  auto sheet = std::make_unique<CMyDB>();
  for (int c = 0; c < kColumns; ++c) sheet->SetColumnWidth(c, 64);
  return sheet;
}

void FillRows(CMyDB& sheet, int rows, int format) {
  for (int row = 0; row < rows; ++row) {
    sheet.OpenRecord(row);
    sheet.SetOpenCellFormat(row % kColumns, format);
    sheet.StoreRecord();
  }
}

void BM_FillRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto sheet = MakeSheet();
    FillRows(*sheet, rows, 1);
    benchmark::DoNotOptimize(sheet->GetStoredRowCount());
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_FillRows)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond);

void BM_ReadRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  auto sheet = MakeSheet();
  FillRows(*sheet, rows, 1);
  for (auto _ : state) {
    long long cells = 0;
    for (int row = 0; row < rows; ++row) cells += sheet->GetRecordCellCount(row);
    benchmark::DoNotOptimize(cells);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ReadRows)->Arg(500000)->Unit(benchmark::kMillisecond);

// Rewriting rows with attributes moves them to new pool space and frees old blocks.
void BM_RewriteRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  auto sheet = MakeSheet();
  FillRows(*sheet, rows, 1);
  int height = 20;
  for (auto _ : state) {
    ++height;
    for (int row = 0; row < rows; ++row) {
      sheet->OpenRecord(row);
      sheet->PutRowAttr(kRowAttrHeight, height);
      if (height % 2) sheet->DeleteRowAttr(kRowAttrHeight);
      sheet->StoreRecord();
    }
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_RewriteRows)->Arg(500000)->Unit(benchmark::kMillisecond);

}  // namespace
