#include "platform/base/pages.h"

#include <sys/mman.h>
#include <unistd.h>

namespace plat {

size_t PageSize() {
  static const size_t size = [] {
    const long n = ::sysconf(_SC_PAGESIZE);
    return n > 0 ? size_t(n) : size_t(4096);
  }();
  return size;
}

void* MapPages(size_t bytes, size_t* mapped) {
  const size_t page = PageSize();
  const size_t length = (bytes + page - 1) / page * page;
  void* p = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  *mapped = length;
  return p;
}

void UnmapPages(void* p, size_t mapped) {
  if (p) ::munmap(p, mapped);
}

}  // namespace plat
