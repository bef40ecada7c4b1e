// Text printed to a PDF file through the print job reads back, line by line, exactly as printed:
// what a user searches for or copies from the file is what the sheet holds.
#include <gtest/gtest.h>
#include <iconv.h>

#include <QFileInfo>
#include <algorithm>
#include <QProcess>
#include <string>
#include <vector>

#include "obj_test_util.h"
#include "objects/print.h"
#include "platform/base/text.h"
#include "platform/ui/canvas.h"

namespace {

// The output of a poppler tool ("" when it failed).
std::string Poppler(const char* tool, const QStringList& args) {
  QProcess p;
  p.start(QString::fromUtf8(tool), args);
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
  return p.readAllStandardOutput().toStdString();
}

// Prints the lines in the face, one under the other, as many pages as they need.
void PrintLines(const std::u16string& pdf, const std::vector<std::u16string>& lines, const char16_t* face) {
  CMyPrint::SetOutputFile(pdf);
  CMyPrint job(nullptr);
  ASSERT_NE(job.CurrentPrinterDC(nullptr, false), nullptr);
  ASSERT_EQ(job.StartDoc(u"text layer"), 1);
  constexpr int kHeight = 40, kPerPage = 60;
  plat::LogFontW font;
  font.lfHeight = -kHeight;
  font.lfCharSet = 128;
  std::char_traits<char16_t>::copy(font.lfFaceName, face, std::char_traits<char16_t>::length(face));
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i % kPerPage == 0) {
      if (i) job.EndPage();
      job.StartPage();
      ASSERT_NE(job.PageCanvas(), nullptr);
      job.PageCanvas()->SelectFont(font);
    }
    job.PageCanvas()->TextOut(150, 150 + static_cast<int>(i % kPerPage) * kHeight * 5 / 4, lines[i]);
  }
  job.EndPage();
  EXPECT_EQ(job.EndDoc(), 1);
  CMyPrint::SetOutputFile(u"");
}

// The non-empty lines pdftotext reads from the file, in the order drawn: its layout analysis
// drops the spaces between single ideographs set evenly apart, which no text layer can change.
std::vector<std::u16string> ReadBack(const std::u16string& pdf) {
  std::string text = Poppler("pdftotext", {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                           QString::fromStdU16String(pdf), QStringLiteral("-")});
  std::vector<std::u16string> lines;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    line.erase(0, line.find_first_not_of('\f'));
    if (!line.empty()) lines.push_back(plat::FromUtf8(line));
  }
  return lines;
}

// Every printable character of JIS X 0208, in row and cell order, 40 to a line.
std::vector<std::u16string> JisLines() {
  iconv_t cd = iconv_open("UTF-16LE", "EUC-JP");
  std::vector<std::u16string> lines(1);
  for (int row = 0xA1; row <= 0xFE; ++row) {
    for (int cell = 0xA1; cell <= 0xFE; ++cell) {
      char in[2] = {static_cast<char>(row), static_cast<char>(cell)};
      char16_t out[4] = {};
      char* inp = in;
      char* outp = reinterpret_cast<char*>(out);
      size_t inLeft = 2, outLeft = sizeof out;
      if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1) || out[0] == u'\u3000') continue;
      if (lines.back().size() >= 40) lines.emplace_back();
      lines.back() += std::u16string(out, (sizeof out - outLeft) / 2);
    }
  }
  iconv_close(cd);
  return lines;
}

TEST(PdfPrintTest, EveryPrintedLineReadsBackAsPrinted) {
  std::vector<std::u16string> lines = JisLines();
  const size_t jis = lines.size();
  ASSERT_GE(jis, 6879u / 40);
  for (const char16_t* line : {u"𠮷野家", u"㊤上 ㊨右", u"長 西 青 戸 民 黄 亀", u"／～・〈〉｀", u"麦 歯 竜 斉 巳 兀 尢 幺 彑 攵 旡",
                               u"Latin text, digits 0123456789 and (signs)!"})
    lines.push_back(line);
  std::u16string pdf = objtest::MakeTempDir() + u"jis.pdf";
  PrintLines(pdf, lines, u"ＭＳ Ｐゴシック");
  std::vector<std::u16string> back = ReadBack(pdf);
  ASSERT_EQ(back.size(), lines.size());
  size_t exact = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (back[i] == lines[i]) {
      if (i < jis) ++exact;
      continue;
    }
    ADD_FAILURE() << "line " << i << ": printed " << plat::ToUtf8(lines[i]) << "\n read back " << plat::ToUtf8(back[i]);
  }
  EXPECT_EQ(exact, jis) << "JIS X 0208 lines read back exactly";
  // Still a document of text: no page images.
  std::string images = Poppler("pdfimages", {QStringLiteral("-list"), QString::fromStdU16String(pdf)});
  EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;  // the list's heading only
}

// A radical and the ideograph whose glyph it shares, printed in one file, each read back as
// printed, whichever is printed more; and in the monospaced face as in the proportional one.
TEST(PdfPrintTest, ARadicalAndItsIdeographInOneFileEachReadBackAsPrinted) {
  const std::vector<std::u16string> lines = {u"⻑長 長長", u"長⻑ ⻄西", u"⽇本 日本 ⾏ 行", u"⻑⻑⻑ 長", u"戶 戸"};
  for (const char16_t* face : {u"ＭＳ Ｐゴシック", u"ＭＳ ゴシック"}) {
    SCOPED_TRACE(plat::ToUtf8(face));
    std::u16string pdf = objtest::MakeTempDir() + u"radicals.pdf";
    PrintLines(pdf, lines, face);
    std::vector<std::u16string> back = ReadBack(pdf);
    ASSERT_EQ(back.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(plat::ToUtf8(back[i]), plat::ToUtf8(lines[i]));
    EXPECT_LT(QFileInfo(QString::fromStdU16String(pdf)).size(), 200 * 1024);
  }
}

}  // namespace
