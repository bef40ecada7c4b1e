// PendingBytes: the bytes a file writer holds until it hands them to the file. It grows without
// clearing the room it adds, so that a writer can build its data in place (a book's rows are
// written out straight into it) instead of building them elsewhere and copying them in.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

class PendingBytes {
 public:
  char* data() { return m_data.get(); }
  const char* data() const { return m_data.get(); }
  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  size_t capacity() const { return m_capacity; }
  void clear() { m_size = 0; }
  // Room for at least n bytes in all; throws std::bad_alloc as the containers do.
  void reserve(size_t n) {
    if (n <= m_capacity) return;
    std::unique_ptr<char[]> grown(new char[n]);
    if (m_size > 0) std::memcpy(grown.get(), m_data.get(), m_size);
    m_data = std::move(grown);
    m_capacity = n;
  }
  // n more bytes at the end, left as they are for the caller to fill.
  char* Extend(size_t n) {
    if (m_size + n > m_capacity) reserve(std::max(m_size + n, 2 * m_capacity));
    char* at = m_data.get() + m_size;
    m_size += n;
    return at;
  }
  void append(const char* bytes, size_t n) {
    if (n > 0) std::memcpy(Extend(n), bytes, n);
  }
  // Drops the bytes from n on (n no more than size()).
  void Truncate(size_t n) { m_size = std::min(n, m_size); }

 private:
  std::unique_ptr<char[]> m_data;
  size_t m_size = 0;
  size_t m_capacity = 0;
};
