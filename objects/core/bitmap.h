// CMyBitmap: one picture held as a packed device-independent bitmap (a 40-byte info header, the
// colour table, then the pixel rows bottom row first). Beside the picture in use it keeps the
// picture as loaded, so every resize starts again from the loaded pixels and loses nothing.
// Reading, writing and resampling are Qt-free; drawing and the clipboard live in objects/.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CMyFile;
namespace plat {
class Canvas;
}

class CMyBitmap {
 public:
  CMyBitmap() = default;
  virtual ~CMyBitmap() = default;
  CMyBitmap(const CMyBitmap&) = delete;
  CMyBitmap& operator=(const CMyBitmap&) = delete;

  // --- life ---
  void Clear();
  void FreeSource();

  // --- files ---
  // -1 without a message when the file does not open, else the result of ReadFrom.
  int LoadFile(const std::u16string& path);
  // Reads a BMP file from the current position: 0, or -1..-6 after an "エラー" message.
  int ReadFrom(CMyFile& file);
  // -1 without a picture or when the file cannot be written (the old file then stays as it was).
  int SaveFile(const std::u16string& path);
  // Writes the picture as a BMP file: 0, or -1 without a picture or on a short write.
  int WriteTo(CMyFile& file);
  // The BMP file bytes of the picture (empty without one).
  std::vector<uint8_t> FileBytes() const;

  // --- clipboard and drawing (objects/bitmap_qt.cpp) ---
  // Takes the clipboard's picture as a 24-bit picture: 1, or 0 after a beep or a message.
  int PasteFromClipboard();
  // Stretches the whole picture into the device rectangle; nothing without a picture.
  void Draw(plat::Canvas& dc, int x, int y, int width, int height) const;

  // --- resampling ---
  int Resize(int width, int height) { return Resample(width, height); }
  // Area-averaging rebuild from the kept source: 0, -1 no picture, -2 not 24-bit or no memory.
  int Resample(int width, int height);

  // --- sizes ---
  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  int GetPictureWidth() const { return m_srcWidth != 0 ? m_srcWidth : m_width; }
  int GetPictureHeight() const { return m_srcHeight != 0 ? m_srcHeight : m_height; }
  int GetBitCount() const;
  bool HasPicture() const { return !m_picture.empty(); }
  bool HasSource() const { return !m_source.empty(); }
  // The packed picture block (header, colour table, rows).
  const std::vector<uint8_t>& Block() const { return m_picture; }
  // Makes a 40-byte-header block the current picture (both blocks replaced); false when the
  // block does not hold the rows its header promises.
  bool SetBlock(std::vector<uint8_t> block);

  // --- sizes derived from a DIB header (or block) ---
  static int GetColorCount(const uint8_t* header);
  static int GetPaletteSize(const uint8_t* header);
  static int64_t GetRowBytes(const uint8_t* header);
  static const uint8_t* GetBits(const uint8_t* block);

 private:
  std::vector<uint8_t> m_picture;
  std::vector<uint8_t> m_source;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_srcWidth = 0;
  int32_t m_srcHeight = 0;
};
