// Writes the starting corpora of the fuzz harnesses with the programs' own writers, so the fuzzers
// begin from files these programs really make: make_seeds OUTDIR writes OUTDIR/<harness>/*.
#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <sys/stat.h>

#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/db.h"
#include "core/file.h"
#include "core/global.h"
#include "core/line.h"
#include "fuzz_support.h"
#include "objects/core/pdf_cmap.h"
#include "objects/core/pdf_text_layer.h"
#include "printed_faces.h"
#include "macrotool/core/compile.h"
#include "macrotool/core/keyword_file.h"
#include "macrotool/core/tool_options.h"
#include "book/book_file.h"
#include "book/main_core.h"
#include "sheet_bytes.h"
#include "seeds/object_seeds.h"
#ifdef KAV_SEEDS_PRINT
#include <QApplication>

#include "objects/print.h"
#include "objects/print_text_layer.h"
#include "platform/ui/canvas.h"
#include "qt_gui_app.h"
#endif

namespace {

// Output root, set by main from its argument before any seed is written; every seed goes under it.
std::string g_out;

// Writes one seed to g_out/harness/name. The harness folder is made on demand, and mkdir's result
// is ignored, so an existing folder is fine. It does not create parents, so g_out must already
// exist. When the file cannot be opened, that seed is quietly skipped and the run goes on.
void Put(const std::string& harness, const std::string& name, const std::string& bytes) {
  const std::string dir = g_out + "/" + harness;
  mkdir(dir.c_str(), 0755);
  FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// Puts one mode byte ahead of the file's bytes for harnesses that read a leading selector:
// Prefixed(1, "ab") gives "\x01ab".
std::string Prefixed(char first, const std::string& bytes) { return std::string(1, first) + bytes; }

// The cells carry a quote, a comma-free CRLF inside a cell, and formulas of the =C: and =R: forms.
// A nonzero variant adds a column width, a record-def setting and a distant cell at 5, 40, so the
// second seed holds more than plain cells.
void FillSheet(CMyDB& db, int variant) {
  db.SetCellText(0, 0, u"名前", 1);
  db.SetCellText(1, 0, u"数", 1);
  db.SetCellText(0, 1, u"りんご", 1);
  db.SetCellText(1, 1, u"12", 1);
  db.SetCellText(0, 2, u"\"引用\",改行\r\nあり", 1);
  db.SetCellText(1, 2, u"3.5", 1);
  db.SetCellText(1, 3, u"=C:SUM(1,1:1,2)", 1);
  db.SetCellText(2, 3, u"=R:SUM(1,1)", 1);
  db.SetCellText(3, 1, u"=C:CALC(C2*2)", 1);
  if (variant) {
    db.SetColumnWidth(1, 150);
    db.SetRecordDef(2, -1, 0);
    db.SetCellText(5, 40, u"2024/01/31", 1);
  }
}

// Two books, variants 0 and 1. Each fills the sheet named by entry 0 of the book's sheet list, and
// only variant 1 gets a macro owner and two macro lines. Every round reuses the scratch path
// seed.kav, so each save is read back before the next one overwrites it.
void Books() {
  CMyGlobal global;
  CMyMainCore core(&global);
  for (int variant = 0; variant < 2; ++variant) {
    const int book = core.NewBook();
    BookInfo* b = core.GetBook(book);
    // The sheet list hands out raw bytes; entry 0 is read as a SheetInfo to find the sheet's model
    // index.
    const auto* info = reinterpret_cast<const SheetInfo*>(b->sheets->GetData(0));
    CMyDB* db = core.GetSheetDB(info->sheetIndex);
    FillSheet(*db, variant);
    if (variant) {
      b->macroOwnerId = 12345;
      CMyLine* lines = core.GetBookMacroLines(book);
      lines->SetString(0, u"int i;");
      lines->SetString(1, u"cell(0, 0) = 'x';");
    }
    const std::u16string path = fuzz::PathOf(u"seed.kav");
    const int saved = SaveBookFile(core, book, path);
    // A failed save is only reported. The book seed is skipped but the run continues.
    if (saved != 0) std::fprintf(stderr, "book seed %d not saved: %d\n", variant, saved);
    if (saved == 0) Put("book_file_fuzz", "book" + std::to_string(variant), fuzz::ReadBytes(path));
    // The sheet part is written from the model itself, so it is seeded even when the book save
    // failed.
    Put("sheet_part_fuzz", "part" + std::to_string(variant), fuzz::SheetBytes(*db));
  }
  core.CloseAll();
}

// Each source becomes a macro_source_fuzz seed as text and, when it compiles, a macro_file_fuzz
// seed of the same name.
const char* kSources[] = {
    "int t, u, v, w, r;\nt = 20; u = 3; v = 4; w = 5;\nr = t - u * v - w;",
    "int i;\nwhile (i < 10) { i = i + 1; }",
    "int add(int a, int b) { return a + b; }\nint r;\nr = add(add(1, 2), 4);",
    "int r, k;\nk = 2;\nif (k = 1) { r = 10; } else if (k = 2) { r = 20; } else { r = 30; }",
    "double d, x;\nint b;\nx = 7; b = 2;\nd = x / b;",
    "string v;\ncell(1, 1) = 'x';\nv = cell(1, 1);",
    "string r;\nr = union('ab', 'cd', 'e');\nr = div('a,b,,c', ',', 3);",
    "int r, n;\nn = init_array_word('a = b + 1');\nr = n * 10 + get_word_max();",
    "string r;\ncreate_array_str(3);\narray_str(0) = 'a';\narray_str(1) = 'b';",
    "date d;\nstring r;\nd = '2024/01/31';\nr = inc_month(d, 1);",
};

// The source seed is written before compiling, so a source that fails to load or compile still
// seeds the source harness. Only its compiled twin is dropped. Names src0, src1, … pair each
// compiled file with its source.
void Macros() {
  int n = 0;
  for (const char* source : kSources) {
    const std::string name = "src" + std::to_string(n++);
    Put("macro_source_fuzz", name, source);
    const std::u16string path = fuzz::WriteInput(u"seed.kms", reinterpret_cast<const uint8_t*>(source),
                                                 std::char_traits<char>::length(source));
    CMyCompile compiler;
    // The length comes from char_traits, so the terminating zero is not part of the input file.
    if (compiler.LoadSource(path) != 0 || compiler.Compile() != 0) continue;
    const std::u16string out = fuzz::PathOf(u"seed.kmc");
    if (compiler.SaveMacroFile(out) == 0) Put("macro_file_fuzz", name, fuzz::ReadBytes(out));
  }
}

// Four character codes times two separators give eight seeds, all of the same three rows. The rows
// include a quoted field, a CRLF inside a field and "3,5", which needs quoting once the comma is
// the separator.
void Texts() {
  const std::vector<std::vector<std::u16string>> rows = {
      {u"名前", u"数", u"備考"}, {u"りんご", u"12", u"\"引用\""}, {u"改行\r\nあり", u"3,5", u""}};
  static const int kCodes[] = {-1, kMoziAnsi, kMoziUtf8, kMoziUtf16LE};
  for (int c = 0; c < 4; ++c) {
    for (int sep = 0; sep < 2; ++sep) {
      const std::u16string path = fuzz::PathOf(u"seed.txt");
      CMyFile file;
      // The -1 entry is written as UTF-8 with a BOM, byte for byte like entry 2. Only the index in
      // the mode byte tells the two seeds apart.
      file.SetCharCode(kCodes[c] < 0 ? kMoziUtf8 : kCodes[c]);
      file.SetSeparator(sep ? u',' : u'\t');
      file.SetQuoteMode(kQuoteOnBreakOrQuote);
      if (file.Open(path, 1, kCodes[c] < 0 ? kMoziUtf8 : kCodes[c]) != 0) continue;
      // Every code except ANSI gets a byte-order mark.
      if (kCodes[c] != kMoziAnsi) file.WriteBom();
      for (const auto& row : rows) {
        for (const auto& field : row) file.WriteField(field);
        file.WriteNewLine();
      }
      file.Close();
      // The low two bits hold c, bit 2 is set for the comma, and bits 3 and 4 are always set. For
      // c = 2 with commas: 2 | 4 | 24 = 30.
      const char mode = char(c | (sep ? 4 : 0) | (3 << 3));
      Put("delimited_text_fuzz", "text" + std::to_string(c) + std::to_string(sep), Prefixed(mode, fuzz::ReadBytes(path)));
    }
  }
}

// Both ini files go to options_file_fuzz, and the lead byte picks the reader: 1 for the editor's
// ini, 0 for the macro tool's. Each is read back from fuzz::PathOf under its own name, so the Save
// calls must write there.
void Options() {
  CMyGlobal kaved;
  kaved.SaveIni();
  Put("options_file_fuzz", "kaved", Prefixed(1, fuzz::ReadBytes(fuzz::PathOf(u"KavEd.ini"))));
  kavmacro::CMyGlobal tool;
  tool.SetEditPath(u"/usr/bin/editor");
  tool.SaveMacroToolIni();
  Put("options_file_fuzz", "kavmacro", Prefixed(0, fuzz::ReadBytes(fuzz::PathOf(kavmacro::CMyGlobal::kIniName))));
}

// One saved line list, holding a file path, a time, a backup path and two empty lines, seeds both
// list_file_fuzz and history_files_fuzz. The scratch seed.dat is then reused for the keyword file.
void Lists() {
  CMyLine list(1000);
  list.SetString(0, u"/home/user/表.kav");
  list.SetString(1, u"2026/12/13 10:00:00");
  list.SetString(2, u"AutoBackup/表_20261213100000.kav");
  list.SetString(3, u"");
  list.SetString(4, u"");
  const std::u16string path = fuzz::PathOf(u"seed.dat");
  // SaveToFile counts as a success at zero or above; on failure neither of those two seeds is
  // written.
  if (list.SaveToFile(path) >= 0) {
    Put("list_file_fuzz", "backup", fuzz::ReadBytes(path));
    Put("history_files_fuzz", "backup", fuzz::ReadBytes(path));
  }
  std::string history;
  // The history seed is CP932 bytes with CRLF line ends, made without any file in between.
  plat::ToCp932(u"りんご\r\n検索\r\nabc\r\n", history);
  Put("history_files_fuzz", "history", history);
  keywordfile::Values values;
  // Every slot starts at its default, so the seed differs from a default keyword file only in slot
  // 0.
  for (int i = 0; i < int(values.size()); ++i) values[i] = keywordfile::DefaultValue(i);
  values[0] = u"SHEET:";
  if (keywordfile::Save(path, values) == 0) Put("keyword_file_fuzz", "keywords", fuzz::ReadBytes(path));
}

// Both rows hold zero bytes, so each string is built with an explicit count (19 and 13). The row's
// literal is split after its first run so that "\x00" cannot swallow the digits of "123" as more
// hex.
void StoredRows() {
  // A row as a sheet stores it: flags, row format, an ASCII cell, a UTF-16 cell, the end marker.
  const std::string row = std::string("\x00\x01\x00\x01\x00" "123\x00" "\x01\x80\x42\x30\x06\xFF\x00\x00\x00\x00", 19);
  Put("stored_row_fuzz", "row", row);
  Put("stored_row_fuzz", "attrs", std::string("\x80\x01\x00\x01\x10\x00\x01\x00" "ab\x00\x00\x00", 13));
}

// Both seeds begin with the same store and differ only in the operations after it. Every piece is
// counted explicitly because the bytes hold zeros.
void CellPrograms() {
  // op, a, b, then for a store the head and the text (see the harness).
  const std::string store = std::string("\x00\x01\x01\x00\x05", 5) + "1,1:2";
  Put("cell_functions_fuzz", "sum", store + std::string("\x01\x02\x02\x01\x03", 5) + "C2*2" +
                                        std::string("\x02\x01\x01\x03\x02\x00\x04\x01\x01\x06\x00\x00\x07\x00\x00", 15));
  Put("cell_functions_fuzz", "shift", store + std::string("\x05\x01\x01\x0d\x00\x00\x04\x00\x00", 9));
}

// A PDF of the objects (numbered from 1) as Qt lays them out, each where its table entry says;
// listedAt moves entries to other offsets, by number.
std::string Assembled(const std::vector<std::string>& objects, const std::map<size_t, size_t>& listedAt = {}) {
  // "%PDF-1.4\n" is 9 bytes, so object 1 starts at offset 9. The table counts objects plus the
  // free entry 0.
  std::string pdf = "%PDF-1.4\n", table = "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t i = 0; i < objects.size(); ++i) {
    // An entry is exactly 20 characters, for example "0000000009 00000 n \n", which fits the
    // 24-byte buffer with its terminator.
    char entry[24];
    auto moved = listedAt.find(i + 1);
    // The offset is taken before the object is appended, so an unmoved entry points at its "N 0
    // obj" line. A listedAt entry replaces it by object number, counted from 1.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", moved == listedAt.end() ? pdf.size() : moved->second);
    table += entry;
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  // The table begins where the last object ends, and startxref names that offset.
  const size_t at = pdf.size();
  return pdf + table + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(at) + "\n%%EOF\n";
}

// A one-page PDF laid out as Qt writes it, after it the glyphs drawn: its font shows code 1 for
// an ideograph and for its radical, which share the glyph, and Qt's map names the code after the
// radical. Its map plain, and again compressed behind a length object of its own. Two files made
// to mislead start from the plain one: its page tree names a kid of a number far past its
// objects; and its map is listed at a copy of itself written in the string of an object after it.
void HandMadePdfs() {
  const std::string map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n1 begincodespacerange\n<0000> <FFFF>\n"
      "endcodespacerange\n1 beginbfchar\n<0000> <0000>\nendbfchar\n1 beginbfrange\n<0001> <0003> [<2ED1> <4E0A> "
      "<2F47>]\nendbfrange\nendcmap\nend\nend\n";
  // The codes drawn are 1, 1, 2, 1, 3, one per character of the comment below.
  const std::string content =
      "BT\n/F1 40 Tf 1 0 0 -1 0 0 Tm\n100 -135 Td <0001> Tj\n39.9843750 0 Td <0001> Tj\n39.9843750 0 Td <0002> Tj\n"
      "39.9843750 0 Td <0001> Tj\n39.9843750 0 Td <0003> Tj\nET\n";
  // 長, ⻑, 上, 長 and 日 (whose glyph the radical ⽇ shares).
  const std::string faces = "@NotoSansCJKjp-Regular\n0:\n900:9577 2ED1 9577\n20:4E0A\n905:65E5\n=2F47:905\n";
  for (bool compressed : {false, true}) {
    std::string data = map;
    // The map is deflated through qpdf's Flate pipeline into a buffer. finish() flushes the last
    // block before the buffer is taken.
    if (compressed) {
      Pl_Buffer buffer("seed");
      Pl_Flate deflate("seed", &buffer, Pl_Flate::a_deflate);
      deflate.write(reinterpret_cast<const unsigned char*>(map.data()), map.size());
      deflate.finish();
      std::shared_ptr<Buffer> bytes = buffer.getBufferSharedPointer();
      data.assign(reinterpret_cast<const char*>(bytes->getBuffer()), bytes->getSize());
    }
    // The compressed map's length is object 9, the last one, holding data.size(). The plain map
    // states its length inline. Objects are numbered from 1 in list order, so 5 holds the
    // content's length and 8 is the map.
    const std::string length = compressed ? "/Filter /FlateDecode /Length 9 0 R" : "/Length " + std::to_string(data.size());
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /Font << /F1 6 0 R >> >> >>",
        "<< /Length 5 0 R >>\nstream\n" + content + "\nendstream",
        std::to_string(content.size()),
        "<< /Type /Font /Subtype /Type0 /BaseFont /NotoSansCJKjp-Regular /Encoding /Identity-H "
        "/DescendantFonts [7 0 R] /ToUnicode 8 0 R >>",
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /NotoSansCJKjp-Regular /CIDSystemInfo << /Registry (Adobe) "
        "/Ordering (Identity) /Supplement 0 >> /CIDToGIDMap /Identity /W [0 [1000 1000 1000 1000]] >>",
        "<< " + length + " >>\nstream\n" + data + "\nendstream",
        std::to_string(data.size())};
    const std::string pdf = Assembled(objects);
    Put("pdf_text_layer_fuzz", compressed ? "compressed" : "plain", pdf + std::string(fuzz::kPrintedMarker) + faces);
    // The misleading files are built only from the plain variant.
    if (compressed) continue;
    std::vector<std::string> hugeKid = objects;
    // The page count stays at 1 although two kids are listed.
    hugeKid[1] = "<< /Type /Pages /Kids [3 0 R 2147483646 0 R] /Count 1 >>";
    Put("pdf_text_layer_fuzz", "kid-of-a-huge-number", Assembled(hugeKid) + std::string(fuzz::kPrintedMarker) + faces);
    // Offset of the "8 0 obj" line: the +1 steps past the newline that ends the object before it.
    const size_t mapAt = pdf.find("\n8 0 obj\n") + 1;
    // Object 8 from its header through "endobj\n" inclusive (7 bytes).
    const std::string map = pdf.substr(mapAt, pdf.find("endobj\n", mapAt) + 7 - mapAt);
    std::vector<std::string> copied = objects;
    // Object 10 is a dictionary whose title string ends in "endobj" and then holds a full copy of
    // object 8.
    copied.push_back("<< /Title (x endobj\n" + map + ") >>");
    // Moving an entry changes only fixed-width digits in the table, which comes after the body.
    // The body is therefore the same in both files, and the copy's offset found here holds in
    // listedInside too. Searching from mapAt + 1 skips the real object 8 and lands in object 10.
    const std::string unlisted = Assembled(copied);
    const std::string listedInside = Assembled(copied, {{8, unlisted.find(map, mapAt + 1)}});
    Put("pdf_text_layer_fuzz", "object-listed-inside-another", listedInside + std::string(fuzz::kPrintedMarker) + faces);
  }
}

#ifdef KAV_SEEDS_PRINT
// The characters that the maps of the file's fonts name.
std::vector<char32_t> NamedCharacters(const std::string& pdf) {
  // Characters come from every dictionary with a /ToUnicode stream, and only from mappings to a
  // single character. The same character may appear more than once.
  std::vector<char32_t> chars;
  try {
    QPDF file;
    file.setSuppressWarnings(true);
    // qpdf reads the file from memory with its warnings silenced. qpdf_dl_generalized below
    // decodes the map's common filters, such as Flate.
    file.processMemoryFile("printed", pdf.data(), pdf.size());
    for (QPDFObjectHandle font : file.getAllObjects()) {
      if (!font.isDictionary() || !font.getKey("/ToUnicode").isStream()) continue;
      std::shared_ptr<Buffer> data = font.getKey("/ToUnicode").getStreamData(qpdf_dl_generalized);
      pdftext::CharacterMap map;
      pdftext::ReadCMap(std::string_view(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()), map);
      for (const auto& [code, units] : map)
        if (char32_t c = fuzz::faces::OneCharacter(units)) chars.push_back(c);
    }
  } catch (const std::exception& e) {
    // On a qpdf error, the characters gathered so far are still returned.
    std::fprintf(stderr, "printed seed not read: %s\n", e.what());
  }
  return chars;
}

// Documents printed through the program's own print job to a PDF file, as Qt's printer writes
// them (the job's own text layer left out), each followed by the faces its canvas drew.
void PrintedPdfs() {
  struct Document {
    const char* name;
    // Each page is drawn in a single face.
    std::vector<std::pair<const char16_t*, std::vector<std::u16string>>> pages;  // a face and its lines
  };
  const char16_t* gothic = u"ＭＳ Ｐゴシック";
  const char16_t* mono = u"ＭＳ ゴシック";
  const Document documents[] = {
      {"radicals", {{gothic, {u"⻑長 長長", u"長⻑ ⻄西", u"⽇本 日本 ⾏ 行", u"⻑⻑⻑ 長", u"戶 戸"}}}},
      {"supplementary", {{mono, {u"𠮷野家", u"㊤上 ㊨右", u"Latin text, digits 0123456789 and (signs)!"}}}},
      {"shaping", {{gothic, {u"ｶﾞｷﾞ がぎ", u"é office ﬃ", u"／～・〈〉｀"}}}},
      {"pages", {{gothic, {u"長 ⻑ 西", u"⻄"}}, {mono, {u"⻑ 長長", u"西 ⻄⻄"}}, {gothic, {u"⻑長"}}}},
      {"marks", {{mono, {u"幅\u200Bなし", u"\uFEFF先頭 語\u2060\u200D末"}}}},
  };
  // One scratch file is reused by every document; it is read as soon as that document's job has
  // ended.
  const std::u16string path = fuzz::PathOf(u"seed.pdf");
  for (const Document& document : documents) {
    printtext::GlyphRecorder recorder;
    // The text layer is switched off and the output file set before the job exists, and both are
    // restored only after it is gone. The PDF read back is therefore Qt's own output.
    CMyPrint::SetTextLayer(false);
    CMyPrint::SetOutputFile(path);
    {
      CMyPrint job(nullptr);
      if (!job.CurrentPrinterDC(nullptr, false) || job.StartDoc(u"seed") != 1) {
        std::fprintf(stderr, "printed seed %s not started\n", document.name);
        // A job that does not start leaves that document without a seed.
        continue;
      }
      for (const auto& [face, lines] : document.pages) {
        job.StartPage();
        plat::Canvas* canvas = job.PageCanvas();
        // The recorder is attached after StartPage, to the canvas PageCanvas hands out for that
        // page.
        canvas->SetPrintedTextSink(&recorder);
        plat::LogFontW font;
        // In LOGFONT terms, a negative height asks for a character height of 40, and charset 128
        // is Shift JIS.
        font.lfHeight = -40;
        font.lfCharSet = 128;
        std::char_traits<char16_t>::copy(font.lfFaceName, face, std::char_traits<char16_t>::length(face));
        canvas->SelectFont(font);
        // Lines are drawn from 150, 150, each 50 units below the one before.
        for (size_t i = 0; i < lines.size(); ++i) canvas->TextOut(150, 150 + static_cast<int>(i) * 50, lines[i]);
        job.EndPage();
      }
      if (job.EndDoc() != 1) std::fprintf(stderr, "printed seed %s not finished\n", document.name);
    }
    CMyPrint::SetOutputFile(u"");
    CMyPrint::SetTextLayer(true);
    const std::string pdf = fuzz::ReadBytes(path);
    const std::vector<pdftext::PrintedFace> faces = recorder.Take();
    // The seed is the PDF, then the marker, then the recorded faces written with the characters
    // the PDF's own maps name.
    const std::string seed = pdf + std::string(fuzz::kPrintedMarker) + fuzz::WriteFaces(faces, NamedCharacters(pdf));
    // The faces as the harness reads them back name the file's glyphs as the print's own do.
    std::string mended;
    const std::string_view split(seed);
    // The faces are split off exactly where the harness finds them, at the PDF's size plus the
    // marker's. A failed rewrite is only reported, and the seed is still written.
    if (pdftext::MendTextLayer(std::string_view(pdf), fuzz::ReadFaces(split.substr(pdf.size() + fuzz::kPrintedMarker.size())),
                               mended) != pdftext::Rewrite::Rewritten)
      std::fprintf(stderr, "printed seed %s is not rewritten\n", document.name);
    Put("pdf_text_layer_fuzz", document.name, seed);
  }
}
#endif

}  // namespace

int main(int argc, char** argv) {
  // Exactly one argument, the output folder, is required; otherwise the program exits with 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  g_out = argv[1];
  // Only the last folder level is made; its parent must exist.
  mkdir(g_out.c_str(), 0755);
  fuzz::Folder();
#ifdef KAV_SEEDS_PRINT
  // The application object is created once and kept for the rest of the run. It precedes every
  // seed writer.
  fuzz::StartGuiApp<QApplication>(&argc, &argv);  // the print job's canvas and fonts
#endif
  Books();
  Macros();
  Texts();
  Options();
  Lists();
  CellPrograms();
  StoredRows();
  // The hand-made PDF seeds and the printed ones share pdf_text_layer_fuzz under different names,
  // so neither overwrites the other.
  HandMadePdfs();
#ifdef KAV_SEEDS_PRINT
  PrintedPdfs();
#endif
  objseeds::Bitmaps(Put);
  objseeds::SymbolSet(Put);
  // The objects part is written inside the folder fuzz::Folder() returns.
  objseeds::ObjectsPart(Put, fuzz::Folder());
  return 0;
}
