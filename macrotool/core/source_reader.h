// MacroSourceReader: reads a macro source or include file as decoded lines in any character code
// (Shift-JIS, UTF-8, UTF-16 with or without byte-order mark). CR, LF and CR LF all end a line, so
// sources written on any system compile line by line.
// Stands in for the macro tool's build of CMyFile (decoding line reader, byte-order-mark flag)
// until that class is available here; it has the same operations so that LoadSource can switch.
#pragma once
#include <string>

namespace kavmacro {

class MacroSourceReader {
 public:
  // Opens the file for reading with the MoziCode of a text without mark; 0, or -1 when it
  // cannot be opened.
  int Open(const std::u16string& path, int moziCode);
  // Honours a byte-order mark (FF FE, FE FF, EF BB BF): the code becomes the mark's and the
  // reading starts after it. Returns the file's MoziCode.
  int DetectBom();
  bool HasBom() const { return m_bom; }
  int GetCharCode() const { return m_code; }
  // The next line without its line end; false at the end of the file.
  bool ReadLine(std::u16string& line);
  void Close();

 private:
  bool Decode();

  std::string m_bytes;
  size_t m_start = 0;  // first byte after a mark
  int m_code = 10;
  bool m_bom = false;
  bool m_open = false;
  bool m_decoded = false;
  std::u16string m_text;
  size_t m_pos = 0;
};

}  // namespace kavmacro
