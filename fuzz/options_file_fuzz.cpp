// The options files of both programs: whatever a file holds, the options read from it are saved,
// and saving what the saved file gives writes the same bytes again (a save never writes a value
// the next start reads differently).
#include "core/global.h"
#include "fuzz_support.h"
#include "macrotool/core/tool_options.h"

namespace {

template <class Options, class Load, class Save>
void RoundTrip(const char16_t* name, const uint8_t* data, size_t size, Load load, Save save) {
  const std::u16string path = fuzz::WriteInput(name, data, size);
  Options first;
  (first.*load)();
  (first.*save)();
  const std::string once = fuzz::ReadBytes(path);
  Options second;
  (second.*load)();
  (second.*save)();
  if (fuzz::ReadBytes(path) != once) fuzz::Fail("options changed across a save and load");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the program, so both readers share one corpus.
  if (data[0] & 1) {
    RoundTrip<CMyGlobal>(u"KavEd.ini", data + 1, size - 1, &CMyGlobal::LoadIni, &CMyGlobal::SaveIni);
  } else {
    RoundTrip<kavmacro::CMyGlobal>(kavmacro::CMyGlobal::kIniName, data + 1, size - 1,
                                   &kavmacro::CMyGlobal::LoadMacroToolIni,
                                   &kavmacro::CMyGlobal::SaveMacroToolIni);
  }
  return 0;
}
