// CMyLine: the ordered list of byte items on which the programs keep their variable-length data
// (stored rows, the cells of the open row, column entries, fonts, list files ...). Item bytes live
// in pool blocks carved from the front, and every item is followed by zero bytes so that an item
// holding UTF-16 text can be used in place as a terminated string.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Growth step of the item table: the editor grows it by 10 slots, the macro tool by 100.
inline constexpr int kLineGrowKavEd = 10;
inline constexpr int kLineGrowKavMacro = 100;

// How a list places its items in its pool blocks. Aligned: items start on 8-byte boundaries with
// room to grow in place, for items read as structs and items rewritten often. Tight: items start
// on 2-byte boundaries (UTF-16 text still reads in place) with room for the terminator only, and
// pool blocks grow with the list, for the rows of a sheet, of which there can be half a million.
// A marked item of a tight list (one its owner reads only through its own code, never as text)
// is bare: it starts on any byte and has no terminator.
enum class LinePacking : uint8_t { Aligned, Tight };

// One item of the list as GetSlot hands it out.
// A sheet has a slot per row, so a slot holds only where the item is and its length: the pool
// block is found from the address, and the bytes reserved follow from the length (tight) or are
// kept in front of the item (aligned).
struct LineSlot {
  // The address is kept as bytes, without the pointer's alignment, so that a slot takes 12 bytes.
  unsigned char where[sizeof(uint8_t*)];
  int32_t length;  // bytes of the item

  // Null while the item has never been stored (a zeroed slot, LineSlot{}, is such an item).
  uint8_t* Data() const { return reinterpret_cast<uint8_t*>(Address() & ~kMarkBit); }
  // A mark the list's owner may keep on the item, set by the store that places it (the top bit
  // of the address, which no user-space address has).
  static constexpr uintptr_t kMarkBit = uintptr_t(1) << (8 * sizeof(uintptr_t) - 1);
  bool Marked() const { return Address() & kMarkBit; }
  void SetMark(bool on) {
    const uintptr_t a = (Address() & ~kMarkBit) | (on ? kMarkBit : 0);
    std::memcpy(where, &a, sizeof a);
  }
  uintptr_t Address() const {
    uintptr_t a;
    std::memcpy(&a, where, sizeof a);
    return a;
  }
  static LineSlot Make(uint8_t* data, int32_t length) {
    LineSlot slot;
    std::memcpy(slot.where, &data, sizeof data);
    slot.length = length;
    return slot;
  }
};
static_assert(sizeof(LineSlot) == 12, "a slot per row of a sheet");

// One pool block; item space is taken from its front and never reused before the block is freed.
struct PoolBlock {
  uint8_t* data;
  int32_t used;
  int32_t capacity;
  int32_t items;  // items placed in the block that still live there
  bool mapped;    // pages of its own (a large block), given back to the system when freed
};

class CMyLine {
 public:
  // minBlock: smallest size of a new pool block; growStep: item-table growth step.
  explicit CMyLine(int minBlock, int growStep = kLineGrowKavEd,
                   LinePacking packing = LinePacking::Aligned);
  virtual ~CMyLine();
  CMyLine(const CMyLine&) = delete;
  CMyLine& operator=(const CMyLine&) = delete;

  // Frees everything and makes pool block 0 again; result its size, 0 when it could not be made.
  int Clear();
  int GetCount() const { return m_count; }

  // Reserves space for a new last item of length bytes (terminated, not written) and returns
  // it; null when out of memory. The same as SetLine(GetCount(), nullptr, length), without the
  // general placement's steps where the table and the current block have room.
  uint8_t* AppendSpace(int length);
  // Placement of an item written straight into its final space: Reserve gives room for an item of
  // at most bound bytes at the front of the current pool block (null when out of memory), the
  // caller writes the item there, and Place stores the first length (<= bound) of those bytes as
  // item index. Nothing is stored before Place, so a caller that gives up midway (a short read)
  // leaves the list as it was; any other store in between takes the room back (Place then fails).
  uint8_t* Reserve(int bound);
  // The room the last Reserve gave, while it is still reserved; else null.
  uint8_t* Reserved() const { return m_reserved; }
  // Stores the reserved bytes as item index (appending empty items up to it), marked or not
  // (LineSlot::Marked), and ends the reservation; 1 done, 0 when nothing is reserved, length is
  // out of bounds, or the item table cannot grow. (The room may start on an odd byte; an
  // unmarked item of a tight list is then moved up a byte, onto an even one.)
  int Place(int index, int length, bool mark = false);
  // Stores bytes as a new last item; result as SetLine.
  int AddLine(const void* data, int length);
  // Stores bytes as item index (appending empty items up to it); 1 done, 0 out of memory.
  // A null source reserves the space without writing it.
  int SetLine(int index, const void* data, int length);
  // SetLine that always places the item in new space, also where it would fit where it is: the
  // space it held is given back once the rest of its pool block has gone (a shrunk item rewritten
  // in place would keep its old space for good).
  // mark: the item is stored marked (LineSlot::Marked).
  int SetLineMoved(int index, const void* data, int length, bool mark = false);
  // Stores the concatenation of two byte runs as one item; result as SetLine.
  int SetLineParts(int index, const void* first, int firstLength, const void* second,
                   int secondLength);
  // Stores a terminated text with its terminator; result as SetLine.
  int SetString(int index, const char16_t* text);

  // Item bytes; null when out of range or never stored. (The accessors are inline: packing a
  // row reads every cell through them.)
  uint8_t* GetData(int index) { return (index < 0 || index >= m_count) ? nullptr : m_slots[index].Data(); }
  const uint8_t* GetData(int index) const {
    return (index < 0 || index >= m_count) ? nullptr : m_slots[index].Data();
  }
  // Item as a terminated text; the list's empty string when out of range or never stored.
  const char16_t* GetString(int index) const;
  // Item length in bytes; 0 when out of range or never stored.
  int GetLineLen(int index) const { return (index < 0 || index >= m_count) ? 0 : m_slots[index].length; }
  // The item's slot; null when out of range.
  const LineSlot* GetSlot(int index) const { return (index < 0 || index >= m_count) ? nullptr : &m_slots[index]; }
  // Whether p points into the item's bytes or the zero unit after them (a text read in place
  // from the item); false when out of range or never stored.
  bool ItemHolds(int index, const void* p) const;
  // Index of the pool block that holds the item; -1 when out of range or never stored.
  int GetBlockIndex(int index) const;
  // Pool blocks in use: a block is freed once no item lives in it (but the first and the current).
  int GetLiveBlockCount() const { return m_orderCount; }
  // The block new items are carved from.
  int GetCurrentBlock() const { return m_current; }
  // The indexes of the items whose bytes lie in the block, in item order (one pass over the
  // slots: what a caller needs to empty a block so that it is given back).
  void ItemsInBlock(int block, std::vector<int>& items) const;

  // Inserts an empty item at index (appends up to it past the end); 1 done, 0 out of memory.
  int InsertLine(int index);
  // Inserts n empty items at index (past the end: appends until the count is index + n).
  int InsertLines(int index, int n);
  // Removes the item; later items move up one. Out of range: nothing.
  void DeleteLine(int index);
  // Deletes up to n items from index on with one move of the items after them.
  void DeleteLines(int index, int n);
  // Exchanges two items' slots; 0 when either is out of range, else 1.
  int SwapLines(int a, int b);
  // Largest item length in bytes.
  int GetMaxLength() const;

  // Replaces the list with the lines of a list file (UTF-16LE, CR ends a line, LF dropped):
  // items stored, -1 open failed, -2 an item could not be stored.
  int LoadFromFile(const std::u16string& path);
  // Writes every item as a text line ended by CR LF: item count, -1 open failed, -2 write failed.
  int SaveToFile(const std::u16string& path) const;

 private:
  // filling: the block is about to be filled by rows written in place (a load), so its memory is
  // made at once rather than page by page.
  bool NewBlock(int minimum, bool filling = false);
  void FreeBlock(int block);
  // Gives a block's memory back (to the system, for a mapped block).
  static void ReleaseMemory(PoolBlock& b);
  // The live block whose bytes hold p (-1 when none), by a search of m_order.
  int BlockOf(const uint8_t* p) const;
  // Position in m_order of the first live block that starts after p.
  int OrderAfter(const uint8_t* p) const;
  int AddSlot();
  bool GrowSlots(int needed);
  void FreeAll();
  int ScanMaxLength() const;
  int Store(int index, const void* first, int firstLength, const void* second, int secondLength,
            bool moveAlways = false, bool mark = false);
  void ReleaseSpace(const LineSlot& slot);
  void NoteShorter(int oldLength, int newLength);
  // Bytes reserved for an item of length bytes placed anew (bare: a marked item of a tight list);
  // pool bytes that reservation takes (an aligned item keeps its reservation in a header in front
  // of it); whether a rewrite of length bytes stays in place.
  bool Bare(bool mark) const { return mark && m_packing == LinePacking::Tight; }
  int Reservation(int length, bool bare = false) const;
  int Footprint(int need) const;
  bool FitsInPlace(const LineSlot& slot, int length) const;
  // Whether the current pool block can take a reservation of need bytes; Carve takes it from the
  // block's front and returns where the item starts.
  // A tight item that is not bare starts on an even byte, a byte after the front when it is odd.
  bool CurrentHasRoom(int need, bool bare = false) const;
  uint8_t* Carve(int need, bool bare = false);

  int m_minBlock;
  int m_growStep;
  LinePacking m_packing;
  PoolBlock* m_blocks = nullptr;
  int m_blockCount = 0;
  // Indexes of the live blocks in the order of their addresses (as many entries as m_blocks
  // has room for).
  int* m_order = nullptr;
  int m_orderCount = 0;
  int m_current = -1;
  int m_blockCapacity = 0;
  LineSlot* m_slots = nullptr;
  int m_count = 0;
  int m_capacity = 0;
  // The largest length is recomputed lazily: shrinking the longest of 500000 rows must not cost
  // a scan of the whole list on every store.
  mutable int m_maxLength = 0;
  mutable bool m_maxStale = false;
  uint8_t* m_reserved = nullptr;  // room of the last Reserve, until it is placed or taken back
  int m_reservedBound = 0;
  char16_t m_empty = 0;
};
