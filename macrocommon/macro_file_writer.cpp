/*
 * WriteMacroFile opens the target with mode 2 and hands it to WriteBody, which writes the header
 * and every record in the fixed order the reader expects. The first failing step returns its own
 * negative code. That code makes the file be discarded, so Close is reached only after a complete
 * body, and its result is returned as is.
 */
#include "macrocommon/macro_file_writer.h"

#include <cstring>

#include "core/file.h"

namespace {

// Each Write call returns 0 on failure. Otherwise its value is added into the total that
// EndSection receives for the section.
int WriteBody(CMyFile& f, const MacroFileContent& c) {
  if (f.WriteHeader(kMacroFileMagic, kMacroFileVersion) == 0) return -2;

  MacroCompileInfo info{};
  info.version = kMacroCodeVersion;
  // Any non-zero compiler error becomes -1, the value CheckMacroCompileInfo refuses to run.
  info.errorFlag = c.errorCode != 0 ? -1 : 0;
  info.flags = (c.headerFlag1 ? kMacroFlagHeader1 : 0) | (c.headerFlag2 ? kMacroFlagHeader2 : 0);
  // At most 21 units are copied, so the zeroed struct always keeps a NUL. A 19-unit time leaves 3
  // zero units behind it.
  const size_t timeLen = std::min<size_t>(c.sourceTime.size(), std::size(info.sourceTime) - 1);
  if (timeLen > 0) std::memcpy(info.sourceTime, c.sourceTime.data(), timeLen * sizeof(char16_t));
  if (f.WriteRecord(kRecMacroCompileInfo, &info, sizeof info) == 0) return -3;
  if (f.WriteTextRecord(kRecMacroDescription, c.description) == 0) return -4;
  if (f.WriteTextRecord(kRecMacroSourcePath, c.sourcePath) == 0) return -5;

  MacroCountInfo counts{};
  counts.lines = static_cast<int32_t>(c.code.size());
  counts.ints = c.ints;
  counts.dbls = c.dbls;
  counts.strs = c.strs;
  counts.dates = c.dates;
  counts.sheets = c.sheets;
  if (f.WriteRecord(kRecMacroCountInfo, &counts, sizeof counts) == 0) return -20;

  // The same offset variable is handed to BeginSection and then to EndSection of the same section.
  // The code section reuses it below.
  uint32_t offset = 0;
  uint32_t total = 0;
  f.BeginSection(kRecMacroConstSection, offset);
  for (const MacroConstant& k : c.constants) {
    const uint32_t a = f.WriteRecord(kRecMacroConstSlot, &k.slot, sizeof k.slot);
    if (a == 0) return -34;
    const uint32_t b = f.WriteTextRecord(kRecMacroConstValue, k.value);
    if (b == 0) return -35;
    total += a + b;
  }
  const uint32_t constEnd = f.WriteTextRecord(kRecMacroConstEnd, kMacroConstEndText);
  if (constEnd == 0) return -36;
  total += constEnd;
  if (f.EndSection(kRecMacroConstSection, total, offset) == 0) return -39;

  f.BeginSection(kRecMacroCodeSection, offset);
  // The total is reset so the code section's length counts only its own records, not the
  // constants.
  total = 0;
  for (const MacroCodeLine& line : c.code) {
    const uint32_t n = static_cast<uint32_t>(line.words.size() * sizeof(uint16_t));
    const uint32_t w = f.WriteRecord(kRecMacroCodeLine, line.words.data(), n);
    if (w == 0) return -45;
    total += w;
  }
  // The end record is written inside the code section and counted in its length.
  const uint32_t end = f.WriteTextRecord(kRecMacroEnd, kMacroEndText);
  if (end == 0) return -46;
  total += end;
  if (f.EndSection(kRecMacroCodeSection, total, offset) == 0) return -49;
  return 0;
}

}  // namespace

int WriteMacroFile(const std::u16string& path, const MacroFileContent& content) {
  CMyFile f;
  if (f.Open(path, 2) != 0) return -1;
  const int rc = WriteBody(f, content);
  if (rc != 0) {
    f.Discard();  // the old file stays as it was
    return rc;
  }
  return f.Close();
}
