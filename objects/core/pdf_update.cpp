#include "objects/core/pdf_update.h"

#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace pdftext {
namespace {

// A reader looks for the offset of the last cross-reference section this far from the end.
constexpr size_t kTailBytes = 1024;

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

}  // namespace

PdfUpdate::PdfUpdate(Sink sink, QPDFObjectHandle trailer) : m_sink(std::move(sink)) {
  QPDFObjectHandle size = trailer.getKey("/Size");
  if (!size.isInteger()) throw std::runtime_error("a trailer without the file's size");
  m_objects = size.getIntValue();
  if (!trailer.getKey("/Root").isIndirect()) throw std::runtime_error("a trailer without its catalog");
  for (const char* key : {"/Root", "/Info", "/ID"})
    if (trailer.hasKey(key)) m_kept += std::string(" ") + key + " " + trailer.getKey(key).unparse();
}

void PdfUpdate::Put(std::string_view bytes) {
  if (!m_sink(bytes)) throw std::runtime_error("output refused");
  m_size += bytes.size();
}

void PdfUpdate::Copy(std::string_view piece) {
  if (!m_offsets.empty()) throw std::runtime_error("the file after its update");
  Put(piece);
  if (piece.size() >= kTailBytes) {
    m_tail.assign(piece.substr(piece.size() - kTailBytes));
  } else {
    m_tail.append(piece);
    if (m_tail.size() > kTailBytes) m_tail.erase(0, m_tail.size() - kTailBytes);
  }
}

void PdfUpdate::Stream(QPDFObjectHandle stream, std::string_view data) {
  const QPDFObjGen og = stream.getObjGen();
  if (!stream.isStream() || og.getObj() <= 0 || og.getGen() < 0 || og.getGen() > 65535 || m_offsets.count(og))
    throw std::runtime_error("a stream the update cannot list");
  // The first object starts on a line of its own, whatever ended the file.
  if (m_offsets.empty() && (m_tail.empty() || (m_tail.back() != '\n' && m_tail.back() != '\r'))) Put("\n");
  const std::string packed = Compressed(data);
  QPDFObjectHandle dict = stream.getDict().shallowCopy();
  for (const char* key : {"/Filter", "/DecodeParms", "/DL", "/F", "/FFilter", "/FDecodeParms"}) dict.removeKey(key);
  dict.replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
  dict.replaceKey("/Length", QPDFObjectHandle::newInteger(static_cast<long long>(packed.size())));
  m_offsets[og] = m_size;
  Put(std::to_string(og.getObj()) + " " + std::to_string(og.getGen()) + " obj\n" + dict.unparse() + "\nstream\n");
  Put(packed);
  Put("\nendstream\nendobj\n");
}

void PdfUpdate::Finish() {
  if (m_offsets.empty()) return;
  const unsigned long long original = m_size;
  const unsigned long long prev = LastSectionOffset(m_tail, original);
  const long long objects = std::max(m_objects, static_cast<long long>(m_offsets.rbegin()->first.getObj()) + 1);
  // One subsection for each run of consecutive numbers; an entry is twenty bytes.
  std::string section = "xref\n";
  for (auto it = m_offsets.begin(); it != m_offsets.end();) {
    auto end = it;
    int next = it->first.getObj();
    std::string entries;
    for (; end != m_offsets.end() && end->first.getObj() == next; ++end, ++next) {
      if (end->second > 9999999999ULL) throw std::runtime_error("an offset past ten digits");
      char entry[24];
      std::snprintf(entry, sizeof entry, "%010llu %05d n \n", end->second, end->first.getGen());
      entries += entry;
    }
    if (end != m_offsets.end() && end->first.getObj() < next) throw std::runtime_error("one number twice");
    section += std::to_string(it->first.getObj()) + " " + std::to_string(next - it->first.getObj()) + "\n" + entries;
    it = end;
  }
  const unsigned long long at = m_size;
  section += "trailer\n<< /Size " + std::to_string(objects) + m_kept + " /Prev " + std::to_string(prev) + " >>\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
  Put(section);
}

}  // namespace pdftext
