// The two blocks a book keeps for each printer setting. The printer's mode block has the layout
// of the other platform's device mode record (so that blocks written there load here and
// the reverse): the device name in 32 characters, the orientation, paper code, paper length and
// width in 1/10 mm, copies and paper source at their usual offsets, and the form name at byte 102, 220 bytes
// in all plus whatever private bytes followed it. The names block holds four 16-bit offsets in
// characters (driver, device, port, default flag) and the NUL-terminated names.
// Both are edited in place, so bytes this program does not know (a driver's private part) stay.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace prnblock {

using Block = std::vector<uint8_t>;

inline constexpr int kModeBytes = 220;
// The longest side of a user paper read, in 1/10 mm.
inline constexpr int kMaxPaperSide = 10000;
inline constexpr int kMaxDriverChars = 60;
inline constexpr int kMaxDeviceChars = 60;
inline constexpr int kMaxPortChars = 300;

// Fields of the mode block this program reads and writes.
struct Mode {
  std::u16string deviceName;  // at most 31 characters are kept in the block
  int orientation = 1;        // 1 portrait, 2 landscape
  int paperCode = 9;          // the paper codes of PaperName; 256 user-defined
  int paperLength = 0;        // 1/10 mm, 0 unknown (user-defined papers only)
  int paperWidth = 0;
  int copies = 1;
  int source = 0;             // the paper source (bin) code, 0 unknown (the printer's own choice)
};

struct Names {
  std::u16string driver, device, port;
};

// A new mode block, or the existing one (kept at its size) with the fields written over.
void WriteMode(Block* block, const Mode& mode);
// False for a block shorter than the public part.
bool ReadMode(const Block& block, Mode* mode);

// Names of any length; ReadNames tells those too long to keep.
Block MakeNames(const Names& names);
// 0; -1 for an empty or short block or a name that does not end inside it; -2 for a name longer
// than its limit.
int ReadNames(const Block& block, Names* names);

// The name shown for a paper code, "その他用紙(#%d)" for the codes not in the table.
std::u16string PaperName(int code);

}  // namespace prnblock
