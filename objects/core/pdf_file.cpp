/*
 * Reads a PDF with one classic cross-reference table into objects and stream extents, records
 * stream replacements as byte-range edits on the original text, and writes the spliced result.
 * Read fills the table first, then every object, and only then resolves stream lengths, since an
 * indirect length needs its object already read. ReplaceStream queues edits; Write has Relocate
 * give the table entries and startxref their shifted offsets, splices, and keeps the output only
 * if it reads back whole.
 */
#include "objects/core/pdf_file.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>

namespace pdftext {
namespace {

// A stream inflated beyond this is no part of a printed document.
constexpr size_t kMaxInflated = 64u << 20;
// Every table entry is exactly 20 bytes: a 10-digit offset, a space, a 5-digit generation, a
// space, n or f, and two end-of-line bytes.
constexpr size_t kXrefEntrySize = 20;

bool Inflate(std::string_view in, std::string& out) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  char buf[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, sizeof buf - z.avail_out);
    // Output past kMaxInflated, or input used up while inflate still returns Z_OK with buffer room
    // left (a truncated stream), ends the loop as an error; only Z_STREAM_END succeeds.
    if (out.size() > kMaxInflated || (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0)) rc = Z_DATA_ERROR;
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END;
}

bool Deflate(std::string_view in, std::string& out) {
  // compressBound is the worst case for this input; compress2 writes a zlib stream, the format
  // FlateDecode reads, and sets size to the bytes used.
  uLongf size = compressBound(static_cast<uLong>(in.size()));
  out.resize(size);
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()),
                static_cast<uLong>(in.size()), Z_BEST_COMPRESSION) != Z_OK)
    return false;
  out.resize(size);
  return true;
}

// How a stream's data is encoded: plain, Flate, or something this reader leaves alone.
enum class Coding { Plain, Flate, Other };

Coding CodingOf(const Value& dict) {
  if (dict.Get("DecodeParms")) return Coding::Other;
  const Value* filter = dict.Get("Filter");
  if (!filter) return Coding::Plain;
  // A one-element filter array counts as that filter; an empty or longer one ends up Other.
  if (filter->kind == Value::Kind::Array && filter->items.size() == 1) filter = &filter->items[0];
  return filter->IsName("/FlateDecode") ? Coding::Flate : Coding::Other;
}

}  // namespace

bool PdfFile::ReadTable() {
  size_t keyword = m_pdf.rfind("startxref");
  if (keyword == std::string_view::npos) return false;
  // Starts just after the nine letters of the last "startxref"; its number token is kept for
  // Relocate to rewrite.
  Lexer tail(m_pdf, keyword + 9);
  m_startxref = tail.Next();
  auto at = WholeNumber(m_startxref);
  if (!at || *at >= static_cast<int64_t>(keyword)) return false;
  m_xrefAt = static_cast<size_t>(*at);
  Lexer lex(m_pdf, m_xrefAt);
  Token word = lex.Next();
  if (word.begin != m_xrefAt || !word.Is(Tok::Word, "xref")) return false;
  for (;;) {
    Token t = lex.Next();
    if (t.Is(Tok::Word, "trailer")) break;
    auto first = WholeNumber(t);
    Token countToken = lex.Next();
    auto count = WholeNumber(countToken);
    if (!first || !count) return false;
    size_t p = countToken.end;
    while (p < keyword && (m_pdf[p] == ' ' || m_pdf[p] == '\r' || m_pdf[p] == '\n')) ++p;
    // Bounding the count by the bytes left before startxref keeps every 20-byte entry read below
    // inside the text.
    if (static_cast<uint64_t>(*count) > (keyword - p) / kXrefEntrySize) return false;
    for (int64_t i = 0; i < *count; ++i, p += kXrefEntrySize) {
      std::string_view e = m_pdf.substr(p, kXrefEntrySize);
      const std::optional<int64_t> offset = WholeNumber(e.substr(0, 10));
      const std::optional<int64_t> generation = WholeNumber(e.substr(11, 5));
      if (!offset || e[10] != ' ' || !generation || e[16] != ' ' ||
          (e[17] != 'n' && e[17] != 'f') || std::string_view(" \r\n").find(e[18]) == std::string_view::npos ||
          std::string_view(" \r\n").find(e[19]) == std::string_view::npos)
        return false;
      if (e[17] == 'f') continue;
      Entry entry;
      entry.ref = {*first + i, *generation};
      entry.offset = static_cast<size_t>(*offset);
      // Relocate rewrites the first 10 bytes from here.
      entry.field = p;
      // An object at or after the table, or a second entry for one number, is refused.
      if (entry.offset >= m_xrefAt || !m_table.emplace(entry.ref.num, entry).second) return false;
    }
    lex.Seek(p);
  }
  Token open = lex.Next();
  if (open.kind != Tok::DictOpen || !ParseValue(lex, open, m_trailer)) return false;
  // A previous table, a cross-reference stream or encryption would each need reading this class
  // does not do.
  return !m_trailer.Get("Prev") && !m_trailer.Get("XRefStm") && !m_trailer.Get("Encrypt");
}

bool PdfFile::ReadObject(const Entry& entry, Obj& o) {
  Lexer lex(m_pdf, entry.offset);
  auto num = WholeNumber(lex.Next());
  auto gen = WholeNumber(lex.Next());
  if (!num || !gen || !(Ref{*num, *gen} == entry.ref) || !lex.Next().Is(Tok::Word, "obj")) return false;
  o.ref = entry.ref;
  if (!ParseValue(lex, lex.Next(), o.value)) return false;
  Token after = lex.Next();
  if (after.Is(Tok::Word, "endobj")) return true;
  if (o.value.kind != Value::Kind::Dict || !after.Is(Tok::Word, "stream")) return false;
  size_t p = after.end;
  // The stream keyword must be followed by CRLF or LF; a lone CR is refused.
  if (p + 1 < m_pdf.size() && m_pdf[p] == '\r' && m_pdf[p + 1] == '\n') {
    p += 2;
  } else if (p < m_pdf.size() && m_pdf[p] == '\n') {
    p += 1;
  } else {
    return false;
  }
  o.stream = true;
  o.dataBegin = p;
  return true;
}

// A stream's length leads to the word "endstream" before the table.
bool PdfFile::FindStreamEnd(Obj& o) {
  const Value* length = o.value.Get("Length");
  if (length && length->kind == Value::Kind::Ref) {
    const Obj* l = Find(length->ref);
    // An indirect length counts only when its object is no stream; that object's token is then the
    // one an edit rewrites.
    length = l && !l->stream ? &l->value : nullptr;
  }
  if (!length || length->kind != Value::Kind::Plain || !WholeNumber(length->token)) return false;
  size_t n = static_cast<size_t>(*WholeNumber(length->token));
  if (n > m_xrefAt - o.dataBegin) return false;
  Lexer after(m_pdf, o.dataBegin + n);
  if (!after.Next().Is(Tok::Word, "endstream")) return false;
  o.length = length->token;
  o.dataEnd = o.dataBegin + n;
  return true;
}

bool PdfFile::Read() {
  if (!ReadTable()) return false;
  for (const auto& [num, entry] : m_table)
    if (!ReadObject(entry, m_objects[num])) return false;
  // One length for two streams: the second would lose its end when the first changes.
  std::map<size_t, int> lengthUsers;
  // Keyed by where the length token begins, so streams naming one length object collide.
  for (auto& [num, o] : m_objects)
    if (o.stream && (!FindStreamEnd(o) || ++lengthUsers[o.length.begin] > 1)) return false;
  return true;
}

const PdfFile::Obj* PdfFile::Find(const Ref& ref) const {
  auto it = m_objects.find(ref.num);
  // A number in the table under another generation counts as absent.
  return it == m_objects.end() || !(it->second.ref == ref) ? nullptr : &it->second;
}

const Value* PdfFile::Object(const Ref& ref) const {
  const Obj* o = Find(ref);
  return o ? &o->value : nullptr;
}

const Value* PdfFile::Resolve(const Value* value) const {
  return value && value->kind == Value::Kind::Ref ? Object(value->ref) : value;
}

bool PdfFile::StreamData(const Ref& ref, std::string& plain) const {
  const Obj* o = Find(ref);
  if (!o || !o->stream) return false;
  std::string_view data = m_pdf.substr(o->dataBegin, o->dataEnd - o->dataBegin);
  plain.clear();
  switch (CodingOf(o->value)) {
    case Coding::Plain:
      plain.assign(data);
      return true;
    case Coding::Flate:
      return Inflate(data, plain);
    case Coding::Other:
      break;
  }
  return false;
}

bool PdfFile::ReplaceStream(const Ref& ref, std::string_view plain) {
  const Obj* o = Find(ref);
  if (!o || !o->stream) return false;
  std::string encoded;
  Coding coding = CodingOf(o->value);
  if (coding == Coding::Other || (coding == Coding::Flate && !Deflate(plain, encoded))) return false;
  if (coding == Coding::Plain) encoded.assign(plain);
  // Replaces the length token, direct or in its own object, with the new byte count; replacing one
  // stream twice gives overlapping edits, which Relocate refuses.
  m_edits.push_back({o->length.begin, o->length.end, std::to_string(encoded.size())});
  m_edits.push_back({o->dataBegin, o->dataEnd, std::move(encoded)});
  return true;
}

// Where a byte of the old file stands in the new one.
size_t PdfFile::Moved(size_t pos) const {
  int64_t shift = 0;
  for (const Edit& e : m_edits)
    if (e.end <= pos) shift += static_cast<int64_t>(e.text.size()) - static_cast<int64_t>(e.end - e.begin);
  return static_cast<size_t>(static_cast<int64_t>(pos) + shift);
}

// Orders the edits and adds the new offsets of the table's entries and of the table.
bool PdfFile::Relocate() {
  const auto byBegin = [](const Edit& a, const Edit& b) { return a.begin < b.begin; };
  std::sort(m_edits.begin(), m_edits.end(), byBegin);
  // After sorting, an edit beginning before the previous one ends overlaps it and cannot be
  // spliced.
  for (size_t i = 1; i < m_edits.size(); ++i)
    if (m_edits[i].begin < m_edits[i - 1].end) return false;
  std::vector<Edit> table;
  for (const auto& [num, entry] : m_table) {
    char field[16];
    size_t moved = Moved(entry.offset);
    // The field holds exactly 10 digits, zero-padded by %010zu.
    if (moved > 9999999999u) return false;
    std::snprintf(field, sizeof field, "%010zu", moved);
    table.push_back({entry.field, entry.field + 10, field});
  }
  size_t xrefAt = Moved(m_xrefAt);
  // Added only after every offset is computed; being as wide as the fields they replace, they
  // shift nothing.
  m_edits.insert(m_edits.end(), table.begin(), table.end());
  // startxref follows the table, so a change in its length moves no offset written.
  m_edits.push_back({m_startxref.begin, m_startxref.end, std::to_string(xrefAt)});
  std::sort(m_edits.begin(), m_edits.end(), byBegin);
  return true;
}

bool PdfFile::Write(std::string& out) {
  if (!Relocate()) return false;
  std::string result;
  size_t copied = 0;
  for (const Edit& e : m_edits) {
    // Copies the untouched bytes from the previous edit's end to this one's begin.
    result.append(m_pdf.substr(copied, e.begin - copied));
    result += e.text;
    copied = e.end;
  }
  result.append(m_pdf.substr(copied));
  // The new file reads back whole, with as many objects.
  PdfFile check(result);
  // A fresh reader over the result must accept it with as many objects; otherwise out is left as
  // it was.
  if (!check.Read() || check.m_table.size() != m_table.size()) return false;
  out = std::move(result);
  return true;
}

}  // namespace pdftext
