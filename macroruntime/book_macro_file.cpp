/*
 * Names, writes and removes the book macro files of each process in the program's build folder. A
 * name is a fixed prefix followed by the process id as eight digits, so BookMacroSourcePath and
 * RemoveBookMacroFiles reach the same pair for the running process. RemoveStaleBookMacroFiles
 * reads the digits back from file names and deletes a pair only when no process with that id
 * exists. WriteBookMacroFile writes the lines as UTF-16LE text.
 */
#include "macroruntime/book_macro_file.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "core/line.h"
#include "core/paths.h"
#include "macrocommon/text_bytes.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

namespace {

constexpr std::u16string_view kPrefix = u"KavEDSM";
constexpr size_t kDigits = 8;

std::u16string NameOf(long pid) {
  char digits[16];
  // Keeps the last eight digits, zero-padded, so every name has 15 characters; pid 1234 gives
  // KavEDSM00001234.
  std::snprintf(digits, sizeof digits, "%08ld", pid % 100000000L);
  return std::u16string(kPrefix) + plat::FromUtf8(digits);
}

void RemovePair(const std::u16string& name) {
  for (const char16_t* extension : {u".kst", u".kmc"}) {
    const std::u16string path = AppFilePath(u"build/" + name + extension);
    // An empty path means the program folder could not be found, so nothing is deleted.
    if (!path.empty()) plat::DeleteFile(path);
  }
}

}  // namespace

std::u16string BookMacroName() { return NameOf(static_cast<long>(::getpid())); }

std::u16string BookMacroSourcePath() { return AppFilePath(u"build/" + BookMacroName() + u".kst"); }

void RemoveBookMacroFiles() { RemovePair(BookMacroName()); }

void RemoveStaleBookMacroFiles() {
  const std::u16string folder = AppFilePath(u"build");
  if (folder.empty()) return;
  for (const std::u16string& entry : plat::ListFolder(folder)) {
    // KavEDSM, eight digits, then ".kst" or ".kmc".
    if (entry.size() != kPrefix.size() + kDigits + 4 || entry.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    const std::u16string_view extension = std::u16string_view(entry).substr(kPrefix.size() + kDigits);
    if (extension != u".kst" && extension != u".kmc") continue;
    long pid = 0;
    bool digits = true;
    for (size_t i = kPrefix.size(); i < kPrefix.size() + kDigits; ++i) {
      if (entry[i] < u'0' || entry[i] > u'9') digits = false;
      else pid = pid * 10 + (entry[i] - u'0');
    }
    // Skips entries with non-digit characters, an id of zero and this process's own files.
    if (!digits || pid <= 0 || pid == static_cast<long>(::getpid())) continue;
    // A process that still runs (or that this user may not signal) may be the copy that made it.
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    plat::DeleteFile(folder + u"/" + entry);
  }
}

int WriteBookMacroFile(const std::u16string& path, const CMyLine* lines) {
  std::u16string text = u"\uFEFF";
  // With null lines the loop never runs, so the file holds only the byte-order mark.
  for (int i = 0; lines && i < lines->GetCount(); ++i) {
    text += plat::View(lines->GetString(i));
    text += u"\r\n";
  }
  std::string bytes;
  AppendUtf16Bytes(bytes, text, false);
  return plat::WriteFileAtomic(path, bytes.data(), bytes.size()) ? 0 : -1;
}
