// Speed of the book file: saving and opening a generated book of one large sheet, as MB/s of
// the file's bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "core/db.h"
#include "core/global.h"
#include "book/book_file.h"
#include "book/book_info.h"
#include "book/main_core.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

constexpr int kBookColumns = 20;

// One book per row count, generated once: every cell holds a short text or a number, with one
// column of Japanese text so both cell widths are written.
struct GeneratedBook {
  plat::ScriptedPrompt prompt;
  CMyGlobal global;
  CMyMainCore core{&global};
  int book = -1;
  std::u16string path;
  long long bytes = 0;

  explicit GeneratedBook(int rows) {
    book = core.NewBook();
    BookInfo* b = core.GetBook(book);
    const int16_t sheet = int16_t(reinterpret_cast<SheetInfo*>(b->sheets->GetData(0))->sheetIndex);
    CMyDB* db = core.GetSheetDB(sheet);
    // Filling is not what is measured: no undo steps are kept while the cells are made.
    db->SetUndo(sheet, nullptr);
    for (int row = 0; row < rows; ++row) {
      const std::string n = std::to_string(row);
      const std::u16string number(n.begin(), n.end());
      for (int column = 0; column < kBookColumns; ++column) {
        std::u16string text;
        if (column == 0) text = number;
        else if (column == 1) text = u"品目" + number;
        else if (column % 3 == 0) text = number + u".25";
        else text = u"item" + number + u"-" + char16_t(u'A' + column);
        db->SetCellText(column, row, text.c_str(), 0);
      }
    }
    db->FlushRecord();
    db->SetUndo(sheet, b->undo);
    path = plat::TempFolder() + plat::FromUtf8("book_bench_" + std::to_string(::getpid()) + "_" +
                                               std::to_string(rows) + ".kav");
  }
  ~GeneratedBook() { plat::DeleteFile(path); }
};

GeneratedBook& BookOf(int rows) {
  static std::map<int, std::unique_ptr<GeneratedBook>> books;
  auto& slot = books[rows];
  if (!slot) slot = std::make_unique<GeneratedBook>(rows);
  return *slot;
}

void BM_SaveBook(benchmark::State& state) {
  GeneratedBook& g = BookOf(int(state.range(0)));
  for (auto _ : state) {
    if (SaveBookFile(g.core, g.book, g.path) != 0) {
      state.SkipWithError("save failed");
      return;
    }
  }
  g.bytes = static_cast<long long>(std::filesystem::file_size(plat::ToUtf8(g.path)));
  state.SetBytesProcessed(state.iterations() * g.bytes);
  state.counters["file_MB"] = double(g.bytes) / 1e6;
}
BENCHMARK(BM_SaveBook)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenBook(benchmark::State& state) {
  GeneratedBook& g = BookOf(int(state.range(0)));
  if (!plat::FileExists(g.path) && SaveBookFile(g.core, g.book, g.path) != 0) {
    state.SkipWithError("save failed");
    return;
  }
  const long long bytes = static_cast<long long>(std::filesystem::file_size(plat::ToUtf8(g.path)));
  for (auto _ : state) {
    const int opened = g.core.OpenBookFile(g.path.c_str());
    if (opened < 0) {
      state.SkipWithError("open failed");
      return;
    }
    state.PauseTiming();
    g.core.CloseBook(opened);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_OpenBook)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
