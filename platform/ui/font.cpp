#include "platform/ui/font.h"

#include <QFontMetricsF>
#include <cmath>

#include "platform/ui/qstring_text.h"

namespace plat {

namespace {

constexpr char16_t kGothic[] = u"ＭＳ ゴシック";
constexpr char16_t kPGothic[] = u"ＭＳ Ｐゴシック";
constexpr char16_t kUIGothic[] = u"MS UI Gothic";
constexpr char16_t kMincho[] = u"ＭＳ 明朝";
constexpr char16_t kPMincho[] = u"ＭＳ Ｐ明朝";

const char* const kMono = "Noto Sans Mono CJK JP";
const char* const kSans = "Noto Sans CJK JP";
const char* const kSerif = "Noto Serif CJK JP";

bool StartsWith(std::u16string_view s, std::u16string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// The default height of a description whose height is 0.
constexpr int kDefaultHeight = 12;

// Where the ideographic em box sits in the Noto CJK faces: its top lies 0.88 em above the baseline.
constexpr double kCjkAscent = 0.88;

bool IsCjkFamily(const QString& family) { return family.startsWith("Noto") && family.contains("CJK"); }

}  // namespace

QString SubstituteFace(std::u16string_view face) {
  // Prefix matches keep suffixed names such as "ＭＳ ゴシック(True Type)" on the same face.
  if (face.empty() || StartsWith(face, kGothic) || face == u"MS Gothic") return kMono;
  if (StartsWith(face, kPGothic) || StartsWith(face, kUIGothic) || face == u"MS PGothic") return kSans;
  if (StartsWith(face, kMincho) || StartsWith(face, kPMincho) || face == u"MS Mincho" ||
      face == u"MS PMincho")
    return kSerif;
  return plat::ToQString(face);
}

QFont MakeFont(const LogFontW& lf) {
  QFont f(SubstituteFace(lf.Face()));
  int h = lf.lfHeight == 0 ? kDefaultHeight : std::abs(lf.lfHeight);
  // The stored fonts were designed with a cell height equal to the em size, so the em size is the
  // height; the ascent below places the glyphs inside that box.
  f.setPixelSize(h > 0 ? h : 1);
  if (lf.lfWeight >= 600) f.setWeight(QFont::Bold);
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  f.setStyleStrategy(QFont::NoAntialias);
  f.setKerning(false);
  return f;
}

FontBox MeasureFontBox(const LogFontW& lf, const QFont& font) {
  int h = lf.lfHeight == 0 ? kDefaultHeight : std::abs(lf.lfHeight);
  double ratio = kCjkAscent;
  if (!IsCjkFamily(font.family())) {
    QFontMetricsF fm(font);
    double total = fm.ascent() + fm.descent();
    ratio = total > 0 ? fm.ascent() / total : kCjkAscent;
  }
  return {h, static_cast<int>(std::lround(h * ratio))};
}

}  // namespace plat
