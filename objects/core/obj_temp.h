// The picture copies of image objects: fresh files in a folder of this program's own under the
// temporary folder (made once, readable by the user alone), never in the shared folder itself,
// so no other user can foresee, plant or read them. The folder's name carries the process id, so
// that the folders of processes that ended without removing theirs can be found and removed.
#pragma once
#include <string>

namespace objtemp {
// A new empty file "kav" + yyyymmdd + counter + extension in the private folder; empty on failure.
std::u16string MakePictureFileName(const char16_t* extension = u".jpg");
// The private folder (made on first use), with a trailing "/"; empty when it cannot be made.
const std::u16string& PictureFolder();
// Makes the private folder again when something removed it; false when it is missing or no
// longer this user's private folder.
bool RemakePictureFolder();
// True when the path names a file inside the private folder.
bool InPictureFolder(const std::u16string& path);
// Removes, from the folder given (the temporary folder when empty), the picture folders of this
// user whose process no longer runs; the number removed.
int RemoveAbandonedFolders(const std::u16string& parent = {});
}  // namespace objtemp
