#include "macrotool/core/source_loader.h"

#include "macrotool/core/source_reader.h"
#include "macrotool/core/tool_options.h"
#include "platform/base/files.h"

namespace kavmacro {

namespace {
enum { kUtf16LE = 0, kUtf8 = 2, kAnsi = 10 };

std::u16string CodePageText(const MacroSourceReader& reader) {
  const std::u16string mark = reader.HasBom() ? u"(BOM有り)" : u"(BOM無)";
  switch (reader.GetCharCode()) {
    case kUtf16LE: return u"文字コード：UTF16" + mark;
    case kUtf8: return u"文字コード：UTF8" + mark;
    case kAnsi: return u"文字コード：SHIFT_JIS";
    default: return u"文字コード：不明";
  }
}

std::u16string FolderOf(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"/\\");
  return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

const char16_t* SkipSpacesAndTabs(const char16_t* p) {
  while (*p == u' ' || *p == u'\t') ++p;
  return p;
}
}  // namespace

int GetSourceMoziCode() { return SourceMoziCode(g_pGlobal ? g_pGlobal->GetMoziCode() : CMyGlobal().GetMoziCode()); }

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
  MacroSourceReader reader;
  if (reader.Open(path, moziCode) != 0) {
    m_errorText = u"ファイルの読み込みに失敗しました。";
    return -1;
  }
  m_sourcePath = path;
  m_moziCode = moziCode;
  reader.DetectBom();
  m_codePageText = CodePageText(reader);
  if (onOpened) onOpened();
  m_word.ResetTokens(0, true);

  std::u16string line;
  while (reader.ReadLine(line)) {
    if (const char16_t* rest = MatchDirective(line.c_str(), u"include")) {
      if (IncludeFile(SkipSpacesAndTabs(rest)) != 0) return -1;
      m_word.TokenizeLine(u"", 0);
      continue;
    }
    m_word.TokenizeLine(line.c_str(), 0);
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
  for (const std::u16string& folder : {FolderOf(m_sourcePath), plat::ProgramFolder() + u"macro/"}) {
    if (plat::FileExists(folder + name)) return folder + name;
  }
  m_errorText = u"#includeファイルが存在しません。";
  return {};
}

int MacroSourceLoader::IncludeFile(const char16_t* text) {
  const std::u16string path = FindIncludeFile(text);
  if (path.empty()) return -1;
  MacroSourceReader reader;
  if (reader.Open(path, m_moziCode) != 0) {
    m_errorText = u"#includeファイルの読み込みに失敗しました。";
    return -1;
  }
  reader.DetectBom();
  std::u16string line;
  while (reader.ReadLine(line)) {
    if (MatchDirective(line.c_str(), u"include")) {
      m_errorText = u"#includeは親ファイルでのみ指定可です。";
      return -1;
    }
    m_word.TokenizeLine(line.c_str(), 1);
  }
  return 0;
}

}  // namespace kavmacro
