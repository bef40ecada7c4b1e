#include "objects/core/pdf_update.h"

#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace pdftext {
namespace {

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

}  // namespace

PdfUpdate::PdfUpdate(Sink sink, const FileTrailer& trailer, std::shared_ptr<const FileLayout> layout, InputSource& file,
                     size_t held)
    : m_sink(std::move(sink)),
      m_file(file),
      m_held(held),
      m_layout(std::move(layout)),
      m_objects(trailer.size),
      m_kept(trailer.kept),
      m_firstNew(std::max(m_objects, static_cast<long long>(m_layout->index.size()))),
      m_nextNew(m_firstNew) {}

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

// In place where the file allows it, else in an update.
void PdfUpdate::Decide() {
  if (m_layout->Empty()) {
    m_mode = Mode::Appended;
    // The file as it was, and the first object on a line of its own, whatever ended the file.
    CopyTo(FileSize(m_file));
    if (m_last != '\n' && m_last != '\r') Put("\n");
    return;
  }
  m_mode = Mode::InPlace;
  m_given.assign(m_layout->placed.size(), false);
}

// Copies the file up to the object at index (the table for the count of objects): each object on
// the way is copied as it is, and starts as far from where the copy stands as it did.
void PdfUpdate::PassTo(size_t index) {
  const long long shift = static_cast<long long>(m_size) - static_cast<long long>(m_read);
  if (m_passed < index && (m_shifts.empty() || m_shifts.back().second != shift)) m_shifts.emplace_back(m_passed, shift);
  if (m_passed < index) m_passed = index;
  const std::vector<Placed>& placed = m_layout->placed;
  CopyTo(index < placed.size() ? placed[index].offset : m_layout->table);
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
  const unsigned long long end = m_layout->EndOf(index);
  m_moved.emplace_back(index, PutOnItsOwnLine(first->second));
  m_read = end;
  m_passed = index + 1;
  m_waitingBytes -= first->second.size();
  m_waiting.erase(first);
}

// Where the object at index stands in the new file.
unsigned long long PdfUpdate::NewOffset(size_t index) const {
  auto moved = std::lower_bound(m_moved.begin(), m_moved.end(), std::make_pair(index, 0ULL));
  if (moved != m_moved.end() && moved->first == index) return moved->second;
  auto shift = std::upper_bound(m_shifts.begin(), m_shifts.end(), index,
                                [](size_t i, const std::pair<size_t, long long>& s) { return i < s.first; });
  const long long by = shift == m_shifts.begin() ? 0 : std::prev(shift)->second;
  return static_cast<unsigned long long>(static_cast<long long>(m_layout->placed[index].offset) + by);
}

std::string PdfUpdate::StreamObject(QPDFObjGen og, QPDFObjectHandle dict, std::string_view data) {
  const std::string packed = Compressed(data);
  for (const char* key : {"/Filter", "/DecodeParms", "/DL", "/F", "/FFilter", "/FDecodeParms"}) dict.removeKey(key);
  dict.replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
  dict.replaceKey("/Length", QPDFObjectHandle::newInteger(static_cast<long long>(packed.size())));
  // Built to its size: a new object may wait for the copy, and what waits is counted in bytes.
  const std::string head = std::to_string(og.getObj()) + " " + std::to_string(og.getGen()) + " obj\n" + dict.unparse() + "\nstream\n";
  constexpr std::string_view tail = "\nendstream\nendobj\n";
  std::string object;
  object.reserve(head.size() + packed.size() + tail.size());
  object.append(head).append(packed).append(tail);
  return object;
}

void PdfUpdate::Stream(QPDFObjectHandle stream, std::string_view data) {
  if (!stream.isStream()) throw std::runtime_error("a new stream that is no stream");
  Give(stream.getObjGen(), StreamObject(stream.getObjGen(), stream.getDict().shallowCopy(), data));
}

QPDFObjGen PdfUpdate::NewNumber() {
  if (m_nextNew >= 8388607) throw std::runtime_error("no number left for a new object");
  return QPDFObjGen(static_cast<int>(m_nextNew++), 0);
}

void PdfUpdate::NewStream(QPDFObjGen og, std::string_view data) {
  if (og.getObj() < m_firstNew || og.getObj() >= m_nextNew || og.getGen() != 0)
    throw std::runtime_error("a new object under a number not given for one");
  std::string object = StreamObject(og, QPDFObjectHandle::newDictionary(), data);
  if (m_mode == Mode::Undecided) Decide();
  if (m_mode == Mode::Appended) return Give(og, std::move(object));
  // In place it follows every object of the file.
  if (!m_new.emplace(og.getObj(), std::move(object)).second) throw std::runtime_error("one object given twice");
}

void PdfUpdate::Object(QPDFObjGen og, std::string_view value) {
  Give(og, std::to_string(og.getObj()) + " " + std::to_string(og.getGen()) + " obj\n" + std::string(value) + "\nendobj\n");
}

void PdfUpdate::Give(QPDFObjGen og, std::string object) {
  if (og.getObj() <= 0 || og.getGen() < 0 || og.getGen() > 65535) throw std::runtime_error("an object the update cannot list");
  if (m_mode == Mode::Undecided) Decide();
  if (m_mode == Mode::Appended) {
    // Told apart at the end, when the numbers are sorted for the section.
    m_appended.emplace_back(og, m_size);
    Put(object);
    return;
  }
  const uint32_t index = m_layout->IndexOf(og);
  if (index == FileLayout::kNotPlaced) throw std::runtime_error("a new object the file does not list");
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
  PassTo(m_layout->placed.size());
  for (const auto& [index, object] : m_behind) m_moved.emplace_back(index, PutOnItsOwnLine(object));
  std::sort(m_moved.begin(), m_moved.end());
  std::map<long long, unsigned long long> added;  // where each object under a new number starts
  for (const auto& [number, object] : m_new) added.emplace(number, PutOnItsOwnLine(object));
  const unsigned long long at = m_size;
  const std::vector<uint32_t>& placedAt = m_layout->index;
  const long long objects = m_new.empty() ? m_firstNew : m_new.rbegin()->first + 1;
  // Numbers the file does not use stay free, as they were.
  std::string section = "xref\n0 " + std::to_string(objects) + "\n";
  for (long long number = 0; number < objects; ++number) {
    const uint32_t index = number < static_cast<long long>(placedAt.size()) ? placedAt[static_cast<size_t>(number)]
                                                                             : FileLayout::kNotPlaced;
    if (index != FileLayout::kNotPlaced) {
      section += Entry(NewOffset(index), m_layout->placed[index].generation, 'n');
    } else if (auto a = added.find(number); a != added.end()) {
      section += Entry(a->second, 0, 'n');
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
