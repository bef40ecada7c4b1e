// Sorting 500000 texts in the locale's order: by sort keys built once per row, and by direct
// compares for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "platform/base/collate.h"

namespace {

// A fixed seed of 42 gives every run the same texts. Lengths run from 1 to 20, and each character
// is picked evenly from one mixed alphabet of Latin letters, kana in full and half width, kanji,
// digits and a hyphen.
std::vector<std::u16string> MakeTexts(size_t n) {
  std::mt19937 rng(42);
  const std::u16string alphabet = u"abcXYZあいうえおアイウエオｱｲｳ漢字表計算0123456789-";
  std::uniform_int_distribution<size_t> len(1, 20), pick(0, alphabet.size() - 1);
  std::vector<std::u16string> texts(n);
  for (auto& t : texts) {
    t.resize(len(rng));
    for (auto& c : t) c = alphabet[pick(rng)];
  }
  return texts;
}

void BM_SortBySortKeys(benchmark::State& state) {
  const auto texts = MakeTexts(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    // The keys are built inside the timed loop, so one key per row is paid for in every iteration
    // along with the sort.
    std::vector<std::string> keys(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) plat::AppendCollateSortKey(keys[i], texts[i]);
    std::vector<size_t> order(texts.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Only the ready-made keys are compared here, with std::string's ordinary <. The stable sort
    // leaves texts with equal keys in their generated order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    // DoNotOptimize stops the finished order from being dropped as unused.
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortBySortKeys)->Arg(500000)->Unit(benchmark::kMillisecond);

void BM_SortByCompare(benchmark::State& state) {
  const auto texts = MakeTexts(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<size_t> order(texts.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Every comparison of the sort calls CollateCompare on both texts again, so the collation work
    // is repeated about n log n times instead of once per row.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return plat::CollateCompare(texts[a], texts[b]) < 0;
    });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortByCompare)->Arg(500000)->Unit(benchmark::kMillisecond);

}  // namespace
