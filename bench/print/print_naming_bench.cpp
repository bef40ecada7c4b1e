// What naming a printed text's glyphs after their characters (printtext::ReadGlyphs, the printed
// text layer's reading of a shaped text) costs beside drawing the same text to a PDF page, as the
// text grows to 500, 1000 and 2000 characters, in two texts: a mixed-direction one (Latin and
// Hebrew words with combining marks, so that every line goes through the cluster by cluster
// naming) and a Japanese one in the same Latin family (its ideographs and kana drawn from a
// fallback face, its spaces from the family's own: items of two faces). Naming should grow with
// the text as drawing does, not with its square. The laying out that the recorder does before
// naming (a shaping, as much as drawing's own) is given apart. Each benchmark gives wall ("Time")
// and processor ("CPU") time.
//
//   kav_bench_naming [benchmark flags]
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

#include "objects/print_text_glyphs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/qstring_text.h"

namespace {

// The words repeated until the text has n characters.
QString Repeated(std::initializer_list<const char16_t*> words, int64_t n) {
  std::u16string text;
  while (text.size() < static_cast<size_t>(n))
    for (const char16_t* word : words) text += word;
  text.resize(static_cast<size_t>(n));
  return plat::ToQString(text);
}

// Words of both directions, marks on letters of each.
QString MixedText(int64_t n) {
  return Repeated({u"office ", u"שָׁלוֹם ", u"cafe\u0301 ", u"עִבְרִית ", u"123 ", u"x\u0323\u0301y "}, n);
}

// A Japanese sentence with a space and punctuation.
QString JapaneseText(int64_t n) { return Repeated({u"長い文章、カナ ひらがな。"}, n); }

using TextOf = QString (*)(int64_t);

// A PDF writer into memory and a painter on it in the face the text is drawn in.
struct PdfPage {
  QBuffer file;
  std::unique_ptr<QPdfWriter> writer;
  std::unique_ptr<QPainter> painter;
  PdfPage() {
    file.open(QIODevice::WriteOnly);
    writer = std::make_unique<QPdfWriter>(&file);
    writer->setResolution(600);
    painter = std::make_unique<QPainter>(writer.get());
    painter->setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
  }
};

void BM_Draw(benchmark::State& state, TextOf textOf) {
  const QString text = textOf(state.range(0));
  PdfPage page;
  for (auto _ : state) page.painter->drawText(QPointF(100, 400), text);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_LayOut(benchmark::State& state, TextOf textOf) {
  const QString text = textOf(state.range(0));
  PdfPage page;
  for (auto _ : state) benchmark::DoNotOptimize(plat::LayOutAsDrawn(*page.painter, text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Name(benchmark::State& state, TextOf textOf) {
  const QString text = textOf(state.range(0));
  const std::u16string chars = text.toStdU16String();
  PdfPage page;
  const std::unique_ptr<QTextLayout> layout = plat::LayOutAsDrawn(*page.painter, text);
  for (auto _ : state) benchmark::DoNotOptimize(printtext::ReadGlyphs(*layout, chars));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

#define KAV_BENCH_TEXT(bm, name, textOf) \
  BENCHMARK_CAPTURE(bm, name, textOf)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)
KAV_BENCH_TEXT(BM_Draw, directions, MixedText);
KAV_BENCH_TEXT(BM_LayOut, directions, MixedText);
KAV_BENCH_TEXT(BM_Name, directions, MixedText);
KAV_BENCH_TEXT(BM_Draw, japanese_in_dejavu, JapaneseText);
KAV_BENCH_TEXT(BM_LayOut, japanese_in_dejavu, JapaneseText);
KAV_BENCH_TEXT(BM_Name, japanese_in_dejavu, JapaneseText);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
