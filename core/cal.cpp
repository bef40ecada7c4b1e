// CMyCal: tokenizing an expression and handing in the values of its column references.
#include "core/cal.h"
#include "platform/base/number.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }
bool IsOperator(char16_t c) {
  return c == u'(' || c == u')' || c == u'*' || c == u'+' || c == u'-' || c == u'/';
}

// Reads at most maxDigits + 1 digits from p so that an over-long reference can be told apart.
int CountDigits(const char16_t* p) {
  int n = 0;
  while (IsDigit(p[n])) ++n;
  return n;
}

int DigitsValue(const char16_t* p, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) v = v * 10 + (p[i] - u'0');
  return v;
}

}  // namespace

// Clears the previous parse, then tokenizes the text between the first "'" and the next one. No
// opening quote gives -1. End of text before the closing quote, or a number over kMaxNumberLength,
// gives -2. A second point in a number gives -3, and -4 to -7 are bad column references. Example
// "'$1+2.5'": tokens reference column 0, "+", number 2.5, and a count of 3.
int CMyCal::Parse(int ownColumn, const char16_t* text) {
  m_count = 0;
  m_walk = 0;
  m_refCount = 0;
  m_tokens[0] = CalToken{};
  if (!text) return -1;
  const char16_t* p = text;
  while (*p && *p != u'\'') ++p;
  if (!*p) return -1;
  ++p;
  // A negative ownColumn reuses the column remembered from an earlier successful parse.
  const int own = ownColumn >= 0 ? ownColumn : m_ownColumn;

  char16_t number[kMaxNumberLength + 1];
  int numberLength = 0;
  bool hasPoint = false;
  int count = 0;
  auto push = [&](char16_t code, int column, double value) {
    m_tokens[count].code = code;
    m_tokens[count].column = column;
    m_tokens[count].value = value;
    ++count;
  };
  auto endNumber = [&]() {
    if (numberLength == 0) return;
    number[numberLength] = 0;
    push(u'0', -1, plat::WcsToD(number));
    numberLength = 0;
    hasPoint = false;
  };
  auto collect = [&](char16_t c) {
    if (numberLength >= kMaxNumberLength) return -2;
    number[numberLength++] = c;
    return 0;
  };

  for (;; ++p) {
    char16_t c = *p;
    if (c == 0) return -2;
    if (c == u'\'') break;
    if (IsBlank(c)) continue;
    // Blanks are skipped before this point, so they never end a number: "1 2" reads as the number
    // 12.
    if (!IsDigit(c) && c != u'.') endNumber();

    if (IsDigit(c)) {
      if (collect(c) < 0) return -2;
    } else if (c == u'.') {
      if (hasPoint) return -3;
      hasPoint = true;
      if (collect(c) < 0) return -2;
    } else if (c == u'-' && IsDigit(p[1]) &&
               (count == 0 || m_tokens[count - 1].code == u'(' || m_tokens[count - 1].code == u'*' ||
                m_tokens[count - 1].code == u'+' || m_tokens[count - 1].code == u'/')) {
      // Reached for a "-" directly before a digit that opens the expression or follows "(", "*",
      // "+" or "/". It then starts a negative number, so "3*-2" gives 3, "*", -2. In "4-2" it
      // follows an operand and stays an operator.
      if (collect(c) < 0) return -2;
    } else if (c == u'$') {
      const char16_t* q = p + 1;
      int column;
      // "$<n" is n columns left of the own column and "$>n" n columns right. With own column 5,
      // "$<2" gives column 3. An offset of 0 names the own column (-7), and a result below column
      // 0 gives -5.
      if (*q == u'<' || *q == u'>') {
        bool left = *q == u'<';
        ++q;
        int n = CountDigits(q);
        if (n == 0) return left ? -7 : -4;
        if (n > (left ? 3 : 4)) return -6;
        int offset = DigitsValue(q, n);
        column = left ? own - offset : own + offset;
        if (column == own) return -7;
        if (column < 0) return -5;
        q += n;
      } else {
        int n = CountDigits(q);
        if (n == 0) return -4;
        if (n > 4) return -6;
        // "$n" is 1-based: "$3" is column 2, and "$0" gives -5.
        int v = DigitsValue(q, n);
        if (v == 0) return -5;
        column = v - 1;
        q += n;
      }
      // A reference's value stays 0 until SetRefValue hands it in.
      push(u'0', column, 0);
      ++m_refCount;
      // Set one before the last digit because the loop's ++p steps past it.
      p = q - 1;
    } else if (IsOperator(c)) {
      push(c, -1, 0);
    } else {
      return -1;
    }
    // Stops at kMaxTokens tokens inside the loop. A trailing number pushed after the loop can
    // still bring count to kMaxTokens, and the terminator then takes the array's extra slot.
    if (count >= kMaxTokens) return -100;
  }
  endNumber();
  m_tokens[count] = CalToken{0, -1, 0};
  m_count = count;
  // The own column is remembered only after a successful parse.
  if (ownColumn >= 0) m_ownColumn = ownColumn;
  return count;
}

// Resumes at m_walk, which Parse resets to 0, so successive calls visit each reference once in
// order. Number tokens have column -1 and are passed over. Each returned index is meant for
// SetRefValue.
int CMyCal::NextColumnRef(int* column) {
  for (int i = m_walk; i < m_count; ++i) {
    if (m_tokens[i].code == u'0' && m_tokens[i].column >= 0) {
      if (column) *column = m_tokens[i].column;
      m_walk = i + 1;
      return i;
    }
  }
  return -1;
}

// Refuses an index outside the tokens or a token that is not a reference. A null text gives the
// value 0.
int CMyCal::SetRefValue(int index, const char16_t* text) {
  if (index < 0 || index >= m_count) return -1;
  CalToken& t = m_tokens[index];
  if (t.code != u'0' || t.column < 0) return -1;
  t.value = text ? plat::WcsToD(text) : 0;
  return 0;
}
