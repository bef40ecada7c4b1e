// Speed of the grid view: rendering and presenting a full screen of a 500000-row sheet at its top
// and at its bottom. The two figures should be about equal, since only what is visible is drawn.
// The same with an object layer, which the view tells where the rows above the screen end, and
// that placement alone (SyncObjectView) at a deep row after a row's height has changed.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "core/db.h"
#include "gridview/kav_draw.h"
#include "platform/base/number.h"

namespace {

constexpr int kRows = 500000;
constexpr int kColumns = 30;
constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;

// Every cell holds a short number, so that each painted cell outputs a text.
class NumberCells : public KavCellReader {
 public:
  void BeginRead(CMyDB*, int column, int row) override {
    m_col = column;
    m_row = row;
  }
  void ReadNext() override { ++m_col; }
  std::u16string ReadDisplayText(int) override {
    return (m_col + m_row) % 3 == 0 ? std::u16string() : plat::Format("%d", m_row * 7 + m_col);
  }
  int GetLastCalcKind() const override { return 0; }
  CellFormat ReadFormat() override { return kBlankFormat; }

 private:
  int m_col = 0, m_row = 0;
};

// An object layer without objects: it only takes the view's placement.
class NoObjects : public KavObjectLayer {
 public:
  void SetViewOffset(int, int) override {}
  void SetScale(double x, double) override { m_scale = x; }
  double GetScale(int) const override { return m_scale; }
  void SetOrigin(int, int) override {}
  void SetViewX(int, int, int, int) override {}
  void SetViewY(int, int, int c, int) override { top = c; }
  int DrawAllScreen(plat::Canvas&, int) override { return 0; }
  int top = 0;

 private:
  double m_scale = 1.0;
};

struct Scene {
  Scene() {
    for (int row = 0; row < kRows; ++row) {
      sheet.OpenRecord(row);
      sheet.SetOpenCellFormat(kColumns - 1, 1);
      if (row % 1000 == 0) sheet.PutRowAttr(kRowAttrHeight, 24);
      sheet.StoreRecord();
    }
    for (CMyKavDraw* d : {&draw, &drawWithObjects}) {
      d->SetSheet(0, &sheet);
      d->SetCellReader(&cells);
      d->CreateBackBuffer(kScreenW, kScreenH, 0, 0, d == &draw ? nullptr : &objects);
      d->InitDefaultCellFont(&sheet);
      d->ResizeView(kScreenW, kScreenH);
    }
  }
  CMyDB sheet;
  NumberCells cells;
  NoObjects objects;
  CMyKavDraw draw;
  CMyKavDraw drawWithObjects;
  QImage front = plat::MakeBackBuffer(kScreenW, kScreenH);
};

Scene& SharedScene() {
  static QGuiApplication* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "kav_bench";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
  static Scene scene;
  return scene;
}

void RenderAt(benchmark::State& state, int rowsScrolled, bool withObjects = false) {
  Scene& s = SharedScene();
  CMyKavDraw& draw = withObjects ? s.drawWithObjects : s.draw;
  for (auto _ : state) {
    draw.Render(0, rowsScrolled, 1);
    plat::Canvas dc(s.front);
    draw.Present(dc);
    benchmark::DoNotOptimize(draw.GetLastVisibleRow());
  }
}

void BM_RenderScreenAtTop(benchmark::State& state) { RenderAt(state, 0); }
void BM_RenderScreenAtBottom(benchmark::State& state) { RenderAt(state, kRows - 60); }
void BM_RenderScreenWithObjectsAtTop(benchmark::State& state) { RenderAt(state, 0, true); }
void BM_RenderScreenWithObjectsAtRow400000(benchmark::State& state) { RenderAt(state, 400000, true); }
BENCHMARK(BM_RenderScreenAtTop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderScreenAtBottom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderScreenWithObjectsAtTop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderScreenWithObjectsAtRow400000)->Unit(benchmark::kMillisecond);

// Placing the object layer at row 400000 after one row above it changed its height, as after an
// edit: one block of rows is added up again, the others are taken as they were.
void BM_SyncObjectViewAtRow400000AfterAHeightChange(benchmark::State& state) {
  Scene& s = SharedScene();
  s.drawWithObjects.Render(0, 400000, 1);
  int height = 20;
  for (auto _ : state) {
    state.PauseTiming();
    s.sheet.OpenRecord(200000);
    s.sheet.PutRowAttr(kRowAttrHeight, height = 40 - height);
    s.sheet.StoreRecord();
    state.ResumeTiming();
    s.drawWithObjects.SyncObjectView();
    benchmark::DoNotOptimize(s.objects.top);
  }
}
BENCHMARK(BM_SyncObjectViewAtRow400000AfterAHeightChange)->Unit(benchmark::kMicrosecond);

// The sum of the heights of the 400000 rows above a deep row, as the view asks for it.
void BM_SumRowHeightsTo400000(benchmark::State& state) {
  Scene& s = SharedScene();
  for (auto _ : state) benchmark::DoNotOptimize(s.sheet.SumRowHeights(0, 400000));
}
BENCHMARK(BM_SumRowHeightsTo400000)->Unit(benchmark::kMicrosecond);

}  // namespace
