// CMyObj: the "OJ" block of one object in the objects part of the book file.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/file.h"
#include "core/line.h"
#include "core/paths.h"
#include "objects/core/obj.h"
#include "objects/core/obj_temp.h"
#include "objects/core/obj_texts.h"
#include "objects/core/path_types.h"
#include "platform/base/files.h"

using namespace objlimits;

namespace {
// The tag is read from the low 16 bits of each record's 8-byte header, and the length from the 32
// bits at offset 4.
enum ObjRecordTag : uint16_t {
  kTagObjEnd = 0,
  kTagObjRecord = 1,
  kTagObjText = 10,
  kTagObjPicture = 11,
  kTagFigureHeader = 12,
  kTagFigureElement = 13,
  kTagFigureEnd = 14,
};
// The end record holds the figure kind at offset 0 and the element count at offset 4; the rest is
// zero.
constexpr int32_t kFigureEndBytes = 16;
// Coordinates far beyond any sheet are brought in on reading, so that moving or scaling an object
// from a damaged file cannot overflow.
constexpr int32_t kMaxCoordinate = 100000000;
int32_t ClampCoordinate(int32_t v) { return std::clamp(v, -kMaxCoordinate, kMaxCoordinate); }
}  // namespace

void CMyObj::EncodeRecord(uint8_t* out) const {
  // Clearing the whole record first writes every byte past the attributes as 0. The live flag then
  // goes at byte 300 and the group, little-endian, at byte 304.
  std::memset(out, 0, kObjRecordBytes);
  std::memcpy(out, &a, sizeof a);
  // Only the reserved byte is kept; the three bytes after it are written as 0.
  out[77] = out[78] = out[79] = 0;
  out[300] = m_live;
  le::PutI32(out + 304, m_group);
}

void CMyObj::DecodeRecord(const uint8_t* in) {
  std::memcpy(&a, in, sizeof a);
  a.pad77[0] = a.pad77[1] = a.pad77[2] = 0;
  // The stored text index is not used. The object has no text until a text record calls SetText.
  a.textIndex = 0;
  for (int32_t* v : {&a.x1, &a.y1, &a.x2, &a.y2, &a.bendX, &a.bendY}) *v = ClampCoordinate(*v);
  m_live = in[300];
  m_group = le::GetI32(in + 304);
}

bool CMyObj::OwnsPictureFile() const {
  // Ownership ends as soon as the object's text no longer equals the copy it made, for instance
  // when another path replaced it.
  return a.kind == kObjImage && !m_ownedCopy.empty() && GetText() == m_ownedCopy &&
         objtemp::InPictureFolder(m_ownedCopy);
}

void CMyObj::SetOwnsPictureFile(bool owns) {
  // Ownership is cleared first, so false or a refused path leaves the object owning nothing. If
  // the copy cannot be read here it stays owned with no kept bytes, and OwnedPictureBytes reads
  // the file again when needed.
  m_ownedCopy.clear();
  m_pictureBytes.reset();
  std::u16string path = GetText();
  if (!owns || a.kind != kObjImage || !objtemp::InPictureFolder(path)) return;
  m_ownedCopy = path;
  std::string bytes;
  if (plat::ReadWholeFile(path, bytes, kMaxPictureBytes))
    m_pictureBytes = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
}

std::shared_ptr<const std::vector<uint8_t>> CMyObj::OwnedPictureBytes(int* code) const {
  *code = 0;
  // Kept bytes are always preferred, so a copy removed from disk can still be saved or copied.
  if (m_pictureBytes) return m_pictureBytes;
  if (FileSizeByName(m_ownedCopy) > kMaxPictureBytes) {
    *code = -6;
    return nullptr;
  }
  std::string bytes;
  if (!plat::ReadWholeFile(m_ownedCopy, bytes, kMaxPictureBytes)) {
    *code = kPictureUnreadable;
    return nullptr;
  }
  return std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
}

bool CMyObj::CopyPictureFrom(const CMyObj& source) {
  if (a.kind != kObjImage || !source.OwnsPictureFile()) return false;
  int code = 0;
  // The new object shares the source's byte vector rather than holding a second one in memory.
  std::shared_ptr<const std::vector<uint8_t>> bytes = source.OwnedPictureBytes(&code);
  if (!bytes) return false;
  std::u16string path = objtemp::MakePictureFileName();
  if (path.empty()) return false;
  // A failed write removes any partial file, and the object's text is left as it was.
  if (!plat::WriteFileAtomic(path, bytes->data(), bytes->size())) {
    plat::DeleteFile(path);
    return false;
  }
  SetText(path);
  m_ownedCopy = path;
  m_pictureBytes = bytes;
  return true;
}

bool CMyObj::RestorePictureCopy() {
  if (!OwnsPictureFile()) return false;
  // Without kept bytes there is nothing to write from, so this reports true. A file of the kept
  // size is taken as intact.
  if (!m_pictureBytes || FileSizeByName(m_ownedCopy) == int64_t(m_pictureBytes->size())) return true;
  return objtemp::RemakePictureFolder() &&
         plat::WriteFileAtomic(m_ownedCopy, m_pictureBytes->data(), m_pictureBytes->size());
}

int CMyObj::Save(CMyFile& file) {
  int64_t total = 0;
  uint8_t record[kObjRecordBytes];
  EncodeRecord(record);
  if (file.WriteHeader(u"OJ", 1) == 0) return -1;
  if (file.WriteRecord(kTagObjRecord, record, kObjRecordBytes) == 0) return -1;
  // This counts 12 bytes of block header, then 8 bytes of record header and the 564-byte record.
  total += 12 + 8 + kObjRecordBytes;
  std::u16string text = GetText();
  // Only an object with a text in the shared list writes a text record.
  if (a.textIndex > 0) {
    uint32_t n = file.WriteTextRecord(kTagObjText, text);
    if (n == 0) return -2;
    total += n;
  }
  // Picture bytes travel only with copies this program made; a path that came from elsewhere is
  // written as a path and its file is never copied into the book. An owned picture that can no
  // longer be had refuses the save rather than drop out of the book unnoticed.
  if (OwnsPictureFile()) {
    int code = 0;
    std::shared_ptr<const std::vector<uint8_t>> bytes = OwnedPictureBytes(&code);
    // A picture too large gives -6 and an unreadable one gives kPictureUnreadable, and either
    // stops the save. An empty picture writes no picture record, only its path text.
    if (!bytes) return code;
    if (!bytes->empty()) {
      uint8_t head[8];
      // The tag is written as 32 bits; Load reads its low 16 bits, which hold the same value.
      le::PutI32(head, kTagObjPicture);
      le::PutI32(head + 4, int32_t(bytes->size()));
      if (file.Write(head, 8) != 8 || file.Write(bytes->data(), uint32_t(bytes->size())) != bytes->size()) return -3;
      total += 8 + int64_t(bytes->size());
    }
  }
  if (a.kind == kObjFigure && m_figureIndex != -1) {
    CMyLine* list = s.figures.get();
    if (!list || list->GetLineLen(m_figureIndex) != kShapeBytes) return -11;
    PathShape header;
    std::memcpy(&header, list->GetData(m_figureIndex), sizeof header);
    if (file.WriteRecord(kTagFigureHeader, &header, kShapeBytes) == 0) return -11;
    total += 8 + kShapeBytes;
    int count = 0;
    // Elements are written until the header's count is reached or a list line has the wrong
    // length. The end record carries the number actually written, which Load checks against the
    // elements it reads.
    for (int i = 1; i <= header.elementCount && list->GetLineLen(m_figureIndex + i) == kElementBytes; ++i) {
      if (file.WriteRecord(kTagFigureElement, list->GetData(m_figureIndex + i), kElementBytes) == 0) return -11;
      total += 8 + kElementBytes;
      ++count;
    }
    uint8_t end[kFigureEndBytes] = {};
    le::PutI32(end, kObjFigure);
    le::PutI32(end + 4, count);
    if (file.WriteRecord(kTagFigureEnd, end, kFigureEndBytes) == 0) return -11;
    total += 8 + kFigureEndBytes;
  }
  uint32_t n = file.WriteTextRecord(kTagObjEnd, u"OBJ_END");
  if (n == 0) return -10;
  // On success the byte count includes the end record; failures return -1, -2, -3, -6, -7, -10 or
  // -11.
  return int(total + n);
}

// The caller gets only the code; the byte count is discarded.
int CMyObj::Load(CMyFile& file) {
  int64_t consumed = 0;
  return Load(file, consumed);
}

int CMyObj::Load(CMyFile& file, int64_t& consumed) {
  uint8_t head[12];
  uint32_t got = file.Read(head, 12);
  // Partial reads are counted too, so the caller knows how far reading got even on failure.
  consumed += got;
  // The block must start with "OJ" as two UTF-16 units and a zero unit. The remaining six header
  // bytes are not checked.
  if (got != 12 || le::GetU16(head) != u'O' || le::GetU16(head + 2) != u'J' || le::GetU16(head + 4) != 0) return -1;
  uint8_t rh[8];
  got = file.Read(rh, 8);
  consumed += got;
  if (got != 8) return -3;
  if (le::GetU16(rh) != kTagObjRecord) return -4;
  if (le::GetI32(rh + 4) != kObjRecordBytes) return -5;
  uint8_t record[kObjRecordBytes];
  got = file.Read(record, kObjRecordBytes);
  consumed += got;
  if (got != uint32_t(kObjRecordBytes)) return -10;
  DecodeRecord(record);

  bool haveText = false, havePicture = false;
  // openFigure is the figure-list index of a figure header whose end record has not come yet, or
  // -1. declared is that header's element count, and elements is the number read so far.
  int openFigure = -1, elements = 0, declared = 0;
  for (;;) {
    got = file.Read(rh, 8);
    consumed += got;
    if (got != 8) return -100;
    uint16_t tag = le::GetU16(rh);
    int32_t length = le::GetI32(rh + 4);
    const uint8_t* d = nullptr;
    // Other records are read whole into a block capped at kMaxTextRecord. A picture is read by
    // ReadPictureRecord under its own limit.
    if (tag != kTagObjPicture) {
      if (length > kMaxTextRecord) return -101;
      if (length < 0) return -102;
      d = file.ReadBlock(uint32_t(length));
      if (!d) return -103;
      consumed += length;
    }
    switch (tag) {
      // A figure still open here leaves m_figureIndex at -1, so the object has no figure.
      case kTagObjEnd: return 0;
      case kTagObjText: {
        if (haveText) return -201;
        // A text is whole UTF-16 units ending in a terminator; anything else is refused.
        if (length < 2 || length % 2 != 0 || le::GetU16(d + length - 2) != 0) return -202;
        std::u16string text;
        // Reading stops at the first zero unit, so the text may be shorter than the record.
        for (int32_t i = 0; i + 2 <= length; i += 2) {
          char16_t c = char16_t(le::GetU16(d + i));
          if (c == 0) break;
          text += c;
        }
        haveText = true;
        // An image's picture copy, once read, stays its path whatever text follows it.
        if (!(havePicture && a.kind == kObjImage)) SetText(text);
        break;
      }
      case kTagObjPicture: {
        if (havePicture) return -301;
        // The object's path is cleared so that it is not left pointing at a picture that was not
        // read.
        if (length > kMaxPictureBytes || length < 0) {
          SetText(u"");
          return -304;
        }
        havePicture = true;
        if (int code = ReadPictureRecord(file, length, consumed); code != 0) return code;
        break;
      }
      case kTagFigureHeader: {
        CMyLine* list = EnsureFigureList();
        // A new serial is taken and the figure index reset before the header is checked, so a
        // refused header still leaves the object without a figure.
        m_figureSerial = ++s.figureCounter;
        m_figureIndex = -1;
        if (length != kShapeBytes) return -401;
        PathShape header = DecodePathShape(d);
        if (header.elementCount < 1 || header.elementCount > kMaxFigureElements) return -402;
        // The header is appended at the end of the shared list, and its elements follow it.
        // Element i then sits at header index + i, as Save reads it.
        openFigure = list->GetCount();
        if (!list->SetLine(openFigure, &header, sizeof header)) return -402;
        declared = header.elementCount;
        elements = 0;
        break;
      }
      case kTagFigureElement: {
        if (openFigure < 0) return -411;
        if (length != kElementBytes) return -412;
        PathElement e = DecodePathElement(d);
        if (!s.figures->SetLine(s.figures->GetCount(), &e, sizeof e)) return -412;
        ++elements;
        break;
      }
      case kTagFigureEnd:
        if (openFigure < 0) return -421;
        if (length != kFigureEndBytes) return -422;
        // The figure becomes the object's only when the end record's count, the count read and the
        // header's count all agree.
        if (le::GetI32(d + 4) != elements) return -423;
        if (declared != elements) return -424;
        m_figureIndex = openFigure;
        openFigure = -1;
        break;
      // An unknown tag is refused, since its length gives no way to know what follows.
      default: return -999;
    }
  }
}

int CMyObj::ReadPictureRecord(CMyFile& file, int32_t length, int64_t& consumed) {
  const uint8_t* d = file.ReadBlock(uint32_t(length));
  // A zero-length picture is accepted even when no block is returned.
  if (!d && length > 0) return -302;
  consumed += length;
  // A picture belongs only to an image object: any other kind passes its bytes over, keeps its
  // own text and gets no copy.
  if (a.kind != kObjImage) return 0;
  auto bytes = std::make_shared<const std::vector<uint8_t>>(d, d + length);
  std::u16string path = objtemp::MakePictureFileName();
  // Failing to make or write the copy gives kPictureCopyFailed (-303), so a full disk is told
  // apart from a damaged book. A partial file is deleted first.
  if (path.empty()) return kPictureCopyFailed;
  if (!plat::WriteFileAtomic(path, bytes->data(), bytes->size())) {
    plat::DeleteFile(path);
    return kPictureCopyFailed;
  }
  // Any bitmap already loaded is dropped and the serial cleared, so GetNaturalWidth falls back to
  // the object's own size until a picture is loaded from the new path.
  m_picture.reset();
  m_imageSerial = 0;
  SetText(path);
  m_ownedCopy = path;
  m_pictureBytes = std::move(bytes);
  return 0;
}
