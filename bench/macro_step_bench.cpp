// Statements per second of the interpreter on tight loops: an int counting loop with assignments
// and arithmetic, the same with double arithmetic, and the loop of additions of the large-table
// benchmark (seven statements a turn). Each loop runs one million turns per benchmark iteration,
// stepped one Step call at a time (as the first statements of a run on the window's thread) and
// in batches of RunSteps (as the worker thread steps a long run).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "bench/macro_loop.h"
#include "core/db.h"
#include "macrocommon/macro_file_writer.h"
#include "macroruntime/macro.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

namespace {

constexpr int kIterations = 1000000;

constexpr MacroOperand I(int slot) { return MakeOperand(kMacroInt, slot); }
constexpr MacroOperand D(int slot) { return MakeOperand(kMacroDbl, slot); }

enum class Body { kIntMul, kDouble, kAdditions };

// i = 0; while (i < N) { t = i * 3 (or x = x + 0.5); i = i + 1; }, or the large-table loop
std::vector<MacroCodeLine> Loop(Body body) {
  if (body == Body::kAdditions) return MacroAdditionLoop();
  const bool doubles = body == Body::kDouble;
  std::vector<MacroCodeLine> code = {
      {0, {1, kOpWordSetVar, I(0), I(2)}},
      {0, {2, kOpWordLabel, 0x8000}},
      {0, {2, MakeOpWord(kOpIf, kCmpLt), I(0), I(1), 7}},
      doubles ? MacroCodeLine{0, {3, MakeOpWord(kOpCalc, kCalcAdd, kMacroDbl), D(0), D(0), D(1)}}
              : MacroCodeLine{0, {3, MakeOpWord(kOpCalc, kCalcMul, kMacroInt), I(4), I(0), I(5)}},
      {0, {4, MakeOpWord(kOpCalc, kCalcAdd, kMacroInt), I(6), I(0), I(3)}},
      {0, {4, kOpWordSetVar, I(0), I(6)}},
      {0, {5, kOpWordGoto, 1}},
      {0, {5, kOpWordLabel, 0x8001}},
      {0, {6, kOpWordEnd}},
  };
  return code;
}

bool LoadLoop(CMyMacro& m, Body body) {
  const std::u16string path =
      plat::TempFolder() + plat::FromUtf8("kav_step_bench_" + std::to_string(getpid()) + ".kmc");
  const std::vector<MacroCodeLine> code = Loop(body);
  const std::vector<MacroConstant> constants = {
      {{kMacroInt, 1}, std::u16string(plat::FromUtf8(std::to_string(kIterations)))},
      {{kMacroInt, 2}, u"0"}, {{kMacroInt, 3}, u"1"}, {{kMacroInt, 5}, u"3"}, {{kMacroDbl, 1}, u"0.5"}};
  MacroFileContent c;
  c.sourceTime = u"2024/01/05 09:30:00";
  c.ints = 8, c.dbls = 2, c.strs = 1, c.dates = 0, c.sheets = 1;
  c.constants = constants;
  c.code = code;
  const bool ok = WriteMacroFile(path, c) == 0 && m.LoadFile(path) == 0;
  plat::DeleteFile(path);
  return ok;
}

// Batched, the statements are run as the worker thread runs them once its batches have grown.
void RunLoop(benchmark::State& state, Body body, bool batched) {
  CMyDB sheet;
  CMyMacro m;
  if (!LoadLoop(m, body)) {
    state.SkipWithError("cannot write or load the loop");
    return;
  }
  // The statements of one run, counted once beforehand.
  long long perRun = 0;
  m.BeginRun(&sheet, 0);
  while (m.Step() == 1) ++perRun;
  constexpr int kBatch = 100001;
  long long steps = 0;
  for (auto _ : state) {
    m.BeginRun(&sheet, 0);
    if (batched) {
      while (m.RunSteps(kBatch) == 1) {
      }
    } else {
      while (m.Step() == 1) {
      }
    }
    steps += perRun;
  }
  state.counters["ns_per_step"] = benchmark::Counter(static_cast<double>(steps),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_StepIntLoop(benchmark::State& state) { RunLoop(state, Body::kIntMul, false); }
BENCHMARK(BM_StepIntLoop)->Unit(benchmark::kMillisecond);

void BM_StepDoubleLoop(benchmark::State& state) { RunLoop(state, Body::kDouble, false); }
BENCHMARK(BM_StepDoubleLoop)->Unit(benchmark::kMillisecond);

void BM_StepAdditionLoop(benchmark::State& state) { RunLoop(state, Body::kAdditions, false); }
BENCHMARK(BM_StepAdditionLoop)->Unit(benchmark::kMillisecond);

void BM_RunStepsIntLoop(benchmark::State& state) { RunLoop(state, Body::kIntMul, true); }
BENCHMARK(BM_RunStepsIntLoop)->Unit(benchmark::kMillisecond);

void BM_RunStepsAdditionLoop(benchmark::State& state) { RunLoop(state, Body::kAdditions, true); }
BENCHMARK(BM_RunStepsAdditionLoop)->Unit(benchmark::kMillisecond);

}  // namespace
