#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/line.h"
#include "file_test_util.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

std::u16string MakeTempDir() {
  std::string t = plat::ToUtf8(plat::TempFolder()) + "kavlineXXXXXX";
  char* d = mkdtemp(t.data());
  return plat::FromUtf8(d ? d : "/tmp") + u"/";
}

std::string ReadBytes(const std::u16string& path) {
  std::string out;
  plat::ReadWholeFile(path, out);
  return out;
}

void WriteBytes(const std::u16string& path, const std::string& bytes) {
  ASSERT_TRUE(plat::WriteFileAtomic(path, bytes.data(), bytes.size()));
}

// UTF-16LE bytes of an ASCII string.
std::string Le(const std::string& ascii) {
  std::string out;
  for (char c : ascii) {
    out.push_back(c);
    out.push_back('\0');
  }
  return out;
}

std::string Item(const CMyLine& list, int i) {
  const uint8_t* d = list.GetData(i);
  return d ? std::string(reinterpret_cast<const char*>(d), list.GetLineLen(i)) : std::string();
}

}  // namespace

TEST(CMyLine, MissingItemsReadAsEmpty) {
  CMyLine list(500);
  list.AddLine("ab", 2);
  list.InsertLine(1);  // inserted, never stored
  for (int index : {-1, 1, 2, 100}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(list.GetData(index), nullptr);
    EXPECT_EQ(list.GetLineLen(index), 0);
    EXPECT_EQ(list.GetString(index)[0], 0);
  }
  EXPECT_EQ(list.GetSlot(-1), nullptr);
  EXPECT_EQ(list.GetSlot(2), nullptr);
  ASSERT_NE(list.GetSlot(1), nullptr);
  EXPECT_EQ(list.GetSlot(1)->Data(), nullptr);
}

TEST(CMyLine, StorePastTheEndAppendsEmptyItems) {
  CMyLine list(500);
  ASSERT_EQ(list.SetLine(5, "xyz", 3), 1);
  EXPECT_EQ(list.GetCount(), 6);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(list.GetData(i), nullptr) << i;
  EXPECT_EQ(Item(list, 5), "xyz");
  // Every item ends in two zero bytes so a text item can be used in place.
  EXPECT_EQ(list.GetData(5)[3], 0);
  EXPECT_EQ(list.GetData(5)[4], 0);
}

TEST(CMyLine, StoreInPlaceOnlyWhileTheReservationHoldsThreeBytesSpare) {
  struct Case { int length; bool samePlace; };
  // An 8-byte item reserves 18 bytes: in place while 18 > length + 3.
  for (Case c : {Case{4, true}, Case{14, true}, Case{15, false}, Case{20, false}}) {
    SCOPED_TRACE(c.length);
    CMyLine list(5000);
    list.SetLine(0, "12345678", 8);
    list.SetLine(1, "next", 4);
    const uint8_t* before = list.GetData(0);
    std::string bytes(c.length, 'q');
    ASSERT_EQ(list.SetLine(0, bytes.data(), c.length), 1);
    EXPECT_EQ(list.GetData(0) == before, c.samePlace);
    EXPECT_EQ(Item(list, 0), bytes);
    EXPECT_EQ(Item(list, 1), "next");
  }
}

// Whether a pointer lies in an item: its bytes and the zero unit after them, nothing around them.
TEST(CMyLine, ItemHoldsOnlyItsBytesAndTerminator) {
  for (LinePacking packing : {LinePacking::Aligned, LinePacking::Tight}) {
    SCOPED_TRACE(packing == LinePacking::Tight ? "tight" : "aligned");
    CMyLine list(500, kLineGrowKavEd, packing);
    list.AddLine("zz", 2);  // an item in front, so that the byte before the tested one is in the pool
    list.AddLine("abcd", 4);
    list.AddLine("efgh", 4);
    list.InsertLine(3);  // never stored
    const uint8_t* a = list.GetData(1);
    struct Case { const char* name; int index; const void* p; bool holds; };
    const Case cases[] = {
        {"first byte", 1, a, true},
        {"last byte", 1, a + 3, true},
        {"terminator", 1, a + 5, true},
        {"past the terminator", 1, a + 6, false},
        {"before the item", 1, a - 1, false},
        {"another item's bytes", 2, a, false},
        {"never stored", 3, a, false},
        {"out of range", 7, a, false},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(list.ItemHolds(c.index, c.p), c.holds);
    }
  }
}

TEST(CMyLine, PartsAndStringsAreStoredWhole) {
  CMyLine list(500);
  list.SetLineParts(0, "\x01\x80", 2, "text", 4);
  EXPECT_EQ(Item(list, 0), std::string("\x01\x80text", 6));
  list.SetString(1, u"かな");
  EXPECT_EQ(list.GetLineLen(1), 6);
  EXPECT_EQ(std::u16string(list.GetString(1)), u"かな");
  // An item stored from its own bytes survives the move to a larger place.
  list.SetLineParts(1, list.GetData(1), 2, list.GetData(1), 6);
  EXPECT_EQ(std::u16string(list.GetString(1)), u"かかな");
}

TEST(CMyLine, InsertDeleteAndSwapKeepTheOrder) {
  CMyLine list(500);
  for (const char* s : {"a", "b", "c"}) list.AddLine(s, 1);
  list.InsertLine(1);
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.GetData(1), nullptr);
  EXPECT_EQ(Item(list, 2), "b");
  list.InsertLines(0, 2);
  EXPECT_EQ(list.GetCount(), 6);
  EXPECT_EQ(Item(list, 2), "a");
  list.InsertLines(0, 0);
  list.InsertLines(9, 2);  // past the end: append until the count is 11
  EXPECT_EQ(list.GetCount(), 11);
  list.DeleteLine(0);
  list.DeleteLine(-1);
  list.DeleteLine(50);
  EXPECT_EQ(list.GetCount(), 10);
  EXPECT_EQ(Item(list, 1), "a");
  EXPECT_EQ(list.SwapLines(1, 3), 1);
  EXPECT_EQ(Item(list, 1), "b");
  EXPECT_EQ(Item(list, 3), "a");
  EXPECT_EQ(list.SwapLines(3, 3), 1);
  EXPECT_EQ(list.SwapLines(3, 3), 1);
  EXPECT_EQ(Item(list, 3), "a");
  EXPECT_EQ(list.SwapLines(-1, 0), 0);
  EXPECT_EQ(list.SwapLines(0, 10), 0);
}

// When the item table cannot grow the list keeps every item it had and the operation gives 0;
// counts that cannot be held are refused before anything is allocated or added up.
TEST(CMyLine, ItemTableThatCannotGrowKeepsTheList) {
  struct Case {
    const char* name;
    int (*grow)(CMyLine&);
  };
  const Case cases[] = {
      {"insert inside", [](CMyLine& l) { return l.InsertLines(1, INT_MAX - 1); }},
      {"insert past the end", [](CMyLine& l) { return l.InsertLines(5, INT_MAX - 2); }},
      {"insert far past the end", [](CMyLine& l) { return l.InsertLine(INT_MAX); }},
      {"store far past the end", [](CMyLine& l) { return l.SetLine(INT_MAX, "x", 1); }},
      {"store past the largest table", [](CMyLine& l) { return l.SetLine(INT_MAX / 2, "x", 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::ScriptedPrompt prompt;
    CMyLine list(500);
    for (const char* s : {"a", "b", "c"}) list.AddLine(s, 1);
    EXPECT_EQ(c.grow(list), 0);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(Item(list, 0) + Item(list, 1) + Item(list, 2), "abc");
    ASSERT_EQ(prompt.Requests().size(), 1u);
    EXPECT_EQ(prompt.Requests()[0].text, u"メモリが足りません。");
    // The list goes on working after the refusal.
    EXPECT_EQ(list.AddLine("d", 1), 1);
    EXPECT_EQ(Item(list, 3), "d");
  }
}

TEST(CMyLine, LargestLengthFollowsStoresAndDeletes) {
  CMyLine list(500);
  list.AddLine("1234567890", 10);
  list.AddLine("12345", 5);
  EXPECT_EQ(list.GetMaxLength(), 10);
  list.SetLine(0, "12", 2);
  EXPECT_EQ(list.GetMaxLength(), 5);
  list.DeleteLine(1);
  EXPECT_EQ(list.GetMaxLength(), 2);
  list.Clear();  // the largest length outlives a clear
  EXPECT_EQ(list.GetMaxLength(), 2);
  EXPECT_EQ(list.GetCount(), 0);
}

// Random stores, inserts, deletes and swaps against a plain model, with small pool blocks so that
// blocks are made and freed all the time (the sanitizer build catches a freed block still in use).
// A clear leaves an empty list, whether it keeps its first pool block (a short list cleared once
// per row) or frees everything: nothing of the old items shows through, reserved space reads as
// zeros, and the list fills again as a new one would.
TEST(CMyLine, ClearLeavesAFreshList) {
  for (int items : {3, 40, 300}) {
    SCOPED_TRACE(items);
    CMyLine list(256);
    for (int round = 0; round < 3; ++round) {
      for (int i = 0; i < items; ++i) {
        const std::string bytes(size_t(1 + (i * 37 + round) % 200), char('a' + (i + round) % 26));
        ASSERT_EQ(list.SetLine(i, bytes.data(), int(bytes.size())), 1);
      }
      EXPECT_EQ(list.Clear(), 256);
      EXPECT_EQ(list.GetCount(), 0);
      EXPECT_EQ(list.GetData(0), nullptr);
      ASSERT_EQ(list.SetLine(2, nullptr, 12), 1);
      EXPECT_EQ(list.GetData(0), nullptr);
      EXPECT_EQ(Item(list, 2), std::string(12, '\0'));
      ASSERT_EQ(list.SetLine(0, "xyz", 3), 1);
      EXPECT_EQ(list.GetString(0)[2], 0);  // still followed by zero bytes
      EXPECT_EQ(Item(list, 0), "xyz");
      EXPECT_EQ(list.GetCount(), 3);
      list.Clear();
    }
  }
}

TEST(CMyLine, RandomEditsMatchAModel) {
  struct Case { int step; LinePacking packing; };
  for (Case c : {Case{kLineGrowKavEd, LinePacking::Aligned}, Case{kLineGrowKavMacro, LinePacking::Aligned},
                 Case{kLineGrowKavEd, LinePacking::Tight}}) {
    const int step = c.step;
    SCOPED_TRACE(c.packing == LinePacking::Tight ? "tight" : "aligned");
    CMyLine list(64, step, c.packing);
    std::vector<std::string> model;
    std::mt19937 rng(step);
    for (int n = 0; n < 4000; ++n) {
      int op = rng() % 10;
      int size = static_cast<int>(model.size());
      if (op < 5 || size == 0) {
        int index = size ? static_cast<int>(rng() % (size + 3)) : 0;
        std::string bytes(rng() % 90, static_cast<char>('a' + rng() % 26));
        ASSERT_EQ(list.SetLine(index, bytes.data(), static_cast<int>(bytes.size())), 1);
        if (index >= size) model.resize(index + 1);
        model[index] = bytes;
      } else if (op < 7) {
        int index = rng() % size;
        list.InsertLine(index);
        model.insert(model.begin() + index, std::string());
      } else if (op < 9) {
        int index = rng() % size;
        list.DeleteLine(index);
        model.erase(model.begin() + index);
      } else {
        int a = rng() % size, b = rng() % size;
        list.SwapLines(a, b);
        std::swap(model[a], model[b]);
      }
    }
    ASSERT_EQ(list.GetCount(), static_cast<int>(model.size()));
    size_t longest = 0;
    for (size_t i = 0; i < model.size(); ++i) {
      ASSERT_EQ(Item(list, static_cast<int>(i)), model[i]) << i;
      longest = std::max(longest, model[i].size());
      // Every stored item ends on a whole zero unit and starts where UTF-16 reads in place.
      const uint8_t* d = list.GetData(static_cast<int>(i));
      if (!d) continue;
      const size_t n = model[i].size();
      EXPECT_EQ(reinterpret_cast<uintptr_t>(d) % 2, 0u) << i;
      EXPECT_TRUE(d[n] == 0 && d[n + 1] == 0 && (n % 2 == 0 || d[n + 2] == 0)) << i;
    }
    EXPECT_EQ(list.GetMaxLength(), static_cast<int>(longest));
    // Every block the items left is given back: with all of them gone only the first block and
    // the one being filled remain.
    EXPECT_GT(list.GetLiveBlockCount(), 2);
    list.DeleteLines(0, list.GetCount());
    EXPECT_LE(list.GetLiveBlockCount(), 2);
  }
}

TEST(CMyLine, TightListsPackItemsEndToEndInGrowingBlocks) {
  // Rows of a large sheet: 250-byte items appended one after the other.
  constexpr int kItems = 20000, kLength = 251;
  const std::string bytes(kLength, 'r');
  CMyLine tight(5000, kLineGrowKavEd, LinePacking::Tight);
  CMyLine aligned(5000);
  for (int i = 0; i < kItems; ++i) {
    ASSERT_NE(tight.AppendSpace(kLength), nullptr);
    ASSERT_EQ(aligned.AddLine(bytes.data(), kLength), 1);
  }
  // Within a block the next item starts right after this one's terminator, on an even byte.
  int adjacent = 0;
  for (int i = 0; i + 1 < kItems; ++i) {
    if (tight.GetBlockIndex(i) == tight.GetBlockIndex(i + 1)) {
      ASSERT_EQ(tight.GetData(i + 1) - tight.GetData(i), kLength + 3) << i;  // 251 bytes, three zeros
      ++adjacent;
    }
  }
  // Blocks double in size as the list grows: a few dozen blocks hold what takes the aligned list
  // one 5000-byte block per 18 items.
  const int tightBlocks = tight.GetBlockIndex(kItems - 1) + 1;
  const int alignedBlocks = aligned.GetBlockIndex(kItems - 1) + 1;
  EXPECT_GT(adjacent, kItems - tightBlocks - 1);
  EXPECT_LT(tightBlocks, 60);
  EXPECT_GT(alignedBlocks, 1000);
  // The 251-byte item holds 254 bytes: a rewrite stays in place while the new bytes and their
  // zero unit fit (252 bytes and two zeros do), and a longer one moves; the neighbour is untouched.
  struct Rewrite { int length; bool samePlace; };
  for (Rewrite c : {Rewrite{kLength, true}, Rewrite{10, true}, Rewrite{kLength + 1, true},
                    Rewrite{kLength + 2, false}}) {
    SCOPED_TRACE(c.length);
    const int index = 100 + c.length % 7;  // a fresh item for each case
    const uint8_t* before = tight.GetData(index);
    const std::string text(c.length, 'L');
    ASSERT_EQ(tight.SetLine(index, text.data(), c.length), 1);
    EXPECT_EQ(tight.GetData(index) == before, c.samePlace);
    EXPECT_EQ(Item(tight, index), text);
    const uint8_t* d = tight.GetData(index);
    EXPECT_TRUE(d[c.length] == 0 && d[c.length + 1] == 0);
    EXPECT_EQ(Item(tight, index + 1), std::string(kLength, '\0'));  // reserved space reads as zeros
  }
}

TEST(CMyLine, PlacedItemsAreWrittenOnceInTheirFinalPlace) {
  // Room reserved for at most bound bytes, filled in place, placed with the length written.
  struct Case {
    const char* name;
    int bound, length;
  };
  const Case cases[] = {{"exact", 40, 40}, {"shorter than reserved", 300, 17}, {"odd", 41, 41},
                        {"empty", 8, 0}, {"larger than a block", 9000, 8500}};
  for (LinePacking packing : {LinePacking::Aligned, LinePacking::Tight}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(packing == LinePacking::Tight ? "tight, " : "aligned, ") + c.name);
      CMyLine list(5000, kLineGrowKavEd, packing);
      ASSERT_EQ(list.AddLine("before", 6), 1);
      uint8_t* room = list.Reserve(c.bound);
      ASSERT_NE(room, nullptr);
      EXPECT_EQ(list.Reserved(), room);
      const std::string bytes(size_t(c.length), char('a' + c.length % 26));
      std::memcpy(room, bytes.data(), bytes.size());
      EXPECT_EQ(list.GetCount(), 1) << "nothing is stored before the placement";
      ASSERT_EQ(list.Place(1, c.length), 1);
      EXPECT_EQ(list.GetData(1), room) << "the item lies where it was written";
      EXPECT_EQ(Item(list, 1), bytes);
      EXPECT_EQ(room[c.length], 0);
      EXPECT_EQ(room[c.length + 1], 0);
      EXPECT_EQ(list.Reserved(), nullptr);
      EXPECT_EQ(Item(list, 0), "before");
      // The next item follows in the same block, also behind an item larger than a block.
      ASSERT_EQ(list.AddLine("after", 5), 1);
      EXPECT_EQ(list.GetBlockIndex(2), list.GetBlockIndex(1));
      EXPECT_EQ(Item(list, 2), "after");
    }
  }
}

TEST(CMyLine, PlacementTakesNoMoreThanTheLengthWrittenAndNothingUnplaced) {
  CMyLine list(5000, kLineGrowKavEd, LinePacking::Tight);
  // Rows reserved with a generous bound pack end to end as stored ones do: the bound costs nothing.
  for (int i = 0; i < 200; ++i) {
    uint8_t* room = list.Reserve(1000);
    ASSERT_NE(room, nullptr);
    std::memset(room, 'p', 251);
    ASSERT_EQ(list.Place(i, 251), 1);
  }
  int adjacent = 0;
  for (int i = 0; i + 1 < 200; ++i) {
    if (list.GetBlockIndex(i) != list.GetBlockIndex(i + 1)) continue;
    ASSERT_EQ(list.GetData(i + 1) - list.GetData(i), 254) << i;
    ++adjacent;
  }
  EXPECT_GT(adjacent, 150);
  const int blocks = list.GetLiveBlockCount();

  // A reservation given up (a read that came short) stores nothing, and its room is the next one's.
  uint8_t* room = list.Reserve(500);
  ASSERT_NE(room, nullptr);
  std::memset(room, 'x', 500);
  EXPECT_EQ(list.Reserve(100), room);
  EXPECT_EQ(list.GetCount(), 200);
  EXPECT_EQ(list.GetLiveBlockCount(), blocks);

  // Refusals leave the list as it was: more than reserved, nothing reserved, a negative index, a
  // store in between that takes the room (one rewritten in place leaves it), a clear.
  ASSERT_NE(list.Reserve(10), nullptr);
  EXPECT_EQ(list.Place(200, 11), 0);
  EXPECT_EQ(list.Place(200, 5), 0) << "a refused placement ends the reservation";
  ASSERT_NE(list.Reserve(10), nullptr);
  EXPECT_EQ(list.Place(-1, 5), 0);
  ASSERT_NE(list.Reserve(10), nullptr);
  ASSERT_EQ(list.SetLine(0, "zz", 2), 1);
  ASSERT_EQ(list.AddLine("new", 3), 1);
  EXPECT_EQ(list.Place(201, 5), 0);
  EXPECT_EQ(list.GetCount(), 201);
  EXPECT_EQ(Item(list, 200), "new");
  ASSERT_NE(list.Reserve(10), nullptr);
  list.Clear();
  EXPECT_EQ(list.Place(0, 5), 0);
  EXPECT_EQ(list.GetCount(), 0);

  // Placed past the end, empty items fill the gap; placed over an item, it replaces it.
  std::memcpy(list.Reserve(3), "abc", 3);
  ASSERT_EQ(list.Place(3, 3), 1);
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.GetData(1), nullptr);
  std::memcpy(list.Reserve(2), "de", 2);
  ASSERT_EQ(list.Place(3, 2), 1);
  EXPECT_EQ(Item(list, 3), "de");
  EXPECT_EQ(list.GetLineLen(3), 2);
}

TEST(CMyLineFile, SaveWritesEachItemAsALineWithoutByteOrderMark) {
  std::u16string dir = MakeTempDir();
  CMyLine list(500);
  list.SetString(0, u"A");
  list.InsertLine(1);
  ASSERT_EQ(list.SaveToFile(dir + u"a.lst"), 2);
  EXPECT_EQ(ReadBytes(dir + u"a.lst"), std::string("\x41\0\x0D\0\x0A\0\x0D\0\x0A\0", 10));
  EXPECT_EQ(list.SaveToFile(dir + u"missing/a.lst"), -1);
}

TEST(CMyLineFile, LoadCutsLinesAsTheListFileRulesSay) {
  std::u16string dir = MakeTempDir();
  std::u16string long1024(1024, u'x');
  std::string lfOnly;
  for (int i = 0; i < 1500; ++i) lfOnly += Le("ab\n");  // 3000 characters, LF dropped
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::u16string> items;
  };
  std::vector<Case> cases = {
      {"crlf", Le("A\r\nB"), {u"A", u"B"}},
      {"trailing cr", Le("A\r"), {u"A"}},
      {"empty lines kept", Le("\r\rC\r"), {u"", u"", u"C"}},
      {"1024 then cr", Le(std::string(1024, 'x') + "\r"), {long1024}},
      {"1024 then crlf, then more", Le(std::string(1024, 'x') + "\r\nB\r\n"), {long1024, u"B"}},
      {"2048 then crlf", Le(std::string(2048, 'x') + "\r\n"), {long1024, long1024}},
      {"1024 then empty line", Le(std::string(1024, 'x') + "\r\r\n"), {long1024, u""}},
      {"lf only", lfOnly, {}},
      {"bom kept", std::string("\xFF\xFE", 2) + Le("Z"), {u"\xFEFFZ"}},
      {"odd last byte", Le("Q") + "R", {u"Q"}},
      {"cr lf across chunk", Le(std::string(1023, 'y') + "\r\nE"), {std::u16string(1023, u'y'), u"E"}},
      {"empty file", "", {}},
  };
  {
    std::u16string joined;
    for (int i = 0; i < 1500; ++i) joined += u"ab";
    Case& lf = *std::find_if(cases.begin(), cases.end(), [](const Case& c) { return c.name == std::string("lf only"); });
    for (size_t at = 0; at < joined.size(); at += 1024) lf.items.push_back(joined.substr(at, 1024));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir + u"in.lst", c.bytes);
    CMyLine list(2048);
    ASSERT_EQ(list.LoadFromFile(dir + u"in.lst"), static_cast<int>(c.items.size()));
    for (size_t i = 0; i < c.items.size(); ++i) {
      EXPECT_EQ(std::u16string(list.GetString(static_cast<int>(i))), c.items[i]) << i;
      EXPECT_EQ(list.GetLineLen(static_cast<int>(i)), static_cast<int>(c.items[i].size() * 2 + 2));
    }
  }
}

// A list of 1024-character lines reads back line for line however often it is saved, so the
// line numbers that the keyword file and the backup list rely on stay put.
TEST(CMyLineFile, FullLengthLinesSurviveRepeatedSaves) {
  std::u16string dir = MakeTempDir();
  CMyLine list(4096);
  std::u16string full(1024, u'k');
  for (const char16_t* s : {full.c_str(), u"second", full.c_str(), u"fourth"}) list.SetString(list.GetCount(), s);
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(list.SaveToFile(dir + u"k.dat"), 4);
    ASSERT_EQ(list.LoadFromFile(dir + u"k.dat"), 4) << round;
  }
  EXPECT_EQ(std::u16string(list.GetString(1)), u"second");
  EXPECT_EQ(std::u16string(list.GetString(3)), u"fourth");
}

// A save that fails midway (a full disk) keeps the old list file whole.
TEST(CMyLineFile, AFailedSaveKeepsTheOldFile) {
  std::u16string dir = MakeTempDir();
  std::u16string path = dir + u"keys.lst";
  WriteBytes(path, Le("old\r\n"));
  CMyLine list(4096);
  for (int i = 0; i < 4000; ++i) list.SetString(i, u"a line long enough to pass the file size limit");
  EXPECT_TRUE(filetest::UnderFileSizeLimit(4096, [&] { return list.SaveToFile(path) == -2; }));
  EXPECT_EQ(ReadBytes(path), Le("old\r\n"));
  EXPECT_EQ(plat::ListFolder(dir).size(), 1u);
}

TEST(CMyLineFile, LoadOfAMissingFileFailsWithAnEmptyList) {
  CMyLine list(500);
  list.AddLine("old", 3);
  EXPECT_EQ(list.LoadFromFile(MakeTempDir() + u"none.lst"), -1);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(CMyLineFile, SavedListsLoadBackTheSame) {
  std::u16string dir = MakeTempDir();
  CMyLine list(500, kLineGrowKavMacro);
  std::vector<std::u16string> lines = {u"漢字かな", u"", u"tab\there", std::u16string(700, u'w')};
  for (const auto& s : lines) list.SetString(list.GetCount(), s.c_str());
  ASSERT_EQ(list.SaveToFile(dir + u"r.lst"), 4);
  CMyLine back(500, kLineGrowKavMacro);
  ASSERT_EQ(back.LoadFromFile(dir + u"r.lst"), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(std::u16string(back.GetString(i)), lines[i]);
}

TEST(CMyLine, ItemsInBlockNamesEveryItemOfTheBlockAndNoOther) {
  // Blocks from the allocator and blocks of mapped pages of their own (also a size that is no
  // whole number of pages) alike: the items of each block are the items GetBlockIndex places in
  // it, in order; never-stored and deleted items are in none; freed blocks give their memory
  // back and a cleared list starts again.
  for (const int minBlock : {4096, 1 << 16, 100000}) {
    SCOPED_TRACE(minBlock);
    CMyLine list(minBlock, kLineGrowKavEd, LinePacking::Tight);
    const std::string bytes(301, 'q');
    for (int i = 0; i < 3000; ++i) ASSERT_EQ(list.SetLine(i, bytes.data(), int(bytes.size()) - i % 7), 1);
    ASSERT_EQ(list.InsertLine(17), 1);  // never stored
    list.DeleteLine(40);
    std::vector<std::vector<int>> want(64);
    for (int i = 0; i < list.GetCount(); ++i) {
      const int block = list.GetBlockIndex(i);
      if (block >= 0) want.at(size_t(block)).push_back(i);
    }
    EXPECT_TRUE(std::find(want[0].begin(), want[0].end(), 17) == want[0].end());
    int named = 0;
    std::vector<int> items;
    for (int block = 0; block < int(want.size()); ++block) {
      list.ItemsInBlock(block, items);
      EXPECT_EQ(items, want[size_t(block)]) << "block " << block;
      named += int(items.size());
    }
    EXPECT_EQ(named, list.GetCount() - 1);
    const int blocks = list.GetLiveBlockCount();
    ASSERT_GT(blocks, 2);
    // Moving every item into new space in storage order frees each old block as its last item
    // leaves.
    int most = blocks;
    for (int i = 0; i < list.GetCount(); ++i) {
      if (!list.GetData(i)) continue;
      const std::string item(reinterpret_cast<const char*>(list.GetData(i)), size_t(list.GetLineLen(i)));
      ASSERT_EQ(list.SetLineMoved(i, item.data(), int(item.size())), 1);
      ASSERT_EQ(Item(list, i), item);
      most = std::max(most, list.GetLiveBlockCount());
    }
    EXPECT_LE(most, blocks + 2);
    EXPECT_GE(list.Clear(), minBlock);
    ASSERT_EQ(list.AddLine(bytes.data(), 5), 1);
    EXPECT_EQ(Item(list, 0), bytes.substr(0, 5));
  }
}
