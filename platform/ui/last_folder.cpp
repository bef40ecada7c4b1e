/*
 * Keeps one folder per dialog kind in an array that lives for the whole run. Remember fills a
 * kind's slot, Folder and StartPath read it, and ForgetAll empties every slot. A kind past Program
 * would make at() throw std::out_of_range.
 */
#include "platform/ui/last_folder.h"

#include <QDir>
#include <QFileInfo>
#include <array>

namespace plat {

namespace {
// Program is the last kind.
constexpr size_t kKinds = static_cast<size_t>(FileDialogKind::Program) + 1;
std::array<QString, kKinds>& Folders() {
  static std::array<QString, kKinds> folders;
  return folders;
}
QString& FolderOf(FileDialogKind kind) { return Folders().at(static_cast<size_t>(kind)); }
}  // namespace

QString LastFolder::Folder(FileDialogKind kind, const QString& fallback) {
  const QString& folder = FolderOf(kind);
  return folder.isEmpty() ? fallback : folder;
}

QString LastFolder::StartPath(FileDialogKind kind, const QString& proposed, const QString& fallback) {
  // A proposed path with a slash already names its folder and is returned as it is: "a/b.kav"
  // stays, while "b.kav" is joined to the kind's folder.
  if (proposed.contains(QLatin1Char('/'))) return proposed;
  const QString folder = Folder(kind, fallback);
  // With no remembered folder and no fallback, the proposal goes through unchanged, even when it
  // is empty.
  if (folder.isEmpty()) return proposed;
  return proposed.isEmpty() ? folder : QDir(folder).filePath(proposed);
}

void LastFolder::Remember(FileDialogKind kind, const QString& chosen) {
  if (!chosen.isEmpty()) FolderOf(kind) = QFileInfo(chosen).absolutePath();
}

void LastFolder::ForgetAll() {
  for (QString& folder : Folders()) folder.clear();
}

}  // namespace plat
