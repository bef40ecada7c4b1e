// Speed of the grid view: rendering and presenting a full screen of a 500000-row sheet at its top
// and at its bottom. The two figures should be about equal, since only what is visible is drawn.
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

struct Scene {
  Scene() {
    for (int row = 0; row < kRows; ++row) {
      sheet.OpenRecord(row);
      sheet.SetOpenCellFormat(kColumns - 1, 1);
      sheet.StoreRecord();
    }
    draw.SetSheet(0, &sheet);
    draw.SetCellReader(&cells);
    draw.CreateBackBuffer(kScreenW, kScreenH, 0, 0, nullptr);
    draw.InitDefaultCellFont(&sheet);
    draw.ResizeView(kScreenW, kScreenH);
  }
  CMyDB sheet;
  NumberCells cells;
  CMyKavDraw draw;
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

void RenderAt(benchmark::State& state, int rowsScrolled) {
  Scene& s = SharedScene();
  for (auto _ : state) {
    s.draw.Render(0, rowsScrolled, 1);
    plat::Canvas dc(s.front);
    s.draw.Present(dc);
    benchmark::DoNotOptimize(s.draw.GetLastVisibleRow());
  }
}

void BM_RenderScreenAtTop(benchmark::State& state) { RenderAt(state, 0); }
void BM_RenderScreenAtBottom(benchmark::State& state) { RenderAt(state, kRows - 60); }
BENCHMARK(BM_RenderScreenAtTop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderScreenAtBottom)->Unit(benchmark::kMillisecond);

}  // namespace
