// The order of a sort: a quicksort over positions with an explicit stack, ranges of 11 rows or
// fewer left to one insertion pass over the whole range at the end.
#include <algorithm>
#include <numeric>
#include <utility>

#include "core/db.h"

namespace {

constexpr int kSmallRange = 11;     // ranges shorter than this wait for the insertion pass
constexpr int kStackRanges = 31;    // a push past this many pending ranges ends partitioning

}  // namespace

void CMyDB::SortOrder(int count, const std::function<int(int, int)>& compare,
                      std::vector<int>* order) {
  std::vector<int>& o = *order;
  o.resize(std::max(count, 0));
  std::iota(o.begin(), o.end(), 0);
  if (count < 2) return;

  int stack[kStackRanges][2];
  int depth = 0;
  int lo = 0, hi = count - 1;
  bool overflow = false;
  while (!overflow) {
    while (hi - lo >= kSmallRange) {
      const int pivot = o[(lo + hi) / 2];
      int i = lo, j = hi;
      for (;;) {
        while (i <= hi && compare(o[i], pivot) < 0) ++i;
        while (j >= lo && compare(o[j], pivot) > 0) --j;
        if (j <= i) break;
        std::swap(o[i], o[j]);
        ++i;
        --j;
      }
      // The longer part waits on the stack; the shorter one is partitioned next.
      if (hi - j < i - lo) {
        if (i - lo > kSmallRange - 1) {
          if (depth >= kStackRanges) { overflow = true; break; }
          stack[depth][0] = lo;
          stack[depth][1] = i - 1;
          ++depth;
        }
        lo = j + 1;
      } else {
        if (hi - j > kSmallRange - 1) {
          if (depth >= kStackRanges) { overflow = true; break; }
          stack[depth][0] = j + 1;
          stack[depth][1] = hi;
          ++depth;
        }
        hi = i - 1;
      }
    }
    if (overflow || depth == 0) break;
    --depth;
    lo = stack[depth][0];
    hi = stack[depth][1];
  }

  // The insertion pass moves each row down past every placed row that compares greater than or
  // equal to it. Its result is the rows ordered by key with rows of equal keys in the reverse of
  // their present positions; sorting by exactly that gives the same order without the pass's
  // quadratic cost on long runs of equal keys.
  std::vector<int> positions(count);
  std::iota(positions.begin(), positions.end(), 0);
  std::sort(positions.begin(), positions.end(), [&](int p, int q) {
    const int c = compare(o[p], o[q]);
    return c != 0 ? c < 0 : p > q;
  });
  std::vector<int> result(count);
  for (int r = 0; r < count; ++r) result[r] = o[positions[r]];
  o.swap(result);
}
