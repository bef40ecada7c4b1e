/*
 * Loads a macro source into the lexer's token list. OpenSource opens a file in the given code
 * unless a byte-order mark names another. LoadSource then resets the lexer and passes each line
 * on. A "#include" line is replaced by the lines of the file IncludeFile finds, and their tokens
 * take the include line's number. The onOpened callback runs between a successful open and the
 * reset, and include files may not include again.
 */
#include "macrotool/core/source_loader.h"

#include "core/file.h"
#include "macrotool/core/tool_options.h"
#include "core/paths.h"
#include "platform/base/files.h"

namespace kavmacro {

namespace {
std::u16string CodePageText(int code, bool bom) {
  const std::u16string mark = bom ? u"(BOM有り)" : u"(BOM無)";
  switch (code) {
    case kMoziUtf16LE: return u"文字コード：UTF16" + mark;
    case kMoziUtf8: return u"文字コード：UTF8" + mark;
    case kMoziAnsi: return u"文字コード：SHIFT_JIS";
    default: return u"文字コード：不明";
  }
}

// Keeps the trailing separator: "a/b/m.ksm" gives "a/b/". With no separator, the first include
// candidate is the bare name.
std::u16string FolderOf(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"/\\");
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

const char16_t* SkipSpacesAndTabs(const char16_t* p) {
  while (*p == u' ' || *p == u'\t') ++p;
  return p;
}

// Opens a source with the code of texts without mark and lets a byte-order mark decide;
// the file's code, or -1 when it cannot be opened.
int OpenSource(CMyFile& file, const std::u16string& path, int moziCode) {
  if (FileExistKind(path) != 1 || file.Open(path, 0, moziCode) != 0) return -1;
  const int bom = file.DetectCharCode();
  if (bom < 0) return moziCode;
  file.SetCharCode(bom);  // a UTF-16 big-endian mark has no reader: it is reported as unknown
  return bom;
}
}  // namespace

// Without the global object, a temporary CMyGlobal supplies the code.
int GetSourceMoziCode() { return SourceMoziCode(g_pGlobal ? g_pGlobal->GetMoziCode() : CMyGlobal().GetMoziCode()); }

// The '#' must be the first character, and the word must match exactly. "#include "a"" returns the
// blank before the quote, while "#includes" gives null.
const char16_t* MacroSourceLoader::MatchDirective(const char16_t* line, std::u16string_view word) {
  if (!line || line[0] != u'#') return nullptr;
  const char16_t* p = line + 1;
  for (char16_t c : word) {
    if (*p != c) return nullptr;
    ++p;
  }
  if (*p == 0 || *p == u' ' || *p == u'\t' || *p == u'\r' || *p == u'\n') return p;
  return nullptr;
}

void MacroSourceLoader::CopyTokens(std::vector<std::u16string>& tokens, std::vector<int>& lines) const {
  const int n = m_word.GetTokenCount();
  tokens.resize(n);
  lines.resize(n);
  for (int i = 0; i < n; ++i) {
    tokens[i] = m_word.GetToken(i);
    lines[i] = m_word.GetTokenLine(i);
  }
}

int MacroSourceLoader::LoadSource(const std::u16string& path, int moziCode, const std::function<void()>& onOpened) {
  m_errorText.clear();
  m_codePageText.clear();
  CMyFile file(FileFlavor::KavMacro);
  const int code = OpenSource(file, path, moziCode);
  if (code < 0) {
    m_errorText = u"ファイルの読み込みに失敗しました。";
    return -1;
  }
  m_sourcePath = path;
  // The caller's code, not the detected one, is kept, so each include file gets the same default
  // and its own mark test.
  m_moziCode = moziCode;
  m_codePageText = CodePageText(code, file.BomDetected());
  if (onOpened) onOpened();
  m_word.ResetTokens(0, true);

  while (file.ReadLine(0) > 0) {
    const char16_t* line = file.GetLineField(0);
    if (const char16_t* rest = MatchDirective(line, u"include")) {
      if (IncludeFile(SkipSpacesAndTabs(rest)) != 0) return -1;
      // Included lines do not advance the line number, so this empty line moves it past the
      // "#include" line.
      m_word.TokenizeLine(u"", 0);
      continue;
    }
    m_word.TokenizeLine(line, 0);
  }
  m_word.FinishTokens();
  return 0;
}

std::u16string MacroSourceLoader::FindIncludeFile(const char16_t* text) {
  if (*text != u'"') {
    m_errorText = u"#includeの指定が不正です。";
    return {};
  }
  std::u16string name;
  for (const char16_t* p = text + 1; *p && *p != u'"'; ++p) name += *p;  // a missing close is accepted
  // The limit applies before ".ksh" is added: "lib" becomes "lib.ksh", while a name with a dot
  // such as "lib.txt" is kept as written.
  if (name.size() > static_cast<size_t>(kIncludeNameMax)) {
    m_errorText = u"includeファイルの名前が長すぎます。";
    return {};
  }
  // Only a plain file name is looked up, in the two folders: no folders, no way out of them.
  bool bad = name.empty() || name.find(u"..") != std::u16string::npos;
  for (char16_t c : name) bad = bad || c == u'/' || c == u'\\' || c < 32;
  if (bad) {
    m_errorText = u"#includeの指定が不正です。";
    return {};
  }
  if (name.find(u'.') == std::u16string::npos) name += u".ksh";
  // The source's folder is searched before the application's macro folder, and the first existing
  // file wins.
  for (const std::u16string& candidate : {FolderOf(m_sourcePath) + name, AppFilePath(u"macro/" + name)}) {
    if (!candidate.empty() && FileExistKind(candidate) == 1) return candidate;
  }
  m_errorText = u"#includeファイルが存在しません。";
  return {};
}

int MacroSourceLoader::IncludeFile(const char16_t* text) {
  const std::u16string path = FindIncludeFile(text);
  if (path.empty()) return -1;
  CMyFile file(FileFlavor::KavMacro);
  if (OpenSource(file, path, m_moziCode) < 0) {
    m_errorText = u"#includeファイルの読み込みに失敗しました。";
    return -1;
  }
  while (file.ReadLine(0) > 0) {
    const char16_t* line = file.GetLineField(0);
    if (MatchDirective(line, u"include")) {
      m_errorText = u"#includeは親ファイルでのみ指定可です。";
      return -1;
    }
    m_word.TokenizeLine(line, 1);
  }
  return 0;
}

}  // namespace kavmacro
