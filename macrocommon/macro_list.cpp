/*
 * Converts the registered-macro list between file bytes and names, using a byte-order mark to
 * choose the encoding and remembering it for the write-back. Load and save sit on top of that
 * conversion. The remaining functions carry a rename or delete into the run lists, the user keys
 * and the compiled file. Name comparisons everywhere ignore ASCII case only.
 */
#include "macrocommon/macro_list.h"

#include "core/global.h"
#include "core/line.h"
#include "core/paths.h"
#include "macrocommon/text_bytes.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

namespace {

constexpr int kRunListBlock = 2048;
// Slots tried when following a rename; the ten run lists in practice.
constexpr int kRunListSlotsTried = 20;
// User keys Ctrl+1 .. Ctrl+9.
constexpr int kUserKeysUsed = 9;

// CR LF counts as one break, while CR or LF alone each end a line. "a\r\n\nb" gives "a", "", "b",
// and a trailing break adds nothing. Empty text gives no names.
std::vector<std::u16string> SplitLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r' && text[i] != u'\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// substr clamps, so bytes shorter than the mark simply compare unequal.
bool StartsWith(std::string_view bytes, std::string_view mark) {
  return bytes.substr(0, mark.size()) == mark;
}

constexpr std::string_view kBomUtf8 = "\xEF\xBB\xBF";
constexpr std::string_view kBomUtf16Le = "\xFF\xFE";
constexpr std::string_view kBomUtf16Be = "\xFE\xFF";

}  // namespace

// The mark is stripped before decoding. The three marks share no prefix, so the order of the
// checks does not matter.
MacroNameList DecodeMacroList(std::string_view bytes) {
  MacroNameList list;
  std::u16string text;
  if (StartsWith(bytes, kBomUtf8)) {
    list.encoding = MacroListEncoding::Utf8Bom;
    text = plat::FromUtf8(bytes.substr(kBomUtf8.size()));
  } else if (StartsWith(bytes, kBomUtf16Le)) {
    list.encoding = MacroListEncoding::Utf16LeBom;
    text = DecodeUtf16Bytes(bytes.substr(kBomUtf16Le.size()), false);
  } else if (StartsWith(bytes, kBomUtf16Be)) {
    list.encoding = MacroListEncoding::Utf16BeBom;
    text = DecodeUtf16Bytes(bytes.substr(kBomUtf16Be.size()), true);
  } else {
    // Without a mark the encoding stays Ansi from the default.
    plat::FromCp932(bytes, text);
  }
  list.names = SplitLines(text);
  return list;
}

std::string EncodeMacroList(const MacroNameList& list) {
  std::u16string text;
  // Every name, the last included, gets CR LF, so decoding the result gives back the same names.
  // An empty list yields only the mark, or no bytes for Ansi.
  for (const std::u16string& name : list.names) text += name + u"\r\n";
  std::string out;
  switch (list.encoding) {
    case MacroListEncoding::Utf8Bom:
      out = std::string(kBomUtf8) + plat::ToUtf8(text);
      break;
    case MacroListEncoding::Utf16LeBom:
    case MacroListEncoding::Utf16BeBom: {
      const bool big = list.encoding == MacroListEncoding::Utf16BeBom;
      out = std::string(big ? kBomUtf16Be : kBomUtf16Le);
      AppendUtf16Bytes(out, text, big);
      break;
    }
    case MacroListEncoding::Ansi:
      plat::ToCp932(text, out);
      break;
  }
  return out;
}

int LoadMacroList(const std::u16string& path, MacroNameList& list) {
  // A missing file resets the encoding too, so the next save writes Ansi.
  if (plat::GetPathKind(path) == plat::PathKind::Missing) {
    list = MacroNameList{};
    return 0;
  }
  std::string bytes;
  // On a read failure the caller's list is left untouched.
  if (!plat::ReadWholeFile(path, bytes)) return -1;
  list = DecodeMacroList(bytes);
  return 0;
}

int SaveMacroList(const std::u16string& path, const MacroNameList& list) {
  const std::string bytes = EncodeMacroList(list);
  return plat::WriteFileAtomic(path, bytes.data(), bytes.size()) ? 0 : -1;
}

int FindMacroName(const std::vector<std::u16string>& names, std::u16string_view name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (plat::StrICmpAscii(names[i], name) == 0) return static_cast<int>(i);
  return -1;
}

int RenameInRunList(const std::u16string& path, std::u16string_view name,
                    const std::u16string* newName) {
  // A run list that cannot be loaded, a missing one included, returns -1 before anything is saved.
  CMyLine list(kRunListBlock);
  if (list.LoadFromFile(path) < 0) return -1;
  for (int i = 0; i < list.GetCount(); ++i) {
    // The break after the first match keeps later equal names. It also avoids walking on after
    // DeleteLine has shifted the indexes.
    if (plat::StrICmpAscii(plat::View(list.GetString(i)), name) != 0) continue;
    if (!newName) {
      list.DeleteLine(i);
    } else if (list.SetString(i, newName->c_str()) != 1) {
      return -1;
    }
    break;
  }
  // The list is saved even when no name matched.
  return list.SaveToFile(path) < 0 ? -1 : 1;
}

void RenameInRunLists(const std::function<std::u16string(int slot)>& fileName,
                      std::u16string_view name, const std::u16string* newName) {
  for (int slot = 0; slot < kRunListSlotsTried; ++slot) {
    const std::u16string file = fileName(slot);
    // An empty file name ends the scan, whereas an empty path only skips that slot.
    if (file.empty()) return;
    const std::u16string path = AppFilePath(file);
    if (!path.empty()) RenameInRunList(path, name, newName);
  }
}

void ForgetUserKeyMacro(CMyGlobal& global, const std::u16string& name) {
  // Registering the name with an empty text yields its id, or a negative value when nothing can be
  // cleared.
  const int32_t id = global.RegisterUserKeyMacro(name.c_str(), u"");
  if (id < 0) return;
  for (int key = 0; key < kUserKeysUsed; ++key) {
    for (bool shifted : {false, true}) {
      if (global.GetUserKey(key, shifted) == id) global.SetUserKey(key, 0, shifted);
    }
  }
}

bool RenameCompiledMacro(const std::u16string& oldName, const std::u16string& newName) {
  const std::u16string from = AppFilePath(u"build/" + oldName + u".kmc");
  const std::u16string to = AppFilePath(u"build/" + newName + u".kmc");
  if (from.empty() || to.empty()) return false;
  // The same path means nothing to move, which counts as success.
  if (from == to) return true;
  const bool caseOnly = plat::StrICmpAscii(oldName, newName) == 0;
  // Names are looked up with their exact case on this file system, so a change of case moves the
  // file too; never delete "the other" file first, on a case-blind file system it is this one.
  if (caseOnly) return plat::MoveFile(from, to) || plat::FileExists(to);
  // Any existing file of the new name is removed first, so the result is that of the move alone.
  if (plat::FileExists(to)) plat::DeleteFile(to);
  return plat::MoveFile(from, to);
}
