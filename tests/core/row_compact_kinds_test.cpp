// The compact form's short kinds of cell (digits two a byte, kana a byte a unit, two-byte pages of
// UTF-16 units): each gives back its stored bytes, takes the bytes it is there to save, and is
// seen by the find's row filter wherever the text stands in it; compact rows lie in the pool
// without gaps between them, and stored rows behind them still start on even bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/row_compact.h"
#include "core/row_compact_codes.h"
#include "core/row_list.h"
#include "core/row_probe.h"
#include "stored_row_util.h"

using namespace storedrow;

namespace {

using row_compact::codes::NumberBytes;

TEST(RowCompactKinds, EachCellComesBackInTheBytesOfItsKind) {
  const std::string digits99(99, '7');
  struct Case {
    const char* what;
    Row row;          // a row of the usual header and these cells
    int cellBytes;    // compact bytes of the cells (tags, counts, texts)
    bool needsReading;
  };
  const Case cases[] = {
      // Digits: the alphabet runs from '+' to ':'; the bytes next to it are plain text.
      {"the alphabet's edges", Row().Narrow(1, "+:+:"), 3, false},
      {"every character of the alphabet", Row().Narrow(1, "+,-./0123456789:"), 9, false},
      {"a byte below the alphabet", Row().Narrow(1, "*:+:"), 5, false},
      {"a byte above the alphabet", Row().Narrow(1, ";:+:"), 5, false},
      {"one digit", Row().Narrow(1, "7"), 2, false},
      {"two digits", Row().Narrow(1, "42"), 2, false},
      {"an odd count: a date", Row().Narrow(1, "2018/08/21").Narrow(1, "-27594").Narrow(1, "15455.63"), 6 + 4 + 5, false},
      {"30 digits, the most the tag counts", Row().Narrow(1, std::string(30, '5')), 16, false},
      {"31 digits, a count number", Row().Narrow(1, std::string(31, '5')), 18, false},
      {"the longest plain digits", Row().Narrow(1, digits99), 52, false},
      {"digits too long for a plain text", Row().Narrow(1, digits99 + "7"), 102, true},
      {"an empty single-byte text", Row().Narrow(1, "").Narrow(1, "1"), 1 + 2, false},
      // Kana: units of U+3000..U+30FF, a byte each.
      {"the kana page's edges", Row().Wide(1, u"\u3000").Wide(1, u"\u30FF"), 2 + 2, false},
      {"kana", Row().Wide(1, u"フィルタゆきだるま"), 10, false},
      {"30 kana, the most the tag counts", Row().Wide(1, std::u16string(30, u'ア')), 31, false},
      {"31 kana, a count number", Row().Wide(1, std::u16string(31, u'ア')), 33, false},
      {"kana and a unit just below the page", Row().Wide(1, u"アイ\u2FFF"), 1 + 4 + 3, false},
      {"kana and a unit just above the page", Row().Wide(1, u"アイ\u3100"), 1 + 4 + 2, false},
      {"kana and ASCII", Row().Wide(1, u"アイa"), 1 + 4 + 1, false},
      {"an empty UTF-16 text", Row().Wide(1, u"").Wide(1, u"ア"), 1 + 2, false},
      // Two-byte pages: each page's first and last unit, and the units just outside them.
      {"Latin-1 signs", Row().Wide(1, u"\u0080").Wide(1, u"\u00FF"), 3 + 3, false},
      {"U+20xx to U+25xx", Row().Wide(1, u"\u2000").Wide(1, u"\u25FF").Wide(1, u"①№℡Ⅰ→─"), 3 + 3 + 13, false},
      {"compatibility kanji", Row().Wide(1, u"\uF900").Wide(1, u"\uFAFF").Wide(1, u"﨑"), 3 + 3 + 3, false},
      {"full-width forms", Row().Wide(1, u"\uFF00").Wide(1, u"\uFFFF"), 3 + 3, false},
      {"units outside every page", Row().Narrow(1, "1234567890").Wide(1, u"\u0100\u1FFF\u2600\uF8FF\uFB00\uFEFF"),
       6 + 1 + 18, false},
      // A format index of its own costs three bytes in front of the cell's tag, once.
      {"a format that changes", Row().Narrow(7, "ab").Narrow(7, "12").Wide(1, u"ア"), 3 + 3 + 2 + 3 + 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Row row = c.row;
    const Bytes stored = row.End().b;
    Bytes compact;
    ASSERT_EQ(RoundTrip(stored, &compact), stored);
    EXPECT_EQ(row_compact::NeedsReading(compact.data()), c.needsReading);
    // The flags, the stored length, the cells and the end tag.
    const int front = 1 + NumberBytes(uint32_t(stored.size()) * 2 + 1);
    EXPECT_EQ(int(compact.size()) - front - 1, c.cellBytes);
  }
}

TEST(RowCompactKinds, FindFilterSeesEveryPieceOfEveryCell) {
  // Every piece of every cell, at each offset and of each length (one character, odd and even
  // lengths, pieces of the digit cells starting in a byte's either half): the filter must never
  // miss one in the compact bytes. Texts found nowhere are not found (a digit text of three or
  // more characters may be, when its whole bytes stand in the row).
  const Bytes row = Row()
                        .Narrow(1, "2018/08/21")
                        .Narrow(1, "-27594")
                        .Narrow(1, "7")
                        .Narrow(3, "4711")
                        .Wide(1, u"フィルタゆきだるま")
                        .Wide(1, u"\u3000カ")
                        .Wide(1, u"ｶﾀｶﾅ712")
                        .Wide(1, u"ソート2024")
                        .Narrow(1, "osaka product")
                        .Wide(1, u"清水一郎")
                        .Wide(1, u"①№﨑é")
                        .End()
                        .b;
  Bytes compact;
  ASSERT_EQ(RoundTrip(row, &compact), row);
  const std::u16string cells[] = {u"2018/08/21", u"-27594", u"7", u"4711", u"フィルタゆきだるま", u"\u3000カ",
                                  u"ｶﾀｶﾅ712", u"ソート2024", u"osaka product", u"清水一郎", u"①№﨑é"};
  for (const std::u16string& cell : cells) {
    for (size_t from = 0; from < cell.size(); ++from) {
      for (size_t n = 1; from + n <= cell.size(); ++n) {
        const std::u16string piece = cell.substr(from, n);
        EXPECT_TRUE(RowTextProbe(piece).FoundInCompact(compact.data(), compact.size()))
            << "piece at " << from << " of " << n << " units";
      }
    }
  }
  for (std::u16string_view t : {u"2018/08/22", u"27595", u"999", u"ゆきだるまX", u"るまフ", u"ソート2025",
                                  u"①№﨑è", u"3", u"99", u"1/", u"00"}) {
    EXPECT_FALSE(RowTextProbe(t).FoundInCompact(compact.data(), compact.size())) << "text of " << t.size() << " units";
  }
}

// A compact row of an import: one digit cell of n characters and a kana cell.
int WriteRow(CRowList& rows, int row, int n) {
  const std::u16string digits(size_t(n), u'3');
  const std::u16string kana = u"さくら";
  const int capacity = 200;
  uint8_t* room = rows.Reserve(row_compact::RowWriter::Bound(capacity));
  if (!room) return 0;
  row_compact::RowWriter writer(room, capacity);
  writer.Text(1, digits.data(), digits.size(), true);
  writer.Text(1, kana.data(), kana.size(), true);
  const uint8_t header[3] = {0, 1, 0};
  return rows.PlaceCompact(row, writer.Finish(header));
}

TEST(RowListPool, CompactRowsLieWithoutGapsAndStoredRowsStayEvenAndTerminated) {
  CRowList rows(4096, 10);
  // Compact rows of odd and even lengths, one straight behind the other.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(WriteRow(rows, i, 5 + i), 1);
  for (int i = 0; i + 1 < 20; ++i) {
    ASSERT_TRUE(rows.IsCompact(i));
    EXPECT_EQ(rows.GetSlot(i + 1)->Data(), rows.GetSlot(i)->Data() + rows.GetSlot(i)->length) << "row " << i;
  }
  ASSERT_EQ(rows.GetSlot(19)->length % 2, 1) << "the next store starts on an odd byte";
  const Bytes a = Row().Narrow(1, "alpha").Wide(1, u"東京").End().b;
  const Bytes b = Row().Narrow(1, "beta").End().b;
  // A stored row written into the reserved room (which starts on the odd byte) and one stored by
  // SetLine, each behind an odd compact row.
  uint8_t* room = rows.Reserve(int(a.size()));
  ASSERT_NE(room, nullptr);
  std::copy(a.begin(), a.end(), room);
  ASSERT_EQ(rows.Place(20, int(a.size())), 1);
  ASSERT_EQ(WriteRow(rows, 21, 7), 1);
  ASSERT_EQ(rows.GetSlot(21)->length % 2, 1);
  ASSERT_TRUE(rows.SetLine(22, b.data(), int(b.size())));
  for (const auto& [row, want] : {std::pair<int, const Bytes*>{20, &a}, {22, &b}}) {
    SCOPED_TRACE(row);
    const uint8_t* p = rows.GetData(row);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 2, 0u);
    EXPECT_EQ(Bytes(p, p + want->size()), *want);
    EXPECT_EQ(p[want->size()], 0);
    EXPECT_EQ(p[want->size() + 1], 0);
  }
  // A compact row read is expanded into a stored row like any other, and the rows behind the
  // compact rows keep their bytes.
  const uint8_t* expanded = rows.GetData(3);
  const int length = rows.GetLineLen(3);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(expanded) % 2, 0u);
  EXPECT_EQ(expanded[length], 0);
  EXPECT_EQ(expanded[length + 1], 0);
  for (int i = 0; i < 22; ++i) {
    if (i == 20) continue;
    const std::string digits = std::string(size_t(i == 21 ? 7 : 5 + i), '3');
    const Bytes want = Row().Narrow(1, digits).Wide(1, u"さくら").End().b;
    const uint8_t* p = rows.GetData(i);
    ASSERT_EQ(Bytes(p, p + want.size()), want) << "row " << i;
  }
}

}  // namespace
