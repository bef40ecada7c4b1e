// CRowList: writing the rows out as records of a file. The records of a batch of rows are built
// in room reserved in the file's own buffer: compact rows are written out there, in place, on
// several cores, without being expanded and without passing through a buffer of their own.
#include <algorithm>
#include <cstring>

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

  long long written = 0;
  if (count > 0) layOut(batches[0], 0);
  for (int k = 0, from = 0; from < count; k ^= 1) {
    const Batch& b = batches[k];
    const uint32_t bytes = b.starts.back();
    room = file.Reserve(bytes);
    if (!room) return -1;
    current = &b;
    from = b.to;
    if (crew.Helpers() == 0) {
      fill(0);
      if (from < count) layOut(batches[k ^ 1], from);
    } else {
      // The next batch is laid out while the crew writes this one.
      crew.Post(fill);
      if (from < count) layOut(batches[k ^ 1], from);
      crew.Wait();
    }
    written += bytes;
  }
  return written;
}
