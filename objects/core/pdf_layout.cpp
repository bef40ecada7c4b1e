#include "objects/core/pdf_layout.h"

#include "objects/core/pdf_extent.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace pdftext {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kBlanks = " \t\r\n\f\0"sv;
// A reader looks for the offset of the last cross-reference section this far from the end.
constexpr size_t kTailBytes = 1024;
// A trailer longer than this is no trailer Qt writes.
constexpr size_t kMostTrailer = 1 << 16;

// The offset the last "startxref" of tail gives, checked against the file's size.
unsigned long long LastSectionOffset(std::string_view tail, unsigned long long size) {
  const size_t keyword = tail.rfind("startxref");
  if (keyword == std::string_view::npos) throw std::runtime_error("no cross-reference offset");
  size_t i = keyword + 9;
  while (i < tail.size() && std::string_view(" \t\r\n\f").find(tail[i]) != std::string_view::npos) ++i;
  unsigned long long offset = 0;
  const size_t digits = i;
  for (; i < tail.size() && tail[i] >= '0' && tail[i] <= '9' && offset < size; ++i) offset = offset * 10 + unsigned(tail[i] - '0');
  if (i == digits || offset >= size) throw std::runtime_error("a cross-reference offset past the file");
  return offset;
}

// The file read forward from an offset through a small buffer: the table is read without being
// held.
class Forward {
 public:
  Forward(InputSource& file, unsigned long long at) : m_file(file), m_at(at) {}
  // The next n bytes (fewer at the end of the file).
  std::string_view Take(size_t n) {
    if (m_used + n > m_buffer.size()) Fill(n);
    const std::string_view bytes = std::string_view(m_buffer).substr(m_used, n);
    m_used += bytes.size();
    return bytes;
  }
  void SkipBlanks() {
    for (;;) {
      if (m_used == m_buffer.size()) Fill(1);
      if (m_used == m_buffer.size() || kBlanks.find(m_buffer[m_used]) == std::string_view::npos) return;
      ++m_used;
    }
  }
  // Whether the bytes ahead start with word (then taken).
  bool Word(std::string_view word) {
    if (m_used + word.size() > m_buffer.size()) Fill(word.size());
    if (std::string_view(m_buffer).substr(m_used, word.size()) != word) return false;
    m_used += word.size();
    return true;
  }
  // A decimal number of at most ten digits; false where none stands here.
  bool Number(unsigned long long& value) {
    if (m_used + 10 > m_buffer.size()) Fill(10);
    const char* begin = m_buffer.data() + m_used;
    const char* end = m_buffer.data() + std::min(m_buffer.size(), m_used + 10);
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop == begin) return false;
    m_used += static_cast<size_t>(stop - begin);
    return true;
  }
  unsigned long long Offset() const { return m_at - (m_buffer.size() - m_used); }

 private:
  // Keeps what is not used yet and reads on, so that at least n bytes stand ahead where the
  // file has them.
  void Fill(size_t n) {
    m_buffer.erase(0, m_used);
    m_used = 0;
    const size_t want = std::max<size_t>(n, 1 << 16);
    const size_t had = m_buffer.size();
    m_buffer.resize(had + want);
    m_file.seek(static_cast<qpdf_offset_t>(m_at), SEEK_SET);
    const size_t got = m_file.read(m_buffer.data() + had, want);
    m_buffer.resize(had + got);
    m_at += got;
  }

  InputSource& m_file;
  unsigned long long m_at;  // where the file is read next
  std::string m_buffer;
  size_t m_used = 0;
};

// Whether the bytes at a place begin the object og: its number, its generation and the keyword.
bool BeginsObject(std::string_view text, QPDFObjGen og) {
  auto number = [&](int expected) {
    const size_t start = text.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) return false;
    int value = -1;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + text.size(), value);
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return error == std::errc() && value == expected;
  };
  if (!number(og.getObj()) || !number(og.getGen())) return false;
  const size_t keyword = text.find_first_not_of(kBlanks);
  return keyword != 0 && keyword != std::string_view::npos && text.substr(keyword, 3) == "obj";
}

}  // namespace

bool HasKey(QPDFObjectHandle dictionary, const std::string& key) {
  QPDFObjectHandle value = dictionary.getKey(key);
  return value.isIndirect() || !value.isNull();
}

FileTrailer ReadTrailer(QPDFObjectHandle trailer) {
  FileTrailer read;
  QPDFObjectHandle size = trailer.getKey("/Size");
  if (!size.isInteger()) throw std::runtime_error("a trailer without the file's size");
  read.size = size.getIntValue();
  if (!trailer.getKey("/Root").isIndirect()) throw std::runtime_error("a trailer without its catalog");
  for (const char* key : {"/Root", "/Info", "/ID"})
    if (HasKey(trailer, key)) read.kept += std::string(" ") + key + " " + trailer.getKey(key).unparse();
  read.oneRevision = !HasKey(trailer, "/Prev") && !HasKey(trailer, "/XRefStm");
  return read;
}

uint32_t FileLayout::IndexOf(QPDFObjGen og) const {
  const size_t number = static_cast<size_t>(og.getObj());
  if (og.getObj() < 0 || number >= index.size()) return kNotPlaced;
  const uint32_t at = index[number];
  return at != kNotPlaced && placed[at].generation == og.getGen() ? at : kNotPlaced;
}

unsigned long long FileSize(InputSource& file) {
  file.seek(0, SEEK_END);
  const qpdf_offset_t size = file.tell();
  if (size < 0) throw std::runtime_error("a file of no size");
  return static_cast<unsigned long long>(size);
}

unsigned long long LastSectionOffset(InputSource& file) {
  const unsigned long long size = FileSize(file);
  std::string tail(static_cast<size_t>(std::min<unsigned long long>(size, kTailBytes)), '\0');
  file.seek(static_cast<qpdf_offset_t>(size - tail.size()), SEEK_SET);
  tail.resize(file.read(tail.data(), tail.size()));
  return LastSectionOffset(tail, size);
}

bool ReadPlainTable(InputSource& file, std::vector<Placed>& entries, std::string& trailer) {
  entries.clear();
  const unsigned long long size = FileSize(file);
  Forward in(file, LastSectionOffset(file));
  if (!in.Word("xref")) return false;
  for (;;) {
    in.SkipBlanks();
    if (in.Word("trailer")) break;
    unsigned long long first = 0, count = 0;
    if (!in.Number(first)) return false;
    in.SkipBlanks();
    if (!in.Number(count)) return false;
    in.SkipBlanks();
    // Held exactly: a table grown by doubling would hold up to twice its entries. A count the
    // file has no room for is not believed.
    if (count <= (size - in.Offset()) / 20) entries.reserve(entries.size() + static_cast<size_t>(count));
    // Each entry is twenty bytes: ten digits of offset, five of generation, its kind and an end of line.
    for (unsigned long long i = 0; i < count; ++i) {
      const std::string_view entry = in.Take(20);
      if (entry.size() != 20 || entry[10] != ' ' || entry[16] != ' ' || kBlanks.find(entry[18]) == std::string_view::npos ||
          kBlanks.find(entry[19]) == std::string_view::npos)
        return false;
      unsigned long long offset = 0;
      int generation = 0;
      if (std::from_chars(entry.data(), entry.data() + 10, offset).ptr != entry.data() + 10 ||
          std::from_chars(entry.data() + 11, entry.data() + 16, generation).ptr != entry.data() + 16)
        return false;
      if (entry[17] == 'n') {
        if (first + i > INT32_MAX - 1) return false;
        entries.push_back({offset, static_cast<int>(first + i), generation});
      } else if (entry[17] != 'f') {
        return false;
      }
    }
  }
  const unsigned long long start = in.Offset();
  if (size - start > kMostTrailer) return false;
  trailer.assign(static_cast<size_t>(size - start), '\0');
  file.seek(static_cast<qpdf_offset_t>(start), SEEK_SET);
  trailer.resize(file.read(trailer.data(), trailer.size()));
  const size_t end = trailer.rfind("startxref");
  if (end == std::string::npos) return false;
  trailer.resize(end);
  return true;
}

bool StartsAt(InputSource& file, QPDFObjGen og, unsigned long long offset) {
  char bytes[48];
  file.seek(static_cast<qpdf_offset_t>(offset), SEEK_SET);
  return BeginsObject(std::string_view(bytes, file.read(bytes, sizeof bytes)), og);
}

FileLayout LayoutOf(const FileTrailer& trailer, std::vector<Placed> placed, InputSource& file) {
  FileLayout layout;
  if (!trailer.oneRevision) return layout;
  const unsigned long long table = LastSectionOffset(file);
  char keyword[4];
  file.seek(static_cast<qpdf_offset_t>(table), SEEK_SET);
  if (file.read(keyword, sizeof keyword) != sizeof keyword || std::string_view(keyword, sizeof keyword) != "xref") return layout;
  for (const Placed& object : placed)
    if (object.offset == 0 || object.number < 0) return layout;
  // A table mostly free is not laid out this way, and would be written out whole.
  const long long most = 2 * static_cast<long long>(placed.size()) + 2;
  if (placed.empty() || trailer.size > most) return layout;
  int highest = 0;
  for (const Placed& object : placed) highest = std::max(highest, object.number);
  if (highest >= most) return layout;
  std::vector<uint32_t> index(static_cast<size_t>(highest) + 1, FileLayout::kNotPlaced);
  std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.offset < b.offset; });
  for (size_t i = 0; i < placed.size(); ++i) {
    uint32_t& at = index[static_cast<size_t>(placed[i].number)];
    if (at != FileLayout::kNotPlaced) return layout;  // one number listed twice
    at = static_cast<uint32_t>(i);
    if (i > 0 && placed[i].offset == placed[i - 1].offset) return layout;
  }
  if (placed.back().offset >= table) return layout;
  FileLayout read;
  read.placed = std::move(placed);
  read.index = std::move(index);
  read.table = table;
  // Each object starts where its entry says and ends where the next begins, the last where the
  // table does, as the library reads it: an object listed inside another, or one that runs on
  // into the next, must not be cut.
  if (!EachObjectEndsWhereTheNextBegins(read, file)) return layout;
  return read;
}

FileLayout LayoutOf(QPDF& pdf, InputSource& file) {
  std::vector<Placed> placed;
  for (const auto& [og, entry] : pdf.getXRefTable()) {
    if (entry.getType() != 1 || entry.getOffset() <= 0) return {};  // objects kept in streams
    placed.push_back({static_cast<unsigned long long>(entry.getOffset()), og.getObj(), og.getGen()});
  }
  return LayoutOf(ReadTrailer(pdf.getTrailer()), std::move(placed), file);
}

}  // namespace pdftext
