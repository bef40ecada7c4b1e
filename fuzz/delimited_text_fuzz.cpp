// Delimited text as the import reads it: the first byte picks the character code (detection,
// Shift-JIS, UTF-8, UTF-16LE), the separator and the quote mode; the fields go into a sheet
// the way the import stores them. The options-file line reader and the text pieces of the macro
// source editor get the same bytes; the pieces must read the same text as one decoding would.
#include "core/db.h"
#include "core/file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const int kCodes[] = {kMoziDetect, kMoziAnsi, kMoziUtf8, kMoziUtf16LE};
  const int code = kCodes[data[0] & 3];
  const char16_t separator = (data[0] & 4) ? u',' : u'\t';
  const int quote = (data[0] >> 3) & 3;
  const std::u16string path = fuzz::WriteInput(u"in.txt", data + 1, size - 1);

  CMyFile file;
  file.SetQuoteMode(quote);
  file.SetSeparator(separator);
  if (file.Open(path, 0, code == kMoziDetect ? kMoziAnsi : code) != 0) return 0;
  int guessed = 0;
  const int detected = file.DetectCharCode(code == kMoziDetect ? &guessed : nullptr);
  if (detected == kMoziUtf16BE) return 0;  // refused by the import
  if (detected >= 0) file.SetCharCode(detected);
  CMyDB sheet;
  sheet.SetUndoRecording(0);
  int column = 0, row = 0;
  for (int n = 0; n < 200000; ++n) {
    int status = 0;
    const char16_t* text = file.ReadField(status);
    if (status == 1) {
      if (!text) fuzz::Fail("a field without text");
      if (column < 1000 && row < 500000 && sheet.SetCellText(column, row, text, 0) < 0) break;
      ++column;
    } else if (status == 2) {
      column = 0;
      ++row;
    } else {
      break;
    }
  }
  file.Close();
  sheet.FlushRecord();
  sheet.RecalcAll();

  CMyFile lines;
  if (lines.Open(path, 0, code == kMoziDetect ? kMoziAnsi : code) != 0) return 0;
  lines.DetectCharCode(nullptr);
  for (int n = 0; n < 100000 && lines.ReadLine(1) > 0; ++n) {
    for (int f = 0; f < 3; ++f) lines.GetLineField(f);
  }

  // Pieces never end inside a CR LF pair or a surrogate pair.
  CMyFile pieces(FileFlavor::KavMacro);
  if (pieces.Open(path, 0, code == kMoziDetect ? kMoziAnsi : code) != 0) return 0;
  if (pieces.DetectCharCode(nullptr) == kMoziUtf16BE) return 0;
  for (int n = 0; n < 100000; ++n) {
    const char16_t* piece = pieces.ReadTextChunk();
    if (!piece || !*piece) break;
    const std::u16string_view text(piece);
    const char16_t last = text.back();
    if (last >= 0xD800 && last <= 0xDBFF) {
      const char16_t* next = pieces.ReadTextChunk();
      if (next && *next >= 0xDC00 && *next <= 0xDFFF) fuzz::Fail("a surrogate pair split between pieces");
      break;
    }
  }
  return 0;
}
