// A PDF file's ToUnicode streams rewritten in place: the objects that follow a changed stream move,
// and the cross-reference table and the startxref are given their new offsets. Anything the
// rewriter does not fully understand leaves the file as it was.
#include "objects/core/pdf_text_layer.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "objects/core/pdf_syntax.h"

namespace pdftext {
namespace {

// A character map inflated beyond this is no map of a printed page.
constexpr size_t kMaxInflated = 64u << 20;
constexpr size_t kXrefEntrySize = 20;

struct Ref {
  int64_t num = 0, gen = 0;
  bool operator<(const Ref& o) const { return num != o.num ? num < o.num : gen < o.gen; }
  bool operator==(const Ref& o) const { return num == o.num && gen == o.gen; }
};

struct XrefEntry {
  Ref ref;
  size_t offset = 0;  // of the object
  size_t field = 0;   // of the entry in the table
};

struct Xref {
  size_t at = 0;  // of the word "xref"
  Token startxref;
  std::map<int64_t, XrefEntry> used;
};

struct Dict {
  std::optional<Token> length;
  std::optional<Ref> lengthRef;
  std::vector<std::string_view> filters;
  bool otherEncoding = false;  // decode parameters or a filter that is not a name
  bool notClassic = false;     // an incremental update, a cross-reference stream, encryption
};

struct Object {
  Ref ref;
  bool stream = false;
  size_t dataBegin = 0;
  Dict dict;
  Token value;  // the first token of a value that is no dictionary
};

struct Edit {
  size_t begin, end;
  std::string text;
};

bool ReadRef(Lexer& lex, const Token& first, Ref& ref) {
  auto num = WholeNumber(first);
  if (!num) return false;
  size_t at = lex.Pos();
  Token gen = lex.Next();
  Token r = lex.Next();
  auto g = WholeNumber(gen);
  if (g && r.Is(Tok::Word, "R")) {
    ref = {*num, *g};
    return true;
  }
  lex.Seek(at);
  return false;
}

bool WalkDict(Lexer& lex, Dict* dict, std::vector<Ref>& maps);

// Walks one value, collecting the character maps named in any dictionary inside it.
bool WalkValue(Lexer& lex, const Token& first, std::vector<Ref>& maps) {
  switch (first.kind) {
    case Tok::DictOpen:
      return WalkDict(lex, nullptr, maps);
    case Tok::ArrayOpen:
      for (Token t = lex.Next(); t.kind != Tok::ArrayClose; t = lex.Next()) {
        Ref ignored;
        if (!ReadRef(lex, t, ignored) && !WalkValue(lex, t, maps)) return false;
      }
      return true;
    case Tok::End:
    case Tok::Bad:
    case Tok::DictClose:
    case Tok::ArrayClose:
      return false;
    default:
      return true;
  }
}

bool ReadFilters(Lexer& lex, const Token& first, Dict& dict) {
  if (first.kind == Tok::Name) {
    dict.filters.push_back(first.text);
    return true;
  }
  if (first.kind != Tok::ArrayOpen) {
    dict.otherEncoding = true;
    std::vector<Ref> ignored;
    return WalkValue(lex, first, ignored);
  }
  for (Token t = lex.Next(); t.kind != Tok::ArrayClose; t = lex.Next()) {
    if (t.kind != Tok::Name) {
      dict.otherEncoding = true;
      std::vector<Ref> ignored;
      if (!WalkValue(lex, t, ignored)) return false;
    } else {
      dict.filters.push_back(t.text);
    }
  }
  return true;
}

// Walks a dictionary whose "<<" was read; dict (when given) gets the keys of a stream or trailer.
bool WalkDict(Lexer& lex, Dict* dict, std::vector<Ref>& maps) {
  for (;;) {
    Token key = lex.Next();
    if (key.kind == Tok::DictClose) return true;
    if (key.kind != Tok::Name) return false;
    Token value = lex.Next();
    Ref ref;
    if (ReadRef(lex, value, ref)) {
      if (key.text == "/ToUnicode") maps.push_back(ref);
      if (dict && key.text == "/Length") dict->lengthRef = ref;
      if (dict && (key.text == "/Prev" || key.text == "/XRefStm" || key.text == "/Encrypt")) dict->notClassic = true;
      continue;
    }
    if (dict) {
      if (key.text == "/Length" && WholeNumber(value)) dict->length = value;
      if (key.text == "/DecodeParms") dict->otherEncoding = true;
      if (key.text == "/Prev" || key.text == "/XRefStm" || key.text == "/Encrypt") dict->notClassic = true;
      if (key.text == "/Filter") {
        if (!ReadFilters(lex, value, *dict)) return false;
        continue;
      }
    }
    if (!WalkValue(lex, value, maps)) return false;
  }
}

bool ReadObject(std::string_view pdf, const XrefEntry& entry, Object& o, std::vector<Ref>& maps) {
  Lexer lex(pdf, entry.offset);
  auto num = WholeNumber(lex.Next());
  auto gen = WholeNumber(lex.Next());
  if (!num || !gen || Ref{*num, *gen} != entry.ref || !lex.Next().Is(Tok::Word, "obj")) return false;
  o.ref = entry.ref;
  Token value = lex.Next();
  bool isDict = value.kind == Tok::DictOpen;
  if (isDict) {
    if (!WalkDict(lex, &o.dict, maps)) return false;
  } else {
    o.value = value;
    Ref ignored;
    if (!ReadRef(lex, value, ignored) && !WalkValue(lex, value, maps)) return false;
  }
  Token after = lex.Next();
  if (after.Is(Tok::Word, "endobj")) return true;
  if (!isDict || !after.Is(Tok::Word, "stream")) return false;
  size_t p = after.end;
  if (p + 1 < pdf.size() && pdf[p] == '\r' && pdf[p + 1] == '\n') {
    p += 2;
  } else if (p < pdf.size() && pdf[p] == '\n') {
    p += 1;
  } else {
    return false;
  }
  o.stream = true;
  o.dataBegin = p;
  return true;
}

bool IsDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The value of a field IsDigits accepted.
int64_t DigitsValue(std::string_view s) {
  int64_t v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

bool ReadXref(std::string_view pdf, Xref& x) {
  size_t keyword = pdf.rfind("startxref");
  if (keyword == std::string_view::npos) return false;
  Lexer tail(pdf, keyword + 9);
  x.startxref = tail.Next();
  auto at = WholeNumber(x.startxref);
  if (!at || *at >= static_cast<int64_t>(keyword)) return false;
  x.at = static_cast<size_t>(*at);
  Lexer lex(pdf, x.at);
  Token word = lex.Next();
  if (word.begin != x.at || !word.Is(Tok::Word, "xref")) return false;
  for (;;) {
    Token t = lex.Next();
    if (t.Is(Tok::Word, "trailer")) break;
    auto first = WholeNumber(t);
    Token countToken = lex.Next();
    auto count = WholeNumber(countToken);
    if (!first || !count) return false;
    size_t p = countToken.end;
    while (p < keyword && (pdf[p] == ' ' || pdf[p] == '\r' || pdf[p] == '\n')) ++p;
    if (static_cast<uint64_t>(*count) > (keyword - p) / kXrefEntrySize) return false;
    for (int64_t i = 0; i < *count; ++i, p += kXrefEntrySize) {
      std::string_view e = pdf.substr(p, kXrefEntrySize);
      if (!IsDigits(e.substr(0, 10)) || e[10] != ' ' || !IsDigits(e.substr(11, 5)) || e[16] != ' ' ||
          (e[17] != 'n' && e[17] != 'f') || std::string_view(" \r\n").find(e[18]) == std::string_view::npos ||
          std::string_view(" \r\n").find(e[19]) == std::string_view::npos)
        return false;
      if (e[17] == 'f') continue;
      XrefEntry entry;
      entry.ref = {*first + i, DigitsValue(e.substr(11, 5))};
      entry.offset = static_cast<size_t>(DigitsValue(e.substr(0, 10)));
      entry.field = p;
      if (entry.offset >= x.at || !x.used.emplace(entry.ref.num, entry).second) return false;
    }
    lex.Seek(p);
  }
  if (lex.Next().kind != Tok::DictOpen) return false;
  Dict trailer;
  std::vector<Ref> ignored;
  return WalkDict(lex, &trailer, ignored) && !trailer.notClassic;
}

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
    if (out.size() > kMaxInflated || (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0)) rc = Z_DATA_ERROR;
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END;
}

bool Deflate(std::string_view in, std::string& out) {
  uLongf size = compressBound(static_cast<uLong>(in.size()));
  out.resize(size);
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(in.data()),
                static_cast<uLong>(in.size()), Z_BEST_COMPRESSION) != Z_OK)
    return false;
  out.resize(size);
  return true;
}

using Objects = std::map<int64_t, Object>;

// Reads every object the table lists; the character maps named anywhere go to maps.
bool ReadObjects(std::string_view pdf, const Xref& xref, Objects& objects, std::vector<Ref>& maps) {
  for (const auto& [num, entry] : xref.used)
    if (!ReadObject(pdf, entry, objects[num], maps)) return false;
  return true;
}

const Object* Find(const Objects& objects, const Ref& ref) {
  auto it = objects.find(ref.num);
  return it == objects.end() || it->second.ref != ref ? nullptr : &it->second;
}

// The token that gives a stream's length, in its dictionary or in an object of its own.
std::optional<Token> LengthToken(const Objects& objects, const Object& o) {
  if (o.dict.length) return o.dict.length;
  if (!o.dict.lengthRef) return std::nullopt;
  const Object* l = Find(objects, *o.dict.lengthRef);
  if (!l || l->stream || !WholeNumber(l->value)) return std::nullopt;
  return l->value;
}

// Where a stream's data ends: its length must lead to the word "endstream" before the table.
std::optional<size_t> StreamEnd(std::string_view pdf, const Objects& objects, const Object& o, size_t xrefAt) {
  auto token = LengthToken(objects, o);
  if (!token) return std::nullopt;
  size_t length = static_cast<size_t>(*WholeNumber(*token));
  if (length > xrefAt - o.dataBegin) return std::nullopt;
  Lexer after(pdf, o.dataBegin + length);
  if (!after.Next().Is(Tok::Word, "endstream")) return std::nullopt;
  return o.dataBegin + length;
}

// The file is whole: the table finds every object where it stands and every stream ends where
// its length says.
bool Whole(std::string_view pdf, const Xref& xref, const Objects& objects) {
  std::map<Ref, int> lengthUsers;
  for (const auto& [num, o] : objects) {
    if (!o.stream) continue;
    if (!StreamEnd(pdf, objects, o, xref.at)) return false;
    if (o.dict.lengthRef && ++lengthUsers[*o.dict.lengthRef] > 1) return false;  // one length, two streams
  }
  return true;
}

class Rewriter {
 public:
  Rewriter(std::string_view pdf, const Remap& remap) : m_pdf(pdf), m_remap(remap) {}

  Rewrite Run(std::string& out) {
    std::vector<Ref> maps;
    if (!ReadXref(m_pdf, m_xref) || !ReadObjects(m_pdf, m_xref, m_objects, maps) || !Whole(m_pdf, m_xref, m_objects))
      return Rewrite::Unreadable;
    std::sort(maps.begin(), maps.end());
    maps.erase(std::unique(maps.begin(), maps.end()), maps.end());
    for (const Ref& ref : maps)
      if (!RewriteMap(ref)) return Rewrite::Unreadable;
    if (m_edits.empty()) return Rewrite::Unchanged;
    if (!Relocate()) return Rewrite::Unreadable;
    std::string result;
    size_t copied = 0;
    for (const Edit& e : m_edits) {
      result.append(m_pdf.substr(copied, e.begin - copied));
      result += e.text;
      copied = e.end;
    }
    result.append(m_pdf.substr(copied));
    // The new file reads back whole, with as many objects.
    Xref x;
    Objects objects;
    std::vector<Ref> ignored;
    if (!ReadXref(result, x) || x.used.size() != m_xref.used.size() || !ReadObjects(result, x, objects, ignored) ||
        !Whole(result, x, objects))
      return Rewrite::Unreadable;
    out = std::move(result);
    return Rewrite::Rewritten;
  }

 private:
  bool RewriteMap(const Ref& ref) {
    const Object* o = Find(m_objects, ref);
    if (!o || !o->stream) return false;
    bool flate = o->dict.filters.size() == 1 && o->dict.filters[0] == "/FlateDecode";
    if (o->dict.otherEncoding || (!o->dict.filters.empty() && !flate)) return true;  // left as it is
    Token lengthToken = *LengthToken(m_objects, *o);  // Whole found it
    size_t end = *StreamEnd(m_pdf, m_objects, *o, m_xref.at);

    std::string_view data = m_pdf.substr(o->dataBegin, end - o->dataBegin);
    std::string plain, mapped, encoded;
    if (flate && !Inflate(data, plain)) return false;
    if (!flate) plain.assign(data);
    int changed = 0;
    if (!RemapCMap(plain, m_remap, mapped, changed)) return false;
    if (changed == 0) return true;
    if (flate && !Deflate(mapped, encoded)) return false;
    if (!flate) encoded = std::move(mapped);
    m_edits.push_back({lengthToken.begin, lengthToken.end, std::to_string(encoded.size())});
    m_edits.push_back({o->dataBegin, end, std::move(encoded)});
    return true;
  }

  // Where a byte of the old file stands in the new one.
  size_t Moved(size_t pos) const {
    int64_t shift = 0;
    for (const Edit& e : m_edits)
      if (e.end <= pos) shift += static_cast<int64_t>(e.text.size()) - static_cast<int64_t>(e.end - e.begin);
    return static_cast<size_t>(static_cast<int64_t>(pos) + shift);
  }

  // Orders the edits and adds the new offsets of the table's entries and of the table.
  bool Relocate() {
    std::sort(m_edits.begin(), m_edits.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    for (size_t i = 1; i < m_edits.size(); ++i)
      if (m_edits[i].begin < m_edits[i - 1].end) return false;
    std::vector<Edit> table;
    for (const auto& [num, entry] : m_xref.used) {
      char field[16];
      size_t moved = Moved(entry.offset);
      if (moved > 9999999999u) return false;
      std::snprintf(field, sizeof field, "%010zu", moved);
      table.push_back({entry.field, entry.field + 10, field});
    }
    std::sort(table.begin(), table.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    size_t xrefAt = Moved(m_xref.at);
    m_edits.insert(m_edits.end(), table.begin(), table.end());
    m_edits.push_back({m_xref.startxref.begin, m_xref.startxref.end, std::to_string(xrefAt)});
    return true;
  }

  std::string_view m_pdf;
  const Remap& m_remap;
  Xref m_xref;
  Objects m_objects;
  std::vector<Edit> m_edits;
};

}  // namespace

bool IsComplete(std::string_view pdf) {
  size_t marker = pdf.rfind("%%EOF");
  if (pdf.substr(0, 5) != "%PDF-" || marker == std::string_view::npos) return false;
  for (size_t i = marker + 5; i < pdf.size(); ++i)
    if (!IsPdfSpace(pdf[i])) return false;
  return true;
}

Rewrite RemapTextLayer(std::string_view pdf, const Remap& remap, std::string& out) {
  return Rewriter(pdf, remap).Run(out);
}

}  // namespace pdftext
