// CMyObj: the "OJ" block of one object in the objects part of the book file.
#include <algorithm>
#include <cstring>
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
enum ObjRecordTag : uint16_t {
  kTagObjEnd = 0,
  kTagObjRecord = 1,
  kTagObjText = 10,
  kTagObjPicture = 11,
  kTagFigureHeader = 12,
  kTagFigureElement = 13,
  kTagFigureEnd = 14,
};
constexpr int32_t kFigureEndBytes = 16;
// Coordinates far beyond any sheet are brought in on reading, so that moving or scaling an object
// from a damaged file cannot overflow.
constexpr int32_t kMaxCoordinate = 100000000;
int32_t ClampCoordinate(int32_t v) { return std::clamp(v, -kMaxCoordinate, kMaxCoordinate); }
}  // namespace

void CMyObj::EncodeRecord(uint8_t* out) const {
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
  a.textIndex = 0;
  for (int32_t* v : {&a.x1, &a.y1, &a.x2, &a.y2, &a.bendX, &a.bendY}) *v = ClampCoordinate(*v);
  m_live = in[300];
  m_group = le::GetI32(in + 304);
}

int CMyObj::AppendFileBytes(CMyFile& file, const std::u16string& path, int32_t size) {
  CMyFile source;
  if (source.Open(path, 0) != 0) return -4;
  uint8_t block[1000];
  int32_t written = 0;
  while (written < size) {
    uint32_t n = uint32_t(std::min<int32_t>(size - written, int32_t(sizeof block)));
    uint32_t got = source.Read(block, n);
    if (got == 0) break;
    if (file.Write(block, got) != got) return written == 0 ? -4 : -5;
    written += int32_t(got);
  }
  if (written == 0) return -4;
  return written < size ? -5 : written;
}

int CMyObj::Save(CMyFile& file) {
  int64_t total = 0;
  uint8_t record[kObjRecordBytes];
  EncodeRecord(record);
  if (file.WriteHeader(u"OJ", 1) == 0) return -1;
  if (file.WriteRecord(kTagObjRecord, record, kObjRecordBytes) == 0) return -1;
  total += 12 + 8 + kObjRecordBytes;
  std::u16string text = GetText();
  if (a.textIndex > 0) {
    uint32_t n = file.WriteTextRecord(kTagObjText, text);
    if (n == 0) return -2;
    total += n;
  }
  // Picture bytes travel only with files this program made; a path that came from elsewhere is
  // written as a path and its file is never copied into the book.
  if (a.kind == kObjImage && !text.empty() && m_ownsPicture) {
    long long size = FileSizeByName(text);
    if (size > kMaxPictureBytes) return -6;
    if (size >= 1) {
      uint8_t head[8];
      le::PutI32(head, kTagObjPicture);
      le::PutI32(head + 4, int32_t(size));
      if (file.Write(head, 8) != 8) return -3;
      int r = AppendFileBytes(file, text, int32_t(size));
      if (r < 0) return r;
      total += 8 + r;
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
  return int(total + n);
}

int CMyObj::Load(CMyFile& file) {
  int64_t consumed = 0;
  return Load(file, consumed);
}

int CMyObj::Load(CMyFile& file, int64_t& consumed) {
  uint8_t head[12];
  uint32_t got = file.Read(head, 12);
  consumed += got;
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
  int openFigure = -1, elements = 0, declared = 0;
  for (;;) {
    got = file.Read(rh, 8);
    consumed += got;
    if (got != 8) return -100;
    uint16_t tag = le::GetU16(rh);
    int32_t length = le::GetI32(rh + 4);
    const uint8_t* d = nullptr;
    if (tag != kTagObjPicture) {
      if (length > kMaxTextRecord) return -101;
      if (length < 0) return -102;
      d = file.ReadBlock(uint32_t(length));
      if (!d) return -103;
      consumed += length;
    }
    switch (tag) {
      case kTagObjEnd: return 0;
      case kTagObjText: {
        if (haveText) return -201;
        // A text is whole UTF-16 units ending in a terminator; anything else is refused.
        if (length < 2 || length % 2 != 0 || le::GetU16(d + length - 2) != 0) return -202;
        std::u16string text;
        for (int32_t i = 0; i + 2 <= length; i += 2) {
          char16_t c = char16_t(le::GetU16(d + i));
          if (c == 0) break;
          text += c;
        }
        haveText = true;
        SetText(text);
        break;
      }
      case kTagObjPicture: {
        if (havePicture) return -301;
        if (length > kMaxPictureBytes || length < 0) {
          SetText(u"");
          return -304;
        }
        havePicture = true;
        m_picture.reset();
        m_imageSerial = 0;
        std::u16string path = objtemp::MakePictureFileName();
        // The copy is written beside its reserved name and put in place only when complete.
        plat::File out;
        if (path.empty() || !out.Open(path, plat::File::Replace)) {
          if (!path.empty()) plat::DeleteFile(path);
          return -303;
        }
        uint8_t block[5000];
        int32_t left = length;
        int code = 0;
        while (left > 0 && code == 0) {
          uint32_t n = uint32_t(std::min<int32_t>(left, int32_t(sizeof block)));
          uint32_t r = file.Read(block, n);
          consumed += r;
          if (r != n) {
            code = -302;
          } else if (!out.Write(block, n)) {
            code = -303;
          }
          left -= int32_t(n);
        }
        if (code == 0 && !out.Commit()) code = -303;
        out.Close();
        if (code != 0) {
          plat::DeleteFile(path);
          return code;
        }
        a.textIndex = 0;
        SetText(path);
        m_ownsPicture = true;
        break;
      }
      case kTagFigureHeader: {
        CMyLine* list = EnsureFigureList();
        m_figureSerial = ++s.figureCounter;
        m_figureIndex = -1;
        if (length != kShapeBytes) return -401;
        PathShape header = DecodePathShape(d);
        if (header.elementCount < 1 || header.elementCount > kMaxFigureElements) return -402;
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
        if (le::GetI32(d + 4) != elements) return -423;
        if (declared != elements) return -424;
        m_figureIndex = openFigure;
        openFigure = -1;
        break;
      default: return -999;
    }
  }
}
