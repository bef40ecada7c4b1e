// Temporary files of the program's own outside File::Replace (a print's PDF, say) are held while
// they are in use; one that nobody holds was left by a process that died (a crash, kill -9, a
// power cut) and may be removed by the next one. File::Replace's "NAME.~N" temporaries follow
// the same rule.
#pragma once
#include <string>
#include <string_view>

namespace plat {

// Holds the file open on fd for this process (an advisory shared lock that ends with the process;
// the file can still be read and written) and checks that path still names it: false when a
// sweep removed the name meanwhile.
bool HoldFile(int fd, const std::u16string& path);
// Removes the regular files of folder whose names own accepts and that no process holds.
void RemoveUnheldFiles(const std::u16string& folder, bool (*own)(std::string_view name));

}  // namespace plat
