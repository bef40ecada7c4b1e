// The folder each kind of file dialog starts in: the folder of the file the user last chose with a
// dialog of that kind during this run, as the desktop's own dialogs do. Nothing is saved: a new run
// starts where the caller says (the working folder by default).
#pragma once
#include <QString>

namespace plat {

// The kinds of file dialog; each remembers its own folder (Program stays the last).
enum class FileDialogKind { Book, Import, Export, Picture, Pdf, MacroSource, Program };

class LastFolder {
 public:
  // The kind's folder, or fallback while no file has been chosen with it this run.
  static QString Folder(FileDialogKind kind, const QString& fallback = QString());
  // The path a dialog starts at: proposed as it is when it names a folder of its own, else the
  // file name proposed (may be empty) in Folder(kind, fallback).
  static QString StartPath(FileDialogKind kind, const QString& proposed, const QString& fallback = QString());
  // Remembers the folder of the chosen file; an empty path (a cancelled dialog) changes nothing.
  static void Remember(FileDialogKind kind, const QString& chosen);
  // Forgets every folder, as at the start of a run.
  static void ForgetAll();
};

}  // namespace plat
