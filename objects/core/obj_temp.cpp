#include "objects/core/obj_temp.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/base/files.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace objtemp {

namespace {
constexpr const char* kPrefix = "kaved-pictures-";
std::u16string g_folder;
std::once_flag g_once;
int g_counter = 0;

void RemoveFolderAtExit() {
  // Only an empty folder goes: pictures of books still open elsewhere are never taken away.
  if (!g_folder.empty()) ::rmdir(plat::ToUtf8(g_folder).c_str());
}

// A folder of this user only, reached without following a link.
bool PrivateFolder(int parentFd, const char* name) {
  struct stat st;
  return ::fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
         st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// The process id a folder name carries ("kaved-pictures-<pid>-XXXXXX"), or 0.
pid_t OwnerOf(const std::string& name) {
  const std::string prefix = kPrefix;
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  size_t at = prefix.size(), end = at;
  while (end < name.size() && name[end] >= '0' && name[end] <= '9') ++end;
  if (end == at || end - at > 9 || end >= name.size() || name[end] != '-') return 0;
  return pid_t(std::stol(name.substr(at, end - at)));
}

// Empties and removes one picture folder; its entries are removed by name inside the opened
// folder, so a link planted in the meantime is unlinked, never followed.
bool RemoveFolder(int parentFd, const char* name) {
  int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  if (DIR* dir = ::fdopendir(fd)) {
    while (dirent* e = ::readdir(dir)) {
      std::string entry = e->d_name;
      if (entry != "." && entry != "..") ::unlinkat(fd, e->d_name, 0);
    }
    ::closedir(dir);
  } else {
    ::close(fd);
  }
  return ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}
}  // namespace

const std::u16string& PictureFolder() {
  std::call_once(g_once, [] {
    std::string pattern =
        plat::ToUtf8(plat::TempFolder()) + kPrefix + std::to_string(::getpid()) + "-XXXXXX";
    // mkdtemp makes the folder with mode 0700 under a name nobody could take beforehand.
    if (char* made = ::mkdtemp(pattern.data())) {
      g_folder = plat::FromUtf8(made) + u"/";
      std::atexit(RemoveFolderAtExit);
    }
  });
  return g_folder;
}

bool RemakePictureFolder() {
  const std::u16string& folder = PictureFolder();
  if (folder.empty()) return false;
  std::string path = plat::ToUtf8(folder.substr(0, folder.size() - 1));
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  // Someone else may have taken the name while it was gone: only our own private folder will do.
  return PrivateFolder(AT_FDCWD, path.c_str());
}

bool InPictureFolder(const std::u16string& path) {
  const std::u16string& folder = PictureFolder();
  return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path.find(u'/', folder.size()) == std::u16string::npos;
}

std::u16string MakePictureFileName(const char16_t* extension) {
  const std::u16string& folder = PictureFolder();
  if (folder.empty()) return {};
  plat::LocalTime t = plat::Now();
  std::u16string date = plat::Format("%04d%02d%02d", t.year, t.month, t.day);
  for (int tries = 0; tries < 1000; ++tries) {
    std::u16string path = folder + u"kav" + date + plat::IntToText(g_counter++) + extension;
    // Created exclusively: an existing name is never reused.
    if (plat::CreateNewFile(path)) return path;
  }
  return {};
}

int RemoveAbandonedFolders(const std::u16string& parent) {
  std::string base = plat::ToUtf8(parent.empty() ? plat::TempFolder() : parent);
  int parentFd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return 0;
  int removed = 0;
  for (const std::u16string& entry : plat::ListFolder(plat::FromUtf8(base))) {
    std::string name = plat::ToUtf8(entry);
    pid_t owner = OwnerOf(name);
    // A process that still runs (or that runs as another user) keeps its folder.
    if (owner <= 0 || owner == ::getpid() || ::kill(owner, 0) == 0 || errno != ESRCH) continue;
    if (PrivateFolder(parentFd, name.c_str()) && RemoveFolder(parentFd, name.c_str())) ++removed;
  }
  ::close(parentFd);
  return removed;
}

}  // namespace objtemp
