#include "objects/core/pdf_update.h"

#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace pdftext {
namespace {

using namespace std::string_view_literals;

// A reader looks for the offset of the last cross-reference section this far from the end.
constexpr size_t kTailBytes = 1024;

// The index of a number the file does not list in place.
constexpr uint32_t kNone = UINT32_MAX;

// The offset the file's last "startxref" gives, checked against the file's size.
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

std::string Compressed(std::string_view data) {
  std::string out;
  Pl_String into("compressed stream", nullptr, out);
  Pl_Flate flate("compressed stream", &into, Pl_Flate::a_deflate);
  flate.write(reinterpret_cast<const unsigned char*>(data.data()), data.size());
  flate.finish();
  return out;
}

// A table entry: twenty bytes.
std::string Entry(unsigned long long offset, int generation, char kind) {
  if (offset > 9999999999ULL) throw std::runtime_error("an offset past ten digits");
  char entry[24];
  std::snprintf(entry, sizeof entry, "%010llu %05d %c \n", offset, generation, kind);
  return entry;
}

unsigned long long FileSize(InputSource& file) {
  file.seek(0, SEEK_END);
  const qpdf_offset_t size = file.tell();
  if (size < 0) throw std::runtime_error("a file of no size");
  return static_cast<unsigned long long>(size);
}

// The offset of the file's last cross-reference section.
unsigned long long LastSectionOffset(InputSource& file) {
  const unsigned long long size = FileSize(file);
  std::string tail(static_cast<size_t>(std::min<unsigned long long>(size, kTailBytes)), '\0');
  file.seek(static_cast<qpdf_offset_t>(size - tail.size()), SEEK_SET);
  tail.resize(file.read(tail.data(), tail.size()));
  return LastSectionOffset(tail, size);
}

}  // namespace

PdfUpdate::PdfUpdate(Sink sink, QPDF& pdf, InputSource& file, size_t held)
    : m_sink(std::move(sink)), m_file(file), m_held(held) {
  QPDFObjectHandle trailer = pdf.getTrailer();
  QPDFObjectHandle size = trailer.getKey("/Size");
  if (!size.isInteger()) throw std::runtime_error("a trailer without the file's size");
  m_objects = size.getIntValue();
  if (!trailer.getKey("/Root").isIndirect()) throw std::runtime_error("a trailer without its catalog");
  for (const char* key : {"/Root", "/Info", "/ID"})
    if (trailer.hasKey(key)) m_kept += std::string(" ") + key + " " + trailer.getKey(key).unparse();

  // Objects are replaced in place only in one revision listed by a plain table, each object
  // where its entry says, one after the other before the table.
  if (trailer.hasKey("/Prev") || trailer.hasKey("/XRefStm")) return;
  const unsigned long long table = LastSectionOffset(file);
  char keyword[4];
  file.seek(static_cast<qpdf_offset_t>(table), SEEK_SET);
  if (file.read(keyword, sizeof keyword) != sizeof keyword || std::string_view(keyword, sizeof keyword) != "xref") return;
  std::vector<Placed> placed;
  for (const auto& [og, entry] : pdf.getXRefTable()) {
    if (entry.getType() != 1 || entry.getOffset() <= 0) return;
    placed.push_back({static_cast<unsigned long long>(entry.getOffset()), og.getObj(), og.getGen()});
  }
  // A table mostly free is not laid out this way, and would be written out whole.
  const long long most = 2 * static_cast<long long>(placed.size()) + 2;
  if (placed.empty() || m_objects > most || placed.back().number >= most) return;
  // getXRefTable orders by number: one entry for each.
  for (size_t i = 1; i < placed.size(); ++i)
    if (placed[i].number == placed[i - 1].number) return;
  std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.offset < b.offset; });
  for (size_t i = 1; i < placed.size(); ++i)
    if (placed[i].offset == placed[i - 1].offset) return;
  if (placed.back().offset >= table) return;
  m_placed = std::move(placed);
  m_table = table;
}

void PdfUpdate::Put(std::string_view bytes) {
  if (!m_sink(bytes)) throw std::runtime_error("output refused");
  m_size += bytes.size();
  if (!bytes.empty()) m_last = bytes.back();
}

void PdfUpdate::CopyTo(unsigned long long end) {
  if (end <= m_read) return;
  std::vector<char> piece(static_cast<size_t>(std::min<unsigned long long>(end - m_read, 1 << 20)));
  m_file.seek(static_cast<qpdf_offset_t>(m_read), SEEK_SET);
  while (m_read < end) {
    const size_t n = m_file.read(piece.data(), static_cast<size_t>(std::min<unsigned long long>(piece.size(), end - m_read)));
    if (n == 0) throw std::runtime_error("the file ended early");
    Put(std::string_view(piece.data(), n));
    m_read += n;
  }
}

// Whether an object ends just before at: its keyword, then only blanks.
bool PdfUpdate::ObjectEndsAt(unsigned long long at) {
  char before[64];
  const size_t want = static_cast<size_t>(std::min<unsigned long long>(at, sizeof before));
  m_file.seek(static_cast<qpdf_offset_t>(at - want), SEEK_SET);
  std::string_view text(before, m_file.read(before, want));
  const size_t last = text.find_last_not_of(" \t\r\n\f\0"sv);
  return last != std::string_view::npos && text.substr(0, last + 1).ends_with("endobj");
}

// Whether each object ends where the next begins, the last where the table does: an object listed
// inside another, or one that runs on into the next, must not be cut. Every object is looked at,
// not only those given: the first new object is written before the others are known.
bool PdfUpdate::Separate() {
  for (size_t i = 1; i < m_placed.size(); ++i)
    if (!ObjectEndsAt(m_placed[i].offset)) return false;
  return ObjectEndsAt(m_table);
}

// In place where the file allows it, else in an update.
void PdfUpdate::Decide() {
  if (m_placed.empty() || !Separate()) {
    m_placed.clear();
    m_mode = Mode::Appended;
    // The file as it was, and the first object on a line of its own, whatever ended the file.
    CopyTo(FileSize(m_file));
    if (m_last != '\n' && m_last != '\r') Put("\n");
    return;
  }
  m_mode = Mode::InPlace;
  int highest = 0;
  for (const Placed& object : m_placed) highest = std::max(highest, object.number);
  m_index.assign(static_cast<size_t>(highest) + 1, kNone);
  for (size_t i = 0; i < m_placed.size(); ++i) m_index[static_cast<size_t>(m_placed[i].number)] = static_cast<uint32_t>(i);
  m_given.assign(m_placed.size(), false);
}

// Where the object of og stands among the file's objects; a number not listed there throws.
size_t PdfUpdate::IndexOf(QPDFObjGen og) const {
  const size_t number = static_cast<size_t>(og.getObj());
  const uint32_t index = number < m_index.size() ? m_index[number] : kNone;
  if (index == kNone || m_placed[index].generation != og.getGen())
    throw std::runtime_error("a new object the file does not list");
  return index;
}

// Where the object at index ends in the file: where the next begins, or the table.
unsigned long long PdfUpdate::EndOf(size_t index) const {
  return index + 1 < m_placed.size() ? m_placed[index + 1].offset : m_table;
}

// Copies the file up to the object at index (the table for the count of objects): each object on
// the way is copied as it is, and starts as far from where the copy stands as it did.
void PdfUpdate::PassTo(size_t index) {
  const unsigned long long from = m_read, to = m_size;
  for (; m_passed < index; ++m_passed) m_placed[m_passed].offset = m_placed[m_passed].offset - from + to;
  CopyTo(index < m_placed.size() ? m_placed[index].offset : m_table);
}

// A new object, after a line break where the bytes before end in anything else: a table may list
// an object at the blank before it, and the new one must not run on from the keyword before. Where
// it starts.
unsigned long long PdfUpdate::PutOnItsOwnLine(std::string_view object) {
  if (m_size > 0 && std::string_view(" \t\r\n\f").find(m_last) == std::string_view::npos) Put("\n");
  const unsigned long long start = m_size;
  Put(object);
  return start;
}

// The new object placed first of those waiting, where the old one stood up to where the next begins.
void PdfUpdate::WriteFirstWaiting() {
  auto first = m_waiting.begin();
  const size_t index = first->first;
  PassTo(index);
  const unsigned long long end = EndOf(index);
  m_placed[index].offset = PutOnItsOwnLine(first->second);
  m_read = end;
  m_passed = index + 1;
  m_waitingBytes -= first->second.size();
  m_waiting.erase(first);
}

void PdfUpdate::Stream(QPDFObjectHandle stream, std::string_view data) {
  const QPDFObjGen og = stream.getObjGen();
  if (!stream.isStream() || og.getObj() <= 0 || og.getGen() < 0 || og.getGen() > 65535)
    throw std::runtime_error("a stream the update cannot list");
  const std::string packed = Compressed(data);
  QPDFObjectHandle dict = stream.getDict().shallowCopy();
  for (const char* key : {"/Filter", "/DecodeParms", "/DL", "/F", "/FFilter", "/FDecodeParms"}) dict.removeKey(key);
  dict.replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
  dict.replaceKey("/Length", QPDFObjectHandle::newInteger(static_cast<long long>(packed.size())));
  std::string object = std::to_string(og.getObj()) + " " + std::to_string(og.getGen()) + " obj\n" + dict.unparse() +
                       "\nstream\n" + packed + "\nendstream\nendobj\n";
  if (m_mode == Mode::Undecided) Decide();
  if (m_mode == Mode::Appended) {
    // Told apart at the end, when the numbers are sorted for the section.
    m_appended.emplace_back(og, m_size);
    Put(object);
    return;
  }
  const size_t index = IndexOf(og);
  if (m_given[index]) throw std::runtime_error("one object given twice");
  m_given[index] = true;
  if (index < m_passed) {
    m_behind.emplace_back(index, std::move(object));
    return;
  }
  m_waitingBytes += object.size();
  m_waiting.emplace(index, std::move(object));
  while (m_waitingBytes > m_held) WriteFirstWaiting();
}

void PdfUpdate::Finish() {
  switch (m_mode) {
    case Mode::Undecided:
      CopyTo(FileSize(m_file));
      return;
    case Mode::InPlace:
      return FinishInPlace();
    case Mode::Appended:
      return FinishAppended();
  }
}

// The objects still waiting, each in its place, the rest of the file, the objects whose places the
// copy had passed, and a new table of every object.
void PdfUpdate::FinishInPlace() {
  while (!m_waiting.empty()) WriteFirstWaiting();
  PassTo(m_placed.size());
  for (const auto& [index, object] : m_behind) m_placed[index].offset = PutOnItsOwnLine(object);
  const unsigned long long at = m_size;
  std::sort(m_placed.begin(), m_placed.end(), [](const Placed& a, const Placed& b) { return a.number < b.number; });
  const long long objects = std::max(m_objects, static_cast<long long>(m_placed.back().number) + 1);
  // Numbers the file does not use stay free, as they were.
  std::string section = "xref\n0 " + std::to_string(objects) + "\n";
  auto object = m_placed.begin();
  for (long long number = 0; number < objects; ++number) {
    if (object != m_placed.end() && object->number == number) {
      section += Entry(object->offset, object->generation, 'n');
      ++object;
    } else {
      section += Entry(0, number == 0 ? 65535 : 0, 'f');
    }
    if (section.size() >= (1 << 16)) {
      Put(section);
      section.clear();
    }
  }
  section += "trailer\n<< /Size " + std::to_string(objects) + m_kept + " >>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
  Put(section);
}

// A section that lists the new objects written after the file.
void PdfUpdate::FinishAppended() {
  const unsigned long long prev = LastSectionOffset(m_file);
  std::sort(m_appended.begin(), m_appended.end());
  const long long objects = std::max(m_objects, static_cast<long long>(m_appended.back().first.getObj()) + 1);
  // One subsection for each run of consecutive numbers.
  std::string section = "xref\n";
  for (auto it = m_appended.begin(); it != m_appended.end();) {
    auto end = it;
    int next = it->first.getObj();
    std::string entries;
    for (; end != m_appended.end() && end->first.getObj() == next; ++end, ++next) entries += Entry(end->second, end->first.getGen(), 'n');
    if (end != m_appended.end() && end->first.getObj() < next) throw std::runtime_error("one object given twice");
    section += std::to_string(it->first.getObj()) + " " + std::to_string(next - it->first.getObj()) + "\n" + entries;
    it = end;
  }
  const unsigned long long at = m_size;
  section += "trailer\n<< /Size " + std::to_string(objects) + m_kept + " /Prev " + std::to_string(prev) + " >>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
  Put(section);
}

}  // namespace pdftext
