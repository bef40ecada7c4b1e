// array_str_save and array_str_load: a text array to and from list_data/<name>.lst.
#include <string>

#include "core/line.h"
#include "core/paths.h"
#include "macroruntime/builtins_msg.h"
#include "macroruntime/macro.h"
#include "macroruntime/macro_names.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

namespace {

constexpr int kLineBlock = 4096;

}  // namespace

// funcId 153 writes the slot's items, one per line, to list_data/<name>.lst. Any other id loads
// that file into the slot's items.
int MacroMsgBuiltins::ListFile(CMyMacro& m, int funcId, const uint16_t* args, int argc) {
  if (argc < 1 || argc > 2) return Fail(m, -6508);
  const std::u16string name(plat::View(m.GetText(args[0])));
  if (Done(m) != 0) return Done(m);
  // The name is checked before it is joined into a path.
  if (!IsPlainListName(name)) return Fail(m, -6509);
  const std::u16string path = AppFilePath(u"list_data/" + name + u".lst");
  if (path.empty()) return Fail(m, -6509);
  const int slot = argc > 1 ? m.GetInt(args[1]) : 0;
  if (Done(m) != 0) return Done(m);
  // The slot must be 0..4 and created by create_array_str. CheckListSlot has already stored the
  // error code that Done returns.
  if (m.CheckListSlot(slot) != 0) return Done(m);
  std::vector<std::u16string>& items = m.m_stringArrays[slot].items;
  CMyLine lines(kLineBlock);

  if (funcId == 153) {  // array_str_save
    const std::u16string folder = AppFilePath(u"list_data");
    if (folder.empty() || (!plat::FolderExists(folder) && !plat::MakeFolders(folder))) return Fail(m, -6702);
    for (size_t i = 0; i < items.size(); ++i) {
      // A line is accepted only when SetString returns 1; any other result fails the save with
      // -6702.
      if (lines.SetString(static_cast<int>(i), items[i].c_str()) != 1) return Fail(m, -6702);
    }
    if (lines.SaveToFile(path) < 0) return Fail(m, -6702);
    return 0;
  }

  // array_str_load: a missing file empties the slot.
  if (FileExistKind(path) < 1) {
    // The declared size is left as it was; only the stored items go.
    items.clear();
    return 0;
  }
  if (lines.LoadFromFile(path) < 0) return Fail(m, -6702);
  // The items are built apart and moved in at the end, so a load that fails leaves the slot as it
  // was.
  std::vector<std::u16string> loaded;
  loaded.reserve(lines.GetCount());
  for (int i = 0; i < lines.GetCount(); ++i) {
    std::u16string item(plat::View(lines.GetString(i)));
    // A tab becomes a space. Any other control character below 32, except CR and LF, becomes '?'.
    // For example, "a\tb\x01" loads as "a b?".
    for (char16_t& c : item) {
      if (c == u'\t') c = u' ';
      else if (c < 32 && c != u'\r' && c != u'\n') c = u'?';
    }
    loaded.push_back(std::move(item));
  }
  items = std::move(loaded);
  return 0;
}
