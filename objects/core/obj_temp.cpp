#include "objects/core/obj_temp.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "platform/base/files.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace objtemp {

namespace {
std::u16string g_folder;
std::once_flag g_once;
int g_counter = 0;

void RemoveFolderAtExit() {
  // Only an empty folder goes: pictures of books still open elsewhere are never taken away.
  if (!g_folder.empty()) ::rmdir(plat::ToUtf8(g_folder).c_str());
}
}  // namespace

const std::u16string& PictureFolder() {
  std::call_once(g_once, [] {
    std::string pattern = plat::ToUtf8(plat::TempFolder()) + "kaved-pictures-XXXXXX";
    // mkdtemp makes the folder with mode 0700 under a name nobody could take beforehand.
    if (char* made = ::mkdtemp(pattern.data())) {
      g_folder = plat::FromUtf8(made) + u"/";
      std::atexit(RemoveFolderAtExit);
    }
  });
  return g_folder;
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

}  // namespace objtemp
