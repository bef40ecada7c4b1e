/*
 * Builds the one book window the large-table benchmarks share. Win makes a Window on its first
 * call. Its constructor writes the CSV tables when they are missing, points the program folder at
 * a work folder for this process and opens the start form with its first book window. Table and
 * Work turn file names into paths in those two folders, and ShowTab and DeleteTab drive the tabs
 * through Qt.
 */
#include "bench/large/bench_window.h"

#include <unistd.h>

#include <QAction>
#include <QMenu>
#include <QTabBar>
#include <cstdlib>
#include <vector>

#include "bench/large/table_gen.h"
#include "core/global.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

namespace fs = std::filesystem;

namespace bench_large {

// An unset or empty variable gives the fallback. A set one is read with atoi, so text that is not
// a number gives 0.
int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

int Rows() { return EnvInt("KAV_BENCH_ROWS", 500000); }
int XmlRows() { return EnvInt("KAV_BENCH_XML_ROWS", 100000); }

fs::path TableDir() {
  const char* v = std::getenv("KAV_BENCH_DIR");
  return v && *v ? fs::path(v) : fs::temp_directory_path() / "kav_bench_large";
}

bool MakeTables(const fs::path& dir) {
  fs::create_directories(dir);
  return bench_table::WriteTable(Rows(), (dir / "table_utf8.csv").string(), (dir / "table_sjis.csv").string()) &&
         bench_table::WriteTable(XmlRows(), (dir / "table_xml.csv").string(), "");
}

Window::Window() {
  if (!fs::exists(dir / "table_utf8.csv") || !fs::exists(dir / "table_xml.csv")) MakeTables(dir);
  // The process id in the folder's name keeps two runs at the same time from sharing one folder.
  work = fs::temp_directory_path() / ("kav_bench_large_" + std::to_string(::getpid()));
  fs::create_directories(work);
  plat::SetProgramFolderForTests(plat::FromUtf8(work.string()));
  main = std::make_unique<TfrmMainKavEdit>(std::vector<std::u16string>{});
  main->FormShow();
  form = main->Window(0);
}

Window::~Window() {
  main.reset();
  std::error_code e;
  fs::remove_all(work, e);
}

CMyGlobal& Window::G() { return *main->Global(); }

std::u16string Window::Table(const char* name) const { return plat::FromUtf8((dir / name).string()); }

std::u16string Window::Work(const char* name) const { return plat::FromUtf8((work / name).string()); }

void Window::ShowTab(int tab) {
  form->Tabs()->setCurrentIndex(tab);
  // processEvents lets the tab switch take effect before the caller goes on.
  QCoreApplication::processEvents();
}

void Window::DeleteTab(int tab) {
  ShowTab(tab);
  // The answer is queued before the delete command is triggered, so it is ready for the delete
  // question. ClearRequests drops it when no question was asked.
  prompt.Push(plat::IDYES);
  if (QAction* del = form->TabPopup()->findChild<QAction*>(QStringLiteral("mnusTabDel"))) del->trigger();
  prompt.ClearRequests();
}

Window& Win() {
  static Window* w = new Window;
  return *w;
}

}  // namespace bench_large
