#include "macrocommon/macro_file_reader.h"

#include <cstring>

#include "core/file.h"
#include "macrocommon/messages.h"

namespace {

// A text record of at most `limit` characters: the header is read and its length checked before
// the body is, the body must hold the terminating NUL, and control characters are refused except
// CR LF pairs when allowCrLf is set.
bool ReadLimitedText(CMyFile& f, uint16_t tag, uint32_t limit, bool allowCrLf, std::u16string* out) {
  uint8_t header[8];
  if (f.Read(header, 8) != 8) return false;
  const uint32_t length = le::GetU32(header + 4);
  if (le::GetU16(header) != tag || length < 2 || length % 2 != 0 || length > 2 * (limit + 1)) return false;
  const uint8_t* body = f.ReadBlock(length);
  if (!body) return false;
  std::u16string text(length / 2, u'\0');
  std::memcpy(text.data(), body, length);
  const size_t nul = text.find(u'\0');
  if (nul == std::u16string::npos) return false;
  text.resize(nul);
  if (text.size() > limit) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] >= 32) continue;
    if (allowCrLf && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      ++i;
      continue;
    }
    return false;
  }
  if (out) *out = std::move(text);
  return true;
}

}  // namespace

int ReadMacroFileHeader(CMyFile& f, std::u16string* message) {
  uint8_t header[12];
  if (f.Read(header, sizeof header) < sizeof header) {
    *message = kMsgMacroFileBad;
    return -1;
  }
  // The magic is a wide text of at most three characters in 8 bytes.
  char16_t magic[5] = {};
  std::memcpy(magic, header, 8);
  if (std::u16string_view(magic) != kMacroFileMagic) {
    *message = kMsgMacroFileNotMacro;
    return -1;
  }
  return 0;
}

int ReadMacroCompileInfo(CMyFile& f, MacroCompileInfo* info) {
  const uint8_t* body = f.ReadRecord(kRecMacroCompileInfo, sizeof(MacroCompileInfo));
  if (!body) return -10;
  std::memcpy(info, body, sizeof *info);
  return 0;
}

int CheckMacroCompileInfo(const MacroCompileInfo& info, std::u16string* message) {
  if (info.version != kMacroCodeVersion) {
    *message = kMsgMacroOldVersion;
    return -2;
  }
  if (info.errorFlag == -1) {
    *message = kMsgMacroCompileError;
    return -2;
  }
  return 0;
}

int ReadMacroDescription(CMyFile& f, std::u16string* text) {
  return ReadLimitedText(f, kRecMacroDescription, kMacroMaxDescription, true, text) ? 0 : -11;
}

int ReadMacroSourcePath(CMyFile& f, std::u16string* text) {
  return ReadLimitedText(f, kRecMacroSourcePath, kMacroMaxSourcePath, false, text) ? 0 : -13;
}

int ReadMacroRecord(CMyFile& f, MacroRecord* record, std::u16string* message) {
  uint8_t header[8];
  if (f.Read(header, 8) < 8) return -10;
  record->tag = le::GetU16(header);
  record->length = le::GetU32(header + 4);
  record->body = nullptr;
  // Section headers count the records that follow them; those are read one by one.
  if (record->tag == kRecMacroConstSection || record->tag == kRecMacroCodeSection) return 0;
  if (record->length > kMacroMaxRecordBody) return -11;
  record->body = f.ReadBlock(record->length);
  if (!record->body) {
    *message = kMsgMacroNoMemory;
    return -1;
  }
  return 0;
}
