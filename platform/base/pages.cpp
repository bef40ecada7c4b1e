#include "platform/base/pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace plat {

namespace {

// The size of the system's transparent huge pages; 0 where it has none.
size_t HugePageSize() {
  static const size_t size = [] {
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size");
    unsigned long long n = 0;
    return in >> n && n > 0 && (n & (n - 1)) == 0 ? size_t(n) : size_t(0);
  }();
  return size;
}

// Maps length bytes starting on a multiple of align (a power of two): a larger mapping whose
// ends are given back. Null when the system has no memory.
void* MapAligned(size_t length, size_t align) {
  void* p = ::mmap(nullptr, length + align, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(p);
  const uintptr_t at = (start + align - 1) & ~uintptr_t(align - 1);
  if (at > start) ::munmap(p, at - start);
  if (const size_t tail = start + length + align - (at + length); tail > 0)
    ::munmap(reinterpret_cast<void*>(at + length), tail);
  return reinterpret_cast<void*>(at);
}

}  // namespace

size_t PageSize() {
  static const size_t size = [] {
    const long n = ::sysconf(_SC_PAGESIZE);
    return n > 0 ? size_t(n) : size_t(4096);
  }();
  return size;
}

void* MapPages(size_t bytes, size_t* mapped, bool atOnce) {
  const size_t page = PageSize();
  const size_t length = (bytes + page - 1) / page * page;
  // Memory taken in whole huge pages faults in a huge page at a time: filling a block of small
  // pages costs a fault every few kilobytes, which is most of the time of writing the block.
  const size_t huge = HugePageSize();
  // Making a huge page may mean the system first gathers free memory for it, and making the pages
  // at once costs their clearing up front: both only where the caller fills the memory anyway.
  const bool whole = atOnce && huge > page && length >= huge && length % huge == 0;
  void* p = whole ? MapAligned(length, huge)
                  : ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (!p || p == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
  if (whole) ::madvise(p, length, MADV_HUGEPAGE);  // a hint: without it the block still works
#endif
#ifdef MADV_POPULATE_WRITE
  // The block is filled from its front at once: its pages are made in one call rather than a
  // fault each (where the system cannot, they come by faults as before).
  if (atOnce) ::madvise(p, length, MADV_POPULATE_WRITE);
#endif
  *mapped = length;
  return p;
}

void UnmapPages(void* p, size_t mapped) {
  if (p) ::munmap(p, mapped);
}

}  // namespace plat
