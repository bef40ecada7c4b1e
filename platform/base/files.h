// Files and folders in place of the platform's file services. Paths are UTF-16 in the program
// and UTF-8 at the system boundary; "/" separates folders.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Why replacing a file failed.
enum class ReplaceError {
  None,
  Locked,      // another writer holds the old file with its exclusive lock
  NoTempName,  // every temporary name beside the file is taken by a live writer
  Failed,      // the folder refused the temporary, or writing, flushing or renaming failed
};

// An open file handle with the platform's sharing: a file open for writing is locked for
// exclusive use (advisory lock) so that a second writer fails at open time.
//
// Replace opens a temporary "NAME.~N" beside the file (beside a symbolic link's target, so the
// link stays a link) and holds the old file's exclusive lock until Commit; Commit gives the temporary
// the old file's mode and group and renames it over the file. Closing without Commit, or a
// failed Commit, removes the temporary and leaves the old file as it was. Temporaries of that
// naming that no writer holds are left-overs of a killed save and are removed on the way.
// The disk starts writing a temporary's data while it is still being written, so that Commit's
// flush waits for the last part only; and the replaced file's blocks are given back after Commit
// has returned, on a thread of its own.
class File {
 public:
  enum Mode { ForRead, CreateAlways, ReadWrite, OpenOrCreate, Replace };
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens the file; false when it cannot be opened (missing, no permission, locked, a folder).
  // Only a regular file opens: a FIFO, a device or a socket is refused at once, never waited on,
  // so every reader of a path taken from a book or a list goes through here.
  bool Open(const std::u16string& path, Mode mode);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  // Reads up to n bytes; returns the count read (0 at the end), -1 on an error.
  long long Read(void* buf, size_t n);
  // Writes all n bytes; false on a short write or an error.
  bool Write(const void* buf, size_t n);
  // Seeks from the start (whence 0), the current position (1) or the end (2); returns the new
  // position or -1.
  long long Seek(long long offset, int whence = 0);
  long long Tell() const;
  long long Size() const;
  // Flushes the written data to the disk.
  bool Flush();
  // Replace mode: puts the written content in place of the file; false (and the old file kept)
  // when any write failed or the replace itself failed. The handle is closed afterwards.
  bool Commit();
  // Open in Replace mode and not yet committed.
  bool IsReplacing() const { return !m_temp.empty(); }
  // Why the last Open or Commit in Replace mode failed.
  ReplaceError LastReplaceError() const { return m_replaceError; }

 private:
  bool OpenReplace(const std::u16string& path);
  void DropReplace();

  int m_fd = -1;
  bool m_writeFailed = false;
  ReplaceError m_replaceError = ReplaceError::None;
  // Replace mode: the file replaced (links resolved), the temporary, and the old file's lock.
  std::string m_target, m_temp;
  int m_lockFd = -1;
  bool m_hadOld = false;
  // Replace mode: bytes written to the temporary, and how many of them the disk was asked to
  // start writing.
  long long m_written = 0;
  long long m_started = 0;
  unsigned m_oldMode = 0;
  unsigned m_oldGroup = 0;
};

enum class PathKind { Missing, File, Folder, Other };

PathKind GetPathKind(const std::u16string& path);
bool FileExists(const std::u16string& path);    // a regular file
bool FolderExists(const std::u16string& path);
// Modification time in seconds since the epoch; -1 when missing.
long long ModifiedTime(const std::u16string& path);
long long FileSize(const std::u16string& path);
// Copies src over dst (failIfExists refuses an existing dst), keeping the modification time.
bool CopyFile(const std::u16string& src, const std::u16string& dst, bool failIfExists = false);
bool MoveFile(const std::u16string& src, const std::u16string& dst);
bool DeleteFile(const std::u16string& path);
// Creates an empty file that did not exist (never opens or follows an existing name or link).
bool CreateNewFile(const std::u16string& path);
// Creates one folder; true when it exists afterwards.
bool MakeFolder(const std::u16string& path);
// Creates a folder and its missing parents.
bool MakeFolders(const std::u16string& path);
// Names (not paths) of the entries of a folder, without "." and ".."; sorted by name.
std::vector<std::u16string> ListFolder(const std::u16string& path);
// True when the folder may be written by this process.
bool FolderWritable(const std::u16string& path);

// Writes bytes to path so that the old file is replaced only after the new content is complete
// (File::Replace): every file the programs write goes through this or File::Replace.
bool WriteFileAtomic(const std::u16string& path, const void* data, size_t n,
                     ReplaceError* why = nullptr);
// Reads a whole (small) file; false when it cannot be read or holds more than maxBytes.
bool ReadWholeFile(const std::u16string& path, std::string& out, long long maxBytes = -1);

// The folder of the running executable, with a trailing "/".
std::u16string ProgramFolder();
// Override for tests (empty restores the real one).
void SetProgramFolderForTests(const std::u16string& folder);
// $TMPDIR or /tmp, with a trailing "/".
std::u16string TempFolder();
// $XDG_CONFIG_HOME or ~/.config, with a trailing "/" (the roaming application-data folder).
std::u16string UserConfigFolder();

// Seconds since the epoch, and the local broken-down time.
long long NowSeconds();
struct LocalTime {
  int year, month, day, hour, minute, second, weekday /*0 Sunday*/, millisecond;
};
LocalTime Now();

}  // namespace plat
