// CMyObjList: the drawing objects of one sheet in z-order (index 0 drawn first, at the back), with
// their selection. It adds objects within a sheet's limits, copies, hides, selects, hit-tests,
// changes and moves the selection, shifts objects for inserted or deleted rows and columns, draws
// them and writes and reads them as the objects part of the book file. Deleting only hides: an
// entry stays until the collection goes, and hidden objects are left out of the next save.
// Drawing lives in objects/obj_list_draw.cpp.
#pragma once
#include <cstdint>
#include <memory>

#include "core/line.h"
#include "objects/core/obj.h"

class CMyFile;
namespace plat {
class Canvas;
}

// One entry of the collection.
struct ObjListEntry {
  CMyObj* object;
  int32_t selected;  // 0 no, 1 selected, 2 a macro button pressed
  int32_t reserved;
};

class CMyObjList {
 public:
  CMyObjList();
  ~CMyObjList();
  CMyObjList(const CMyObjList&) = delete;
  CMyObjList& operator=(const CMyObjList&) = delete;

  // --- adding and copying ---
  // Index of a new entry; -1 at 5000 live objects, -2 for an image at 100 live images.
  int Add(int kind, int subKind, int type, int select);
  // Index of the new copy, or -11 no source, -20 no object, -30 figure without records, a code
  // of Add or of CMyObj::CopyFigure.
  int PasteCopy(CMyObj* source, int x, int y, int clear);

  // --- entries and selection ---
  int GetCount() const { return m_entries.GetCount(); }
  CMyObj* GetAt(int index) const;
  int GetSelectedFlag(int index) const;
  int GetSelectedCount() const { return m_selectedCount; }
  int GetPlaceholderFlag() const { return m_placeholderFlag; }
  CMyObj* GetFirstSelected() const;
  int GetSelected(int max, CMyObj** out) const;
  void ClearSelection();
  int SelectInRect(int x1, int y1, int x2, int y2);
  int SelectAll() { return SelectInRect(-1, -1, 99999, 99999); }
  int HitSelect(int x, int y, int add);
  int HitSelected(int x, int y);
  int HitButton(int x, int y);

  // --- changes ---
  void HideSelected();
  void SetSelectedProp(int code, int value);
  void SetSelectedFont(const plat::LogFontW& font, uint32_t colour);
  void MoveSelected(int dx, int dy);
  int ChangeOrder(int step);
  void ShiftObjects(int x, int y, int dx, int dy);

  // --- drawing (objects/obj_list_draw.cpp) ---
  bool DrawAll(plat::Canvas& dc, int mask);
  void DrawSelectionFrames(plat::Canvas& dc);
  void DrawDragOutlines(plat::Canvas& dc, int dx, int dy);

  // --- counts ---
  int CountLive() const;
  // Live image objects with a picture path (the figure the section header documents).
  int CountImages() const;
  // Live image objects, with or without a path: the count that both adding and reading limit.
  int CountLiveImages() const;
  // The furthest right and lowest coordinate of any live object (0 when none lies beyond 0).
  int GetMaxX() const;
  int GetMaxY() const;
  int GetButtonCount() const { return m_buttonCount; }

  // --- the objects part of the book file (obj_list_file.cpp) ---
  void DeleteImageFiles();
  // Bytes written, or -1 / the negative code of CMyObj::Save.
  int Save(CMyFile& file);
  // 0, or -1000..-1004, -1010 (a damaged part), kPicturesNotWritten (a picture copy could not
  // be written: a full disk, not a damaged book).
  static constexpr int kPicturesNotWritten = -1011;
  int Load(CMyFile& file);
  int ReadObject(CMyFile& file);
  // Bytes the last Load read, so the book reader can check them against its record.
  int64_t GetLoadedBytes() const { return m_loadedBytes; }

 private:
  ObjListEntry* Entry(int index) const;
  int Append(CMyObj* object, int selected);

  CMyLine m_entries;
  int32_t m_selectedCount = 0;
  int32_t m_picturesRead = 0;
  uint8_t m_placeholderFlag = 0;
  int32_t m_buttonCount = 0;
  int64_t m_loadedBytes = 0;
};
