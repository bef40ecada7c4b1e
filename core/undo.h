// The undo history of one open book: a byte-limited store of steps shared by every sheet of the
// book. A step is one record written by itself, or an area of records that an operation opens,
// fills and closes. The sheet writes and plays back the records; this class keeps only the bytes.
// Oldest steps are dropped to make room; there is no redo.
#pragma once
#include <cstddef>
#include <cstdint>

// Operation code of an undo step.
enum UndoKind : uint8_t {
  UNDO_CELLS = 10,           // cells of a rectangle (old cell items)
  UNDO_CELL_FORMATS = 11,    // cell formats of a rectangle
  UNDO_COLUMN_FORMATS = 12,  // column definitions, then cells
  UNDO_SHEET_FORMAT = 13,    // sheet default format
  UNDO_ROW_ATTR = 20,        // one row attribute of a row range
  UNDO_ROWS_INSERTED = 21,
  UNDO_ROWS_DELETED = 22,  // the deleted rows
  UNDO_COLS_INSERTED = 41,
  UNDO_COLS_DELETED = 42,  // their definitions and cells
  UNDO_COLUMN_WIDTHS = 45,
  UNDO_WHOLE_ROWS = 46,  // the stored rows
  UNDO_WHOLE_SHEET = 50,
  UNDO_GROUP = 70,  // single cells anywhere on the sheet
};

// First byte of every record inside a step. Tags 0..120 are plain records whose tag is their length.
enum UndoTag : uint8_t {
  UNDO_TAG_PLAIN_MAX = 120,
  UNDO_TAG_CELL_ITEM = 0xF2,   // int32 length, int32 column, int32 row, then the bytes
  UNDO_TAG_END_ROWS = 0xF3,    // rows from here on did not exist
  UNDO_TAG_NO_ROW = 0xF4,      // this row did not exist
  UNDO_TAG_ROW_ATTR = 0xF6,    // int32 row attribute kind of the following records
  UNDO_TAG_SECTION = 0xF8,     // uint8 UndoKind of the following records
  UNDO_TAG_RANGE_COUNT = 0xF9, // int32 count of an inserted row or column range
  UNDO_TAG_ROW_FORMAT = 0xFA,  // 16-bit row format index
  UNDO_TAG_CELL_COUNT = 0xFB,  // int32 cell count of the row (the cell did not exist)
  UNDO_TAG_LONG = 0xFC,        // int32 length, then the bytes
  UNDO_TAG_ROW_END = 0xFE,     // end of one row
};

// Step kinds inside the step buffer.
enum : uint8_t { UNDO_STEP_SINGLE = 4, UNDO_STEP_AREA = 7 };

// A step as PopStep decodes it. data points into the store and stays valid until the next step
// is written or the store is cleared.
struct UndoStep {
  uint8_t stepKind = 0;  // 4 single record, 7 area
  uint8_t kind = 0;      // UndoKind
  int16_t sheet = 0;
  int32_t x1 = 0, y1 = 0;  // first column and row (a single record: its cell)
  int32_t x2 = 0, y2 = 0;  // last column and row (a single record: its cell again)
  int32_t dataLength = 0;  // bytes of the records
  int32_t count = 0;       // number of records
  const uint8_t* data = nullptr;
};

// What a sheet's playback of one step reports: its kind and where the step was.
struct UndoResult {
  uint8_t kind = 0;
  int32_t reserved = 0;
  int32_t column = -1;
  int32_t row = -1;
  int32_t endColumn = -1;
  int32_t endRow = -1;
};

class CMyUndo {
 public:
  static constexpr int32_t kDefaultMaxSize = 1000000;
  static constexpr int32_t kMinMaxSize = 1000;
  static constexpr int32_t kMaxMaxSize = 10000000;

  CMyUndo();
  virtual ~CMyUndo();
  CMyUndo(const CMyUndo&) = delete;
  CMyUndo& operator=(const CMyUndo&) = delete;

  // Limit: clamps (0 = default); a changed limit clears the history.
  void SetMaxSize(int bytes);
  int GetMaxSize() const { return m_maxSize; }

  // Recording switch; SetRecording returns the previous value. While off, writers do nothing.
  uint8_t SetRecording(uint8_t on);
  uint8_t IsRecording() const { return m_recording; }

  // Forgets every step and drops an open area (only while recording).
  void Clear();

  // Areas: open one (1; 0 suspended; -1 one is open already), close it storing (1) or discarding
  // (0); a committed area that cannot be stored is lost and gives -1.
  int OpenArea(int16_t sheet, uint8_t kind, int x1, int y1, int x2, int y2);
  int CloseArea(uint8_t commit);
  bool IsAreaOpen() const { return m_areaState != kNoArea; }

  // Record writers of an open area: 0, or -1 without an area, or the reservation's failure.
  int AddRecord(uint8_t tag, const void* data, int length);
  int AddMark(uint8_t tag);
  int AddByte(uint8_t value);
  int AddRaw(const void* data, int length);
  int AddTypedInt(uint8_t tag, int32_t value);
  int AddTypedRecord(uint8_t tag, int column, int row, const void* data, int length);

  // Cell writers: a step of their own without an open area, a record of the area otherwise.
  int AddData(int16_t sheet, int column, int row, const void* data, int length);
  int AddChar(int16_t sheet, int column, int row, uint16_t value);
  int AddCharMark(int16_t sheet, int column, int row, uint16_t value);
  int AddInt(int16_t sheet, uint8_t kind, int column, int row, int32_t value);
  int addDataNoArea(int16_t sheet, uint8_t kind, uint8_t tag, int column, int row, const void* data,
                    int length);

  // A complete area step holding one range-count record: 0 stored, -1 refused or not stored.
  int AddAreaInt(int16_t sheet, uint8_t kind, uint8_t selectionKind, int x1, int y1, int x2, int y2,
                 int32_t value);

  // Takes the newest step (null when none).
  const UndoStep* PopStep();

  // Inspection.
  int StepCount() const { return m_stepCount; }
  int KeptSteps() const { return m_keptSteps; }
  int StepEnd() const { return m_stepEnd; }
  int StepCapacity() const { return m_stepCapacity; }
  const uint8_t* StepBytes() const { return m_steps + m_base; }

  // Diagnostics hook called at construction and after each stored step; does nothing.
  static void TraceLog(const CMyUndo* undo, int flag, const char16_t* text);

 protected:
  // Every buffer growth goes through here (realloc semantics); null means out of memory.
  virtual void* Reallocate(void* block, size_t bytes);

 private:
  static constexpr uint8_t kNoArea = 1;

  int EnsureAreaSpace(int n);
  int MakeRoom(int n);
  int NewStep();
  void WriteStepHeader(uint8_t stepKind, uint8_t kind, int16_t sheet, int x1, int y1, int x2, int y2);
  const UndoStep* DecodeStep(int i);
  void DropOldest(int k);
  void ForgetSteps();
  void FitBytes(int n);
  void Compact();
  void FitSlot();
  // Offset of step i from the first kept step.
  int32_t Offset(int i) const { return m_offsets[m_first + i] - m_base; }
  int PutRecordBytes(uint8_t tag, const void* head, int headLength, const void* data, int length);
  // Little-endian fields of the step and record layouts.
  static void PutI32(uint8_t* p, int32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
  }
  static int32_t GetI32(const uint8_t* p) {
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
  }

  uint8_t m_recording = 1;
  int32_t m_slotCapacity = 0;
  int32_t m_keptSteps = 0;
  int32_t m_stepCount = 0;
  int32_t* m_offsets = nullptr;  // room for slot capacity + 3 entries
  // Dropping the oldest steps only moves these two marks; the dead space in front of them is
  // reclaimed in one move once it has grown large, so a full store pays little per new step.
  int32_t m_first = 0;      // table entry of the oldest kept step
  int32_t m_base = 0;       // buffer position of the oldest kept step
  int32_t m_tableRoom = 0;  // entries allocated in the offset table
  int32_t m_bufferRoom = 0; // usable bytes allocated in the step buffer (at least the capacity)
  uint8_t m_areaState = kNoArea;
  int32_t m_maxSize = kDefaultMaxSize;
  int32_t m_stepCapacity = 0;
  int32_t m_stepEnd = 0;
  uint8_t* m_steps = nullptr;
  struct {
    uint8_t stepKind = UNDO_STEP_AREA;
    uint8_t kind = 0;
    int16_t sheet = 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  } m_open;
  int32_t m_areaCapacity = 0;
  int32_t m_areaLength = 0;
  int32_t m_areaRecords = 0;
  uint8_t* m_area = nullptr;
  UndoStep m_taken;
};
