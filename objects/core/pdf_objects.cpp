/*
 * Reads a PDF file's objects either in pieces or through the library's reading of the whole file.
 * The constructor reads the last plain cross-reference table itself, and keeps a FileLayout where
 * the file is laid out as that accepts and is not encrypted; any other file, or any failure, opens
 * the whole file through the open callback. Read and ReadNode take the bytes of the objects asked
 * for from the layout, and Document builds them into a small in-memory PDF with a table of its
 * own, which the library parses and which comes back as a Reading. A small document's warnings are
 * carried to m_warned when its Reading is destroyed.
 */
#include "objects/core/pdf_objects.h"

#include "objects/core/pdf_extent.h"

#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <set>
#include <stdexcept>

namespace pdftext {
namespace {

// A reading that reaches more objects than this is no font or stream of a printed page: the file
// is read whole instead.
constexpr size_t kMostObjects = 4096;

// A number of a reference: an integer token within an object number's range.
bool ObjectNumber(const std::string& token, int& value) {
  // The whole token must parse. A negative number is refused, and one past int's range fails with
  // an error.
  const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
  return error == std::errc() && end == token.data() + token.size() && value >= 0;
}

// A small document's table: one subsection for each object, by number.
std::string Table(std::vector<std::pair<QPDFObjGen, size_t>>& entries, int& size) {
  // Each object gets a subsection of its own, so entries need not be consecutive. For objects 5
  // and 12 the table lists "0 1", "5 1" and "12 1", and size becomes 13. Each entry line is twenty
  // bytes: ten digits, a space, five digits, a space, n, a space and a newline.
  std::sort(entries.begin(), entries.end());
  std::string table = "xref\n0 1\n0000000000 65535 f \n";
  size = 1;
  for (const auto& [og, offset] : entries) {
    char entry[64];
    std::snprintf(entry, sizeof entry, "%d 1\n%010zu %05d n \n", og.getObj(), offset, og.getGen());
    table += entry;
    size = std::max(size, og.getObj() + 1);
  }
  return table;
}

std::shared_ptr<QPDF> SmallDocument(const std::string& bytes) {
  auto pdf = std::make_shared<QPDF>();
  pdf->setSuppressWarnings(true);
  // With recovery off, a small document that does not parse as built throws rather than being
  // rebuilt.
  pdf->setAttemptRecovery(false);
  pdf->processMemoryFile("printed document", bytes.data(), bytes.size());
  return pdf;
}

constexpr std::string_view kHeader = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";

}  // namespace

// Keeps the last two integers seen and records them when R follows. For "5 0 obj << /A 7 0 R >>",
// the word obj clears 5 and 0, and 7 0 R gives (7, 0). Object number 0 and generations above 65535
// are not taken as references.
bool ReferencesIn(std::string_view object, std::vector<QPDFObjGen>& references) {
  Buffer bytes(reinterpret_cast<unsigned char*>(const_cast<char*>(object.data())), object.size());  // only read
  auto input = std::make_shared<BufferInputSource>("object", &bytes);
  QPDFTokenizer tokenizer;
  tokenizer.allowEOF();
  // The two integers before, where the tokens before were integers.
  int first = -1, second = -1;
  for (;;) {
    // The third argument lets a malformed token come back as tt_bad instead of throwing.
    const QPDFTokenizer::Token token = tokenizer.readToken(input, "object", true);
    switch (token.getType()) {
      case QPDFTokenizer::tt_eof:
        return true;
      case QPDFTokenizer::tt_bad:
        return false;
      case QPDFTokenizer::tt_integer: {
        int value = -1;
        first = second;
        second = ObjectNumber(token.getValue(), value) ? value : -1;
        break;
      }
      case QPDFTokenizer::tt_word:
        if (token.getValue() == "R" && first > 0 && second >= 0 && second <= 65535) references.emplace_back(first, second);
        // Stops at stream, so a stream's data is never tokenized.
        if (token.getValue() == "stream" || token.getValue() == "endobj") return true;
        first = second = -1;
        break;
      default:
        first = second = -1;
        break;
    }
  }
}

// Accepts only an "n g obj <<" header, then walks the top-level keys. A file that lists no /Kids
// returns true with found false. begin and end bound the /Kids value, so the caller can replace
// it.
bool KidsIn(std::string_view object, std::vector<QPDFObjGen>& kids, size_t& begin, size_t& end, bool& found) {
  found = false;
  Buffer bytes(reinterpret_cast<unsigned char*>(const_cast<char*>(object.data())), object.size());  // only read
  std::shared_ptr<InputSource> input = std::make_shared<BufferInputSource>("object", &bytes);
  QPDFTokenizer tokenizer;
  tokenizer.allowEOF();
  auto next = [&] { return tokenizer.readToken(input, "object", true); };
  auto is = [](const QPDFTokenizer::Token& t, QPDFTokenizer::token_type_e type, const char* value = nullptr) {
    return t.getType() == type && (!value || t.getValue() == value);
  };
  if (!is(next(), QPDFTokenizer::tt_integer) || !is(next(), QPDFTokenizer::tt_integer) || !is(next(), QPDFTokenizer::tt_word, "obj") ||
      !is(next(), QPDFTokenizer::tt_dict_open))
    return false;
  for (;;) {
    QPDFTokenizer::Token key = next();
    if (is(key, QPDFTokenizer::tt_dict_close)) return true;
    if (!is(key, QPDFTokenizer::tt_name)) return false;
    // Taken before the value is read, so begin is where the value starts.
    const size_t start = static_cast<size_t>(input->tell());
    QPDFTokenizer::Token value = next();
    if (key.getValue() != "/Kids") {
      if (!ReadValue(tokenizer, input, value)) return false;
      continue;
    }
    // The kids listed elsewhere, or twice, are not read in pieces.
    if (!is(value, QPDFTokenizer::tt_array_open) || found) return false;
    found = true;
    begin = start;
    for (;;) {
      QPDFTokenizer::Token t = next();
      if (is(t, QPDFTokenizer::tt_array_close)) break;
      int number = -1, generation = -1;
      if (!is(t, QPDFTokenizer::tt_integer) || !ObjectNumber(t.getValue(), number)) return false;
      t = next();
      if (!is(t, QPDFTokenizer::tt_integer) || !ObjectNumber(t.getValue(), generation)) return false;
      if (!is(next(), QPDFTokenizer::tt_word, "R")) return false;
      kids.emplace_back(number, generation);
    }
    end = static_cast<size_t>(input->tell());
  }
}

PdfObjects::Reading::~Reading() {
  // A small document's warnings are the file's: the whole file's document keeps its own.
  if (m_pdf && m_bytes && m_pdf->anyWarnings()) *m_warned = true;
}

// The trailer is parsed in a document whose table lists only the free object 0, and whose
// startxref is the header's length, where that table begins. An encrypted file, an unreadable
// table, or a file whose layout is empty falls back to the whole file.
PdfObjects::PdfObjects(InputSource& file, const std::function<void(QPDF&)>& open) : m_file(file) {
  std::vector<Placed> entries;
  std::string trailerBytes;
  bool inPieces = false;
  try {
    if (ReadPlainTable(file, entries, trailerBytes)) {
      // The trailer read in a document of no objects: the library checks its /Size against the
      // objects it lists, so its warnings are not the file's.
      std::string bytes(kHeader);
      bytes.append("xref\n0 1\n0000000000 65535 f \ntrailer").append(trailerBytes).append("startxref\n");
      bytes.append(std::to_string(kHeader.size())).append("\n%%EOF\n");
      const std::shared_ptr<QPDF> pdf = SmallDocument(bytes);
      QPDFObjectHandle trailer = pdf->getTrailer();
      if (!HasKey(trailer, "/Encrypt")) {
        m_trailer = ReadTrailer(trailer);
        m_root = trailer.getKey("/Root").getObjGen();
        m_layout = std::make_shared<const FileLayout>(LayoutOf(m_trailer, std::move(entries), file));
        inPieces = !m_layout->Empty();
      }
    }
  } catch (const std::exception&) {
    inPieces = false;  // the whole file's reading decides
  }
  if (!inPieces) OpenWhole(open);
}

std::unique_ptr<PdfObjects> PdfObjects::Whole(InputSource& file, const std::function<void(QPDF&)>& open) {
  // Skips the table read and always opens the file whole.
  std::unique_ptr<PdfObjects> objects(new PdfObjects(file));
  objects->OpenWhole(open);
  return objects;
}

void PdfObjects::OpenWhole(const std::function<void(QPDF&)>& open) {
  m_whole = std::make_shared<QPDF>();
  m_whole->setSuppressWarnings(true);
  m_whole->setAttemptRecovery(false);
  open(*m_whole);
  m_encrypted = m_whole->isEncrypted();
  // An encrypted file keeps no trailer, root or layout; m_layout stays null.
  if (m_encrypted) return;
  m_trailer = ReadTrailer(m_whole->getTrailer());
  m_root = m_whole->getTrailer().getKey("/Root").getObjGen();
  m_layout = std::make_shared<const FileLayout>(LayoutOf(*m_whole, m_file));
}

// Requires m_whole wherever the layout is missing or empty, which the constructor and Whole
// ensure. Otherwise each in-use entry of the whole file's table is checked with StartsAt.
bool PdfObjects::ObjectsWhereListed() {
  // A layout holds only a file whose every object starts where its entry says.
  if (m_layout && !m_layout->Empty()) return true;
  for (const auto& [og, entry] : m_whole->getXRefTable())
    if (entry.getType() == 1 && !StartsAt(m_file, og, static_cast<unsigned long long>(entry.getOffset()))) return false;
  return true;
}

std::string PdfObjects::Bytes(uint32_t index) const {
  // An object runs to the next object's offset, or to the table. With objects at 100 and 250, the
  // first has 150 bytes.
  const unsigned long long start = m_layout->placed[index].offset, end = m_layout->EndOf(index);
  std::string bytes(static_cast<size_t>(end - start), '\0');
  m_file.seek(static_cast<qpdf_offset_t>(start), SEEK_SET);
  if (m_file.read(bytes.data(), bytes.size()) != bytes.size()) throw std::runtime_error("the file ended early");
  return bytes;
}

// The queue starts with the objects asked for, so i < objects.size() marks them. Graph follows
// references onward, and members drops repeats. Named reads only the asked objects and stands in a
// "n g obj 0 endobj" for each object they reference, so references resolve without the object
// being read. An asked object the file does not list throws; a reached one is skipped.
PdfObjects::Reading PdfObjects::Read(const std::vector<QPDFObjGen>& objects, Reach reach) {
  if (m_whole) return Reading(m_whole, nullptr, &m_warned);
  std::vector<std::pair<QPDFObjGen, std::string>> read;
  std::set<uint32_t> members;
  std::set<QPDFObjGen> named;
  std::vector<QPDFObjGen> queue(objects);
  for (size_t i = 0; i < queue.size(); ++i) {
    const uint32_t index = m_layout->IndexOf(queue[i]);
    if (index == FileLayout::kNotPlaced) {
      if (i < objects.size()) throw std::runtime_error("an object the file does not list");
      continue;  // a reference to nothing reads as null, as it does in the file
    }
    if (!members.insert(index).second) continue;
    // The count includes objects reached through references, so a deep graph throws and the caller
    // can read the file whole.
    if (members.size() > kMostObjects) throw std::runtime_error("a reading that reaches too far");
    std::string object = Bytes(index);
    if (reach == Reach::Graph || (reach == Reach::Named && i < objects.size())) {
      std::vector<QPDFObjGen> references;
      if (!ReferencesIn(object, references)) throw std::runtime_error("an object that cannot be read");
      if (reach == Reach::Graph) {
        queue.insert(queue.end(), references.begin(), references.end());
      } else {
        named.insert(references.begin(), references.end());
      }
    }
    read.emplace_back(queue[i], std::move(object));
  }
  for (const QPDFObjGen& og : named) {
    const uint32_t index = m_layout->IndexOf(og);
    if (index == FileLayout::kNotPlaced || members.count(index)) continue;
    read.emplace_back(og, std::to_string(og.getObj()) + " " + std::to_string(og.getGen()) + " obj\n0\nendobj\n");
  }
  return Document(read);
}

PdfObjects::Reading PdfObjects::ReadNode(QPDFObjGen node, std::vector<QPDFObjGen>& kids, bool& hasKids) {
  kids.clear();
  hasKids = false;
  if (m_whole) {
    Reading reading(m_whole, nullptr, &m_warned);
    // A node that is not a dictionary, or has no /Kids, gives no kids and hasKids false.
    QPDFObjectHandle list = reading.Get(node).isDictionary() ? reading.Get(node).getKey("/Kids") : QPDFObjectHandle::newNull();
    if (list.isArray()) {
      hasKids = true;
      for (QPDFObjectHandle kid : list.aitems()) {
        // Each kid must be an object of its own, so it can be returned by number.
        if (!kid.isIndirect()) throw std::runtime_error("a page tree node that is no object of its own");
        kids.push_back(kid.getObjGen());
      }
    } else if (!list.isNull()) {
      throw std::runtime_error("a page tree node whose kids are no list");
    }
    return reading;
  }
  const uint32_t index = m_layout->IndexOf(node);
  if (index == FileLayout::kNotPlaced) throw std::runtime_error("an object the file does not list");
  std::string object = Bytes(index);
  size_t begin = 0, end = 0;
  if (!KidsIn(object, kids, begin, end, hasKids)) throw std::runtime_error("a page tree node that cannot be read in pieces");
  // "/Kids [3 0 R 4 0 R]" becomes "/Kids []", so the small document does not list the kids; the
  // caller gets them in kids instead.
  if (hasKids) object.replace(begin, end - begin, " []");
  return Document({{node, std::move(object)}});
}

// A small document of the objects, each given with its bytes, and a table of them.
PdfObjects::Reading PdfObjects::Document(const std::vector<std::pair<QPDFObjGen, std::string>>& objects) {
  auto bytes = std::make_shared<std::string>(kHeader);
  std::vector<std::pair<QPDFObjGen, size_t>> entries;
  for (const auto& [og, object] : objects) {
    // Each offset is taken before its object is added. A newline is added where one is missing, so
    // the next object starts on a line of its own.
    entries.emplace_back(og, bytes->size());
    *bytes += object;
    if (bytes->back() != '\n' && bytes->back() != '\r') *bytes += '\n';
  }
  const size_t table = bytes->size();
  int size = 0;
  *bytes += Table(entries, size);
  *bytes += "trailer\n<< /Size " + std::to_string(size) + " >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
  // The bytes go to the Reading along with the document, and their presence tells the destructor
  // this is a small document.
  return Reading(SmallDocument(*bytes), bytes, &m_warned);
}

void PdfObjects::Release(QPDFObjGen og) {
  // Only the whole file's document holds objects between readings; each small document is built
  // anew, so in pieces there is nothing to drop.
  if (m_whole) m_whole->replaceObject(og, QPDFObjectHandle::newNull());
}

}  // namespace pdftext
