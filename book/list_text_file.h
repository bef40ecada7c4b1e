// Plain text list files in whatever encoding the user's editor or another program wrote them:
// UTF-16 with or without a byte-order mark, UTF-8 with or without one, or Shift-JIS.
#pragma once
#include <string>
#include <vector>

enum class ListTextEncoding { Utf16Le, Utf16LeBom, Utf16BeBom, Utf8, Utf8Bom, Cp932 };

// Reads the lines of a text file (CR LF, LF or CR end a line; a last line without one is kept):
// the number of lines, -1 when the file cannot be read, -2 when its bytes fit no encoding.
int ReadListText(const std::u16string& path, std::vector<std::u16string>* lines, ListTextEncoding* encoding);
