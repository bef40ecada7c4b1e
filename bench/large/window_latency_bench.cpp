// The book window as a user meets it, on the imported large table, with its event loop running:
// the time from a real key event sent to the window (or a redraw) until the grid area has painted
// again. Renders at the top and at the bottom of the table, without and with drawing objects on
// screen; Enter committing a typed cell at row 250000 and moving on, PageDown, and the first typed
// character opening the cell editor; and the saved book (large.kav beside the tables, saved first
// when missing) opened in the window until its grid has painted. Counters give the slowest single
// iteration (worst_ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTabBar>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "bench/large/bench_window.h"
#include "book/book_file.h"
#include "book/main_core.h"
#include "core/db.h"
#include "core/global.h"
#include "core/file.h"
#include "mainwin/book_window/frm_data_grid.h"
#include "mainwin/book_window/frm_data_obj.h"
#include "book/core_util.h"
#include "objects/core/obj_list.h"
#include "platform/base/text.h"

using namespace bench_large;

namespace {

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 900;
constexpr int kLatencyRow = 250000;

// Counts the paints of the grid area.
class PaintWatch : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

struct Driver {
  PaintWatch watch;
  QWidget* grid = nullptr;
  TfrmData* form = nullptr;
  int rows = 0;

  // Runs the event loop until the grid area has painted once more; false after 10 s without.
  bool WaitForPaint(int before) {
    QElapsedTimer t;
    t.start();
    while (watch.paints == before) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      if (t.elapsed() > 10000) return false;
    }
    return true;
  }
  // Sends the key's press and release to the window, as the keyboard does.
  void Key(int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(form, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(form, &release);
  }
  // The key, then the event loop until the grid has painted.
  bool KeyToPaint(int key, const QString& text = QString()) {
    const int before = watch.paints;
    Key(key, text);
    return WaitForPaint(before);
  }
  // Moves the cursor (scrolling it into view) and lets every pending paint happen.
  void MoveTo(int col, int row) {
    form->MoveCursor(col, row);
    Settle();
  }
  void Settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
};

// The imported UTF-8 table in a window of a usual size, shown.
Driver* Drv() {
  static Driver* d = nullptr;
  if (d) return d;
  Window& w = Win();
  if (w.importedTab < 0) {
    w.G().SetImpCharCode(kMoziUtf8);
    if (w.form->ImportFile(w.Table("table_utf8.csv").c_str(), 1) != 0) return nullptr;
    w.importedTab = w.form->Tabs()->currentIndex();
  }
  w.ShowTab(w.importedTab);
  d = new Driver;
  d->form = w.form;
  d->form->resize(kWindowWidth, kWindowHeight);
  d->form->show();
  d->form->activateWindow();
  for (QWidget* c : d->form->findChildren<QWidget*>()) {
    if (dynamic_cast<TfrmData::GridWidget*>(c)) d->grid = c;
  }
  if (!d->grid) return nullptr;
  d->grid->installEventFilter(&d->watch);
  d->rows = d->form->CurrentDB()->GetRowCount();
  d->Settle();
  return d;
}

// Times body per iteration with prepare run untimed before it; body answers false on failure.
void Timed(benchmark::State& state, const std::function<void(Driver&, int)>& prepare,
           const std::function<bool(Driver&)>& body) {
  Driver* d = Drv();
  if (!d) {
    state.SkipWithError("no window with the imported table");
    return;
  }
  double worst = 0;
  int i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prepare(*d, i++);
    state.ResumeTiming();
    QElapsedTimer t;
    t.start();
    const bool ok = body(*d);
    worst = std::max(worst, t.nsecsElapsed() / 1e6);
    if (!ok) {
      state.SkipWithError("the grid did not paint");
      return;
    }
  }
  state.counters["worst_ms"] = worst;
}

bool Redraw(Driver& d) {
  const int before = d.watch.paints;
  d.form->Redraw(0);
  return d.WaitForPaint(before);
}

void BM_WindowRenderTop(benchmark::State& state) {
  Timed(state, [](Driver& d, int i) { if (i == 0) d.MoveTo(0, 0); }, Redraw);
}
BENCHMARK(BM_WindowRenderTop)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_WindowRenderBottom(benchmark::State& state) {
  Timed(state, [](Driver& d, int i) { if (i == 0) d.MoveTo(0, d.rows - 1); }, Redraw);
}
BENCHMARK(BM_WindowRenderBottom)->Iterations(10)->Unit(benchmark::kMillisecond);

// A sheet's object layer on screen: text boxes, lines, arrows, callouts and buttons laid over the
// first screen of the table and over its last, as a user's annotated sheet has them. The objects are
// made on first use and hidden again once the second of these benchmarks has run, so that the
// other benchmarks see the plain sheet.
constexpr int kObjectsPerScreen = 40;

CMyObjList* ObjectList(Driver& d) {
  if (d.form->EnsureObjectList() != 0) return nullptr;
  SheetInfo* info = mainwin_core::SheetAt(d.form->Book()->sheets, d.form->Tabs()->currentIndex());
  return info ? info->objects : nullptr;
}

// Lays kObjectsPerScreen objects over the sheet rows from top (in sheet units) down a screen.
bool PlaceObjects(CMyObjList& list, int top) {
  static const int kKinds[] = {kObjTextBox, kObjLine, kObjBlockArrow, kObjCallout, kObjButton};
  for (int i = 0; i < kObjectsPerScreen; ++i) {
    const int kind = kKinds[i % 5];
    const int at = list.Add(kind, 0, 0, 0);
    if (at < 0) return false;
    CMyObj* o = list.GetAt(at);
    const int x = 40 + (i % 8) * 140, y = top + 20 + (i / 8) * 150;
    o->SetPoints(x, y, x + 120, y + 90);
    if (ObjectTakesText(kind)) o->SetText(u"売上合計\r\n前年比 １０８％");
  }
  return true;
}

bool ObjectsPlaced(Driver& d) {
  static bool placed = false;
  if (placed) return true;
  CMyObjList* list = ObjectList(d);
  const int bottom = d.form->CurrentDB()->SumRowHeights(0, d.rows);
  if (!list || !PlaceObjects(*list, 0) || !PlaceObjects(*list, bottom - 800)) return false;
  list->ClearSelection();
  placed = true;
  return true;
}

void RenderObjects(benchmark::State& state, bool bottom) {
  bool ok = true;
  Timed(
      state,
      [&](Driver& d, int i) {
        if (i > 0) return;
        ok = ObjectsPlaced(d);
        d.MoveTo(0, bottom ? d.rows - 1 : 0);
      },
      [&](Driver& d) { return ok && Redraw(d); });
}

void BM_WindowRenderObjectsTop(benchmark::State& state) { RenderObjects(state, false); }
BENCHMARK(BM_WindowRenderObjectsTop)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_WindowRenderObjectsBottom(benchmark::State& state) {
  RenderObjects(state, true);
  Driver* d = Drv();
  if (CMyObjList* list = d ? ObjectList(*d) : nullptr) {
    list->SelectAll();
    list->HideSelected();
    list->ClearSelection();
  }
}
BENCHMARK(BM_WindowRenderObjectsBottom)->Iterations(10)->Unit(benchmark::kMillisecond);

// Untimed: the cursor to row 250000 (a new column each time) and a typed character that opens the
// editor; timed: Enter stores the cell and moves the cursor down.
void BM_WindowEnter(benchmark::State& state) {
  Timed(
      state,
      [](Driver& d, int i) {
        d.MoveTo(i % 10, kLatencyRow);
        d.KeyToPaint(Qt::Key_X, QStringLiteral("x"));
        d.Settle();
      },
      [](Driver& d) { return d.KeyToPaint(Qt::Key_Return, QStringLiteral("\r")); });
}
BENCHMARK(BM_WindowEnter)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_WindowPageDown(benchmark::State& state) {
  Timed(state, [](Driver& d, int i) { if (i == 0) d.MoveTo(0, kLatencyRow); },
        [](Driver& d) { return d.KeyToPaint(Qt::Key_PageDown); });
}
BENCHMARK(BM_WindowPageDown)->Iterations(20)->Unit(benchmark::kMillisecond);

// Timed: a typed character opens the cell editor; untimed: Escape closes it again.
void BM_WindowFirstChar(benchmark::State& state) {
  Timed(
      state,
      [](Driver& d, int i) {
        if (i == 0) d.MoveTo(1, kLatencyRow);
        if (d.form->IsEditing()) d.KeyToPaint(Qt::Key_Escape);
        d.Settle();
      },
      [](Driver& d) { return d.KeyToPaint(Qt::Key_A, QStringLiteral("a")); });
  if (Driver* d = Drv(); d && d->form->IsEditing()) d->KeyToPaint(Qt::Key_Escape);
}
BENCHMARK(BM_WindowFirstChar)->Iterations(20)->Unit(benchmark::kMillisecond);

// Timed: the saved book opened in the window (read, shown) until its grid has painted, as a
// user meets a book opened from the menu; untimed: back to the imported table, the book closed.
void BM_WindowOpenBook(benchmark::State& state) {
  Window& w = Win();
  const std::u16string path = plat::FromUtf8((w.dir / "large.kav").string());
  int shown = -1, opened = -1;
  // Back to the book the window showed, the opened one closed.
  const auto restore = [&](Driver& d) {
    if (opened < 0) return;
    d.form->ShowBook(shown);
    if (opened != shown) w.main->Core().CloseBook(opened);
    opened = -1;
    d.Settle();
  };
  Timed(
      state,
      [&](Driver& d, int) {
        restore(d);
        if (!std::filesystem::exists(w.dir / "large.kav") &&
            SaveBookFile(w.main->Core(), d.form->GetBookNo(), path) != 0)
          state.SkipWithError("the book could not be saved");
        shown = d.form->GetBookNo();
      },
      [&](Driver& d) {
        const int before = d.watch.paints;
        d.form->OpenBookPath(path.c_str());
        opened = d.form->GetBookNo();
        return d.WaitForPaint(before) && opened != shown;
      });
  if (Driver* d = Drv()) restore(*d);
}
BENCHMARK(BM_WindowOpenBook)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
