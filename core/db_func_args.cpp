// Cell functions: recognising a function text, its parts, and parsing its argument list.
#include <cstring>

#include "core/db.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace {

struct FuncName {
  const char16_t* name;
  int kind;
};
constexpr FuncName kFuncNames[] = {
    {u"SUM(", kFuncSum}, {u"CALC(", kFuncCalc}, {u"TIME(", kFuncTime}, {u"UNION(", kFuncUnion}};

bool StartsWith(const char16_t* text, const char16_t* prefix) {
  while (*prefix) {
    if (*text++ != *prefix++) return false;
  }
  return true;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The end of a field name written in a formula: "}" with braces, else "," or ")" (or the end).
const char16_t* NameEnd(bool braces, const char16_t* p) {
  if (braces) {
    while (*p && *p != u'}' && *p != u'\t') ++p;
    return *p == u'}' ? p : nullptr;
  }
  while (*p && *p != u',' && *p != u')' && *p != u'\t') ++p;
  return p;
}

}  // namespace

int CMyDB::GetCalcKind(const char16_t* text) {
  if (!text || text[0] != u'=' || (text[1] != u'C' && text[1] != u'R') || text[2] != u':') return 0;
  for (const FuncName& f : kFuncNames) {
    if (StartsWith(text + 3, f.name)) return text[1] == u'R' ? kFuncRowBase + f.kind : f.kind;
  }
  return 0;
}

int CMyDB::GetCellCalcKind(const uint8_t* item) {
  if (!item || !((item[0] | (item[1] << 8)) & kCellUtf16)) return 0;
  // Only a text starting with "=" can be a function: the rest of a sheet's cells (every cell of
  // a book being opened is asked) are told at their first unit.
  if (item[2] != '=' || item[3] != 0) return 0;
  // The item may sit at any byte offset, so its first units are copied out.
  char16_t head[16] = {};
  int n = 0;
  for (; n < 15; ++n) {
    std::memcpy(&head[n], item + 2 + 2 * n, 2);
    if (head[n] == 0) break;
  }
  head[n < 15 ? n : 15] = 0;
  return GetCalcKind(head);
}

const char16_t* CMyDB::SkipToValue(const char16_t* text) {
  if (!text || GetCalcKind(text) == 0) return text;
  while (*text && *text != u'\t') ++text;
  return *text ? text + 1 : text;
}

std::u16string CMyDB::OpenCellText(int column) const {
  std::u16string text;
  if (!m_rec.open || column < 0 || column >= m_rec.cellCount) return text;
  const uint8_t* item = m_rec.cells.GetData(column);
  const int length = m_rec.cells.GetLineLen(column);
  if (!item || length < kEmptyCellBytes) return text;
  if ((item[0] | (item[1] << 8)) & kCellUtf16) {
    for (int i = 2; i + 1 < length; i += 2) {
      char16_t c;
      std::memcpy(&c, item + i, 2);
      if (c == 0) break;
      text += c;
    }
  } else {
    // Single-byte texts hold only bytes 20..125, which the ANSI code page maps to themselves.
    for (int i = 2; i < length && item[i]; ++i) text += char16_t(item[i]);
  }
  return text;
}

const char16_t* CMyDB::GetCellValueText(int column) {
  m_valueText = OpenCellText(column);
  const char16_t* value = SkipToValue(m_valueText.c_str());
  m_valueText.erase(0, size_t(value - m_valueText.c_str()));
  return m_valueText.c_str();
}

int CMyDB::FindFieldName(bool braces, const char16_t* text, int* column, int* rowOffset) {
  if (!text || m_rowsPerRecord <= 0 || m_fieldRow < 0) return -1;
  const char16_t* end = NameEnd(braces, text);
  if (!end || end == text) return -1;
  const std::u16string name(text, size_t(end - text));
  for (int k = 0; k < m_rowsPerRecord; ++k) {
    const int row = m_fieldRow + k;
    for (int c = 0; BeginRead(c, row, 0) != nullptr; ++c) {
      if (name == ReadText()) {
        if (column) *column = c;
        if (rowOffset) *rowOffset = k;
        return 0;
      }
    }
  }
  return -1;
}

int CMyDB::ExpandFieldRefs(std::u16string* out, const char16_t* text) {
  out->clear();
  for (const char16_t* p = text; p && *p && *p != u'\t'; ++p) {
    if (p[0] == u'$' && p[1] == u'{') {
      int column = 0;
      if (FindFieldName(true, p + 2, &column, nullptr) < 0) return -1;
      *out += u'$';
      *out += plat::IntToText(column + 1);
      p = NameEnd(true, p + 2);
      continue;
    }
    *out += *p;
  }
  return int(out->size());
}

int CMyDB::ParseFuncArgs(const char16_t* text) {
  for (FuncArg& a : m_funcArgs) a = FuncArg{};
  if (!text) return -1;
  const char16_t* p = text;
  while (*p && *p != u'(') {
    if (*p == u'\t') return -1;
    ++p;
  }
  if (!*p) return 0;
  ++p;
  int count = 0;
  for (;;) {
    while (*p == u' ') ++p;
    if (!*p || *p == u')' || *p == u'\t') return count;
    if (count >= kFuncArgCount) return -1;
    FuncArg& arg = m_funcArgs[count++];
    if (*p == u'\'') {
      arg.kind = kFuncArgText;
      int n = 0;
      for (++p; *p && *p != u'\''; ++p) {
        if (*p == u'\t' || n >= kFuncArgTextChars) return -1;
        arg.text[n++] = *p;
      }
      arg.text[n] = 0;
      if (*p == u'\'') ++p;
    } else if (*p == u',') {
      // An empty argument; the comma is passed below.
    } else if (IsDigit(*p)) {
      arg.kind = kFuncArgNumber;
      arg.number = plat::WToI(p);
    } else {
      const bool braces = *p == u'{';
      if (m_rowsPerRecord > 0 && m_fieldRow >= 0) {
        int column = 0;
        if (FindFieldName(braces, braces ? p + 1 : p, &column, nullptr) < 0) return -1;
        arg.kind = kFuncArgNumber;
        arg.number = column + 1;
      }
    }
    while (*p && *p != u',' && *p != u')' && *p != u'\t') ++p;
    if (*p == u',') ++p;
  }
}
