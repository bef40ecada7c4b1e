// Memory taken from the system in whole pages, for pools that hold much data in large blocks: a
// block given back returns its pages to the system at once, whatever the allocator would keep.
#pragma once
#include <cstddef>

namespace plat {

// Bytes of a memory page.
size_t PageSize();
// Zeroed memory of at least bytes bytes (rounded up to whole pages, the size given in *mapped);
// null when the system has none. With atOnce, for memory about to be filled from its front, the
// pages are made at once (in huge pages where the size is a multiple of one); otherwise each page
// comes when first touched, so that the call itself stays short.
void* MapPages(size_t bytes, size_t* mapped, bool atOnce = false);
// Gives back memory from MapPages with its mapped size.
void UnmapPages(void* p, size_t mapped);

}  // namespace plat
