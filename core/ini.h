// CMyIni: the options file, a flat list of "key TAB value" lines in UTF-16LE, read in one pass in a
// fixed key order and written whole in the same order. There are no sections and no lookup out of
// order: a line whose key is never asked for stops the reading, and every later key gets its default.
#pragma once
#include <string>
#include <string_view>

#include "core/file.h"

class CMyIni {
 public:
  explicit CMyIni(FileFlavor flavor = FileFlavor::KavEd) : m_file(flavor) {}

  // --- reading ---
  // The open result (0 or negative); a byte-order mark is skipped.
  int OpenRead(const std::u16string& path);
  // The value of key when the next line carries it and the value has at most maxLength characters,
  // else def.
  std::u16string GetString(std::u16string_view key, std::u16string_view def, int maxLength);
  // A decimal value of at most 10 characters; an empty or missing value gives def.
  int GetInt(std::u16string_view key, int def);
  // "T..." true, "F..." false, anything else def.
  bool GetBool(std::u16string_view key, bool def);
  // -1 not opened, 0 nothing more to read, 1 a line is to be read, 2 a line waits.
  int ReadState() const { return m_readState; }

  // --- writing ---
  // Writes a new content that replaces path only once it is complete (Close); the open result.
  int OpenWrite(const std::u16string& path);
  void WriteString(std::u16string_view key, std::u16string_view value);
  void WriteInt(std::u16string_view key, int value);
  void WriteBool(std::u16string_view key, bool value);

  // Closes the file; after writing, 0 when the new content replaced the file, negative when it
  // could not be written (the old file is then unchanged).
  int Close();

 private:
  CMyFile m_file;
  int m_readState = 0;
  bool m_writing = false;
};
