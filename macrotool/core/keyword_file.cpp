/*
 * Holds the keyword editor's rows and reads and writes the keyword file. Load starts from the
 * defaults and lets each non-empty file line replace its kind's value. Save writes one UTF-16LE
 * line per kind, so every kind keeps its line position. The two book placeholders are never read
 * from the file and are always written as empty lines.
 */
#include "macrotool/core/keyword_file.h"

#include "core/line.h"
#include "core/paths.h"
#include "platform/base/files.h"

namespace keywordfile {
namespace {

constexpr KeywordRow kRows[] = {
    {kKeywordSheet, u"quit_list()で選択時、キーワード以降から半角スペースまでの値でシート変更", u"KW_SHEET"},
    {kKeywordColumn, u"quit_list()で選択時、キーワード以降の数字位置に列移動", u"KW_COL"},
    {kKeywordRow, u"quit_list()で選択時、キーワード以降の数字位置に行移動", u"KW_ROW"},
    {kKeywordSet, u"quit_list()で選択時、キーワード以降の値をセルにセット", u"KW_SET"},
    {kKeywordCopy, u"quit_list()で選択時、キーワード以降の値をコピー", u"KW_COPY"},
    {kKeywordLineBreak, u"quit_list()で選択時、キーワードを改行文字に置換", u"KW_RET"},
    {kKeywordBookPath, u"開いてるブックのパス", u"KW_BOOK_PATH"},
    {kKeywordBookName, u"開いてるブックのファイル名", u"KW_BOOK_FILE"},
};

constexpr int kListBlock = 4096;

}  // namespace

std::span<const KeywordRow> Rows() { return kRows; }

bool IsPlaceholder(int id) { return id == kKeywordBookPath || id == kKeywordBookName; }

std::u16string DefaultValue(int id) {
  if (IsPlaceholder(id)) return kNotSettable;
  const char16_t* builtIn = MacroKeywordBuiltIn(id);
  return builtIn ? builtIn : u"";
}

Values Load(const std::u16string& path) {
  Values values;
  for (int id = 0; id < kLineCount; ++id) values[id] = DefaultValue(id);
  CMyLine file(kListBlock);
  if (path.empty() || file.LoadFromFile(path) < 0) return values;
  // Only the first kLineCount lines count; when the file is shorter, the remaining kinds keep
  // their defaults.
  const int n = file.GetCount() < kLineCount ? file.GetCount() : kLineCount;
  for (int id = 0; id < n; ++id) {
    if (IsPlaceholder(id)) continue;
    const char16_t* line = file.GetString(id);
    // An empty line keeps the default rather than clearing it.
    if (line[0] != 0) values[id] = line;
  }
  return values;
}

int Save(const std::u16string& path, const Values& values) {
  if (path.empty()) return -1;
  std::string bytes;
  // Writes each UTF-16 unit low byte first, giving little-endian order.
  auto put = [&bytes](char16_t c) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  };
  for (int id = 0; id < kLineCount; ++id) {
    if (!IsPlaceholder(id)) {
      // A line break inside a value would move every later keyword to the wrong line.
      for (char16_t c : values[id]) {
        // A NUL inside a value ends the text written for that value.
        if (c == 0) break;
        if (c != u'\r' && c != u'\n') put(c);
      }
    }
    put(u'\r');
    put(u'\n');
  }
  // On a failed write Save returns -1.
  return plat::WriteFileAtomic(path, bytes.data(), bytes.size()) ? 0 : -1;
}

std::u16string FilePath() { return AppFilePath(kMacroKeywordFile); }

}  // namespace keywordfile
