#include "platform/base/pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <vector>

namespace {

// Pages of [p, p + length) that are resident.
size_t ResidentPages(void* p, size_t length) {
  const size_t page = plat::PageSize();
  std::vector<unsigned char> in((length + page - 1) / page);
  if (::mincore(p, length, in.data()) != 0) return size_t(-1);
  size_t n = 0;
  for (unsigned char c : in) n += c & 1;
  return n;
}

// A block mapped for the idle compaction must not make its pages (and, for a huge page, gather
// memory for one) in the call: that stalled compaction slices for tens of milliseconds. A block
// about to be filled may make them at once. Either way the memory is zeroed and whole.
TEST(Pages, OnlyMemoryAboutToBeFilledIsMadeAtOnce) {
  const size_t bytes = size_t(4) << 20;
  for (bool atOnce : {false, true}) {
    SCOPED_TRACE(atOnce);
    size_t mapped = 0;
    auto* p = static_cast<unsigned char*>(plat::MapPages(bytes, &mapped, atOnce));
    ASSERT_NE(p, nullptr);
    EXPECT_GE(mapped, bytes);
    EXPECT_EQ(mapped % plat::PageSize(), 0u);
    if (!atOnce) { EXPECT_EQ(ResidentPages(p, mapped), 0u); }
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[mapped - 1], 0);
    p[mapped / 2] = 7;
    EXPECT_GE(ResidentPages(p, mapped), 1u);
    plat::UnmapPages(p, mapped);
  }
}

}  // namespace
