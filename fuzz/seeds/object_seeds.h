// Seeds of the object-layer harnesses, written by the object layer's own writers: an objects part
// with every kind (a picture and a figure among them), BMP files of 8 and 24 bits and a small
// symbol set.
#pragma once
#include <string>

#include "core/file.h"
#include "objects/core/bitmap.h"
#include "objects/core/obj_list.h"
#include "objects/core/obj_temp.h"
#include "objects/core/path_types.h"

namespace objseeds {

// Little-endian, low byte first: 54 gives 36 00 00 00.
inline void Le32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char(v >> (8 * i));
}
// A record is an 8-byte header, then its data. The header holds the type in two little-endian
// bytes, two zero bytes and the data length in four. Record(s, 7, "xxxxxx") adds 07 00 00 00 06 00
// 00 00 xxxxxx.
inline void Record(std::string& s, uint16_t type, const std::string& data) {
  s += char(type & 0xFF);
  s += char(type >> 8);
  s += std::string(2, '\0');
  Le32(s, uint32_t(data.size()));
  s += data;
}

// A 24-bit and an 8-bit picture as CMyBitmap writes them.
template <class Put>
void Bitmaps(Put put) {
  for (int bits : {24, 8}) {
    std::string file = "BM";
    // A picture 3 pixels wide: 9 bytes of 24-bit pixels pad to 12 per row, and 3 bytes of 8-bit
    // indexes pad to 4. An 8-bit file also carries a 1024-byte palette of 256 four-byte entries.
    int row = bits == 24 ? 12 : 4;
    int palette = bits == 8 ? 1024 : 0;
    // File size, then reserved, then the pixel offset after the 54 header bytes and any palette.
    // The 24-bit file comes to 54 + 24 = 78 bytes.
    Le32(file, uint32_t(54 + palette + row * 2));
    Le32(file, 0);
    Le32(file, uint32_t(54 + palette));
    Le32(file, 40);
    Le32(file, 3);
    Le32(file, 2);
    file += char(1), file += char(0), file += char(bits), file += char(0);
    Le32(file, 0);
    Le32(file, uint32_t(row * 2));
    for (int i = 0; i < 4; ++i) Le32(file, 0);
    // Every byte of palette entry k is k.
    for (int i = 0; i < palette; ++i) file += char(i / 4);
    // Pixel bytes step by 17 and wrap within a char.
    for (int i = 0; i < row * 2; ++i) file += char(i * 17);
    put("bitmap_fuzz", bits == 24 ? "rgb.bmp" : "palette.bmp", file);
  }
}

// A symbol set of two shapes using every element type.
template <class Put>
void SymbolSet(Put put) {
  std::string s;
  // The "MP" tag with two zero units, written as UTF-16LE.
  for (char16_t c : std::u16string(u"MP\0\0", 4)) s += char(c & 0xFF), s += char(c >> 8);
  Le32(s, 1);
  std::string title(216, '\0');
  title[88] = 'S';
  s += title;
  auto shape = [&](int count) {
    std::string d(232, '\0');
    d[8] = 100, d[12] = 50, d[76] = char(count), d[92] = 7, d[93] = 2;
    d[104] = 'a';
    Record(s, 20, d);
  };
  auto element = [&](int type, int x1, int y1, int x2, int y2, int flags, int kind) {
    std::string d;
    for (int v : {type, x1, y1, x2, y2, 10, 10, 90, 40, 0, 0}) Le32(d, uint32_t(v));
    d += char(flags), d += std::string(3, '\0');
    Le32(d, 0x00FF00);
    Le32(d, uint32_t(kind));
    Le32(d, 0);
    Record(s, 25, d);
  };
  // Each shape's count matches the element records that follow it: five, then three. The type-7
  // record between the shapes is not among them, and the type-0 record with no data closes the
  // set.
  shape(5);
  element(50, 0, 0, 0, 0, 0, 0);
  element(1, 0, 0, 100, 50, 0, 0);
  element(2, 0, 0, 100, 50, 1, 0);
  element(51, 0, 0, 0, 0, 2, 3);
  element(20, 5, 5, 5, 5, 0, 0);
  Record(s, 7, std::string(6, 'x'));
  shape(3);
  element(0, 0, 0, 100, 50, 0, 0);
  element(3, 10, 10, 90, 40, 0, 0);
  element(10, 10, 10, 90, 40, 0, 0);
  Record(s, 0, "");
  put("symbol_set_fuzz", "two.mkp", s);
}

// An objects part with one object of every kind, written by CMyObjList::Save.
template <class Put>
void ObjectsPart(Put put, const std::u16string& scratch) {
  CMyObjList list;
  // Each triple goes to Add as its first three arguments. Kind 54 gets the figure below and kind
  // 55 the picture.
  const int kinds[][3] = {{1, 0, 10}, {53, 0, 0}, {54, 0, 0}, {55, 0, 0}, {56, 5000, 0}, {57, 20, 0}, {58, 0, 0}};
  std::string picture = "\xFF\xD8\xFF picture bytes";
  std::u16string pictureFile = objtemp::MakePictureFileName();
  // The picture file starts with the JPEG start-of-image bytes FF D8 FF.
  plat::WriteFileAtomic(pictureFile, picture.data(), picture.size());
  CMyLine shape(2048);
  PathShape header{};
  header.width = header.height = 10;
  header.elementCount = 1;
  shape.SetLine(0, &header, sizeof header);
  PathElement element{};
  element.type = 1;
  element.x2 = element.y2 = 10;
  shape.SetLine(1, &element, sizeof element);
  for (const auto& k : kinds) {
    int i = list.Add(k[0], k[1], k[2], 0);
    CMyObj* o = list.GetAt(i);
    // Objects sit 20 units apart, side by side, by their index in the list.
    o->SetPoints(10 + i * 20, 10, 30 + i * 20, 40);
    o->SetText(u"テキスト");
    if (k[0] == 54) o->SetFigure(shape, 0);
    if (k[0] == 55) {
      o->SetText(pictureFile);
      o->SetOwnsPictureFile(true);
    }
  }
  const std::u16string path = scratch + u"objects.bin";
  {
    CMyFile file;
    // When the scratch file cannot be opened, no seed is written.
    if (file.Open(path, 1) != 0) return;
    list.Save(file);
    file.Close();
  }
  std::string bytes;
  plat::ReadWholeFile(path, bytes);
  put("objects_part_fuzz", "every_kind.bin", bytes);
  // Image files are deleted only after the saved bytes have been read back.
  list.DeleteImageFiles();
}

}  // namespace objseeds
