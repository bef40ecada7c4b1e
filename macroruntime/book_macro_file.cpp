#include "macroruntime/book_macro_file.h"

#include <unistd.h>

#include <cstdio>

#include "core/line.h"
#include "core/paths.h"
#include "macrocommon/text_bytes.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

std::u16string BookMacroName() {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%08ld", static_cast<long>(::getpid()) % 100000000L);
  return u"KavEDSM" + plat::FromUtf8(digits);
}

std::u16string BookMacroSourcePath() { return AppFilePath(u"build/" + BookMacroName() + u".kst"); }

int WriteBookMacroFile(const std::u16string& path, const CMyLine* lines) {
  std::u16string text = u"\uFEFF";
  for (int i = 0; lines && i < lines->GetCount(); ++i) {
    text += plat::View(lines->GetString(i));
    text += u"\r\n";
  }
  std::string bytes;
  AppendUtf16Bytes(bytes, text, false);
  return plat::WriteFileAtomic(path, bytes.data(), bytes.size()) ? 0 : -1;
}
