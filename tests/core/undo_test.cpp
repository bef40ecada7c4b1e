#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/undo.h"
#include "platform/base/prompt.h"

namespace {

std::vector<uint8_t> Bytes(const uint8_t* p, size_t n) { return std::vector<uint8_t>(p, p + n); }
std::vector<uint8_t> StepData(const UndoStep* s) { return Bytes(s->data, s->dataLength); }
std::vector<uint8_t> Filled(size_t n, uint8_t v) { return std::vector<uint8_t>(n, v); }

// Stores one area step of kind 10 holding a single plain record of n bytes of value v.
int PutAreaStep(CMyUndo& u, int n, uint8_t v, int16_t sheet = 1) {
  EXPECT_EQ(u.OpenArea(sheet, UNDO_CELLS, 0, v, 0, v), 1);
  auto data = Filled(n, v);
  EXPECT_EQ(u.AddRaw(data.data(), n), 0);
  return u.CloseArea(1);
}

// A store whose allocations start failing once armed.
class FailingUndo : public CMyUndo {
 public:
  bool fail = false;
  int failures = 0;

 protected:
  void* Reallocate(void* block, size_t bytes) override {
    if (fail) {
      ++failures;
      return nullptr;
    }
    return std::realloc(block, bytes);
  }
};

}  // namespace

TEST(Undo, SetMaxSizeClampsAndOnlyAChangeClears) {
  struct Case {
    int in, limit;
  } cases[] = {{0, 1000000}, {999, 1000}, {10000001, 10000000}, {5000, 5000}, {-5, 1000}};
  for (const auto& c : cases) {
    CMyUndo u;
    u.SetMaxSize(c.in);
    EXPECT_EQ(u.GetMaxSize(), c.limit) << c.in;
  }
  CMyUndo u;
  u.SetMaxSize(5000);
  ASSERT_EQ(PutAreaStep(u, 10, 1), 1);
  u.SetMaxSize(5000);
  EXPECT_EQ(u.StepCount(), 1);
  u.SetMaxSize(6000);
  EXPECT_EQ(u.StepCount(), 0);
  EXPECT_EQ(u.PopStep(), nullptr);
}

TEST(Undo, SingleRecordStepHasExactBytes) {
  CMyUndo u;
  const uint8_t cell[3] = {0xAA, 0xBB, 0xCC};
  ASSERT_EQ(u.AddData(0x0102, 7, 0x01020304, cell, 3), 0);
  std::vector<uint8_t> want = {4,    UNDO_CELLS, 0, 0x02, 0x01, 7, 0, 0, 0, 0x04, 0x03, 0x02, 0x01,
                               3,    0xAA,       0xBB, 0xCC};
  ASSERT_EQ(u.StepEnd(), static_cast<int>(want.size()));
  EXPECT_EQ(Bytes(u.StepBytes(), want.size()), want);

  const UndoStep* s = u.PopStep();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->stepKind, UNDO_STEP_SINGLE);
  EXPECT_EQ(s->kind, UNDO_CELLS);
  EXPECT_EQ(s->sheet, 0x0102);
  EXPECT_EQ(s->x1, 7);
  EXPECT_EQ(s->x2, 7);
  EXPECT_EQ(s->y1, 0x01020304);
  EXPECT_EQ(s->y2, 0x01020304);
  EXPECT_EQ(s->count, 1);
  EXPECT_EQ(s->data[0], 3);
}

TEST(Undo, AreaStepHasExactBytesAndNormalisedRectangle) {
  CMyUndo u;
  ASSERT_EQ(u.OpenArea(2, UNDO_WHOLE_ROWS, 5, 9, 1, -3), 1);
  const uint8_t two[2] = {0x11, 0x22};
  EXPECT_EQ(u.AddRaw(two, 2), 0);
  EXPECT_EQ(u.AddMark(UNDO_TAG_ROW_END), 0);
  EXPECT_EQ(u.AddByte(UNDO_CELLS), 0);
  EXPECT_EQ(u.AddTypedInt(UNDO_TAG_ROW_ATTR, -2), 0);
  EXPECT_EQ(u.AddTypedInt(0, 0x01020304), 0);
  ASSERT_EQ(u.CloseArea(1), 1);
  std::vector<uint8_t> records = {2,    0x11, 0x22, 0xFE, 0xF8, 10,   0xF6, 0xFE,
                                  0xFF, 0xFF, 0xFF, 4,    0x04, 0x03, 0x02, 0x01};
  std::vector<uint8_t> want = {7, UNDO_WHOLE_ROWS, 0, 2, 0,
                               1, 0, 0, 0,                   // x1
                               0xFD, 0xFF, 0xFF, 0xFF,       // y1 = -3
                               5, 0, 0, 0,                   // x2
                               9, 0, 0, 0,                   // y2
                               static_cast<uint8_t>(records.size()), 0, 0, 0,
                               5, 0, 0, 0};                  // record count
  want.insert(want.end(), records.begin(), records.end());
  ASSERT_EQ(u.StepEnd(), static_cast<int>(want.size()));
  EXPECT_EQ(Bytes(u.StepBytes(), want.size()), want);

  const UndoStep* s = u.PopStep();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->stepKind, UNDO_STEP_AREA);
  EXPECT_EQ(s->kind, UNDO_WHOLE_ROWS);
  EXPECT_EQ(s->sheet, 2);
  EXPECT_EQ((std::vector<int>{s->x1, s->y1, s->x2, s->y2}), (std::vector<int>{1, -3, 5, 9}));
  EXPECT_EQ(s->count, 5);
  EXPECT_EQ(StepData(s), records);
}

TEST(Undo, PlainRecordTagIsItsLengthUpTo120ThenLongForm) {
  struct Case {
    int length;
    std::vector<uint8_t> head;
  } cases[] = {{0, {0}}, {120, {120}}, {121, {0xFC, 121, 0, 0, 0}}, {300, {0xFC, 0x2C, 1, 0, 0}}};
  for (const auto& c : cases) {
    CMyUndo u;
    u.OpenArea(0, UNDO_CELLS, 0, 0, 0, 0);
    auto data = Filled(c.length, 0x5A);
    ASSERT_EQ(u.AddRaw(data.data(), c.length), 0);
    ASSERT_EQ(u.CloseArea(1), 1);
    const UndoStep* s = u.PopStep();
    ASSERT_NE(s, nullptr);
    auto want = c.head;
    want.insert(want.end(), data.begin(), data.end());
    EXPECT_EQ(StepData(s), want) << c.length;
  }
}

TEST(Undo, CellWritersChooseStepOrRecordByTheOpenArea) {
  CMyUndo u;
  // No area: steps of their own.
  EXPECT_EQ(u.AddChar(3, 1, 2, 0x1234), 0);
  EXPECT_EQ(u.AddCharMark(3, 1, 2, 0x0005), 0);
  EXPECT_EQ(u.AddInt(3, UNDO_ROWS_INSERTED, 4, 5, 6), 0);
  const UndoStep* s = u.PopStep();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->kind, UNDO_ROWS_INSERTED);
  EXPECT_EQ(StepData(s), (std::vector<uint8_t>{0xFB, 6, 0, 0, 0}));
  s = u.PopStep();
  EXPECT_EQ(s->kind, UNDO_CELL_FORMATS);
  EXPECT_EQ(StepData(s), (std::vector<uint8_t>{0xFA, 5, 0}));
  s = u.PopStep();
  EXPECT_EQ(s->kind, UNDO_CELL_FORMATS);
  EXPECT_EQ(StepData(s), (std::vector<uint8_t>{2, 0x34, 0x12}));

  // Group area: the cell item carries its column and row.
  ASSERT_EQ(u.OpenArea(3, UNDO_GROUP, 0, 0, 9, 9), 1);
  const uint8_t item[2] = {'a', 'b'};
  EXPECT_EQ(u.AddData(3, 4, 0x100, item, 2), 0);
  EXPECT_EQ(u.AddInt(3, UNDO_GROUP, 5, 5, 2), 0);
  ASSERT_EQ(u.CloseArea(1), 1);
  s = u.PopStep();
  EXPECT_EQ(s->count, 2);
  EXPECT_EQ(StepData(s), (std::vector<uint8_t>{0xF2, 2, 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 0, 'a', 'b',
                                               0xFB, 2, 0, 0, 0}));

  // Any other area: a plain record.
  ASSERT_EQ(u.OpenArea(3, UNDO_CELLS, 0, 0, 0, 0), 1);
  EXPECT_EQ(u.AddData(3, 4, 4, item, 2), 0);
  ASSERT_EQ(u.CloseArea(1), 1);
  EXPECT_EQ(StepData(u.PopStep()), (std::vector<uint8_t>{2, 'a', 'b'}));
  EXPECT_EQ(u.PopStep(), nullptr);
}

TEST(Undo, AreaProtocol) {
  CMyUndo u;
  EXPECT_EQ(u.AddRaw("x", 1), -1);  // no area
  EXPECT_EQ(u.CloseArea(1), 0);
  ASSERT_EQ(u.OpenArea(1, UNDO_CELLS, 0, 0, 0, 0), 1);
  EXPECT_EQ(u.AddRaw("a", 1), 0);
  EXPECT_EQ(u.OpenArea(2, UNDO_WHOLE_SHEET, 0, 0, 0, 0), -1);  // the first stays open
  EXPECT_EQ(u.AddRaw("b", 1), 0);
  ASSERT_EQ(u.CloseArea(1), 1);
  const UndoStep* s = u.PopStep();
  EXPECT_EQ(s->kind, UNDO_CELLS);
  EXPECT_EQ(s->sheet, 1);
  EXPECT_EQ(StepData(s), (std::vector<uint8_t>{1, 'a', 1, 'b'}));

  // Discarding stores nothing.
  ASSERT_EQ(u.OpenArea(1, UNDO_CELLS, 0, 0, 0, 0), 1);
  EXPECT_EQ(u.AddRaw("a", 1), 0);
  EXPECT_EQ(u.CloseArea(0), 0);
  EXPECT_EQ(u.StepCount(), 0);
  EXPECT_FALSE(u.IsAreaOpen());
}

TEST(Undo, SuspendedStoreWritesNothingAndClearKeepsHistory) {
  CMyUndo u;
  ASSERT_EQ(PutAreaStep(u, 4, 1), 1);
  EXPECT_EQ(u.SetRecording(0), 1);
  EXPECT_EQ(u.OpenArea(1, UNDO_CELLS, 0, 0, 0, 0), 0);
  EXPECT_FALSE(u.IsAreaOpen());
  EXPECT_EQ(u.AddData(1, 0, 0, "z", 1), 0);
  EXPECT_EQ(u.AddMark(UNDO_TAG_ROW_END), 0);
  EXPECT_EQ(u.AddAreaInt(1, UNDO_ROWS_INSERTED, 1, 0, 0, 0, 0, 0), -1);
  u.Clear();
  EXPECT_EQ(u.StepCount(), 1);
  EXPECT_EQ(u.SetRecording(1), 0);
  u.Clear();
  EXPECT_EQ(u.StepCount(), 0);
}

TEST(Undo, PoppedStepIsOverwrittenByTheNextStep) {
  CMyUndo u;
  ASSERT_EQ(PutAreaStep(u, 10, 1), 1);
  ASSERT_EQ(PutAreaStep(u, 10, 2), 1);
  const UndoStep* s = u.PopStep();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->y1, 2);
  int endAfterFirst = u.StepEnd() / 2;
  ASSERT_EQ(PutAreaStep(u, 10, 3), 1);
  EXPECT_EQ(u.StepCount(), 2);
  EXPECT_EQ(u.StepEnd(), 2 * endAfterFirst);
  EXPECT_EQ(u.PopStep()->y1, 3);
  EXPECT_EQ(u.PopStep()->y1, 1);
  EXPECT_EQ(u.PopStep(), nullptr);
}

TEST(Undo, FullStoreDropsJustTheOldestStepsNeeded) {
  CMyUndo u;
  u.SetMaxSize(1000);
  // Each step: 29 header + 5 long-record head + 300 = 334 bytes; two fit, the third drops one.
  for (uint8_t v = 1; v <= 3; ++v) ASSERT_EQ(PutAreaStep(u, 300, v), 1);
  EXPECT_EQ(u.StepCount(), 2);
  EXPECT_LE(u.StepCapacity(), 1000);
  // A small step still fits beside them.
  ASSERT_EQ(PutAreaStep(u, 10, 4), 1);
  EXPECT_EQ(u.StepCount(), 3);
  const UndoStep* s = u.PopStep();
  EXPECT_EQ(s->y1, 4);
  for (uint8_t v = 3; v >= 2; --v) {
    s = u.PopStep();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->y1, v);
    auto want = std::vector<uint8_t>{0xFC, 0x2C, 1, 0, 0};
    auto data = Filled(300, v);
    want.insert(want.end(), data.begin(), data.end());
    EXPECT_EQ(StepData(s), want);
  }
  EXPECT_EQ(u.PopStep(), nullptr);
}

TEST(Undo, OversizedAreaIsLostAndReported) {
  CMyUndo u;
  u.SetMaxSize(1000);
  ASSERT_EQ(PutAreaStep(u, 10, 1), 1);
  // A record that would make the area pass the limit loses the area.
  ASSERT_EQ(u.OpenArea(1, UNDO_CELLS, 0, 0, 0, 0), 1);
  auto big = Filled(990, 7);
  EXPECT_EQ(u.AddRaw(big.data(), 990), -1);
  EXPECT_FALSE(u.IsAreaOpen());
  EXPECT_EQ(u.AddRaw("a", 1), -1);
  // An area that fits the area limit but not a step: the committed close reports the failure.
  ASSERT_EQ(u.OpenArea(1, UNDO_CELLS, 0, 0, 0, 0), 1);
  ASSERT_EQ(u.AddRaw(big.data(), 970), 0);
  EXPECT_EQ(u.CloseArea(1), -1);
  EXPECT_FALSE(u.IsAreaOpen());
  // A single record too big for the store.
  EXPECT_EQ(u.AddData(1, 0, 0, big.data(), 980), -1);
  EXPECT_EQ(u.AddAreaInt(1, UNDO_ROWS_INSERTED, 1, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(u.PopStep()->kind, UNDO_ROWS_INSERTED);
  EXPECT_EQ(u.PopStep()->y1, 1);  // the earlier step survived the refusals
}

TEST(Undo, AddAreaIntStoresOneRangeCountRecord) {
  CMyUndo u;
  ASSERT_EQ(u.AddAreaInt(4, UNDO_COLS_INSERTED, 2, 8, 0, 3, 0, 0), 0);
  const UndoStep* s = u.PopStep();
  EXPECT_EQ(s->kind, UNDO_COLS_INSERTED);
  EXPECT_EQ(s->x1, 3);
  EXPECT_EQ(s->x2, 8);
  EXPECT_EQ(StepData(s), (std::vector<uint8_t>{0xF9, 0, 0, 0, 0}));
  ASSERT_EQ(u.OpenArea(4, UNDO_CELLS, 0, 0, 0, 0), 1);
  EXPECT_EQ(u.AddAreaInt(4, UNDO_COLS_INSERTED, 2, 8, 0, 3, 0, 0), -1);
}

TEST(Undo, FailedAreaAllocationShowsMessageAndLosesArea) {
  plat::ScriptedPrompt prompt;
  FailingUndo u;
  ASSERT_EQ(u.OpenArea(1, UNDO_CELLS, 0, 0, 0, 0), 1);
  u.fail = true;
  EXPECT_EQ(u.AddRaw("a", 1), -2);
  EXPECT_FALSE(u.IsAreaOpen());
  ASSERT_EQ(prompt.Requests().size(), 1u);
  EXPECT_EQ(prompt.Requests()[0].text, u"領域確保に失敗しました。");
  EXPECT_EQ(prompt.Requests()[0].caption, u"注意");
}

TEST(Undo, FailedStepBufferGrowthDropsOldestOrRefuses) {
  FailingUndo u;
  // Fill the first 1000-byte buffer with three steps of 334 bytes... two fit.
  ASSERT_EQ(PutAreaStep(u, 300, 1), 1);
  ASSERT_EQ(PutAreaStep(u, 300, 2), 1);
  int capacity = u.StepCapacity();
  u.fail = true;
  ASSERT_EQ(PutAreaStep(u, 300, 3), 1);  // the buffer cannot grow: the oldest goes
  EXPECT_GT(u.failures, 0);
  EXPECT_EQ(u.StepCapacity(), capacity);
  EXPECT_EQ(u.StepCount(), 2);
  EXPECT_LE(u.StepEnd(), capacity);
  // A step larger than the buffer it cannot grow is refused, never written past the end.
  auto big = Filled(capacity, 9);
  ASSERT_EQ(u.OpenArea(1, UNDO_CELLS, 0, 0, 0, 0), 1);
  u.fail = false;
  ASSERT_EQ(u.AddRaw(big.data(), capacity), 0);
  u.fail = true;
  EXPECT_EQ(u.CloseArea(1), -1);
  EXPECT_LE(u.StepEnd(), u.StepCapacity());
}

TEST(Undo, FailedOffsetTableGrowthDropsTheOldestStep) {
  FailingUndo u;
  for (int i = 0; i < 50; ++i) ASSERT_EQ(u.AddData(1, 0, i, "x", 1), 0);
  u.fail = true;
  ASSERT_EQ(u.AddData(1, 0, 50, "x", 1), 0);
  EXPECT_EQ(u.StepCount(), 50);
  EXPECT_EQ(u.PopStep()->y1, 50);
  const UndoStep* s = nullptr;
  for (int i = 0; i < 49; ++i) s = u.PopStep();
  EXPECT_EQ(s->y1, 1);  // step 0 was dropped
  EXPECT_EQ(u.PopStep(), nullptr);
}

TEST(Undo, ManyStepsGrowTheTableAndKeepOrder) {
  CMyUndo u;
  for (int i = 0; i < 130; ++i) ASSERT_EQ(u.AddData(1, i, i, "abc", 3), 0);
  for (int i = 129; i >= 0; --i) {
    const UndoStep* s = u.PopStep();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->x1, i);
  }
}

// A store that, once armed, refuses every allocation smaller than a given size.
class SmallBlockFailingUndo : public CMyUndo {
 public:
  size_t refuseBelow = 0;

 protected:
  void* Reallocate(void* block, size_t bytes) override {
    return bytes < refuseBelow ? nullptr : std::realloc(block, bytes);
  }
};

// Long runs on a full store: kept steps begin further into the buffer and the offset table after
// each drop and are moved back now and then. Whatever the moment, the store must hold exactly the
// newest steps that fit, back to back, and give them back newest first. The stores that cannot
// get spare room move the steps (or only the offsets) more often.
TEST(Undo, FullStoreKeepsExactNewestStepsOverManyDrops) {
  struct Case {
    const char* name;
    size_t refuseBelow;
  } cases[] = {{"spare room", 0}, {"no spare offsets", 1000}, {"no spare room", SIZE_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SmallBlockFailingUndo u;
    u.SetMaxSize(1000);
    std::vector<std::vector<uint8_t>> model;  // the expected steps, oldest first
    auto expectHeld = [&](int i) {
      std::vector<uint8_t> all;
      for (const auto& step : model) all.insert(all.end(), step.begin(), step.end());
      ASSERT_EQ(u.StepCount(), static_cast<int>(model.size())) << i;
      ASSERT_EQ(u.StepEnd(), static_cast<int>(all.size())) << i;
      ASSERT_EQ(Bytes(u.StepBytes(), all.size()), all) << i;
    };
    for (int i = 0; i < 3000; ++i) {
      // Mostly small steps, so that many are kept, and now and then one that drops several.
      // At 21 bytes or more, fewer than 50 steps fit in 1000 bytes: the table never grows.
      int length = i % 10 == 9 ? 40 + (i * 7919) % 60 : 7 + i % 4;
      auto data = Filled(length, static_cast<uint8_t>(i));
      std::vector<uint8_t> step = {4, UNDO_CELLS, 0, 1, 0, 0, 0, 0, 0};
      for (int b = 0; b < 4; ++b) step.push_back(static_cast<uint8_t>(i >> (8 * b)));
      step.push_back(static_cast<uint8_t>(length));
      step.insert(step.end(), data.begin(), data.end());
      size_t held = 0;
      for (const auto& s : model) held += s.size();
      const size_t reserve = 1 + length + 26;
      while (!model.empty() && held + reserve > 1000) {
        held -= model.front().size();
        model.erase(model.begin());
      }
      model.push_back(step);
      ASSERT_EQ(u.AddData(1, 0, i, data.data(), length), 0) << i;
      u.refuseBelow = c.refuseBelow;  // once the first record has its buffer
      expectHeld(i);
      if (i % 37 == 36) {  // a taken step is overwritten by the next one
        const UndoStep* s = u.PopStep();
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->y1, i);
        ASSERT_EQ(StepData(s), std::vector<uint8_t>(step.begin() + 13, step.end()));
        model.pop_back();
      }
    }
    for (auto it = model.rbegin(); it != model.rend(); ++it) {
      const UndoStep* s = u.PopStep();
      ASSERT_NE(s, nullptr);
      ASSERT_EQ(StepData(s), std::vector<uint8_t>(it->begin() + 13, it->end()));
    }
    EXPECT_EQ(u.PopStep(), nullptr);
  }
}
