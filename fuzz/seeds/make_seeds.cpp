// Writes the starting corpora of the fuzz harnesses with the programs' own writers, so the fuzzers
// begin from files these programs really make: make_seeds OUTDIR writes OUTDIR/<harness>/*.
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/db.h"
#include "core/file.h"
#include "core/global.h"
#include "core/line.h"
#include "fuzz_support.h"
#include "macrotool/core/compile.h"
#include "macrotool/core/keyword_file.h"
#include "macrotool/core/tool_options.h"
#include "book/book_file.h"
#include "book/main_core.h"
#include "sheet_bytes.h"
#include "seeds/object_seeds.h"

namespace {

std::string g_out;

void Put(const std::string& harness, const std::string& name, const std::string& bytes) {
  const std::string dir = g_out + "/" + harness;
  mkdir(dir.c_str(), 0755);
  FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string Prefixed(char first, const std::string& bytes) { return std::string(1, first) + bytes; }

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

void Books() {
  CMyGlobal global;
  CMyMainCore core(&global);
  for (int variant = 0; variant < 2; ++variant) {
    const int book = core.NewBook();
    BookInfo* b = core.GetBook(book);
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
    if (saved != 0) std::fprintf(stderr, "book seed %d not saved: %d\n", variant, saved);
    if (saved == 0) Put("book_file_fuzz", "book" + std::to_string(variant), fuzz::ReadBytes(path));
    Put("sheet_part_fuzz", "part" + std::to_string(variant), fuzz::SheetBytes(*db));
  }
  core.CloseAll();
}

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

void Macros() {
  int n = 0;
  for (const char* source : kSources) {
    const std::string name = "src" + std::to_string(n++);
    Put("macro_source_fuzz", name, source);
    const std::u16string path = fuzz::WriteInput(u"seed.kms", reinterpret_cast<const uint8_t*>(source),
                                                 std::char_traits<char>::length(source));
    CMyCompile compiler;
    if (compiler.LoadSource(path) != 0 || compiler.Compile() != 0) continue;
    const std::u16string out = fuzz::PathOf(u"seed.kmc");
    if (compiler.SaveMacroFile(out) == 0) Put("macro_file_fuzz", name, fuzz::ReadBytes(out));
  }
}

void Texts() {
  const std::vector<std::vector<std::u16string>> rows = {
      {u"名前", u"数", u"備考"}, {u"りんご", u"12", u"\"引用\""}, {u"改行\r\nあり", u"3,5", u""}};
  static const int kCodes[] = {-1, kMoziAnsi, kMoziUtf8, kMoziUtf16LE};
  for (int c = 0; c < 4; ++c) {
    for (int sep = 0; sep < 2; ++sep) {
      const std::u16string path = fuzz::PathOf(u"seed.txt");
      CMyFile file;
      file.SetCharCode(kCodes[c] < 0 ? kMoziUtf8 : kCodes[c]);
      file.SetSeparator(sep ? u',' : u'\t');
      file.SetQuoteMode(kQuoteOnBreakOrQuote);
      if (file.Open(path, 1, kCodes[c] < 0 ? kMoziUtf8 : kCodes[c]) != 0) continue;
      if (kCodes[c] != kMoziAnsi) file.WriteBom();
      for (const auto& row : rows) {
        for (const auto& field : row) file.WriteField(field);
        file.WriteNewLine();
      }
      file.Close();
      const char mode = char(c | (sep ? 4 : 0) | (3 << 3));
      Put("delimited_text_fuzz", "text" + std::to_string(c) + std::to_string(sep), Prefixed(mode, fuzz::ReadBytes(path)));
    }
  }
}

void Options() {
  CMyGlobal kaved;
  kaved.SaveIni();
  Put("options_file_fuzz", "kaved", Prefixed(1, fuzz::ReadBytes(fuzz::PathOf(u"KavEd.ini"))));
  kavmacro::CMyGlobal tool;
  tool.SetEditPath(u"/usr/bin/editor");
  tool.SaveMacroToolIni();
  Put("options_file_fuzz", "kavmacro", Prefixed(0, fuzz::ReadBytes(fuzz::PathOf(kavmacro::CMyGlobal::kIniName))));
}

void Lists() {
  CMyLine list(1000);
  list.SetString(0, u"/home/user/表.kav");
  list.SetString(1, u"2026/12/13 10:00:00");
  list.SetString(2, u"AutoBackup/表_20261213100000.kav");
  list.SetString(3, u"");
  list.SetString(4, u"");
  const std::u16string path = fuzz::PathOf(u"seed.dat");
  if (list.SaveToFile(path) >= 0) {
    Put("list_file_fuzz", "backup", fuzz::ReadBytes(path));
    Put("history_files_fuzz", "backup", fuzz::ReadBytes(path));
  }
  std::string history;
  plat::ToCp932(u"りんご\r\n検索\r\nabc\r\n", history);
  Put("history_files_fuzz", "history", history);
  keywordfile::Values values;
  for (int i = 0; i < int(values.size()); ++i) values[i] = keywordfile::DefaultValue(i);
  values[0] = u"SHEET:";
  if (keywordfile::Save(path, values) == 0) Put("keyword_file_fuzz", "keywords", fuzz::ReadBytes(path));
}

void StoredRows() {
  // A row as a sheet stores it: flags, row format, an ASCII cell, a UTF-16 cell, the end marker.
  const std::string row = std::string("\x00\x01\x00\x01\x00" "123\x00" "\x01\x80\x42\x30\x06\xFF\x00\x00\x00\x00", 19);
  Put("stored_row_fuzz", "row", row);
  Put("stored_row_fuzz", "attrs", std::string("\x80\x01\x00\x01\x10\x00\x01\x00" "ab\x00\x00\x00", 13));
}

void CellPrograms() {
  // op, a, b, then for a store the head and the text (see the harness).
  const std::string store = std::string("\x00\x01\x01\x00\x05", 5) + "1,1:2";
  Put("cell_functions_fuzz", "sum", store + std::string("\x01\x02\x02\x01\x03", 5) + "C2*2" +
                                        std::string("\x02\x01\x01\x03\x02\x00\x04\x01\x01\x06\x00\x00\x07\x00\x00", 15));
  Put("cell_functions_fuzz", "shift", store + std::string("\x05\x01\x01\x0d\x00\x00\x04\x00\x00", 9));
}

// A one-page PDF whose font maps a code to a radical, laid out with its cross-reference table
// as Qt writes it: the map plain, and again compressed behind a length object of its own.
void PrintedPdfs() {
  const std::string map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n1 begincodespacerange\n<0000> <FFFF>\n"
      "endcodespacerange\n1 beginbfchar\n<0001> <2F47>\nendbfchar\n2 beginbfrange\n<0002> <0003> <2F8E>\n"
      "<0004> <0005> [<0041> <2F00>]\nendbfrange\nendcmap\nend\nend\n";
  for (bool compressed : {false, true}) {
    std::string data = map;
    if (compressed) {
      uLongf size = compressBound(map.size());
      data.resize(size);
      compress(reinterpret_cast<Bytef*>(data.data()), &size, reinterpret_cast<const Bytef*>(map.data()), map.size());
      data.resize(size);
    }
    const std::string length = compressed ? "/Filter /FlateDecode /Length 5 0 R" : "/Length " + std::to_string(data.size());
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 << /Type /Font /Subtype /Type0 /BaseFont /X "
        "/Encoding /Identity-H /ToUnicode 4 0 R >> >> >> >>",
        "<< " + length + " >>\nstream\n" + data + "\nendstream",
        std::to_string(data.size())};
    std::string pdf = "%PDF-1.4\n", table = "xref\n0 6\n0000000000 65535 f \n";
    for (size_t i = 0; i < 5; ++i) {
      char entry[24];
      std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
      table += entry;
      pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t at = pdf.size();
    pdf += table + "trailer\n<< /Size 6 /Root 1 0 R >>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
    Put("pdf_text_layer_fuzz", compressed ? "compressed" : "plain", pdf);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  g_out = argv[1];
  mkdir(g_out.c_str(), 0755);
  fuzz::Folder();
  Books();
  Macros();
  Texts();
  Options();
  Lists();
  CellPrograms();
  StoredRows();
  PrintedPdfs();
  objseeds::Bitmaps(Put);
  objseeds::SymbolSet(Put);
  objseeds::ObjectsPart(Put, fuzz::Folder());
  return 0;
}
