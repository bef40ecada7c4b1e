// CRowList: writing the rows out as records of a file. The records of a batch of rows are built
// in a room of their own: compact rows are written out there, in place, on several cores, without
// being expanded, while this thread hands the batch before to the file. Two rooms take turns.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "core/file.h"
#include "core/file_limits.h"
#include "core/row_compact.h"
#include "core/row_list.h"
#include "core/work_crew.h"

namespace {

// Record bytes reserved at a time: enough that a step of the crew is worth waking it for, few
// enough that they are still in the cache when the file takes them.
constexpr uint32_t kBatchBytes = 1u << 20;
// A sheet of fewer rows is written out on this thread alone: starting threads would cost more.
constexpr int kRowsForHelpers = 4096;
constexpr int kMostHelpers = 7;

// A batch of rows and where each one's record starts in the batch's room (the end last).
struct Batch {
  int from = 0;
  int to = 0;
  std::vector<uint32_t> starts;
};

}  // namespace

long long CRowList::WriteRecords(CMyFile& file, uint16_t tag) const {
  const int count = GetCount();
  WorkCrew crew(count < kRowsForHelpers ? 0 : std::clamp(WorkCrew::Cores() - 1, 0, kMostHelpers));
  const int parts = std::max(crew.Helpers(), 1);
  Batch batches[2];
  const auto layOut = [&](Batch& b, int from) {
    b.from = from;
    b.starts.clear();
    uint32_t total = 0;
    int row = from;
    for (; row < count && (total < kBatchBytes || row == from); ++row) {
      b.starts.push_back(total);
      total += uint32_t(filelimits::kRecordHeaderSize + GetLineLen(row));
    }
    b.starts.push_back(total);
    b.to = row;
  };
  const Batch* current = nullptr;
  uint8_t* room = nullptr;
  // Part p of the crew's parts writes the records of its share of the batch's rows.
  const std::function<void(int)> fill = [&](int part) {
    const Batch& b = *current;
    const int share = (b.to - b.from + parts - 1) / parts;
    const int first = b.from + (part - (crew.Helpers() > 0 ? 1 : 0)) * share;
    for (int row = first; row < std::min(b.to, first + share); ++row) {
      uint8_t* at = room + b.starts[size_t(row - b.from)];
      const uint32_t length = b.starts[size_t(row - b.from) + 1] - b.starts[size_t(row - b.from)] -
                              uint32_t(filelimits::kRecordHeaderSize);
      CMyFile::PutRecordHeader(at, tag, length);
      if (length == 0) continue;
      const LineSlot* slot = m_lines.GetSlot(row);
      if (slot->Marked()) {
        row_compact::Decode(slot->Data(), at + filelimits::kRecordHeaderSize);
      } else {
        std::memcpy(at + filelimits::kRecordHeaderSize, slot->Data(), length);
      }
    }
  };

  // Where a batch's records are built: a room of this writer's, handed to the file once built,
  // or (where no memory is had for one) room reserved in the file's own buffer.
  struct Out {
    uint8_t* at = nullptr;
    bool inFile = false;
  };
  std::unique_ptr<uint8_t[]> rooms[2];
  uint32_t roomBytes[2] = {0, 0};
  Out outs[2];
  const auto ownRoom = [&](int k) {
    const uint32_t bytes = batches[k].starts.back();
    if (roomBytes[k] < bytes) {
      // Made once for the whole save: a batch passes kBatchBytes by less than its last record.
      const uint32_t size = std::max(bytes, kBatchBytes + kBatchBytes / 8);
      rooms[k].reset(new (std::nothrow) uint8_t[size]);
      roomBytes[k] = rooms[k] ? size : 0;
    }
    outs[k] = Out{rooms[k].get(), false};
    return outs[k].at != nullptr;
  };
  const auto fileRoom = [&](int k) {
    outs[k] = Out{file.Reserve(batches[k].starts.back()), true};
    return outs[k].at != nullptr;
  };
  const auto start = [&](int k) {
    current = &batches[k];
    room = outs[k].at;
    if (crew.Helpers() == 0) {
      fill(0);
    } else {
      crew.Post(fill);
    }
  };
  const auto finish = [&] {
    if (crew.Helpers() > 0) crew.Wait();
  };
  const auto hand = [&](int k) {
    const uint32_t bytes = batches[k].starts.back();
    return outs[k].inFile || file.Write(outs[k].at, bytes) == bytes;
  };

  if (count == 0) return 0;
  layOut(batches[0], 0);
  if (!ownRoom(0) && !fileRoom(0)) return -1;
  start(0);
  long long written = 0;
  for (int k = 0;; k ^= 1) {
    const bool more = batches[k].to < count;
    // The next batch is laid out while the crew writes this one.
    if (more) layOut(batches[k ^ 1], batches[k].to);
    finish();
    if (more && ownRoom(k ^ 1)) {
      start(k ^ 1);
      if (!hand(k)) {
        finish();
        return -1;
      }
    } else {
      // The next room is the file's own buffer: this batch goes to the file first.
      if (!hand(k)) return -1;
      if (more) {
        if (!fileRoom(k ^ 1)) return -1;
        start(k ^ 1);
      }
    }
    written += batches[k].starts.back();
    if (!more) return written;
  }
}
