// CMyPathData: a read-only library of small vector shapes loaded from a symbol-set file (".mkp"),
// drawn scaled into a rectangle. Figure objects copy a shape's records out of its element list.
// Loading is Qt-free; drawing lives in objects/path_data_draw.cpp.
#pragma once
#include <cstdint>
#include <string>

#include "core/line.h"
#include "objects/core/path_types.h"

namespace plat {
class Canvas;
}

class CMyPathData {
 public:
  CMyPathData();
  ~CMyPathData() = default;
  CMyPathData(const CMyPathData&) = delete;
  CMyPathData& operator=(const CMyPathData&) = delete;

  // Reads a symbol set: 0, or -1 open, -2/-3 header, -13 title block, -4 record header, -5 record
  // data, -6 shape record size, -10 element before a shape, -11 element record size.
  int Load(const std::u16string& path);
  int GetCount() const { return m_count; }
  // Element-list position of shape n's header; -1 out of range.
  int GetShapeStart(int n) const;
  // The shape's name, empty out of range.
  std::u16string GetShapeName(int n) const;
  CMyLine& GetElementList() { return m_elements; }

  // Draws shape n scaled into the device rectangle; nothing when n is out of range.
  void Draw(plat::Canvas& dc, int n, int x, int y, int width, int height);
  // Draws one element and advances the path state: 0 (the canvas reports no failures).
  int DrawElement(plat::Canvas& dc, int x, int y, double sx, double sy, const PathShape& shape,
                  const PathElement& element);

  // Reads the title of a set file into title; false when the file is not a readable set (it
  // does not open, is not "MP", its title block is short or has no terminator in 61 units).
  static bool ReadTitle(const std::u16string& path, std::u16string& title);

 private:
  int32_t m_count = 0;
  CMyLine m_index;
  CMyLine m_elements;
  int32_t m_pathState = 0;
  uint32_t m_pen = 0;  // colour of the pen a drawing has selected, put back after a marker
};
