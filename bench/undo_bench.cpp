// Speed of recording into a full undo store: every new step makes the oldest steps give way.
#include <benchmark/benchmark.h>

#include "core/undo.h"

namespace {

constexpr int kLimit = 1000000;

// Fills the store until the oldest steps are being dropped.
void FillStore(CMyUndo& undo) {
  const char cell[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  int row = 0;
  while (undo.StepCapacity() < kLimit || undo.StepEnd() + 64 < undo.StepCapacity())
    undo.AddData(1, 0, row++, cell, 8);
}

// Adds a given number of small single-record steps to a full 1 MB store.
void BM_AddStepsToFullStore(benchmark::State& state) {
  const int steps = static_cast<int>(state.range(0));
  const char cell[8] = {'1', '2', '3', '4', '5', '6', '7', '8'};
  for (auto _ : state) {
    state.PauseTiming();
    CMyUndo undo;
    undo.SetMaxSize(kLimit);
    FillStore(undo);
    state.ResumeTiming();
    for (int i = 0; i < steps; ++i) undo.AddData(1, i % 16, i, cell, 1 + i % 8);
    benchmark::DoNotOptimize(undo.StepCount());
  }
  state.SetItemsProcessed(state.iterations() * steps);
}
BENCHMARK(BM_AddStepsToFullStore)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
