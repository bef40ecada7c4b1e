// The book window the large-table benchmarks drive: one start form with its first book window,
// shared by every benchmark of the program in the order they run, and the generated tables.
#pragma once
#include <QCoreApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "mainwin/book_window/frm_data.h"
#include "mainwin/start/frm_main.h"
#include "platform/base/prompt.h"

class CMyGlobal;

namespace bench_large {

int EnvInt(const char* name, int fallback);
int Rows();     // $KAV_BENCH_ROWS, 500000
int XmlRows();  // $KAV_BENCH_XML_ROWS, 100000
// $KAV_BENCH_DIR, or kav_bench_large in the temporary folder.
std::filesystem::path TableDir();
bool MakeTables(const std::filesystem::path& dir);

struct Window {
  Window();
  ~Window();
  plat::ScriptedPrompt prompt;
  std::unique_ptr<TfrmMainKavEdit> main;
  TfrmData* form = nullptr;
  std::filesystem::path dir = TableDir();
  std::filesystem::path work;
  CMyGlobal& G();
  std::u16string Table(const char* name) const;
  std::u16string Work(const char* name) const;
  // Shows the sheet of the given tab.
  void ShowTab(int tab);
  // Deletes the sheet of the given tab through the tab menu, answering its question.
  void DeleteTab(int tab);
  int importedTab = -1;  // the tab of the UTF-8 table once imported
  int xmlTab = -1;
};

// The one window, made on first use and left for the process end (the form outlives the
// benchmarks).
Window& Win();

}  // namespace bench_large
