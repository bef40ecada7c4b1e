// The bytes a sheet model writes for its part of a book: two models that write the same bytes
// hold the same cells, formats and settings.
#pragma once
#include <string>

#include "core/db.h"
#include "core/file.h"
#include "fuzz_support.h"

namespace fuzz {

inline std::string SheetBytes(CMyDB& db) {
  const std::u16string path = PathOf(u"sheet.part");
  CMyFile file;
  if (file.Open(path, 1) != 0) Fail("cannot write a sheet part");
  const int written = db.Save(file);
  file.Close();
  std::string bytes = ReadBytes(path);
  if (written >= 0 && size_t(written) != bytes.size()) Fail("sheet part size differs from the count");
  return bytes;
}

// Loads a sheet part written by SheetBytes into db; false when it does not load.
inline bool LoadSheetBytes(const std::string& bytes, CMyDB& db) {
  const std::u16string path =
      WriteInput(u"copy.part", reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  CMyFile file;
  return file.Open(path, 0) == 0 && db.Load(file) == 0;
}

// Reads every cell of every stored row, as the grid and the export do.
inline void ReadEveryCell(CMyDB& db) {
  const int rows = db.GetRowCount();
  for (int r = 0; r < rows && r < 2000; ++r) {
    for (const uint8_t* cell = db.BeginRead(0, r, 1); cell; cell = db.ReadNext()) {
      db.ReadDisplayText(0);
      db.ReadText();
      db.ReadFormat();
    }
  }
}

}  // namespace fuzz
