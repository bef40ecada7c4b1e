// Helpers of the tests that print text to a PDF file through the print job and read it back with
// the poppler and qpdf tools, as a user's viewer, search or copy would.
#pragma once
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class Canvas;
}

namespace pdfprint {

// A face as a sheet names it and the height of its characters in printer pixels.
struct Style {
  const char16_t* face = u"ＭＳ Ｐゴシック";
  int height = 40;
  bool bold = false;
};

// A face of the sheets' Japanese names and the font it is printed with.
struct Face {
  const char* name;
  const char16_t* face;
  const char* font;
};
void PrintTo(const Face& f, std::ostream* os);
// The proportional, the monospaced and the serif one.
std::vector<Face> JapaneseFaces();

// A font file that scripts/test-fonts unpacked from a Debian package
// (.cache/test-fonts/<package>/<file>), loaded into this process for the object's life: the test
// programs run many tests in one process (the sanitizer's shards), and a face left loaded would
// change what the later ones fall back to. family is the family Qt lists it under; empty, with a
// failure of the test, where it is missing.
class TestFont {
 public:
  TestFont(const char* package, const char* file);
  ~TestFont();
  TestFont(const TestFont&) = delete;
  TestFont& operator=(const TestFont&) = delete;
  const std::u16string& family() const { return m_family; }

 private:
  int m_id = -1;
  std::u16string m_family;
};

// The environment of a process in the language ("ko_KR"), its locale made with localedef into a
// folder of the test's own (a test machine has few locales); empty, with a failure of the test,
// where it cannot be made.
std::map<std::string, std::string> LocaleEnvironment(const char* language);

// Prints the lines in the style, one under the other, as many pages as they need; with the text
// layer off the file is Qt's own.
void PrintLines(const std::u16string& pdf, const std::vector<std::u16string>& lines, Style style,
                bool textLayer = true);

// Prints one page that draw draws on the job's canvas, the style's font selected first; with the
// text layer off the file is Qt's own.
void PrintPage(const std::u16string& pdf, Style style, const std::function<void(plat::Canvas&)>& draw, bool textLayer = true);

// The content of each page of the file, its streams decoded.
std::vector<std::string> PageContents(const std::u16string& pdf);

// The non-empty lines pdftotext reads from the file in the order it reads them (a right-to-left
// run from the right), without the marks of direction it puts around runs.
std::vector<std::u16string> LinesReadInOrder(const std::u16string& pdf);
// The non-empty lines a reader that takes no actual text from marked content (pdfminer's pdf2txt)
// reads from the file: as the fonts' character maps alone name the glyphs.
std::vector<std::u16string> LinesReadByMaps(const std::u16string& pdf);

// Expects the file to read back with pdftotext line by line exactly as the lines.
void ExpectReadsBack(const std::u16string& pdf, const std::vector<std::u16string>& lines);

// Expects the file to read back line by line exactly as the lines with a reader that takes no
// actual text from marked content (pdfminer's pdf2txt): as the fonts' character maps alone name
// the glyphs.
void ExpectReadsByMaps(const std::u16string& pdf, const std::vector<std::u16string>& lines);

// A Type0 font of a file: whether its descendant lists its glyphs' widths (else they are all one
// width) and what its character map names each code.
struct FileFont {
  bool listsWidths = false;
  std::map<uint32_t, std::u16string> map;
};
// The file's Type0 fonts by name, without a subset tag.
std::map<std::string, FileFont> Fonts(const std::u16string& pdf);

// All the file reads back with pdftotext, in the order drawn, without white space: where its
// layout analysis cannot place every character of a line (a zero-width glyph), what it reads is
// still exact.
std::u16string ReadsBackAs(const std::u16string& pdf);

// Whether the file embeds the font, named without a subset tag.
bool EmbedsFont(const std::u16string& pdf, const std::string& font);

// How many glyphs the face shapes the text into, as a printer canvas draws it.
int ShapedGlyphs(std::u16string_view text, Style style);

// Every printable character of JIS X 0208, in row and cell order, 40 to a line.
std::vector<std::u16string> JisLines();

// Expects the file to be whole (qpdf finds nothing to warn of), vector (no page images) and at
// most maxBytes long.
void ExpectValidFile(const std::u16string& pdf, long long maxBytes);

// The bytes written as the file name in a new temporary folder; its path.
std::u16string WrittenFile(const std::string& bytes, const std::u16string& name);

// Expects the printed file of the lines to be valid, not much longer than Qt's own file of the
// same lines, which it prints beside it, and drawn pixel for pixel as that file on every page.
void ExpectSoundFile(const std::u16string& pdf, const std::vector<std::u16string>& lines, Style style,
                     long long maxBytes);

}  // namespace pdfprint
