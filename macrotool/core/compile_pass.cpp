// The compile pass: statements one after another, END, loader limits and label resolution; the
// single error report; the header texts of the compiled file.
#include "core/paths.h"
#include "macrocommon/macro_code.h"
#include "macrocommon/macro_file_format.h"
#include "macrotool/core/compile.h"
#include "platform/base/number.h"

namespace {

constexpr size_t kErrorTextMax = 99;
constexpr size_t kCutNameMax = 28;
constexpr size_t kSourcePathMax = kMacroMaxSourcePath;
constexpr size_t kSetumeiMax = kMacroMaxDescription;

// What KavEd's loader accepts; a compile that exceeds one of these would build a file that never
// runs, so it fails here with a message instead.
constexpr int kMaxCodeLines = kMacroMaxLines;
struct SlotLimit {
  uint16_t type;
  int max;
  int code;
  const char16_t* message;
};
constexpr SlotLimit kSlotLimits[] = {
    {kMacroInt, kMacroMaxInts, -1101, u"int型の変数と定数が多すぎます。"},
    {kMacroDbl, kMacroMaxDbls, -1102, u"double型の変数と定数が多すぎます。"},
    // The loader takes up to 5000 STR slots, but an operand word addresses only 4096.
    {kMacroStr, kMacroSlotMask + 1, -1103, u"string型の変数と定数が多すぎます。"},
    {kMacroDate, kMacroMaxDates, -1104, u"date型の変数が多すぎます。"},
    {kMacroSheet, kMacroMaxSheets, -1105, u"sheet型の変数が多すぎます。"},
};

}  // namespace

void CMyCompile::SetTokens(std::vector<std::u16string> tokens, std::vector<int> lines) {
  m_tokens = std::move(tokens);
  m_tokenLines = std::move(lines);
}

const std::u16string& CMyCompile::GetToken(int index) const {
  static const std::u16string empty;
  if (index < 0 || index >= GetTokenCount()) return empty;
  return m_tokens[index];
}

int CMyCompile::GetTokenLine(int index) const {
  if (index < 0 || index >= static_cast<int>(m_tokenLines.size())) return 0;
  return m_tokenLines[index];
}

std::u16string CMyCompile::CutName(std::u16string_view name) {
  std::u16string cut(name.substr(0, kCutNameMax));
  if (name.size() > kCutNameMax) cut += u"・・・";
  return cut;
}

void CMyCompile::SetError(int code, std::u16string_view message, std::u16string_view name) {
  if (m_errorCode != 0) return;
  m_errorCode = code;
  m_firstErrorLine = m_currentLine;
  std::u16string text = CutName(name) + std::u16string(message) + plat::Format("(%d)", code);
  if (text.size() > kErrorTextMax) text.resize(kErrorTextMax);
  m_errorText = std::move(text);
}

void CMyCompile::SetDirectError(int code) {
  if (m_errorCode != 0) return;
  m_errorCode = code;
  m_firstErrorLine = m_currentLine;
}

int CMyCompile::EmitCodeLine(const std::vector<uint16_t>& words) {
  MacroCodeLine line;
  line.depth = static_cast<int>(m_blocks.size());
  line.words.reserve(words.size() + 1);
  // The word keeps the lower 16 bits of the line; KavEd refuses a line word of 0, so a line whose
  // lower bits are 0 is written as 0xFFFF instead.
  uint16_t number = static_cast<uint16_t>(m_currentLine);
  line.words.push_back(number != 0 ? number : 0xFFFF);
  line.words.insert(line.words.end(), words.begin(), words.end());
  m_lines.push_back(std::move(line));
  return static_cast<int>(m_lines.size());
}

int CMyCompile::Compile() {
  m_errorCode = 0;
  m_errorLine = 0;
  m_errorText.clear();
  m_lines.clear();
  ClearExprStack();
  // An empty source still gets an END line with a valid line number.
  m_currentLine = 1;

  int t = 0;
  while (t < GetTokenCount()) {
    m_currentLine = GetTokenLine(t);
    int next = CompileStatement(t);
    // Every error fails the compile, also the ones a statement records and goes on after.
    if (next < 0 || m_errorCode != 0) {
      m_errorLine = next < 0 ? m_currentLine : m_firstErrorLine;
      Reset();
      return -1;
    }
    t = next;
  }
  if (!m_blocks.empty()) {
    SetError(-1057, u"対応する括弧がありません。");
    Reset();
    return -1;
  }
  EmitCodeLine({kOpWordEnd});
  if (CheckLoaderLimits() < 0 || ResolveLabels() < 0) {
    Reset();
    return -1;
  }
  return 0;
}

int CMyCompile::CheckLoaderLimits() {
  if (static_cast<int>(m_lines.size()) > kMaxCodeLines) {
    SetError(-1100, u"コードの行数が多すぎます。");
    return -1;
  }
  for (const SlotLimit& limit : kSlotLimits) {
    if (GetSlotCount(limit.type) > limit.max) {
      SetError(limit.code, limit.message);
      return -1;
    }
  }
  return 0;
}

int CMyCompile::ResolveLabels() {
  std::unordered_map<uint16_t, uint16_t> where;
  for (size_t i = 0; i < m_lines.size(); ++i) {
    const std::vector<uint16_t>& w = m_lines[i].words;
    if (w.size() >= 3 && w[1] == kOpWordLabel) where.emplace(w[2], static_cast<uint16_t>(i));
  }
  for (MacroCodeLine& line : m_lines) {
    std::vector<uint16_t>& w = line.words;
    uint16_t op = w.size() >= 2 ? (w[1] & kMacroOpcodeMask) : 0;
    size_t at = 0;
    if (op == kOpIf) at = w.size() - 1;
    else if (op == kOpGoto && w.size() >= 3) at = 2;  // GOTO and CALL share the opcode bits
    if (at == 0) continue;
    auto it = where.find(w[at]);
    if (it == where.end()) {
      SetDirectError(-9100);
      return -1;
    }
    w[at] = it->second;
  }
  return 0;
}

int CMyCompile::SetSourcePath(const std::u16string& path) {
  if (path.size() > kSourcePathMax) return -1;
  std::u16string time = FileDateText(path, 2);  // "yyyy/mm/dd hh:mm:ss"
  if (time.empty()) return -1;
  m_sourcePath = path;
  m_sourceTime = std::move(time);
  return 0;
}

void CMyCompile::SetSetumei(const std::u16string& text) {
  if (text.size() <= kSetumeiMax) m_setumei = text;
}
