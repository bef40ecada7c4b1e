// The cells of a sheet inside the book file: the sheet model's own writer and reader, reached
// through this seam until the sheet model carries them. Tests and tools may install another pair.
#pragma once
#include <cstdint>
#include <string>

class CMyDB;
class CMyFile;

// Writes the sheet part right behind its record header; bytes written, or a negative code.
using SheetPartSaveFn = int (*)(CMyDB& db, CMyFile& file);
// Reads the sheet part of length bytes into an empty sheet; the bytes consumed, or a negative
// code with the text to show in message.
using SheetPartLoadFn = int (*)(CMyDB& db, CMyFile& file, int32_t length, std::u16string& message);

// A code kept for callers that test for a sheet part that cannot be written.
inline constexpr int kSheetPartMissing = -5090;

int SheetPartSave(CMyDB& db, CMyFile& file);
int SheetPartLoad(CMyDB& db, CMyFile& file, int32_t length, std::u16string& message);
// Installs a writer and reader pair; nulls restore the built-in ones.
void SetSheetPartCodec(SheetPartSaveFn save, SheetPartLoadFn load);
