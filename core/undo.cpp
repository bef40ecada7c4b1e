// CMyUndo: the step buffer, its offset table, the limit and the taking of steps.
#include <cstdlib>
#include <cstring>

#include "core/undo.h"
#include "platform/base/prompt.h"

namespace {
constexpr int32_t kSlotGrowth = 50;
constexpr int32_t kSlotSpare = 3;
constexpr int32_t kFirstStepCapacity = 1000;
constexpr int32_t kFirstStepSpare = 30;
constexpr int32_t kStepSpare = 20;
constexpr int32_t kStepGrowth = 500;
constexpr int kSingleHeader = 13;
constexpr int kAreaHeader = 29;
}  // namespace

CMyUndo::CMyUndo() {
  m_offsets = static_cast<int32_t*>(
      Reallocate(nullptr, sizeof(int32_t) * (kSlotGrowth + kSlotSpare)));
  if (m_offsets) {
    m_slotCapacity = kSlotGrowth;
    m_tableRoom = kSlotGrowth + kSlotSpare;
  }
  m_steps = static_cast<uint8_t*>(Reallocate(nullptr, kFirstStepCapacity + kFirstStepSpare));
  if (m_steps) {
    m_stepCapacity = kFirstStepCapacity;
    m_bufferRoom = kFirstStepCapacity;
  }
  TraceLog(this, 1, u"開始");
}

CMyUndo::~CMyUndo() {
  std::free(m_offsets);
  std::free(m_steps);
  std::free(m_area);
}

void* CMyUndo::Reallocate(void* block, size_t bytes) { return std::realloc(block, bytes); }

void CMyUndo::TraceLog(const CMyUndo*, int, const char16_t*) {}

void CMyUndo::SetMaxSize(int bytes) {
  int32_t limit = bytes;
  if (limit == 0) limit = kDefaultMaxSize;
  else if (limit < kMinMaxSize) limit = kMinMaxSize;
  else if (limit > kMaxMaxSize) limit = kMaxMaxSize;
  if (limit == m_maxSize) return;
  m_maxSize = limit;
  Clear();
}

uint8_t CMyUndo::SetRecording(uint8_t on) {
  uint8_t previous = m_recording;
  m_recording = on;
  return previous;
}

void CMyUndo::Clear() {
  if (!m_recording) return;
  m_areaState = kNoArea;
  m_areaLength = 0;
  m_areaRecords = 0;
  ForgetSteps();
}

void CMyUndo::ForgetSteps() {
  m_stepEnd = 0;
  m_stepCount = 0;
  m_keptSteps = 0;
  m_first = 0;
  m_base = 0;
}

// Drops the k oldest steps. Nothing moves: the kept steps start further on in the buffer and the
// table, and the space left in front is reclaimed by FitBytes and FitSlot.
void CMyUndo::DropOldest(int k) {
  if (k <= 0) return;
  if (k >= m_keptSteps) {
    ForgetSteps();
    return;
  }
  int32_t skip = Offset(k);
  m_base += skip;
  m_first += k;
  m_stepEnd -= skip;
  m_keptSteps -= k;
  m_stepCount = m_stepCount > k ? m_stepCount - k : 0;
}

// Makes room behind the kept steps for n bytes that already fit the capacity. The buffer gets
// half the capacity again as spare room once, so that the dead space in front has to exceed that
// spare before the kept bytes are moved to the start; the move then pays for many drops.
void CMyUndo::FitBytes(int n) {
  if (m_base + m_stepEnd + n <= m_bufferRoom) return;
  int32_t room = m_stepCapacity + m_stepCapacity / 2;
  if (m_bufferRoom < room) {
    void* grown = Reallocate(m_steps, static_cast<size_t>(room) + kStepSpare);
    if (grown) {
      m_steps = static_cast<uint8_t*>(grown);
      m_bufferRoom = room;
      if (m_base + m_stepEnd + n <= m_bufferRoom) return;
    }
  }
  Compact();
}

// Moves the kept steps to the start of the buffer and their offsets to the start of the table.
void CMyUndo::Compact() {
  if (m_base > 0 && m_stepEnd > 0)
    std::memmove(m_steps, m_steps + m_base, static_cast<size_t>(m_stepEnd));
  for (int i = 0; i < m_keptSteps; ++i) m_offsets[i] = m_offsets[m_first + i] - m_base;
  m_first = 0;
  m_base = 0;
}

// Makes room in the table for the entry of the next step, in the same way as FitBytes.
void CMyUndo::FitSlot() {
  if (m_first + m_stepCount < m_tableRoom) return;
  int32_t room = m_slotCapacity + m_slotCapacity / 2 + kSlotSpare;
  if (m_tableRoom < room) {
    void* grown = Reallocate(m_offsets, sizeof(int32_t) * static_cast<size_t>(room));
    if (grown) {
      m_offsets = static_cast<int32_t*>(grown);
      m_tableRoom = room;
      if (m_first + m_stepCount < m_tableRoom) return;
    }
  }
  std::memmove(m_offsets, m_offsets + m_first, sizeof(int32_t) * static_cast<size_t>(m_keptSteps));
  m_first = 0;
}

int CMyUndo::MakeRoom(int n) {
  if (!m_recording) return 0;
  if (n > m_maxSize) return -1;
  if (m_keptSteps > m_stepCount) {  // taken steps are overwritten first
    m_stepEnd = Offset(m_stepCount);
    m_keptSteps = m_stepCount;
  }
  if (m_stepEnd + n <= m_stepCapacity) {
    FitBytes(n);
    return 0;
  }

  int32_t want = m_stepEnd + n;
  if (want > m_maxSize) want = m_maxSize;
  if (want > m_stepCapacity) {
    want += kStepGrowth;
    if (want > m_maxSize) want = m_maxSize;
    // A failed growth leaves the buffer as it was, and the store makes room in it as when full.
    if (want <= m_bufferRoom) {
      m_stepCapacity = want;
    } else if (void* grown = Reallocate(m_steps, static_cast<size_t>(want) + kStepSpare)) {
      m_steps = static_cast<uint8_t*>(grown);
      m_stepCapacity = want;
      m_bufferRoom = want;
    }
  }

  int32_t free = m_stepCapacity - m_stepEnd;
  int k = 0;
  while (k < m_stepCount && free + Offset(k) < n) ++k;
  DropOldest(k);
  // Even an empty buffer may be too small when its growth failed: refuse rather than overrun.
  if (m_stepEnd + n > m_stepCapacity) return -1;

  if (m_stepCount > 0 && Offset(0) != 0) {
    plat::ShowMessage(u"領域確保に不整合が発生しました。(1)", plat::kCaptionWarning,
                      plat::PromptIcon::Warning);
    ForgetSteps();
    return -2;
  }
  FitBytes(n);
  return 1;
}

int CMyUndo::NewStep() {
  if (m_stepCount >= m_slotCapacity) {
    int32_t entries = m_slotCapacity + kSlotGrowth + kSlotSpare;
    void* grown = entries <= m_tableRoom
                      ? m_offsets
                      : Reallocate(m_offsets, sizeof(int32_t) * static_cast<size_t>(entries));
    if (grown) {
      m_offsets = static_cast<int32_t*>(grown);
      if (entries > m_tableRoom) m_tableRoom = entries;
      m_slotCapacity += kSlotGrowth;
    } else if (m_stepCount > 0) {
      DropOldest(1);  // a table that cannot grow is full: the oldest step gives up its slot
    } else {
      return -1;
    }
  }
  if (m_keptSteps > m_stepCount) {
    m_stepEnd = Offset(m_stepCount);
    m_keptSteps = m_stepCount;
  }
  FitSlot();
  m_offsets[m_first + m_stepCount] = m_base + m_stepEnd;
  ++m_stepCount;
  ++m_keptSteps;
  return 0;
}

void CMyUndo::WriteStepHeader(uint8_t stepKind, uint8_t kind, int16_t sheet, int x1, int y1, int x2,
                              int y2) {
  uint8_t* p = m_steps + m_base + m_stepEnd;
  p[0] = stepKind;
  p[1] = kind;
  p[2] = 0;
  p[3] = static_cast<uint8_t>(sheet & 0xFF);
  p[4] = static_cast<uint8_t>((sheet >> 8) & 0xFF);
  PutI32(p + 5, x1);
  PutI32(p + 9, y1);
  int header = kSingleHeader;
  if (stepKind == UNDO_STEP_AREA) {
    PutI32(p + 13, x2);
    PutI32(p + 17, y2);
    PutI32(p + 21, m_areaLength);
    PutI32(p + 25, m_areaRecords);
    header = kAreaHeader;
  }
  if (m_areaLength > 0) std::memcpy(p + header, m_area, static_cast<size_t>(m_areaLength));
  m_stepEnd += header + m_areaLength;
}

const UndoStep* CMyUndo::DecodeStep(int i) {
  if (i < 0 || i >= m_keptSteps) return nullptr;
  const uint8_t* p = m_steps + m_offsets[m_first + i];
  UndoStep s;
  s.stepKind = p[0];
  s.kind = p[1];
  s.sheet = static_cast<int16_t>(p[3] | p[4] << 8);
  s.x1 = GetI32(p + 5);
  s.y1 = GetI32(p + 9);
  if (s.stepKind == UNDO_STEP_SINGLE) {
    s.x2 = s.x1;
    s.y2 = s.y1;
    int32_t end = i + 1 < m_keptSteps ? Offset(i + 1) : m_stepEnd;
    s.dataLength = end - Offset(i) - kSingleHeader;
    s.count = 1;
    s.data = p + kSingleHeader;
  } else if (s.stepKind == UNDO_STEP_AREA) {
    s.x2 = GetI32(p + 13);
    s.y2 = GetI32(p + 17);
    s.dataLength = GetI32(p + 21);
    s.count = GetI32(p + 25);
    s.data = p + kAreaHeader;
  } else {
    return nullptr;
  }
  m_taken = s;
  return &m_taken;
}

const UndoStep* CMyUndo::PopStep() {
  if (m_stepCount == 0) return nullptr;
  --m_stepCount;
  return DecodeStep(m_stepCount);
}
