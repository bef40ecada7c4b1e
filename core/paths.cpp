// Path and file-name helpers.
#include "core/paths.h"

#include <cstdlib>
#include <ctime>

#include "core/file_limits.h"
#include "platform/base/files.h"
#include "platform/base/number.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

using filelimits::kMaxPath;

namespace {

// Holds the state the helpers below share. InitAppPath fills it, and Paths() runs InitAppPath on
// first use, so callers need no start-up order.
struct AppPaths {
  std::u16string tempFolder;
  AppKind app = AppKind::KavEd;
  bool ready = false;
  int tempCounter = 0;  // grows with every numbered temporary name tried, never reset
};

AppPaths g_paths;

// A first use before any InitAppPath call initializes for KavEd, the default of app; a later
// explicit InitAppPath overwrites the whole state.
AppPaths& Paths() {
  if (!g_paths.ready) InitAppPath(g_paths.app);
  return g_paths;
}

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

void ShowNameTooLong() {
  plat::ShowMessage(filemsg::kNameTooLong, plat::kCaptionWarning, plat::PromptIcon::Warning);
}

// A name relative to the program folder must stay inside it.
bool StaysInside(std::u16string_view name) {
  // Names that start with a separator, and names with a drive part such as "C:x", are rejected
  // outright.
  if (name.empty() || IsSeparator(name[0])) return false;
  if (name.size() >= 2 && name[1] == u':') return false;
  size_t start = 0;
  // The loop runs one step past the end so that the last part is checked too. For "a/../b" the
  // parts are "a", ".." and "b", and the second one fails. "..a" passes, because only a part that
  // is exactly ".." counts.
  for (size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || IsSeparator(name[i])) {
      if (name.substr(start, i - start) == u"..") return false;
      start = i + 1;
    }
  }
  return true;
}

// Backslashes become slashes, so a stored sub\file is joined as sub/file.
std::u16string Slashed(std::u16string_view name) {
  std::u16string s(name);
  for (char16_t& c : s)
    if (c == u'\\') c = u'/';
  return s;
}

std::u16string Home() {
  const char* h = std::getenv("HOME");
  // An unset or empty HOME gives the empty text, which SpecialFolderPath then treats as a missing
  // folder.
  return h && *h ? plat::FromUtf8(h) : std::u16string();
}

}  // namespace

void InitAppPath(AppKind app) {
  g_paths.app = app;
  g_paths.tempFolder = plat::TempFolder();
  // Falls back to the program folder when the platform gives no temporary folder. A trailing slash
  // is then ensured so that names can be appended directly.
  if (g_paths.tempFolder.empty()) g_paths.tempFolder = plat::ProgramFolder();
  if (!g_paths.tempFolder.empty() && g_paths.tempFolder.back() != u'/') g_paths.tempFolder += u'/';
  g_paths.ready = true;
}

std::u16string AppFilePath(std::u16string_view name) {
  // Called only so that the shared state is initialized on first use; its result is not needed
  // here.
  Paths();
  // Outside names are joined to the program folder only when they stay inside it.
  if (!StaysInside(name)) return {};
  std::u16string path = plat::ProgramFolder() + Slashed(name);
  // A joined path over kMaxPath characters is refused with a warning rather than cut short.
  if (path.size() > kMaxPath) {
    ShowNameTooLong();
    return {};  // a bare name would silently mean the current folder
  }
  return path;
}

std::u16string AppFilePathForWrite(std::u16string_view name) {
  std::u16string path = AppFilePath(name);
  if (path.empty()) return path;
  std::u16string_view file = GetFileNamePart(path);
  std::u16string folder = path.substr(0, path.size() - file.size());
  // The program-folder path is kept when its folder exists or can be made and can be written.
  // Otherwise the same relative name goes under kind 7, the per-user folder.
  if ((plat::FolderExists(folder) || plat::MakeFolders(folder)) && plat::FolderWritable(folder)) return path;
  std::u16string user = SpecialFolderPath(7, Slashed(name));
  // A per-user path that is too long fails with the empty text and shows no message.
  if (user.empty() || user.size() > kMaxPath) return {};
  std::u16string_view userFile = GetFileNamePart(user);
  // The folder chain of the per-user path is created before it is returned, so the caller can open
  // the file at once.
  if (!plat::MakeFolders(user.substr(0, user.size() - userFile.size()))) return {};
  return user;
}

std::u16string MakeTempFileName(std::u16string_view prefix, std::u16string_view suffix, int dated) {
  AppPaths& p = Paths();
  std::u16string date;
  // The date is read once, before the loop, so every try within one call uses the same day.
  if (dated == 1) {
    plat::LocalTime t = plat::Now();
    date = plat::Format("%04d%02d%02d", t.year, t.month, t.day);
  }
  for (int tries = 0; tries < filelimits::kTempTries; ++tries) {
    std::u16string name(prefix);
    // Dated names always carry the counter. Undated names first try the bare prefix and suffix,
    // and add the counter only from the second try on. With prefix "tmp", suffix ".txt" and the
    // counter at 3, the tries are "tmp.txt", "tmp3.txt", "tmp4.txt".
    if (dated == 1) {
      name += date + plat::IntToText(p.tempCounter++);
    } else if (tries > 0) {
      name += plat::IntToText(p.tempCounter++);
    }
    name += suffix;
    // A name that is already too long stays too long on every later try, so the loop stops here
    // instead of retrying.
    if (name.size() > kMaxPath) {
      ShowNameTooLong();
      return {};
    }
    std::u16string path = p.tempFolder + name;
    // The full path can be too long even when the name is not; that case fails without a message.
    if (path.size() > kMaxPath) return {};
    // Created exclusively: an existing name (or a link planted in a shared folder) is never used.
    if (plat::CreateNewFile(path)) return path;
  }
  return {};
}

std::u16string SpecialFolderPath(int kind, std::u16string_view name) {
  std::u16string folder, home = Home();
  switch (kind) {
    // Kinds built on HOME give nothing when HOME is unset. Kinds 2 and 5 leave the folder empty,
    // so they always end in the empty text below.
    case 0: folder = home.empty() ? u"" : home + u"/Desktop"; break;
    case 1: folder = plat::UserConfigFolder() + u"autostart"; break;
    case 2: break;  // no send-to folder on this platform
    case 3: folder = home.empty() ? u"" : home + u"/.local/share/applications"; break;
    case 4: folder = home.empty() ? u"" : home + u"/Documents"; break;
    case 5: break;  // no drive letters: the empty text, as for a desktop without one
    case 6: folder = plat::UserConfigFolder(); break;
    case 7:
      folder = plat::UserConfigFolder();
      if (!folder.empty())
        folder += Paths().app == AppKind::KavMacro ? u"quorin/MakeKavEDMc" : u"quorin/KavED";
      break;
    default: return {};
  }
  if (folder.empty()) return {};
  // One trailing separator is dropped so that the "/" added before name is not doubled.
  if (IsSeparator(folder.back())) folder.pop_back();
  if (!name.empty()) {
    folder += u'/';
    folder += name;
  }
  return folder;
}

// start moves past every separator of either kind, so "a/b\c.txt" gives "c.txt". A leftover
// two-character prefix ending in ":", as in "C:file", is then stripped.
std::u16string_view GetFileNamePart(std::u16string_view path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i)
    if (IsSeparator(path[i])) start = i + 1;
  std::u16string_view name = path.substr(start);
  if (name.size() >= 2 && name[1] == u':') name.remove_prefix(2);
  return name;
}

std::u16string_view GetExtPart(std::u16string_view path) {
  std::u16string_view name = GetFileNamePart(path);
  size_t dot = name.rfind(u'.');
  // With no dot, an empty view at the end of the name is returned, still pointing into path.
  // "archive.tar.gz" gives "gz", and "file." gives empty.
  if (dot == std::u16string_view::npos) return name.substr(name.size());
  return name.substr(dot + 1);
}

void ChangeFileExtension(std::u16string& path, std::u16string_view extension, int replace) {
  // The backward scan stops at the first separator, so a dot in a folder name is never taken for
  // the extension. Index 0 is never examined, so a dot at the very start of path is not seen.
  for (size_t i = path.size(); i-- > 1;) {
    if (IsSeparator(path[i])) break;
    if (path[i] == u'.') {
      // With replace 1, "a.txt" and ".bak" give "a.bak". With any other value an existing
      // extension is kept and nothing is appended.
      if (replace == 1) path.replace(i, std::u16string::npos, extension);
      return;
    }
  }
  path += extension;
}

long long FileSizeByName(const std::u16string& path) {
  plat::File f;
  // Opening decides the result, so a file that cannot be read reports -1 just like a missing one.
  if (!f.Open(path, plat::File::ForRead)) return -1;
  return f.Size();
}

int FileExistKind(const std::u16string& path) {
  switch (plat::GetPathKind(path)) {
    case plat::PathKind::File: return 1;
    case plat::PathKind::Folder: return 2;
    default: return 0;
  }
}

bool IsKigoChar(char16_t c) {
  return (c >= 0x20 && c <= 0x27) || (c >= 0x2A && c <= 0x2F) || (c >= 0x3A && c <= 0x3F) ||
         (c >= 0x5B && c <= 0x5E) || (c >= 0x7B && c <= 0x7E);
}

// target is cleared first, so it ends up holding only the kept units: "a:b/c" gives "abc" and
// returns 2.
int RemoveKigoChars(std::u16string_view source, std::u16string& target) {
  target.clear();
  int removed = 0;
  for (char16_t c : source) {
    if (IsKigoChar(c))
      ++removed;
    else
      target += c;
  }
  return removed;
}

std::u16string FileDateText(const std::u16string& path, int withTime) {
  plat::File f;
  // The open only checks that the file can be read; the time itself comes from ModifiedTime, by
  // path.
  if (!f.Open(path, plat::File::ForRead)) return {};
  std::time_t t = std::time_t(plat::ModifiedTime(path));
  std::tm tm{};
  // A negative time or a failed local conversion gives the empty text, the same as a file that
  // cannot be read.
  if (t < 0 || !localtime_r(&t, &tm)) return {};
  std::u16string s = plat::Format("%04d/%02d/%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  // withTime 1 gives "yyyy/mm/dd hh:mm", and 2 or more gives "yyyy/mm/dd hh:mm:ss".
  if (withTime >= 1) s += plat::Format(" %02d:%02d", tm.tm_hour, tm.tm_min);
  if (withTime >= 2) s += plat::Format(":%02d", tm.tm_sec);
  return s;
}
