// Speed of sorting and filtering a large sheet: 500000 generated rows sorted by one text key, by
// two and by three keys (text and numeric), and every row tested against one filter condition.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "core/db.h"
#include "core/match.h"

namespace {

constexpr int kRows = 500000;

std::u16string Number(unsigned n) {
  std::u16string s;
  do s.insert(s.begin(), char16_t(u'0' + n % 10)); while ((n /= 10) > 0);
  return s;
}

// Column 0 a name (kana and a number), column 1 a number, column 2 one of 40 groups.
std::unique_ptr<CMyDB> MakeSheet() {
  static const char16_t* kNames[] = {u"あおき", u"イトウ", u"うえだ", u"エンドウ", u"おの",
                                     u"かとう", u"Kimura", u"くどう", u"けんじ", u"コバヤシ"};
  auto sheet = std::make_unique<CMyDB>();
  std::mt19937 random(1);
  for (int row = 0; row < kRows; ++row) {
    sheet->OpenRecord(row);
    const std::u16string name = kNames[random() % 10] + Number(random() % 100000);
    const std::u16string value = Number(random() % 1000000);
    std::u16string group(1, u'G');
    group += Number(random() % 40);
    sheet->StoreCellText(0, name.c_str(), 0);
    sheet->StoreCellText(1, value.c_str(), 0);
    sheet->StoreCellText(2, group.c_str(), 0);
    sheet->StoreRecord();
  }
  return sheet;
}

void SortBy(benchmark::State& state, int keys) {
  for (auto _ : state) {
    state.PauseTiming();
    auto sheet = MakeSheet();
    if (keys >= 3) sheet->AddSortKey(1, 1, kSortKeyNumeric);
    if (keys >= 2) sheet->AddSortKey(2, 0, 0);
    sheet->AddSortKey(0, 0, 0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(sheet->SortRecords(0, kRows - 1));
  }
}

void BM_SortOneTextKey(benchmark::State& state) { SortBy(state, 1); }
void BM_SortTwoKeys(benchmark::State& state) { SortBy(state, 2); }
void BM_SortThreeKeys(benchmark::State& state) { SortBy(state, 3); }
BENCHMARK(BM_SortOneTextKey)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortTwoKeys)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortThreeKeys)->Iterations(2)->Unit(benchmark::kMillisecond);

// What the filter command does with one condition: every row below the headings is tested and
// the rows that do not pass get the filtered mark.
void BM_FilterOneCondition(benchmark::State& state) {
  auto sheet = MakeSheet();
  FilterCond cond{};
  cond.column = 0;
  cond.startRow = 1;
  cond.match = kMatchContainNoCase;
  std::char_traits<char16_t>::copy(cond.keyword, u"かとう", 4);
  sheet->AddFilter(&cond);
  for (auto _ : state) benchmark::DoNotOptimize(sheet->MarkFilteredRows());
}
BENCHMARK(BM_FilterOneCondition)->Unit(benchmark::kMillisecond);

}  // namespace
