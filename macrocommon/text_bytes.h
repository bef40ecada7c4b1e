// UTF-16 text to and from file bytes in either byte order, for the list and source files that
// carry a byte-order mark of their own.
#pragma once
#include <string>
#include <string_view>

// Pairs of bytes to code units; an odd last byte is dropped.
std::u16string DecodeUtf16Bytes(std::string_view bytes, bool bigEndian);
// Appends the code units as pairs of bytes.
void AppendUtf16Bytes(std::string& out, std::u16string_view text, bool bigEndian);
