// The time a printed page takes as the print grows: a sheet of rows printed through the preview
// to a PDF file (the text layer off, so that only the paging and drawing are measured), at about
// 1000 and 4000 pages. A page of the long print should cost about what a page of the short one
// does: the paging walks the rows once per print, not once per page. Wall and processor time
// per page are given; the sheet lives in memory, without a book window.
//
//   kav_bench_pages [benchmark flags]
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "book/book_info.h"
#include "core/db.h"
#include "core/global.h"
#include "core/line.h"
#include "objects/core/obj_list.h"
#include "objects/obj_syori.h"
#include "objects/preview.h"
#include "objects/print.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_PrintPages(benchmark::State& state) {
  const int rows = int(state.range(0));
  CMyDB sheet;
  for (int r = 0; r < rows; ++r) {
    const std::u16string n = plat::FromUtf8(std::to_string(r + 1));
    sheet.SetCellText(0, r, n.c_str(), 0);
    sheet.SetCellText(1, r, (u"品目 " + n).c_str(), 0);
  }
  sheet.FlushRecord();
  CMyObjList objects;
  CMyObjSyori syori;
  syori.SetList(&objects);
  CMyGlobal options;
  options.SetPrnKind(kPrintNoDialog);
  options.SetPrnScrFit(false);
  SheetInfo info{};
  for (int32_t& m : info.print.margins) m = 1000;
  info.print.repeatFirst = info.print.repeatLast = info.print.further44 = info.print.further48 = -1;
  CMyLine sheets{4096}, printers{256};
  sheets.SetLine(0, &info, sizeof info);
  plat::ScriptedPrompt prompt;
  const std::u16string pdf = plat::TempFolder() + u"kav_bench_pages.pdf";
  CMyPrint::SetOutputFile(pdf);
  CMyPrint::SetTextLayer(false);
  TfrmPreview preview(nullptr, &options);
  preview.SetSheet(0, &sheets, &printers);
  preview.PreparePages(&sheet, &syori, 0);
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    const double cpu0 = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    if (preview.PrintPages(preview.PrintScale()) != 1 || !prompt.Requests().empty()) {
      state.SkipWithError("the print failed");
      break;
    }
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpu = CpuSeconds() - cpu0;
  }
  const int pages = preview.PageCount();
  state.counters["pages"] = pages;
  state.counters["wall_ms_per_page"] = wall * 1000 / pages;
  state.counters["cpu_ms_per_page"] = cpu * 1000 / pages;
  CMyPrint::SetOutputFile(u"");
  CMyPrint::SetTextLayer(true);
  plat::DeleteFile(pdf);
}
// Rows for about 1000 and 4000 pages of A4 at the default row height.
BENCHMARK(BM_PrintPages)->Arg(65000)->Arg(260000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
