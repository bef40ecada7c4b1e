// The large-table paths of the book window, timed through the window's own commands on a generated
// 500000 x 20 Japanese table (KAV_BENCH_ROWS changes the size): import of the UTF-8 and the
// Shift-JIS CSV (with the heap and the resident memory the import adds), book save and open, find
// next from the top, find-all, one filter condition, SpreadsheetML export of 100000 rows, a
// compiled macro loop of 10^7 additions, and a sort of a freshly imported table followed by the
// start form's idle compaction (resident memory at each step, the longest compaction slice). The
// saved book holds the imported UTF-8 sheet alone.
// scripts/bench-compare runs it beside the plain tools.
//
//   kav_bench_large --make-table DIR   writes the tables into DIR and exits
//   kav_bench_large [benchmark flags]  uses the tables in $KAV_BENCH_DIR (made when missing)
//
// $KAV_BENCH_FIND (UTF-8) names the text the find benchmarks look for, for tables made elsewhere.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QTabBar>
#include <QComboBox>
#include <QMenu>
#include <QCheckBox>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/large/bench_window.h"
#include "bench/large/process_memory.h"
#include "bench/large/table_gen.h"
#include "core/db.h"
#include "core/file.h"
#include "core/global.h"
#include "core/match.h"
#include "bench/macro_loop.h"
#include "macrocommon/macro_file_writer.h"
#include "macroruntime/macro.h"
#include "book/book_file.h"
#include "book/main_core.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/dialogs/frm_find.h"
#include "mainwin/start/frm_main.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"

namespace fs = std::filesystem;
using namespace bench_large;

namespace {

size_t HeapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

std::u16string FindWord() {
  const char* v = std::getenv("KAV_BENCH_FIND");
  return v && *v ? plat::FromUtf8(v) : std::u16string(bench_table::kFindWord16);
}

// Imports the table into a sheet of its own. The sheet is kept (tabOut: its tab) in place of the
// book's first, empty sheet, or else deleted again: the saved book holds one sheet.
void Import(benchmark::State& state, const char* name, int code, int* tabOut) {
  Window& w = Win();
  w.G().SetImpCharCode(code);
  const long long fileBytes = static_cast<long long>(fs::file_size(w.dir / name));
  for (auto _ : state) {
    const size_t before = HeapInUse();
    const size_t anonymousBefore = AnonymousBytes();
    const size_t residentBefore = ResidentBytes();
    if (w.form->ImportFile(w.Table(name).c_str(), 1) != 0) {
      state.SkipWithError("import failed");
      return;
    }
    const size_t after = HeapInUse();
    const double anonymousGrowth = double(AnonymousBytes()) - double(anonymousBefore);
    const double rssGrowth = double(ResidentBytes()) - double(residentBefore);
    state.counters["sheet_MiB"] = double(after - before) / (1024.0 * 1024.0);
    state.counters["sheet_per_csv"] = double(after - before) / double(fileBytes);
    state.counters["anon_MiB"] = anonymousGrowth / (1024.0 * 1024.0);
    state.counters["anon_per_csv"] = anonymousGrowth / double(fileBytes);
    state.counters["rss_growth_MiB"] = rssGrowth / (1024.0 * 1024.0);
    state.counters["rss_growth_per_csv"] = rssGrowth / double(fileBytes);
  }
  state.counters["csv_MB"] = double(fileBytes) / 1e6;
  state.counters["rows"] = w.form->CurrentDB()->GetRowCount();
  state.counters["rss_MiB"] = double(ResidentBytes()) / (1024.0 * 1024.0);
  const int tab = w.form->Tabs()->currentIndex();
  if (tabOut) {
    if (tab > 0) w.DeleteTab(0);
    *tabOut = w.form->Tabs()->currentIndex();
  } else {
    w.DeleteTab(tab);
  }
  state.counters["sheets_left"] = w.form->Tabs()->count();
}

void BM_ImportCsvUtf8(benchmark::State& state) { Import(state, "table_utf8.csv", kMoziUtf8, &Win().importedTab); }
BENCHMARK(BM_ImportCsvUtf8)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ImportCsvShiftJis(benchmark::State& state) { Import(state, "table_sjis.csv", kMoziAnsi, nullptr); }
BENCHMARK(BM_ImportCsvShiftJis)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SaveBook(benchmark::State& state) {
  Window& w = Win();
  // Kept beside the tables, so that the comparison script copies the very same book.
  const std::u16string path = plat::FromUtf8((w.dir / "large.kav").string());
  for (auto _ : state) {
    if (SaveBookFile(w.main->Core(), w.form->GetBookNo(), path) != 0) {
      state.SkipWithError("save failed");
      return;
    }
  }
  state.counters["book_MB"] = double(fs::file_size(plat::ToUtf8(path))) / 1e6;
}
BENCHMARK(BM_SaveBook)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_OpenBook(benchmark::State& state) {
  Window& w = Win();
  const std::u16string path = plat::FromUtf8((w.dir / "large.kav").string());
  for (auto _ : state) {
    const int book = w.main->Core().OpenBookFile(path.c_str());
    if (book < 0) {
      state.SkipWithError("open failed");
      return;
    }
    state.PauseTiming();
    w.main->Core().CloseBook(book);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenBook)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_FindNextFromTop(benchmark::State& state) {
  Window& w = Win();
  w.ShowTab(w.importedTab);
  w.G().SetFindCondition(FindWord().c_str(), kMatchContain, 0, 0, 0);
  w.G().SetFindNextSheet(0);
  for (auto _ : state) {
    if (w.form->FindNext(9) != 1) {
      state.SkipWithError("not found");
      return;
    }
  }
}
BENCHMARK(BM_FindNextFromTop)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FindAll(benchmark::State& state) {
  Window& w = Win();
  w.ShowTab(w.importedTab);
  w.G().SetFindNextSheet(0);
  for (auto _ : state) {
    int runs = 0;
    w.form->SetFindDialogRunner([&](TfrmFind& d) {
      ++runs;
      d.cbo_Data->setEditText(plat::ToQString(FindWord()));
      d.chk_ColorFlag->setChecked(true);
      d.chk_ColorFlagClick();
      d.chk_NextSheet->setChecked(false);
      w.prompt.Push(plat::IDYES);
      d.cmd_AllRepClick();
    });
    w.form->FindMenuAction(QStringLiteral("検索(&F)..."))->trigger();
    w.form->SetFindDialogRunner(nullptr);
    if (runs != 1) {
      state.SkipWithError("find dialog not run");
      return;
    }
  }
  w.prompt.ClearRequests();
}
BENCHMARK(BM_FindAll)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FilterOneCondition(benchmark::State& state) {
  Window& w = Win();
  w.ShowTab(w.importedTab);
  CMyDB* db = w.form->CurrentDB();
  db->ClearFilters();
  FilterCond cond{};
  cond.column = 1;
  cond.startRow = 1;
  cond.match = kMatchContainNoCase;
  std::char_traits<char16_t>::copy(cond.keyword, u"山田", 3);
  db->AddFilter(&cond);
  int marked = 0;
  for (auto _ : state) marked = w.form->ApplyFilters();
  state.counters["hidden_rows"] = marked;
  db->ClearFilters();
  w.form->ApplyFilters();
}
BENCHMARK(BM_FilterOneCondition)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ExportXml(benchmark::State& state) {
  Window& w = Win();
  if (w.xmlTab < 0) {
    w.G().SetImpCharCode(kMoziUtf8);
    if (w.form->ImportFile(w.Table("table_xml.csv").c_str(), 1) != 0) {
      state.SkipWithError("import failed");
      return;
    }
    w.xmlTab = w.form->Tabs()->currentIndex();
  }
  w.ShowTab(w.xmlTab);
  const std::u16string path = w.Work("export.xml");
  for (auto _ : state) {
    if (w.form->ExportXml(path.c_str(), 0) != 0) {
      state.SkipWithError("export failed");
      return;
    }
  }
  state.counters["rows"] = w.form->CurrentDB()->GetRowCount();
  state.counters["xml_MB"] = double(fs::file_size(plat::ToUtf8(path))) / 1e6;
  // KAV_BENCH_KEEP_XML=FILE keeps the workbook, to compare the bytes of two builds.
  if (const char* keep = std::getenv("KAV_BENCH_KEEP_XML"); keep && *keep) {
    // Through the one atomic writer, as every file the programs write.
    std::string bytes;
    if (plat::ReadWholeFile(path, bytes)) plat::WriteFileAtomic(plat::FromUtf8(keep), bytes.data(), bytes.size());
  }
}
BENCHMARK(BM_ExportXml)->Iterations(3)->Unit(benchmark::kMillisecond);

// The loop of bench/macro_loop.h with N = 10^7: seven steps a turn. It runs as the book window
// runs a macro: the first 50000 statements in one batch, then the worker thread's batches (here
// at the size they grow to on a fast loop); the second benchmark steps it one Step call at a time.
void MacroLoopOfAdditions(benchmark::State& state, bool batched) {
  MacroFileContent c;
  c.sourceTime = u"2024/01/05 09:30:00";
  c.ints = 8, c.dbls = 1, c.strs = 1, c.dates = 0, c.sheets = 1;
  const std::vector<MacroConstant> constants = {
      {{kMacroInt, 1}, u"10000000"}, {{kMacroInt, 2}, u"0"}, {{kMacroInt, 3}, u"1"}};
  c.constants = constants;
  const std::vector<MacroCodeLine> code = MacroAdditionLoop();
  c.code = code;
  const std::u16string path = plat::FromUtf8((fs::temp_directory_path() /
                                              ("kav_bench_loop_" + std::to_string(::getpid()) + ".kmc")).string());
  if (WriteMacroFile(path, c) != 0) {
    state.SkipWithError("cannot write the macro");
    return;
  }
  CMyDB sheet;
  long long steps = 0;
  for (auto _ : state) {
    CMyMacro m;
    if (m.LoadFile(path) != 0) {
      state.SkipWithError("cannot load the macro");
      break;
    }
    m.BeginRun(&sheet, 0);
    if (batched) {
      if (m.RunSteps(50000) == 1)
        while (m.RunSteps(100001) == 1) {
        }
    } else {
      while (m.Step() == 1) {
      }
    }
    steps += 2 + 7 * 10000000LL + 3;  // two assignments, the turns, then label, test and label
  }
  plat::DeleteFile(path);
  state.counters["ns_per_step"] =
      benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_MacroLoopOfAdditions(benchmark::State& state) { MacroLoopOfAdditions(state, true); }
BENCHMARK(BM_MacroLoopOfAdditions)->Iterations(3)->Unit(benchmark::kMillisecond);
void BM_MacroLoopOfAdditionsStepByStep(benchmark::State& state) { MacroLoopOfAdditions(state, false); }
BENCHMARK(BM_MacroLoopOfAdditionsStepByStep)->Iterations(3)->Unit(benchmark::kMillisecond);

// Imports the UTF-8 table into a sheet of its own, sorts it by its second column through the
// window's sort command (every row is read, and the rows end up scattered over the memory they
// were expanded into), then runs the start form's idle compaction slice after slice as its timer
// would. Resident memory is given as growth over the figure before the import, per UTF-8 CSV byte:
// after the sort, at the sort's peak, at the compaction's peak and after it; the longest slice in
// ms. The sheet is deleted again.
void BM_SortThenIdleCompaction(benchmark::State& state) {
  Window& w = Win();
  w.G().SetImpCharCode(kMoziUtf8);
  const double csv = double(fs::file_size(w.dir / "table_utf8.csv"));
  for (auto _ : state) {
    state.PauseTiming();
    // Whatever an earlier benchmark left loose is compacted first, so that the slices below are
    // the sort's alone.
    while (!w.main->CompactIdleRows()) {
    }
    malloc_trim(0);
    const double before = double(ResidentBytes());
    if (w.form->ImportFile(w.Table("table_utf8.csv").c_str(), 1) != 0) {
      state.SkipWithError("import failed");
      return;
    }
    const int tab = w.form->Tabs()->currentIndex();
    const double imported = double(ResidentBytes());
    ResetPeak();
    state.ResumeTiming();
    w.form->MoveCursor(1, 0);
    w.prompt.Push(plat::IDYES);  // going on without undo, should the sort ask
    w.form->mnuDataSortUpClick(1);
    state.PauseTiming();
    w.prompt.ClearRequests();
    const double sorted = double(ResidentBytes());
    const double sortPeak = double(PeakResidentBytes());
    ResetPeak();
    std::vector<double> slices;
    for (bool done = false; !done;) {
      const auto start = std::chrono::steady_clock::now();
      done = w.main->CompactIdleRows();
      slices.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(slices.begin(), slices.end());
    const double compactPeak = double(PeakResidentBytes());
    const double compacted = double(ResidentBytes());
    state.counters["imported_per_csv"] = (imported - before) / csv;
    state.counters["sorted_per_csv"] = (sorted - before) / csv;
    state.counters["sort_peak_per_csv"] = (sortPeak - before) / csv;
    state.counters["compaction_peak_per_csv"] = (compactPeak - before) / csv;
    state.counters["compacted_per_csv"] = (compacted - before) / csv;
    state.counters["compacted_MiB"] = (compacted - before) / kMiB;
    state.counters["longest_slice_ms"] = slices.back();
    state.counters["p99_slice_ms"] = slices[slices.size() * 99 / 100];
    state.counters["slices_over_8ms"] = double(std::count_if(slices.begin(), slices.end(), [](double ms) { return ms > 8; }));
    state.counters["slices"] = double(slices.size());
    w.DeleteTab(tab);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SortThenIdleCompaction)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--make-table") == 0) return MakeTables(argv[2]) ? 0 : 1;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
