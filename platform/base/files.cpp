#include "platform/base/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/base/held_files.h"
#include "platform/base/text.h"

namespace plat {

namespace {
std::string Sys(const std::u16string& p) { return ToUtf8(p); }

std::string FolderOf(const std::string& p) {
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : p.substr(0, slash);
}

// Follows symbolic links to the file they finally name (which may not exist yet), so that a
// save updates what the link points to instead of turning the link into a regular file.
std::string ResolveLinks(std::string p) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::string target(PATH_MAX, '\0');
    ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
    if (n <= 0 || size_t(n) >= target.size()) return p;
    target.resize(size_t(n));
    p = target[0] == '/' ? target : FolderOf(p) + "/" + target;
  }
  return p;
}

constexpr int kTempNames = 1000;

// A temporary's data is handed to the disk this many bytes at a time while it is written: a large
// book is then mostly on the disk by the time it is complete.
constexpr long long kWriteBehindBytes = 8ll << 20;

// Closes the last handle of a file that was replaced, which frees its blocks: for a large file
// that takes a good part of the time writing it took, and the save is complete without it.
void CloseReplaced(int fd) {
  try {
    std::thread([fd] { ::close(fd); }).detach();
  } catch (const std::system_error&) {
    ::close(fd);
  }
}

// "NAME.~N" with N of 1 to 3 digits: the temporaries this program makes for NAME.
bool IsOwnTemporary(const std::string& entry, const std::string& base) {
  if (entry.size() < base.size() + 3 || entry.compare(0, base.size(), base) != 0) return false;
  if (entry[base.size()] != '.' || entry[base.size() + 1] != '~') return false;
  std::string digits = entry.substr(base.size() + 2);
  if (digits.empty() || digits.size() > 3) return false;
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Removes the file at p when it is a regular file that no process holds (HoldFile).
void RemoveIfUnheld(const std::string& p) {
  int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(p.c_str());
  ::close(fd);
}

// A temporary that no writer holds locked was left by a save that died; remove it.
void RemoveStaleTemporaries(const std::string& target) {
  std::string folder = FolderOf(target);
  const size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  DIR* d = ::opendir(folder.c_str());
  if (!d) return;
  std::vector<std::string> stale;
  while (struct dirent* e = ::readdir(d)) {
    if (IsOwnTemporary(e->d_name, base)) stale.push_back(folder + "/" + e->d_name);
  }
  ::closedir(d);
  for (const std::string& p : stale) RemoveIfUnheld(p);
}

// The file behind fd is still the one named p (no one removed or replaced the name meanwhile).
bool SameFile(int fd, const std::string& p) {
  struct stat a, b;
  return fstat(fd, &a) == 0 && ::lstat(p.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
}  // namespace

bool HoldFile(int fd, const std::u16string& path) {
  // A shared hold: the holder may still read the file through File (which shares with readers),
  // while a sweep, which needs the file for itself, leaves it.
  return fd >= 0 && flock(fd, LOCK_SH | LOCK_NB) == 0 && SameFile(fd, Sys(path));
}

void RemoveUnheldFiles(const std::u16string& folder, bool (*own)(std::string_view name)) {
  const std::string f = Sys(folder);
  DIR* d = ::opendir(f.c_str());
  if (!d) return;
  std::vector<std::string> found;
  while (struct dirent* e = ::readdir(d)) {
    if (own(e->d_name)) found.push_back(f + (f.empty() || f.back() != '/' ? "/" : "") + e->d_name);
  }
  ::closedir(d);
  for (const std::string& p : found) RemoveIfUnheld(p);
}

File::~File() { Close(); }

bool File::OpenReplace(const std::u16string& path) {
  m_target = ResolveLinks(Sys(path));
  struct stat old;
  if (::stat(m_target.c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode)) {
      m_replaceError = ReplaceError::Failed;
      return false;
    }
    // The old file's own lock, held until the rename: a writer that holds it keeps writing to
    // this file, so replacing it would send that writer's later data to a deleted file; and a
    // second writer of the same file is refused, as for any file open for writing.
    m_lockFd = ::open(m_target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_lockFd >= 0 && flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
      m_replaceError = errno == EWOULDBLOCK ? ReplaceError::Locked : ReplaceError::Failed;
      DropReplace();
      return false;
    }
    m_hadOld = true;
    m_oldMode = old.st_mode & 07777;
    m_oldGroup = old.st_gid;
  }
  RemoveStaleTemporaries(m_target);
  // A new file gets the mode the umask gives; a replaced one is private until it takes the old
  // file's mode at Commit.
  mode_t create = m_hadOld ? 0600 : 0666;
  bool folderRefused = false;
  for (int i = 0; i < kTempNames && m_fd < 0 && !folderRefused; ++i) {
    std::string candidate = m_target + ".~" + std::to_string(i);
    int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, create);
    if (fd < 0) {
      folderRefused = errno != EEXIST;
      continue;
    }
    // Holding the temporary locked marks it as live for other writers' clean-up; one of them
    // may have removed it between creation and lock, then try the next name.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, candidate)) {
      m_fd = fd;
      m_temp = candidate;
    } else {
      ::close(fd);
    }
  }
  if (m_fd < 0) {
    m_replaceError = folderRefused ? ReplaceError::Failed : ReplaceError::NoTempName;
    DropReplace();
    return false;
  }
  return true;
}

void File::DropReplace() {
  if (!m_temp.empty()) ::unlink(m_temp.c_str());
  if (m_lockFd >= 0) ::close(m_lockFd);
  m_lockFd = -1;
  m_temp.clear();
  m_target.clear();
  m_hadOld = false;
  m_written = m_started = 0;
}

bool File::Commit() {
  if (m_fd < 0 || m_temp.empty()) return false;
  bool ok = !m_writeFailed;
  if (ok && m_hadOld) {
    // The group first: changing it may clear set-id bits that the mode then restores.
    if (::fchown(m_fd, uid_t(-1), gid_t(m_oldGroup)) != 0) {
      // Not a member of that group: the file keeps this user's group.
    }
    ok = ::fchmod(m_fd, mode_t(m_oldMode)) == 0;
  }
  ok = ok && ::fsync(m_fd) == 0;
  ok = (::close(m_fd) == 0) && ok;
  m_fd = -1;
  ok = ok && ::rename(m_temp.c_str(), m_target.c_str()) == 0;
  if (ok) {
    m_temp.clear();
    if (m_hadOld && m_lockFd >= 0) {
      CloseReplaced(m_lockFd);
      m_lockFd = -1;
    }
    int dir = ::open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }
  m_replaceError = ok ? ReplaceError::None : ReplaceError::Failed;
  DropReplace();
  return ok;
}

bool File::Open(const std::u16string& path, Mode mode) {
  Close();
  m_writeFailed = false;
  m_replaceError = ReplaceError::None;
  if (path.empty()) {
    m_replaceError = ReplaceError::Failed;
    return false;
  }
  std::string p = Sys(path);
  int flags = O_CLOEXEC;
  switch (mode) {
    case Replace: return OpenReplace(path);
    case ForRead: flags |= O_RDONLY; break;
    case CreateAlways: flags |= O_RDWR | O_CREAT; break;
    case ReadWrite: flags |= O_RDWR; break;
    case OpenOrCreate: flags |= O_RDWR | O_CREAT; break;
  }
  // Paths come from books and lists too: a FIFO or a device named there would block in open()
  // (or read forever), so the name is opened without waiting, and anything but a regular file is
  // refused before a byte is read.
  int fd = ::open(p.c_str(), flags | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return false;
  }
  // Readers share, writers need the file for themselves.
  int lock = (mode == ForRead) ? LOCK_SH : LOCK_EX;
  if (flock(fd, lock | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  if (mode == CreateAlways && ftruncate(fd, 0) != 0) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  return true;
}

void File::Close() {
  if (m_fd >= 0) {
    flock(m_fd, LOCK_UN);
    ::close(m_fd);
    m_fd = -1;
  }
  DropReplace();  // a replace not committed leaves the old file as it was
}

long long File::Read(void* buf, size_t n) {
  if (m_fd < 0) return -1;
  size_t done = 0;
  char* b = static_cast<char*>(buf);
  while (done < n) {
    ssize_t r = ::read(m_fd, b + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    done += size_t(r);
  }
  return (long long)done;
}

bool File::Write(const void* buf, size_t n) {
  if (m_fd < 0) return false;
  size_t done = 0;
  const char* b = static_cast<const char*>(buf);
  while (done < n) {
    ssize_t r = ::write(m_fd, b + done, n - done);
    if (r < 0) {
      if (errno == EINTR) continue;
      m_writeFailed = true;
      return false;
    }
    done += size_t(r);
  }
  if (!m_temp.empty()) {
    m_written += (long long)n;
#ifdef __linux__
    // Only a hint: Commit still flushes everything before the rename.
    if (m_written - m_started >= kWriteBehindBytes) {
      ::sync_file_range(m_fd, m_started, 0, SYNC_FILE_RANGE_WRITE);
      m_started = m_written;
    }
#endif
  }
  return true;
}

long long File::Seek(long long offset, int whence) {
  if (m_fd < 0) return -1;
  int w = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(m_fd, offset, w);
  return r < 0 ? -1 : (long long)r;
}

long long File::Tell() const {
  if (m_fd < 0) return -1;
  return (long long)::lseek(m_fd, 0, SEEK_CUR);
}

long long File::Size() const {
  if (m_fd < 0) return -1;
  struct stat st;
  if (fstat(m_fd, &st) != 0) return -1;
  return (long long)st.st_size;
}

bool File::Flush() { return m_fd >= 0 && ::fsync(m_fd) == 0; }

PathKind GetPathKind(const std::u16string& path) {
  struct stat st;
  if (path.empty() || ::stat(Sys(path).c_str(), &st) != 0) return PathKind::Missing;
  if (S_ISREG(st.st_mode)) return PathKind::File;
  if (S_ISDIR(st.st_mode)) return PathKind::Folder;
  return PathKind::Other;
}

bool FileExists(const std::u16string& path) { return GetPathKind(path) == PathKind::File; }
bool FolderExists(const std::u16string& path) { return GetPathKind(path) == PathKind::Folder; }

long long ModifiedTime(const std::u16string& path) {
  struct stat st;
  if (::stat(Sys(path).c_str(), &st) != 0) return -1;
  return (long long)st.st_mtime;
}

long long FileSize(const std::u16string& path) {
  struct stat st;
  if (::stat(Sys(path).c_str(), &st) != 0) return -1;
  return (long long)st.st_size;
}

bool CopyFile(const std::u16string& src, const std::u16string& dst, bool failIfExists) {
  if (failIfExists && GetPathKind(dst) != PathKind::Missing) return false;
  std::string data;
  if (!ReadWholeFile(src, data)) return false;
  if (!WriteFileAtomic(dst, data.data(), data.size())) return false;
  struct stat st;
  if (::stat(Sys(src).c_str(), &st) == 0) {
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    utimensat(AT_FDCWD, Sys(dst).c_str(), times, 0);
  }
  return true;
}

bool MoveFile(const std::u16string& src, const std::u16string& dst) {
  if (GetPathKind(dst) != PathKind::Missing) return false;  // the platform's move never replaces
  if (::rename(Sys(src).c_str(), Sys(dst).c_str()) == 0) return true;
  if (errno != EXDEV) return false;
  return CopyFile(src, dst, true) && DeleteFile(src);
}

bool DeleteFile(const std::u16string& path) {
  if (GetPathKind(path) != PathKind::File) return false;
  return ::unlink(Sys(path).c_str()) == 0;
}

bool CreateNewFile(const std::u16string& path) {
  if (path.empty()) return false;
  int fd = ::open(Sys(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool MakeFolder(const std::u16string& path) {
  if (FolderExists(path)) return true;
  return ::mkdir(Sys(path).c_str(), 0755) == 0 || FolderExists(path);
}

bool MakeFolders(const std::u16string& path) {
  if (path.empty()) return false;
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == u'/') {
      std::u16string part = path.substr(0, i);
      if (!part.empty() && !FolderExists(part) && !MakeFolder(part)) return false;
    }
  }
  return FolderExists(path);
}

std::vector<std::u16string> ListFolder(const std::u16string& path) {
  std::vector<std::u16string> names;
  DIR* d = ::opendir(Sys(path).c_str());
  if (!d) return names;
  while (struct dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    names.push_back(FromUtf8(n));
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

bool FolderWritable(const std::u16string& path) {
  return FolderExists(path) && ::access(Sys(path).c_str(), W_OK) == 0;
}

bool WriteFileAtomic(const std::u16string& path, const void* data, size_t n, ReplaceError* why) {
  File f;
  bool ok = f.Open(path, File::Replace) && f.Write(data, n) && f.Commit();
  if (why) *why = ok ? ReplaceError::None : f.LastReplaceError() == ReplaceError::None ? ReplaceError::Failed
                                                                                      : f.LastReplaceError();
  return ok;
}

bool ReadWholeFile(const std::u16string& path, std::string& out, long long maxBytes) {
  File f;
  if (!f.Open(path, File::ForRead)) return false;
  long long size = f.Size();
  if (size < 0 || (maxBytes >= 0 && size > maxBytes)) return false;
  out.resize(size_t(size));
  long long r = f.Read(out.data(), out.size());
  if (r < 0) return false;
  out.resize(size_t(r));
  return true;
}

namespace {
std::mutex g_folderMutex;
std::u16string g_programFolderOverride;
std::u16string WithSlash(std::u16string s) {
  if (s.empty() || s.back() != u'/') s += u'/';
  return s;
}
}  // namespace

std::u16string ProgramFolder() {
  {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    if (!g_programFolderOverride.empty()) return g_programFolderOverride;
  }
  char buf[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return u"./";
  std::string p(buf, size_t(n));
  size_t slash = p.rfind('/');
  return WithSlash(FromUtf8(slash == std::string::npos ? std::string(".") : p.substr(0, slash)));
}

void SetProgramFolderForTests(const std::u16string& folder) {
  std::lock_guard<std::mutex> lock(g_folderMutex);
  g_programFolderOverride = folder.empty() ? folder : WithSlash(folder);
}

std::u16string TempFolder() {
  const char* t = std::getenv("TMPDIR");
  return WithSlash(FromUtf8(t && *t ? t : "/tmp"));
}

std::u16string UserConfigFolder() {
  const char* x = std::getenv("XDG_CONFIG_HOME");
  if (x && *x) return WithSlash(FromUtf8(x));
  const char* h = std::getenv("HOME");
  return WithSlash(FromUtf8(std::string(h && *h ? h : "/tmp") + "/.config"));
}

long long NowSeconds() { return (long long)std::time(nullptr); }

LocalTime Now() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  time_t t = tv.tv_sec;
  struct tm tmv;
  localtime_r(&t, &tmv);
  return LocalTime{tmv.tm_year + 1900, tmv.tm_mon + 1, tmv.tm_mday, tmv.tm_hour, tmv.tm_min,
                   tmv.tm_sec,         tmv.tm_wday,    int(tv.tv_usec / 1000)};
}

}  // namespace plat
