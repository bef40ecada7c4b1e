// CMyPathData: reading symbol-set files.
#include "objects/core/path_data.h"

#include <cstring>

#include "core/file.h"
#include "objects/core/obj_texts.h"

using namespace objlimits;

// Reads the first 94 bytes of a record, little-endian, so d must hold at least that many; Load
// passes only 232-byte shape records.
PathShape DecodePathShape(const uint8_t* d) {
  // Fields are copied one by one; the bytes the format leaves undefined stay 0.
  PathShape s{};
  s.field0 = le::GetI32(d);
  s.field4[0] = d[4];
  s.field4[1] = d[5];
  s.width = le::GetI32(d + 8);
  s.height = le::GetI32(d + 12);
  for (int i = 0; i < 11; ++i) s.field16[i] = le::GetI32(d + 16 + 4 * i);
  s.fillColor = le::GetU32(d + 60);
  s.textColor = le::GetU32(d + 64);
  s.penColor = le::GetU32(d + 68);
  s.field72 = le::GetI32(d + 72);
  s.elementCount = le::GetI32(d + 76);
  s.field80 = le::GetI32(d + 80);
  s.field84 = d[84];
  s.field88 = le::GetI32(d + 88);
  s.flags = d[92];
  s.margin = d[93];
  return s;
}

// Reads 60 bytes; Load passes only records whose length is kElementBytes.
PathElement DecodePathElement(const uint8_t* d) {
  PathElement e{};
  int32_t* ints[] = {&e.type, &e.x1, &e.y1, &e.x2, &e.y2, &e.cx1, &e.cy1, &e.cx2, &e.cy2, &e.field36, &e.field40};
  for (int i = 0; i < 11; ++i) *ints[i] = le::GetI32(d + 4 * i);
  e.flags = d[44];
  e.field45 = d[45];
  e.fillColor = le::GetU32(d + 48);
  e.fillKind = le::GetI32(d + 52);
  e.field56 = le::GetI32(d + 56);
  return e;
}

CMyPathData::CMyPathData() : m_index(2048), m_elements(2048) {}

namespace {
// Entry n of the shape index of count shapes; false when there is none.
bool IndexEntry(const CMyLine& index, int count, int n, PathIndexEntry* e) {
  // An index line whose stored length is not one PathIndexEntry counts as no entry.
  if (n < 0 || n >= count || index.GetLineLen(n) != int(sizeof(PathIndexEntry))) return false;
  std::memcpy(e, index.GetData(n), sizeof *e);
  return true;
}
}  // namespace

int CMyPathData::GetShapeStart(int n) const {
  PathIndexEntry e;
  return IndexEntry(m_index, m_count, n, &e) ? e.start : -1;
}

std::u16string CMyPathData::GetShapeName(int n) const {
  PathIndexEntry e;
  if (!IndexEntry(m_index, m_count, n, &e)) return {};
  size_t len = 0;
  while (len < 64 && e.name[len]) ++len;
  return std::u16string(e.name, len);
}

namespace {
// Reads the file's header, whose leading wide string is its two-letter magic, and the title
// block: 0, -2 short header, -3 not the magic, -13 short title block.
int ReadHead(CMyFile& file, uint8_t (&title)[kMkpTitleBlock]) {
  uint8_t head[12];
  if (file.Read(head, 12) != 12) return -2;
  // The first three little-endian units must be 'M', 'P', 0. The other six header bytes are read
  // but not checked.
  if (le::GetU16(head) != u'M' || le::GetU16(head + 2) != u'P' || le::GetU16(head + 4) != 0) return -3;
  if (file.Read(title, sizeof title) != sizeof title) return -13;
  return 0;
}
}  // namespace

int CMyPathData::Load(const std::u16string& path) {
  CMyFile file;
  if (file.Open(path, 0) != 0) return -1;
  uint8_t title[kMkpTitleBlock];
  if (int r = ReadHead(file, title); r != 0) return r;

  // Reset only after the header passes, so a file failing there keeps the previous set. A later
  // failure leaves m_count 0 while the lists hold the part already read.
  m_count = 0;
  m_index.Clear();
  m_elements.Clear();
  int position = 0, shapes = 0, current = -1;
  for (;;) {
    uint8_t rh[8];
    // Every record is a 2-byte type, two unread bytes, a 4-byte length and then that many bytes of
    // data.
    if (file.Read(rh, 8) != 8) return -4;
    uint16_t type = le::GetU16(rh);
    uint32_t length = le::GetU32(rh + 4);
    const uint8_t* d = file.ReadBlock(length);
    if (!d) return -5;
    // Type 0 ends the set. Its data block is read first, so a truncated end record gives -5.
    if (type == 0) {
      m_count = shapes;
      return 0;
    }
    if (type == 20) {
      if (length != uint32_t(kMkpShapeRecord)) return -6;
      PathShape s = DecodePathShape(d);
      PathIndexEntry entry{};
      entry.start = position;
      // The name is taken up to its terminator within 63 units, so the copy always ends.
      for (int i = 0; i < kMkpNameUnits - 1; ++i) {
        char16_t c = char16_t(le::GetU16(d + kMkpShapeNameOffset + 2 * i));
        if (!c) break;
        entry.name[i] = c;
      }
      // The shape header takes the next element-list position, and the index entry points at it
      // through entry.start.
      if (!m_elements.SetLine(position, &s, sizeof s) || !m_index.SetLine(shapes, &entry, sizeof entry)) return -5;
      current = shapes;
      ++position;
      ++shapes;
    } else if (type == 25) {
      // An element record must follow some shape. Records of types other than 0, 20 and 25 are
      // read and skipped.
      if (current < 0) return -10;
      if (length != uint32_t(kElementBytes)) return -11;
      PathElement e = DecodePathElement(d);
      if (!m_elements.SetLine(position, &e, sizeof e)) return -5;
      ++position;
      // The current shape's element count is raised in place inside the index list's storage. The
      // header's own elementCount is never compared with it.
      PathIndexEntry* entry = reinterpret_cast<PathIndexEntry*>(m_index.GetData(current));
      int32_t count;
      std::memcpy(&count, &entry->count, 4);
      ++count;
      std::memcpy(&entry->count, &count, 4);
    }
  }
}

bool CMyPathData::ReadTitle(const std::u16string& path, std::u16string& title) {
  CMyFile file;
  if (file.Open(path, 0) != 0) return false;
  uint8_t block[kMkpTitleBlock];
  if (ReadHead(file, block) != 0) return false;
  title.clear();
  // Units 0 through 60 are read; a title with no terminator among them returns false with the
  // title left partly filled.
  for (int i = 0; i <= kMkpTitleChars; ++i) {
    char16_t c = char16_t(le::GetU16(block + kMkpTitleOffset + 2 * i));
    if (!c) return true;
    title += c;
  }
  return false;
}
