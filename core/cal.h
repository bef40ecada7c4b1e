// Evaluator of the arithmetic expression of a CALC cell function: numbers, column references of the
// function's row, + - * / and parentheses. The sheet parses an expression, hands in the value of
// each column reference, then evaluates the tokens.
#pragma once
#include <cstdint>

// One token: code u'0' is an operand (a number with column -1, or a reference to a 0-based
// column); "(", ")", "*", "+", "-", "/" are operators; code 0 ends the list.
struct CalToken {
  uint16_t code = 0;
  int32_t column = -1;
  double value = 0;
};
static_assert(sizeof(CalToken) == 16);

// Outcome of an evaluation: status 0 success, -1 failure; on failure value is 1.0 when a division
// by zero caused it, else 0.
struct CalResult {
  int32_t status = 0;
  int32_t reserved = 0;
  double value = 0;
};
static_assert(sizeof(CalResult) == 16);

class CMyCal {
 public:
  static constexpr int kMaxTokens = 32;
  static constexpr int kMaxNumberLength = 16;

  CMyCal() = default;
  ~CMyCal() = default;

  // Tokenizes the expression between the first "'" of text and the next one: the token count, or
  // a negative code (-1 .. -7, -100). A non-negative own column is remembered.
  int Parse(int ownColumn, const char16_t* text);
  // Next column-reference token from the walk index on (its index, and its column in *column);
  // -1 when there is none.
  int NextColumnRef(int* column);
  // Hands in a reference's value: the number the text begins with. -1 when index is no reference.
  int SetRefValue(int index, const char16_t* text);
  // Parses text first when given, else reuses the last parse; then evaluates all tokens.
  CalResult Calculate(int ownColumn, const char16_t* text);

  // Evaluation of a part of the token list.
  int EvalOperand(int i, int end, CalResult& result);
  CalResult EvalRange(int from, int to);

  int TokenCount() const { return m_count; }
  int RefCount() const { return m_refCount; }
  const CalToken& Token(int i) const { return m_tokens[i]; }

 private:
  bool IsCode(int i, int to, char16_t a, char16_t b) const;
  static bool Apply(double& left, char16_t op, double right);

  int32_t m_count = 0;
  CalToken m_tokens[kMaxTokens + 1];
  int32_t m_walk = 0;
  int32_t m_refCount = 0;
  int32_t m_ownColumn = 0;
};
