// Step and RunSteps: the statements decoded before the run (macro_exec_fast.cpp) run here
// without decoding their words; every other statement, and any statement while an error is
// pending, goes to the general path (StepGeneral). Nothing here allocates.
#include <cstdint>

#include "macroruntime/macro.h"

namespace {

int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }  // two's complement, as C++20 defines

// Runs a decoded statement and returns the statement that follows. Which value is computed does
// not depend on a branch on the statement's kind, so that a loop's steps do not hang on predicting
// which kind comes next; the branches are whether to store (a store that nothing reads would cost
// more than the branch) and the jump, which is a branch rather than a select so that the next
// statement does not wait for the operands.
inline uint32_t RunDecoded(const MacroFastStatement& s, uint32_t pc) {
  const int32_t l = *s.left, r = *s.right;
  const uint32_t ul = static_cast<uint32_t>(l), ur = static_cast<uint32_t>(r);
  const uint32_t negate = 0u - s.subtract;
  const uint32_t sum = ul + ((ur ^ negate) - negate);  // l + r or l - r, wrapping
  const uint32_t pick = 0u - s.multiply;
  if (s.dst) *s.dst = Wrap(((ul * ur) & pick) | (sum & ~pick));
  const int outcome = (l >= r) + (l > r);  // 0 below, 1 equal, 2 above
  if ((s.accept >> outcome) & 1) [[likely]]
    return pc + 1;
  return s.target;
}

}  // namespace

// With an error pending, the general path runs a decoded statement instead: it knows which kinds
// store before they stop and that a jump goes on regardless.
int CMyMacro::Step() {
  const uint32_t pc = static_cast<uint32_t>(m_pc);
  if (pc < m_fastCount) {
    const MacroFastStatement& s = m_fastTable[pc];
    if (s.kind != MacroFastStatement::kGeneral && m_errorCode == 0) {
      m_currentLine = s.line;
      m_pc = static_cast<int32_t>(RunDecoded(s, pc));
      return 1;
    }
  }
  return StepGeneral();
}

int CMyMacro::RunSteps(int count) {
  int r = 1;
  int left = count;
  while (left > 0) {
    if (m_errorCode == 0) {
      const int ran = RunDecodedStretch(left);
      left -= ran;
      if (ran > 0) continue;
    }
    r = Step();
    --left;
    if (r != 1) break;
  }
  return r;
}

// Runs at most count decoded statements from the program counter on, stopping before a statement
// of the general kind or when a jump leaves the table, and returns how many ran. Each statement's code goes straight on to
// the code of the next one's kind (a jump per statement rather than one shared dispatch, which
// the processor predicts far better). Decoded statements change no error code, so the caller's
// one test covers the whole stretch, and nothing but they see the program counter and the current
// line until it ends.
// The function starts on a 64-byte boundary: where its jump targets fall in the cache lines
// decides how well the processor follows the jumps, and without a fixed start that moved with the
// size of unrelated code linked before it (1.6 or 2.05 ns a statement from the same source).
__attribute__((aligned(64))) int CMyMacro::RunDecodedStretch(int count) {
  using Fast = MacroFastStatement;
  static const void* const kCode[] = {
      &&general, &&nothing, &&go, &&set, &&add, &&sub, &&mul,
      &&ifLt,    &&ifLe,    &&ifEq, &&ifNe, &&ifGe, &&ifGt, &&ifNever,
  };
  static_assert(sizeof kCode / sizeof kCode[0] == Fast::kIfNever + 1);
  const Fast* const table = m_fastTable;
  const uint32_t size = m_fastCount;
  uint32_t pc = static_cast<uint32_t>(m_pc);
  int n = count;
  const Fast* s = nullptr;
  const Fast* last = nullptr;
  // The table's extra item is of the general kind, so pc + 1 needs no test against its size.
#define KAV_NEXT(nextPc)                      \
  do {                                         \
    pc = (nextPc);                             \
    last = s;                                  \
    if (--n == 0) goto done;                   \
    s = table + pc;                            \
    goto* kCode[s->kind];                      \
  } while (0)
#define KAV_JUMP(nextPc)                       \
  do {                                         \
    pc = (nextPc);                             \
    last = s;                                  \
    if (--n == 0 || pc >= size) goto done;     \
    s = table + pc;                            \
    goto* kCode[s->kind];                      \
  } while (0)
#define KAV_IF(holds) \
  do {                \
    if (holds)        \
      KAV_NEXT(pc + 1); \
    KAV_JUMP(s->target); \
  } while (0)

  if (n <= 0 || pc >= size) return 0;
  s = table + pc;
  goto* kCode[s->kind];
nothing:
  KAV_NEXT(pc + 1);
go:
  KAV_JUMP(s->target);
set:
  *s->dst = *s->left;
  KAV_NEXT(pc + 1);
add:
  *s->dst = Wrap(static_cast<uint32_t>(*s->left) + static_cast<uint32_t>(*s->right));
  KAV_NEXT(pc + 1);
sub:
  *s->dst = Wrap(static_cast<uint32_t>(*s->left) - static_cast<uint32_t>(*s->right));
  KAV_NEXT(pc + 1);
mul:
  *s->dst = Wrap(static_cast<uint32_t>(*s->left) * static_cast<uint32_t>(*s->right));
  KAV_NEXT(pc + 1);
ifLt:
  KAV_IF(*s->left < *s->right);
ifLe:
  KAV_IF(*s->left <= *s->right);
ifEq:
  KAV_IF(*s->left == *s->right);
ifNe:
  KAV_IF(*s->left != *s->right);
ifGe:
  KAV_IF(*s->left >= *s->right);
ifGt:
  KAV_IF(*s->left > *s->right);
ifNever:
  KAV_JUMP(s->target);
#undef KAV_IF
#undef KAV_JUMP
#undef KAV_NEXT

general:
done:
  if (last) {
    m_pc = static_cast<int32_t>(pc);
    m_currentLine = last->line;
  }
  return count - n;
}

