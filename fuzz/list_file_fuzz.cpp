// List files (user keys, backup list, recent lists, macro run lists): whatever a file holds, the
// list it gives is saved, and the saved file reads back as the same list.
#include "core/line.h"
#include "fuzz_support.h"

namespace {

bool SameItems(const CMyLine& a, const CMyLine& b) {
  if (a.GetCount() != b.GetCount()) return false;
  for (int i = 0; i < a.GetCount(); ++i) {
    if (std::u16string_view(a.GetString(i)) != std::u16string_view(b.GetString(i))) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string path = fuzz::WriteInput(u"in.dat", data, size);
  CMyLine list(1000);
  if (list.LoadFromFile(path) < 0) return 0;
  // Items holding a line break cannot come back as one item; the reader never makes them.
  const std::u16string saved = fuzz::PathOf(u"saved.dat");
  if (list.SaveToFile(saved) < 0) fuzz::Fail("a loaded list could not be saved");
  CMyLine again(1000);
  if (again.LoadFromFile(saved) < 0) fuzz::Fail("a saved list does not load");
  if (!SameItems(list, again)) fuzz::Fail("list changed across a save and load");
  return 0;
}
