// Printing a sheet to a PDF file as a user does: the book window's preview opened from the File
// menu and its print button pressed in the preview's own event loop, the printer writing the file
// without a dialog. Each print gives its wall and processor time, the resident memory just before
// it, its peak of resident memory (the whole process's) and that peak above the memory before
// (the print's own cost), the size of the file and the pages.
//
// BM_PrintPdfTextLayerOnOff/ROWS prints the first ROWS rows of the generated table with the text
// layer on and off (CMyPrint::SetTextLayer) side by side, for each count of KAV_BENCH_PRINT_ROWS
// (32500,130000: 1000 and 4000 pages of two column bands with the default page setup, A4;
// 325000 gives 10,000), in KAV_BENCH_PRINT_ROUNDS rounds (5) of one print each, the order turned
// every round. It gives every print, then the medians, the on/off ratios and the cost of a page
// (wall and processor milliseconds), and the layer's extra peak: the median of each print's own
// peak (above the memory just before it) with the layer on less the one with it off, which stays
// flat as the pages grow where the layer's memory does not grow with them. The process's memory
// grows from print to print (the window, the fonts, the heap), so peaks of different prints are
// never compared as they stand.
// BM_PrintPdfScriptSheet/KIND/ROWS prints, the same way, a sheet of the table's shape whose every
// text leaves the layer's fast path (a text read from the face's own map) for the shaping: kind 0
// Latin words with ligature letters ("office", "file flow") in DejaVu Sans, kind 1 kana and Latin
// letters with combining marks ("か\u3099", "e\u0301") in the sheet's default face, each cell with
// its row's number so that few texts repeat; for each count of KAV_BENCH_PRINT_SCRIPT_ROWS
// (32500; 0 for none). A table of every sheet and count closes the run: its medians, then pages,
// processor and wall time on and off, peak on and off and the extra peak.
// BM_PrintPdfWholeSheet (only with --whole-sheet; it takes minutes) prints the whole large table
// of kav_bench_large ($KAV_BENCH_DIR, KAV_BENCH_ROWS rows, made when missing) once, text layer on.
//
//   kav_bench_print [--whole-sheet] [benchmark flags]
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "bench/large/bench_window.h"
#include "bench/large/process_memory.h"
#include "bench/large/table_gen.h"
#include "core/db.h"
#include "core/file.h"
#include "core/global.h"
#include "objects/preview.h"
#include "objects/print.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

using namespace bench_large;

namespace {

// What one print cost.
struct Print {
  double wallSeconds = 0, cpuSeconds = 0;
  double residentMiB = 0;  // just before the print
  double peakMiB = 0;      // the peak of resident memory while it printed
  double pdfMB = 0;
  long faults = 0;  // minor page faults: memory the print took from the system again
  int pages = 0;
  bool peakReset = false;  // the peak started anew at the print: else it may be an earlier one's
  double OwnMiB() const { return peakMiB - residentMiB; }
};

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long MinorFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

void Say(const char* what, const Print& p) {
  std::fprintf(stderr,
               "%-6s %7.2f s wall %7.2f s cpu  resident %7.1f MiB  peak %7.1f MiB (+%6.1f)  pdf %6.1f MB  %d pages  %ld faults\n",
               what, p.wallSeconds, p.cpuSeconds, p.residentMiB, p.peakMiB, p.OwnMiB(), p.pdfMB, p.pages, p.faults);
}

// Imports the UTF-8 CSV into a sheet of its own, shown, in the font named (the default font of a
// new sheet while it is made; none: the program's own); its tab, or -1.
int ImportTable(const std::u16string& csv, const char16_t* font = nullptr) {
  Window& w = Win();
  w.G().SetImpCharCode(kMoziUtf8);
  // The height and weight the view gives a sheet of the program's own font.
  if (font) w.G().SetDefaultFont(font, 12, 0);
  const int imported = w.form->ImportFile(csv.c_str(), 1);
  if (font) w.G().SetDefaultFont(nullptr, 0, 0);
  if (imported != 0) return -1;
  // The printer the preview's button uses without asking: the output file set below.
  w.G().SetPrnKind(kPrintNoDialog);
  return w.form->Tabs()->currentIndex();
}

// Prints the sheet shown to the file, its figures in out; false (the reason given to the state)
// when no file came of it. The file is removed again.
bool PrintShownSheet(benchmark::State& state, bool textLayer, const std::u16string& pdf, Print& out) {
  Window& w = Win();
  w.prompt.ClearRequests();
  plat::DeleteFile(pdf);
  CMyPrint::SetOutputFile(pdf);
  CMyPrint::SetTextLayer(textLayer);
  w.form->SetDialogRunner([&](QDialog& d) {
    auto* preview = dynamic_cast<TfrmPreview*>(&d);
    if (!preview) return;
    QTimer::singleShot(0, preview, [&] {
      out.pages = preview->PageCount();
      malloc_trim(0);  // what an earlier print left in the heap is not this one's
      out.residentMiB = double(ResidentBytes()) / kMiB;
      out.peakReset = ResetPeak();
      const double cpu = CpuSeconds();
      const long faults = MinorFaults();
      const auto start = std::chrono::steady_clock::now();
      preview->cmd_Print->click();
      out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      out.cpuSeconds = CpuSeconds() - cpu;
      out.faults = MinorFaults() - faults;
      out.peakMiB = double(PeakResidentBytes()) / kMiB;
      preview->close();
    });
    d.exec();
  });
  w.form->findChild<QAction*>(QStringLiteral("mnuFilePreview"))->trigger();
  w.form->SetDialogRunner(nullptr);
  CMyPrint::SetTextLayer(true);
  CMyPrint::SetOutputFile(u"");
  const long long size = plat::FileSize(pdf);
  plat::DeleteFile(pdf);
  if (size <= 0 || !w.prompt.Requests().empty()) {
    for (const plat::PromptRequest& r : w.prompt.Requests()) std::fprintf(stderr, "asked: %s\n", plat::ToUtf8(r.text).c_str());
    state.SkipWithError("the print wrote no file");
    return false;
  }
  if (!out.peakReset) {
    state.SkipWithError("the peak of resident memory cannot be started anew (/proc/self/clear_refs)");
    return false;
  }
  out.pdfMB = double(size) / 1e6;
  return true;
}

double Median(const std::vector<Print>& prints, double (*figure)(const Print&)) {
  std::vector<double> v;
  for (const Print& p : prints) v.push_back(figure(p));
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// A figure of a print, given as the median of the prints with the layer on, of those with it off
// and their ratio.
struct Figure {
  const char* name;
  double (*of)(const Print&);
};
const Figure kFigures[] = {
    {"s", [](const Print& p) { return p.wallSeconds; }},
    {"cpu_s", [](const Print& p) { return p.cpuSeconds; }},
    {"own_MiB", [](const Print& p) { return p.OwnMiB(); }},
    {"peak_MiB", [](const Print& p) { return p.peakMiB; }},
    {"ms_page", [](const Print& p) { return p.pages ? 1000 * p.wallSeconds / p.pages : 0; }},
    {"cpu_ms_page", [](const Print& p) { return p.pages ? 1000 * p.cpuSeconds / p.pages : 0; }},
    {"pdf_MB", [](const Print& p) { return p.pdfMB; }},
    {"faults", [](const Print& p) { return double(p.faults); }},
};

// The medians of one sheet and count of rows, for the closing table.
struct Summary {
  std::string sheet;
  int rows = 0, pages = 0;
  std::vector<double> on, off;
  double On(const char* figure) const { return on[Index(figure)]; }
  double Off(const char* figure) const { return off[Index(figure)]; }
  static size_t Index(const char* figure) {
    for (size_t i = 0; i < std::size(kFigures); ++i)
      if (std::strcmp(kFigures[i].name, figure) == 0) return i;
    std::abort();
  }
};
std::vector<Summary>& Summaries() {
  static std::vector<Summary> all;
  return all;
}

// Writes the first rows of a sheet's table as a UTF-8 CSV; false when it cannot.
using TableWriter = bool (*)(int rows, const std::string& path);

// Prints the first rows of the table the writer makes, imported in the font (none: the program's
// own), with the text layer on and off in turn, and gives the medians under the sheet's name.
void PrintOnOff(benchmark::State& state, const char* sheet, int rows, TableWriter write, const char16_t* font) {
  Window& w = Win();
  const int rounds = std::max(1, EnvInt("KAV_BENCH_PRINT_ROUNDS", 5));
  const std::u16string csv = w.Work("print_table.csv");
  const int tab = write(rows, plat::ToUtf8(csv)) ? ImportTable(csv, font) : -1;
  plat::DeleteFile(csv);
  if (tab < 0) {
    state.SkipWithError("cannot make the table");
    return;
  }
  std::fprintf(stderr, "%s, %d rows\n", sheet, rows);
  std::vector<Print> on, off;
  for (auto _ : state) {
    for (int r = 0; r < rounds; ++r)
      for (int k = 0; k < 2; ++k) {
        const bool layer = (r + k) % 2 == 0;
        Print p;
        if (!PrintShownSheet(state, layer, w.Work("print.pdf"), p)) return;
        (layer ? on : off).push_back(p);
        Say((std::string(layer ? "on  " : "off ") + std::to_string(r + 1)).c_str(), p);
      }
  }
  Summary summary{sheet, rows, on.front().pages, {}, {}};
  for (const Figure& f : kFigures) {
    const double a = Median(on, f.of), b = Median(off, f.of);
    summary.on.push_back(a);
    summary.off.push_back(b);
    state.counters[std::string("on_") + f.name] = a;
    state.counters[std::string("off_") + f.name] = b;
    state.counters[std::string("ratio_") + f.name] = b > 0 ? a / b : 0;
  }
  // The layer's own memory: what its print's own peak has above the same print's without it.
  state.counters["extra_peak_MiB"] = summary.On("own_MiB") - summary.Off("own_MiB");
  state.counters["rows"] = w.form->CurrentDB()->GetRowCount();
  state.counters["pages"] = summary.pages;
  Summaries().push_back(std::move(summary));
  w.DeleteTab(tab);
}

bool WriteGeneratedTable(int rows, const std::string& path) { return bench_table::WriteTable(rows, path, ""); }

void BM_PrintPdfTextLayerOnOff(benchmark::State& state) { PrintOnOff(state, "table", static_cast<int>(state.range(0)), WriteGeneratedTable, nullptr); }

// The cells of a sheet whose every text leaves the layer's fast path. Latin words each with a
// letter pair the face's ligatures join: their glyphs are the shaper's, not the face's map's.
const char* const kLigatureWords[] = {"office", "file flow", "affluent", "staff fifty", "first floor",
                                      "waffle", "official", "flat fee", "shuffle", "fine fluff"};
// Kana and Latin letters each followed by a combining mark: a cluster of two characters.
const char* const kMarkedWords[] = {"か\u3099", "e\u0301te\u0301", "は\u309aん", "cafe\u0301", "と\u3099うそ\u3099",
                                    "n\u0303o", "ほ\u309aか\u3099", "a\u0300 la", "さ\u3099い", "u\u0308ber"};

// Rows of the generated table's width, every cell two of the words and its row's number: as in
// the generated table, a text is seldom met again, so that each is shaped rather than shown again
// from the layer's recent texts.
template <size_t N>
bool WriteWords(const char* const (&words)[N], int rows, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = true;
  std::string line;
  for (int row = 0; ok && row < rows; ++row) {
    line.clear();
    for (int col = 0; col < bench_table::kColumns; ++col) {
      if (col) line += ',';
      const size_t at = size_t(row) * 7 + size_t(col) * 3;
      line += words[at % N];
      line += ' ';
      line += words[(at / N + col) % N];
      line += ' ';
      line += std::to_string(row + 1);
    }
    line += "\r\n";
    ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
  }
  return std::fclose(f) == 0 && ok;
}

bool WriteLigatureTable(int rows, const std::string& path) { return WriteWords(kLigatureWords, rows, path); }
bool WriteMarkedTable(int rows, const std::string& path) { return WriteWords(kMarkedWords, rows, path); }

void BM_PrintPdfScriptSheet(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(1));
  if (state.range(0) == 0) {
    PrintOnOff(state, "ligatures", rows, WriteLigatureTable, u"DejaVu Sans");
  } else {
    PrintOnOff(state, "marks", rows, WriteMarkedTable, nullptr);
  }
}

// The medians of every sheet and count of rows, the layer on and off side by side; then the
// figures of each in a line.
void SayTable() {
  if (Summaries().empty()) return;
  std::fprintf(stderr, "\n%-12s", "median");
  for (const Summary& s : Summaries())
    std::fprintf(stderr, " | %9s %5d pages: %9s %9s %6s", s.sheet.c_str(), s.pages, "on", "off", "on/off");
  std::fprintf(stderr, "\n");
  for (size_t i = 0; i < std::size(kFigures); ++i) {
    std::fprintf(stderr, "%-12s", kFigures[i].name);
    for (const Summary& s : Summaries())
      std::fprintf(stderr, " | %22s %9.2f %9.2f %6.3f", "", s.on[i], s.off[i], s.off[i] > 0 ? s.on[i] / s.off[i] : 0);
    std::fprintf(stderr, "\n");
  }
  std::fprintf(stderr, "\n%-10s %6s | %8s %8s %6s | %8s %8s %6s | %9s %9s %6s | %10s\n", "sheet", "pages", "cpu on",
               "cpu off", "ratio", "wall on", "wall off", "ratio", "peak on", "peak off", "ratio", "extra peak");
  for (const Summary& s : Summaries()) {
    const double cpuOn = s.On("cpu_s"), cpuOff = s.Off("cpu_s"), wallOn = s.On("s"), wallOff = s.Off("s");
    const double peakOn = s.On("peak_MiB"), peakOff = s.Off("peak_MiB");
    std::fprintf(stderr, "%-10s %6d | %7.2fs %7.2fs %5.2fx | %7.2fs %7.2fs %5.2fx | %5.1f MiB %5.1f MiB %5.2fx | %6.1f MiB\n",
                 s.sheet.c_str(), s.pages, cpuOn, cpuOff, cpuOff > 0 ? cpuOn / cpuOff : 0, wallOn, wallOff,
                 wallOff > 0 ? wallOn / wallOff : 0, peakOn, peakOff, peakOff > 0 ? peakOn / peakOff : 0,
                 s.On("own_MiB") - s.Off("own_MiB"));
  }
}

void BM_PrintPdfWholeSheet(benchmark::State& state) {
  Window& w = Win();
  const int tab = ImportTable(w.Table("table_utf8.csv"));
  if (tab < 0) {
    state.SkipWithError("import failed");
    return;
  }
  Print p;
  for (auto _ : state)
    if (!PrintShownSheet(state, true, w.Work("whole.pdf"), p)) return;
  Say("whole", p);
  state.counters["rows"] = w.form->CurrentDB()->GetRowCount();
  state.counters["pages"] = p.pages;
  state.counters["wall_s"] = p.wallSeconds;
  state.counters["cpu_s"] = p.cpuSeconds;
  state.counters["resident_MiB"] = p.residentMiB;
  state.counters["peak_MiB"] = p.peakMiB;
  state.counters["own_MiB"] = p.OwnMiB();
  state.counters["pdf_MB"] = p.pdfMB;
  w.DeleteTab(tab);
}

// The counts of rows the variable lists, separated by commas, else those of the fallback; 0 for
// none.
std::vector<int> Counts(const char* variable, const char* fallback) {
  const char* given = std::getenv(variable);
  const std::string list = given && *given ? given : fallback;
  std::vector<int> counts;
  for (size_t at = 0; at < list.size();) {
    const size_t comma = std::min(list.find(',', at), list.size());
    if (const int rows = std::atoi(list.substr(at, comma - at).c_str()); rows > 0) counts.push_back(rows);
    at = comma + 1;
  }
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const auto whole =
      std::find_if(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "--whole-sheet") == 0; });
  const bool wholeSheet = whole != argv + argc;
  if (wholeSheet) {
    std::rotate(whole, whole + 1, argv + argc);
    --argc;
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  for (const int rows : Counts("KAV_BENCH_PRINT_ROWS", "32500,130000"))
    benchmark::RegisterBenchmark("BM_PrintPdfTextLayerOnOff", BM_PrintPdfTextLayerOnOff)
        ->Arg(rows)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  for (const int rows : Counts("KAV_BENCH_PRINT_SCRIPT_ROWS", "32500"))
    benchmark::RegisterBenchmark("BM_PrintPdfScriptSheet", BM_PrintPdfScriptSheet)
        ->Args({0, rows})
        ->Args({1, rows})
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  if (wholeSheet)
    benchmark::RegisterBenchmark("BM_PrintPdfWholeSheet", BM_PrintPdfWholeSheet)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
  benchmark::RunSpecifiedBenchmarks();
  SayTable();
  benchmark::Shutdown();
  return 0;
}
