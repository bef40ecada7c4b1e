// Speed of delimited text: writing and reading a generated 100 MB CSV in UTF-8 and in Shift-JIS,
// reported as MB/s (bytes of the file per second).
#include <benchmark/benchmark.h>

#include <string>

#include "core/file.h"
#include "platform/base/files.h"

namespace {

constexpr long long kTargetBytes = 100LL << 20;

std::u16string BenchPath(int code) {
  return plat::TempFolder() + (code == kMoziUtf8 ? u"kav_bench_utf8.csv" : u"kav_bench_sjis.csv");
}

// Rows of six cells, plain, quoted and Japanese, until the file holds 100 MB.
long long WriteCsv(const std::u16string& path, int code) {
  static const std::u16string cells[] = {u"12345", u"name,with comma", u"日本語のテキスト", u"say \"hi\"",
                                         u"line\r\nbreak", u"ｱｲｳｴｵ～＼"};
  CMyFile f;
  if (f.Open(path, 1, code) != 0) return 0;
  f.SetSeparator(u',');
  f.SetQuoteMode(kQuoteOnBreakOrQuote);
  long long bytes = 0;
  while (bytes < kTargetBytes) {
    for (const auto& c : cells) bytes += f.WriteField(c) + 1;
    bytes += f.WriteNewLine();
  }
  f.Close();
  return plat::FileSize(path);
}

void BM_WriteCsv(benchmark::State& state) {
  const int code = int(state.range(0));
  long long bytes = 0;
  for (auto _ : state) bytes += WriteCsv(BenchPath(code), code);
  state.SetBytesProcessed(bytes);
  plat::DeleteFile(BenchPath(code));
}

void BM_ReadCsv(benchmark::State& state) {
  const int code = int(state.range(0));
  const std::u16string path = BenchPath(code);
  long long size = WriteCsv(path, code), bytes = 0;
  for (auto _ : state) {
    CMyFile f;
    f.Open(path, 0, code);
    f.SetSeparator(u',');
    f.SetQuoteMode(kQuoteOnBreakOrQuote);
    int status = 0;
    long long fields = 0;
    while (f.ReadField(status) && status > 0) ++fields;
    benchmark::DoNotOptimize(fields);
    bytes += size;
  }
  state.SetBytesProcessed(bytes);
  plat::DeleteFile(path);
}

}  // namespace

BENCHMARK(BM_WriteCsv)->Arg(kMoziUtf8)->Arg(kMoziAnsi)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadCsv)->Arg(kMoziUtf8)->Arg(kMoziAnsi)->Unit(benchmark::kMillisecond)->Iterations(1);
