// CMyUndo: opening, filling and closing areas, and the record and cell writers.
#include <cstdlib>
#include <cstring>

#include "core/undo.h"
#include "platform/base/prompt.h"

namespace {
// Bytes added beyond what is asked for whenever the area buffer grows, so a run of small records
// reallocates seldom; the total is still capped at m_maxSize.
constexpr int32_t kAreaGrowth = 10000;
constexpr int32_t kAreaSpare = 15;
constexpr int kRecordReserve = 14;        // tag, long length and slack
constexpr int kTypedRecordReserve = 22;   // tag, length, column, row and slack
constexpr int kSingleStepReserve = 26;    // step header and slack
constexpr int kAreaStepReserve = 38;      // step header and slack
}  // namespace

// Makes room for n more bytes in the area buffer: 0 when there is room, -1 when the area would
// pass m_maxSize (the area is dropped but the buffer is kept), -2 when growing fails (the buffer
// is freed). Callers return at once on a negative result, because the state is then kNoArea.
int CMyUndo::EnsureAreaSpace(int n) {
  if (m_areaLength + n > m_maxSize) {  // the area could never be stored: it is lost now
    m_areaState = kNoArea;
    m_areaLength = 0;
    m_areaRecords = 0;
    return -1;
  }
  // Growth reaches past the request: with 100 bytes used and n = 50 on a 120-byte buffer, capacity
  // becomes 10150, or m_maxSize if that is smaller.
  if (m_areaLength + n > m_areaCapacity) {
    int32_t capacity = m_areaLength + n + kAreaGrowth;
    if (capacity > m_maxSize) capacity = m_maxSize;
    // kAreaSpare bytes are allocated beyond the counted capacity.
    void* grown = Reallocate(m_area, static_cast<size_t>(capacity) + kAreaSpare);
    if (!grown) {
      plat::ShowMessage(u"領域確保に失敗しました。", plat::kCaptionWarning,
                        plat::PromptIcon::Warning);
      // The old block is released and every count is zeroed, so nothing refers to the lost buffer.
      std::free(m_area);
      m_area = nullptr;
      m_areaState = kNoArea;
      m_areaCapacity = 0;
      m_areaLength = 0;
      m_areaRecords = 0;
      return -2;
    }
    m_area = static_cast<uint8_t*>(grown);
    m_areaCapacity = capacity;
  }
  return 0;
}

// Appends one record to the area buffer: tag byte, the fixed head the tag implies, then the data.
int CMyUndo::PutRecordBytes(uint8_t tag, const void* head, int headLength, const void* data,
                            int length) {
  // Writes with no bounds check: the caller must already have reserved 1 + headLength + length
  // bytes through EnsureAreaSpace.
  uint8_t* p = m_area + m_areaLength;
  *p++ = tag;
  if (headLength > 0) std::memcpy(p, head, static_cast<size_t>(headLength));
  p += headLength;
  if (length > 0) std::memcpy(p, data, static_cast<size_t>(length));
  m_areaLength += 1 + headLength + length;
  ++m_areaRecords;
  return 0;
}

// A nonzero tag is written with its data and no length. Tag 0 makes the length itself the tag byte
// when it is at most UNDO_TAG_PLAIN_MAX, and UNDO_TAG_LONG plus a 4-byte length otherwise. For
// example, a 3-byte payload is stored as the byte 3 and then the three bytes, provided 3 is within
// UNDO_TAG_PLAIN_MAX. The recording and open-area checks are left to the callers.
int CMyUndo::AddRecord(uint8_t tag, const void* data, int length) {
  // A negative length could only make a playback read backwards: refused.
  if (length < 0 || (length > 0 && !data)) return -1;
  int r = EnsureAreaSpace(length + kRecordReserve);
  if (r < 0) return r;
  if (tag != 0) return PutRecordBytes(tag, nullptr, 0, data, length);
  if (length <= UNDO_TAG_PLAIN_MAX)
    return PutRecordBytes(static_cast<uint8_t>(length), nullptr, 0, data, length);
  uint8_t head[4];
  PutI32(head, length);
  return PutRecordBytes(UNDO_TAG_LONG, head, 4, data, length);
}

// Head is 12 bytes, always: length, column and row, each written with PutI32.
int CMyUndo::AddTypedRecord(uint8_t tag, int column, int row, const void* data, int length) {
  if (!m_recording) return 0;
  if (!IsAreaOpen()) return -1;
  if (length < 0 || (length > 0 && !data)) return -1;
  int r = EnsureAreaSpace(length + kTypedRecordReserve);
  if (r < 0) return r;
  uint8_t head[12];
  PutI32(head, length);
  PutI32(head + 4, column);
  PutI32(head + 8, row);
  return PutRecordBytes(tag, head, 12, data, length);
}

// Corners are stored ordered, so x1 <= x2 and y1 <= y2 whatever order the caller gives. The kind
// becomes m_areaState, and UNDO_GROUP makes AddData write typed cell records. Returns 1 when
// opened, 0 when not recording, -1 when an area is already open.
int CMyUndo::OpenArea(int16_t sheet, uint8_t kind, int x1, int y1, int x2, int y2) {
  if (!m_recording) return 0;
  if (IsAreaOpen()) return -1;
  m_areaState = kind;
  m_open.stepKind = UNDO_STEP_AREA;
  m_open.kind = kind;
  m_open.sheet = sheet;
  m_open.x1 = x1 < x2 ? x1 : x2;
  m_open.x2 = x1 < x2 ? x2 : x1;
  m_open.y1 = y1 < y2 ? y1 : y2;
  m_open.y2 = y1 < y2 ? y2 : y1;
  m_areaLength = 0;
  m_areaRecords = 0;
  return 1;
}

// The area is closed before anything else, so it stays closed even when storing fails. Returns 1
// when the records became a step, -1 when there was no room or no new step, and 0 when nothing was
// open or commit was zero.
int CMyUndo::CloseArea(uint8_t commit) {
  if (!m_recording || !IsAreaOpen()) return 0;
  m_areaState = kNoArea;
  int result = 0;
  if (commit) {
    // Room is made before the step is created, so a step is never begun that cannot hold the
    // buffered records.
    if (MakeRoom(m_areaLength + kAreaStepReserve) < 0 || NewStep() < 0) {
      result = -1;
    } else {
      WriteStepHeader(UNDO_STEP_AREA, m_open.kind, m_open.sheet, m_open.x1, m_open.y1, m_open.x2,
                      m_open.y2);
      TraceLog(this, 0, u"CloseArea");
      result = 1;
    }
  }
  // The buffer is emptied whether the records were committed or discarded.
  m_areaLength = 0;
  m_areaRecords = 0;
  return result;
}

// Like the next three writers: 0 while not recording, -1 without an open area, otherwise
// AddRecord's result.
int CMyUndo::AddMark(uint8_t tag) {
  if (!m_recording) return 0;
  if (!IsAreaOpen()) return -1;
  return AddRecord(tag, nullptr, 0);
}

int CMyUndo::AddByte(uint8_t value) {
  if (!m_recording) return 0;
  if (!IsAreaOpen()) return -1;
  return AddRecord(UNDO_TAG_SECTION, &value, 1);
}

int CMyUndo::AddRaw(const void* data, int length) {
  if (!m_recording) return 0;
  if (!IsAreaOpen()) return -1;
  // Tag 0 stores the bytes with their length.
  return AddRecord(0, data, length);
}

int CMyUndo::AddTypedInt(uint8_t tag, int32_t value) {
  if (!m_recording) return 0;
  if (!IsAreaOpen()) return -1;
  uint8_t bytes[4];
  PutI32(bytes, value);
  return AddRecord(tag, bytes, 4);
}

// Uses the area buffer as scratch for one record and stores it at once as a one-cell step, with
// both corners at (column, row). It is only reached while no area is open, since it clears the
// area counts. Returns 0 when stored, negative otherwise.
int CMyUndo::addDataNoArea(int16_t sheet, uint8_t kind, uint8_t tag, int column, int row,
                           const void* data, int length) {
  if (!m_recording) return 0;
  m_areaLength = 0;
  m_areaRecords = 0;
  int r = AddRecord(tag, data, length);
  if (r >= 0) {
    r = MakeRoom(m_areaLength + kSingleStepReserve);
    if (r >= 0) r = NewStep();
  }
  if (r >= 0) {
    WriteStepHeader(UNDO_STEP_SINGLE, kind, sheet, column, row, column, row);
    TraceLog(this, 0, u"addDataNoArea");
    r = 0;
  }
  // Cleared on success too, so the next area starts empty.
  m_areaLength = 0;
  m_areaRecords = 0;
  return r;
}

// Three cases: with no area, the record becomes a step of its own; in a UNDO_GROUP area, it is a
// typed record carrying column and row; in any other area, it is a plain length-prefixed record.
int CMyUndo::AddData(int16_t sheet, int column, int row, const void* data, int length) {
  if (!m_recording) return 0;
  if (!IsAreaOpen()) return addDataNoArea(sheet, UNDO_CELLS, 0, column, row, data, length);
  if (m_areaState == UNDO_GROUP) return AddTypedRecord(UNDO_TAG_CELL_ITEM, column, row, data, length);
  return AddRecord(0, data, length);
}

int CMyUndo::AddChar(int16_t sheet, int column, int row, uint16_t value) {
  if (!m_recording) return 0;
  // Low byte first, whatever the host's byte order.
  uint8_t bytes[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
  if (!IsAreaOpen()) return addDataNoArea(sheet, UNDO_CELL_FORMATS, 0, column, row, bytes, 2);
  return AddRecord(0, bytes, 2);
}

int CMyUndo::AddCharMark(int16_t sheet, int column, int row, uint16_t value) {
  if (!m_recording) return 0;
  uint8_t bytes[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
  if (!IsAreaOpen())
    return addDataNoArea(sheet, UNDO_CELL_FORMATS, UNDO_TAG_ROW_FORMAT, column, row, bytes, 2);
  return AddRecord(UNDO_TAG_ROW_FORMAT, bytes, 2);
}

int CMyUndo::AddInt(int16_t sheet, uint8_t kind, int column, int row, int32_t value) {
  if (!m_recording) return 0;
  uint8_t bytes[4];
  PutI32(bytes, value);
  if (!IsAreaOpen())
    return addDataNoArea(sheet, kind, UNDO_TAG_CELL_COUNT, column, row, bytes, 4);
  return AddRecord(UNDO_TAG_CELL_COUNT, bytes, 4);
}

// The unnamed byte parameter is ignored. Refuses with -1 when recording is off or an area is
// already open, since the value needs an area of its own.
int CMyUndo::AddAreaInt(int16_t sheet, uint8_t kind, uint8_t, int x1, int y1, int x2, int y2,
                        int32_t value) {
  if (!m_recording || IsAreaOpen()) return -1;
  OpenArea(sheet, kind, x1, y1, x2, y2);
  if (AddTypedInt(UNDO_TAG_RANGE_COUNT, value) < 0) return -1;
  // The caller must learn when the step was not stored, so that it can ask the user.
  return CloseArea(1) == 1 ? 0 : -1;
}
