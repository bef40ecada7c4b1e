// CMyObjList: the objects part of the book file (the body of a sheet's record 51).
#include <new>

#include "core/file.h"
#include "objects/core/obj_list.h"
#include "objects/core/obj_texts.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"

using namespace objlimits;

void CMyObjList::DeleteImageFiles() {
  for (int i = 0; i < GetCount(); ++i) {
    CMyObj* o = GetAt(i);
    // Only copies this program made in its own folder are removed; a path that came from a
    // file is left alone.
    if (o && o->OwnsPictureFile()) plat::DeleteFile(o->GetText());
  }
}

int CMyObjList::Save(CMyFile& file) {
  // Bytes that are not written below, including bytes 12 to 15, stay zero.
  uint8_t header[kSectionHeaderBytes] = {};
  int live = CountLive();
  le::PutI32(header, 91);
  le::PutI32(header + 4, live);
  le::PutI32(header + 8, 100);
  le::PutI32(header + 16, CountImages());
  le::PutI32(header + 20, CMyObj::GetReservedSetting());
  le::PutI32(header + 24, CMyObj::GetTextMarginX());
  le::PutI32(header + 28, CMyObj::GetTextMarginY());
  // Six slots of defaults, one for each KindSlot value, each stored in its own table of 4-byte
  // values.
  for (int slot = 0; slot < 6; ++slot) {
    le::PutU32(header + 32 + 4 * slot, CMyObj::GetDefaultPenColor(slot));
    le::PutI32(header + 72 + 4 * slot, CMyObj::GetDefaultPenWidth(slot));
    le::PutU32(header + 112 + 4 * slot, CMyObj::GetDefaultBackColor(slot));
  }
  // A WriteRecord result of 0 means the write failed.
  if (file.WriteRecord(1, header, kSectionHeaderBytes) == 0) return -1;
  // The total includes the 8-byte record head that Load reads before the header.
  int64_t total = 8 + kSectionHeaderBytes;
  int blocks = 0;
  for (int i = 0; i < GetCount(); ++i) {
    CMyObj* o = GetAt(i);
    if (!o || !o->IsLive()) continue;
    int r = o->Save(file);
    // An object that writes 0 bytes counts as a failure; negative codes are passed through.
    if (r == 0) return -1;
    if (r < 0) return r;
    total += r;
    ++blocks;
  }
  // A mismatch between the blocks written and the count in the header only warns; the byte total
  // is still returned.
  if (blocks != live) plat::ShowMessage(objmsg::kBadObjectCount, plat::kCaptionWarning, plat::PromptIcon::Warning);
  return int(total);
}

int CMyObjList::Load(CMyFile& file) {
  // m_loadedBytes also counts partial reads, so it still holds a value after a failure.
  m_loadedBytes = 0;
  uint8_t rh[8];
  uint32_t got = file.Read(rh, 8);
  m_loadedBytes += got;
  if (got != 8) return -1000;
  // The head must be record type 1, with the header's exact length at offset 4.
  if (le::GetU16(rh) != 1) return -1001;
  if (le::GetI32(rh + 4) != kSectionHeaderBytes) return -1002;
  uint8_t header[kSectionHeaderBytes];
  got = file.Read(header, kSectionHeaderBytes);
  m_loadedBytes += got;
  if (got != uint32_t(kSectionHeaderBytes)) return -1003;
  int32_t live = le::GetI32(header + 4);
  // A negative count reads no objects.
  if (live > kMaxLiveObjects) return -1004;
  m_picturesRead = 0;
  for (int32_t i = 0; i < live; ++i) {
    int r = ReadObject(file);
    // Only a failed picture copy keeps its own meaning; any other negative result becomes -1010.
    // Objects already read stay in the list.
    if (r == CMyObj::kPictureCopyFailed) return kPicturesNotWritten;
    if (r < 0) return -1010;
  }
  return 0;
}

int CMyObjList::ReadObject(CMyFile& file) {
  CMyObj* o = new (std::nothrow) CMyObj;
  if (!o) return -1;
  int r = o->Load(file, m_loadedBytes);
  // Every image read counts, with or without a path, so any image past kMaxImages is rejected.
  if (r == 0 && o->GetKind() == kObjImage && ++m_picturesRead > kMaxImages) r = -1;
  if (r != 0) {
    // A discarded object takes its picture copy with it.
    if (o->OwnsPictureFile()) plat::DeleteFile(o->GetText());
    delete o;
    // A positive non-zero result from CMyObj::Load is also a failure and becomes -1.
    return r < 0 ? r : -1;
  }
  if (o->GetKind() == kObjButton) ++m_buttonCount;
  int index = Append(o, 0);
  if (index < 0) {
    delete o;
    return -1;
  }
  return index;
}
