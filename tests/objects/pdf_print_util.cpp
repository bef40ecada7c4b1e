/*
 * Prints lines through the print job into a PDF file and checks the file with the poppler tools
 * (pdftotext, pdftoppm, pdffonts, pdfimages), pdfminer's pdf2txt, qpdf and the qpdf library.
 * PrintLines and PrintPage set the job's output file and text layer through PdfOutput, then draw
 * with a font built by FontOf. The readers run each tool through Tool and split its output with
 * Lines and ReadLines. ExpectSoundFile prints the same lines a second time with the text layer off
 * and compares size and rendered pages. LinesPerPage is shared by the printer and the page count,
 * so both agree on where pages break.
 */
#include "pdf_print_util.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include "objects/core/qpdf_compat.h"  // before the library's headers
#include "platform/ui/qstring_text.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QFile>
#include <QFontDatabase>
#include <QStringList>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextLayout>
#include <algorithm>

#include "obj_test_util.h"
#include "test_child.h"
#include "objects/core/pdf_cmap.h"
#include "objects/print.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font.h"

namespace pdfprint {
namespace {

// What a tool printed and how it ended (exit -1 when it did not run to its end).
struct ToolRun {
  // Stays -1 when the tool could not start, timed out or crashed; out and err then stay empty.
  int exit = -1;
  std::string out, err;
};

ToolRun Tool(const char* tool, const QStringList& args) {
  QProcess p;
  p.start(QString::fromUtf8(tool), args);
  ToolRun run;
  // Waits at most 120 seconds; a tool that never started also fails this wait.
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) return run;
  run.exit = p.exitCode();
  run.out = p.readAllStandardOutput().toStdString();
  run.err = p.readAllStandardError().toStdString();
  return run;
}

// How many lines PrintLines puts on a page.
size_t LinesPerPage(Style style) { return static_cast<size_t>(3000 / (style.height * 5 / 4)); }


// The lines of a tool's output, without their line feeds.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  // A final line feed adds no empty line, but "a\n\nb" gives "a", "" and "b"; empty text gives
  // none.
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// A font's name without the tag of a subset.
std::string Untagged(std::string name) {
  // A subset tag is six letters and '+', so "ABCDEF+DejaVuSans" becomes "DejaVuSans"; shorter
  // names or a '+' elsewhere are kept as they are.
  if (name.size() > 7 && name[6] == '+') name.erase(0, 7);
  return name;
}

// The non-empty lines a tool read from a file.
std::vector<std::u16string> ReadLines(const ToolRun& run) {
  // A failed run is reported but its output, possibly empty, is still split.
  EXPECT_EQ(run.exit, 0) << run.err;
  std::vector<std::u16string> lines;
  for (std::string line : Lines(run.out)) {
    // pdftotext starts each page after the first with form feeds in front of its first line.
    line.erase(0, line.find_first_not_of('\f'));  // a page's start
    if (!line.empty()) lines.push_back(plat::FromUtf8(line));
  }
  return lines;
}

// The non-empty lines pdftotext reads from the file, in the order drawn: its layout analysis
// drops the spaces between single ideographs set evenly apart, which no text layer can change.
std::vector<std::u16string> ReadBack(const std::u16string& pdf) {
  return ReadLines(
      Tool("pdftotext", {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), plat::ToQString(pdf), QStringLiteral("-")}));
}

// Expects the lines read back to be the lines printed.
void ExpectLines(const std::vector<std::u16string>& back, const std::vector<std::u16string>& lines) {
  EXPECT_EQ(back.size(), lines.size()) << "lines read back";
  int wrong = 0;
  // Only the common lines are compared, and reporting stops after 20 wrong ones so a broken font
  // does not flood the log.
  for (size_t i = 0; i < std::min(back.size(), lines.size()) && wrong < 20; ++i) {
    if (back[i] == lines[i]) continue;
    ++wrong;
    ADD_FAILURE() << "line " << i << ": printed " << plat::ToUtf8(lines[i]) << "\n read back " << plat::ToUtf8(back[i]);
  }
}

plat::LogFontW FontOf(Style style) {
  plat::LogFontW font;
  font.lfHeight = -style.height;
  font.lfCharSet = 128;
  font.lfWeight = style.bold ? 700 : 400;
  // Only the face's characters are copied; the name stays terminated only if the rest of the field
  // is zero.
  std::char_traits<char16_t>::copy(font.lfFaceName, style.face, std::char_traits<char16_t>::length(style.face));
  return font;
}

// A page of the file as pdftoppm draws it in grey at 72 dpi ("" when it could not).
QByteArray Render(const std::u16string& pdf, int page, const QString& prefix) {
  const QString number = QString::number(page);
  // With -singlefile the image is written as prefix.pgm with no page number, which is the name
  // read back below.
  const ToolRun run = Tool("pdftoppm", {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                                        QStringLiteral("-f"), number, QStringLiteral("-l"), number, plat::ToQString(pdf), prefix});
  EXPECT_EQ(run.exit, 0) << run.err;
  QFile image(prefix + QStringLiteral(".pgm"));
  return image.open(QIODevice::ReadOnly) ? image.readAll() : QByteArray();
}

// The print job's PDF file and text layer for one print; after it, no file and the layer on.
struct PdfOutput {
  // Constructed before the job in PrintLines and PrintPage, so the destructor also restores the
  // defaults when an ASSERT returns from them early.
  PdfOutput(const std::u16string& pdf, bool textLayer) {
    CMyPrint::SetOutputFile(pdf);
    CMyPrint::SetTextLayer(textLayer);
  }
  ~PdfOutput() {
    CMyPrint::SetOutputFile(u"");
    CMyPrint::SetTextLayer(true);
  }
};

}  // namespace

TestFont::TestFont(const char* package, const char* file) {
  const QString path = QStringLiteral(KAV_TEST_FONTS "/%1/%2").arg(QString::fromUtf8(package), QString::fromUtf8(file));
  m_id = QFontDatabase::addApplicationFont(path);
  const QStringList families = QFontDatabase::applicationFontFamilies(m_id);
  // addApplicationFont gives -1 when the file cannot be loaded; m_family then stays empty.
  if (m_id < 0 || families.isEmpty()) {
    ADD_FAILURE() << plat::ToUtf8(path.toStdU16String()) << " could not be loaded: bash scripts/test-fonts unpacks it";
    return;
  }
  m_family = families.front().toStdU16String();
}

TestFont::~TestFont() {
  // A font that loaded but lists no family is still removed.
  if (m_id >= 0) QFontDatabase::removeApplicationFont(m_id);
}

std::map<std::string, std::string> LocaleEnvironment(const char* language) {
  const std::string locales = plat::ToUtf8(objtest::MakeTempDir());
  const std::string locale = std::string(language) + ".UTF-8";
  char program[] = "localedef";
  // The locale is built into the temporary folder as, for "ja_JP", ja_JP.UTF-8; LOCPATH below
  // points the child process there.
  std::string source = language, target = locales + locale;
  char i[] = "-i", f[] = "-f", charmap[] = "UTF-8";
  // posix_spawnp takes non-const strings, hence the writable arrays.
  char* argv[] = {program, i, source.data(), f, charmap, target.data(), nullptr};
  pid_t pid = -1;
  if (::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
    ADD_FAILURE() << "localedef (Debian locales) is missing";
    return {};
  }
  // localedef ends with 1 where it only warns.
  const int status = testchild::WaitFor(pid, 120);
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
    ADD_FAILURE() << "no locale " << locale;
    return {};
  }
  // Sets LC_ALL and LANG so the child process runs under the new locale whatever the parent's
  // environment holds.
  return {{"LOCPATH", locales}, {"LC_ALL", locale}, {"LANG", locale}};
}

void PrintTo(const Face& f, std::ostream* os) { *os << f.name; }

std::vector<Face> JapaneseFaces() {
  return {{"Proportional", u"ＭＳ Ｐゴシック", "NotoSansCJKjp-Regular"},
          {"Monospaced", u"ＭＳ ゴシック", "NotoSansMonoCJKjp-Regular"},
          {"Serif", u"ＭＳ 明朝", "NotoSerifCJKjp-Regular"}};
}

void PrintLines(const std::u16string& pdf, const std::vector<std::u16string>& lines, Style style, bool textLayer) {
  const PdfOutput output(pdf, textLayer);
  CMyPrint job(nullptr);
  ASSERT_NE(job.CurrentPrinterDC(nullptr, false), nullptr);
  ASSERT_EQ(job.StartDoc(u"text layer"), 1);
  const size_t perPage = LinesPerPage(style);
  const int step = style.height * 5 / 4;
  const plat::LogFontW font = FontOf(style);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i % perPage == 0) {
      if (i) job.EndPage();
      job.StartPage();
      ASSERT_NE(job.PageCanvas(), nullptr);
      job.PageCanvas()->SelectFont(font);
    }
    job.PageCanvas()->TextOut(150, 150 + static_cast<int>(i % perPage) * step, lines[i]);
  }
  // Ends the last page, full or not.
  job.EndPage();
  EXPECT_EQ(job.EndDoc(), 1);
}

void PrintPage(const std::u16string& pdf, Style style, const std::function<void(plat::Canvas&)>& draw, bool textLayer) {
  const PdfOutput output(pdf, textLayer);
  CMyPrint job(nullptr);
  ASSERT_NE(job.CurrentPrinterDC(nullptr, false), nullptr);
  ASSERT_EQ(job.StartDoc(u"text layer"), 1);
  job.StartPage();
  ASSERT_NE(job.PageCanvas(), nullptr);
  job.PageCanvas()->SelectFont(FontOf(style));
  draw(*job.PageCanvas());
  job.EndPage();
  EXPECT_EQ(job.EndDoc(), 1);
}

std::vector<std::string> PageContents(const std::u16string& pdf) {
  QPDF file;
  file.processFile(plat::ToUtf8(pdf).c_str());
  std::vector<std::string> pages;
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(file).getAllPages()) {
    Pl_Buffer contents("page contents");
    // Every content stream of the page is decoded and joined into one string.
    page.pipeContents(&contents);
    const std::shared_ptr<Buffer> data = contents.getBufferSharedPointer();
    pages.emplace_back(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
  }
  return pages;
}

std::vector<std::u16string> LinesReadInOrder(const std::u16string& pdf) {
  std::vector<std::u16string> lines = ReadLines(Tool("pdftotext", {QStringLiteral("-enc"), QStringLiteral("UTF-8"), plat::ToQString(pdf), QStringLiteral("-")}));
  // Drops U+202A to U+202E, the direction marks pdftotext puts around right-to-left runs.
  for (std::u16string& line : lines) std::erase_if(line, [](char16_t u) { return u >= 0x202A && u <= 0x202E; });
  return lines;
}

std::vector<std::u16string> LinesReadByMaps(const std::u16string& pdf) { return ReadLines(Tool("pdf2txt", {plat::ToQString(pdf)})); }

void ExpectReadsBack(const std::u16string& pdf, const std::vector<std::u16string>& lines) { ExpectLines(ReadBack(pdf), lines); }

void ExpectReadsByMaps(const std::u16string& pdf, const std::vector<std::u16string>& lines) {
  ExpectLines(LinesReadByMaps(pdf), lines);
}

std::map<std::string, FileFont> Fonts(const std::u16string& pdf) {
  std::map<std::string, FileFont> fonts;
  QPDF file;
  file.processFile(plat::ToUtf8(pdf).c_str());
  // Every object is scanned, not only the pages' resources, so a font used on any page is found.
  for (QPDFObjectHandle font : file.getAllObjects()) {
    if (!font.isDictionary() || !font.getKey("/Subtype").isNameAndEquals("/Type0") || !font.getKey("/BaseFont").isName()) continue;
    // substr(1) drops the name's leading slash; two subsets of one font fall under the same
    // untagged name and share one entry.
    const std::string name = Untagged(font.getKey("/BaseFont").getName().substr(1));
    FileFont& f = fonts[name];
    // Only the first descendant font is looked at.
    f.listsWidths = font.getKey("/DescendantFonts").getArrayItem(0).hasKey("/W");
    std::shared_ptr<Buffer> map = font.getKey("/ToUnicode").getStreamData(qpdf_dl_generalized);
    EXPECT_TRUE(pdftext::ReadCMap(std::string_view(reinterpret_cast<const char*>(map->getBuffer()), map->getSize()), f.map)) << name;
  }
  return fonts;
}

std::u16string ReadsBackAs(const std::u16string& pdf) {
  std::u16string all;
  for (const std::u16string& line : ReadBack(pdf))
    for (char16_t u : line)
      if (u != u' ' && u != u'\t') all += u;
  return all;
}

bool EmbedsFont(const std::u16string& pdf, const std::string& font) {
  const ToolRun run = Tool("pdffonts", {plat::ToQString(pdf)});
  EXPECT_EQ(run.exit, 0) << run.err;
  const std::vector<std::string> rows = Lines(run.out);
  // The name is the row's first column, taken up to the first space.
  for (size_t row = 2; row < rows.size(); ++row) {  // after the heading and its rule
    if (Untagged(rows[row].substr(0, rows[row].find(' '))) == font) return true;
  }
  return false;
}

int ShapedGlyphs(std::u16string_view text, Style style) {
  QTextLayout layout(plat::ToQString(text), plat::MakeFont(FontOf(style)));
  layout.beginLayout();
  // One line of unlimited width, so every glyph of the text, including those of fallback faces'
  // runs, is counted.
  layout.createLine();
  layout.endLayout();
  int glyphs = 0;
  for (const QGlyphRun& run : layout.glyphRuns()) glyphs += static_cast<int>(run.glyphIndexes().size());
  return glyphs;
}

std::vector<std::u16string> JisLines() {
  iconv_t cd = iconv_open("UTF-16LE", "EUC-JP");
  std::vector<std::u16string> lines(1);
  for (int row = 0xA1; row <= 0xFE; ++row) {
    for (int cell = 0xA1; cell <= 0xFE; ++cell) {
      char in[2] = {static_cast<char>(row), static_cast<char>(cell)};
      // Four units hold a surrogate pair; the units written follow from outLeft, two bytes each.
      char16_t out[4] = {};
      char* inp = in;
      char* outp = reinterpret_cast<char*>(out);
      size_t inLeft = 2, outLeft = sizeof out;
      // Codes iconv rejects are skipped, as is the ideographic space.
      if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || out[0] == u'\u3000') continue;
      // Counts units, not characters: a line of 39 units that gets a surrogate pair grows to 41
      // before the next one starts.
      if (lines.back().size() >= 40) lines.emplace_back();
      lines.back() += std::u16string(out, (sizeof out - outLeft) / 2);
    }
  }
  iconv_close(cd);
  return lines;
}

std::u16string WrittenFile(const std::string& bytes, const std::u16string& name) {
  const std::u16string path = objtest::MakeTempDir() + name;
  plat::File f;
  // The path is returned even when writing fails; the failure is only recorded.
  EXPECT_TRUE(f.Open(path, plat::File::Replace) && f.Write(bytes.data(), bytes.size()) && f.Commit());
  return path;
}

void ExpectValidFile(const std::u16string& pdf, long long maxBytes) {
  const ToolRun check = Tool("qpdf", {QStringLiteral("--check"), plat::ToQString(pdf)});
  EXPECT_EQ(check.exit, 0) << check.out << check.err;
  // qpdf writes its warnings to the error stream, so any output there fails the check.
  EXPECT_EQ(check.err, "");
  const ToolRun images = Tool("pdfimages", {QStringLiteral("-list"), plat::ToQString(pdf)});
  // pdfimages prints a heading and its rule, so exactly two line feeds means the file holds no
  // images.
  EXPECT_EQ(std::count(images.out.begin(), images.out.end(), '\n'), 2) << images.out;  // the list's heading only
  EXPECT_LE(QFileInfo(plat::ToQString(pdf)).size(), maxBytes);
}

void ExpectSoundFile(const std::u16string& pdf, const std::vector<std::u16string>& lines, Style style, long long maxBytes) {
  ExpectValidFile(pdf, maxBytes);
  // The text layer changes what a reader reads, never what it draws, and adds little to the file.
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::u16string own = dir.filePath(QStringLiteral("qt.pdf")).toStdU16String();
  PrintLines(own, lines, style, false);
  // Allows an eighth more than Qt's own file, e.g. 900 KB beside 800 KB.
  EXPECT_LE(QFileInfo(plat::ToQString(pdf)).size(), QFileInfo(plat::ToQString(own)).size() * 9 / 8);
  // Rounds up: 130 lines at 60 a page make 3 pages, as PrintLines drew them.
  const size_t pages = (lines.size() + LinesPerPage(style) - 1) / LinesPerPage(style);
  for (int page = 1; page <= static_cast<int>(pages); ++page) {
    const QByteArray mended = Render(pdf, page, dir.filePath(QStringLiteral("mended"))),
                     qt = Render(own, page, dir.filePath(QStringLiteral("qt")));
    // Pages are compared as whole image files; a page Qt's file could not render counts as a
    // failure rather than a match.
    EXPECT_TRUE(!qt.isEmpty() && mended == qt) << "page " << page << " is drawn otherwise than in Qt's own file";
  }
}

}  // namespace pdfprint
