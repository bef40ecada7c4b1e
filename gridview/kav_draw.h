// CMyKavDraw: the grid view of one book window. It paints the shown sheet into a back buffer in row
// strips and copies them to the window, draws the exclusive-or marks (cursor, selection, guides,
// copy frame) on the window, and holds what belongs to the view rather than to the sheet: zoom,
// header sizes, scroll position, frozen panes, cursor, view selection and display options.
// Zoomed sizes are unzoomed sizes times zoom x 0.01, truncated; runs of columns and rows are laid
// out from running sums so that no edge drifts. Split over kav_draw*.cpp by concern.
#pragma once
#include <QImage>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/db_types.h"
#include "core/public.h"
#include "gridview/kav_draw_seams.h"
#include "platform/ui/canvas.h"
#include "platform/ui/metrics.h"

class CMyDB;
class CMyGlobal;

// One painted row strip of the back buffer (entry 0 is the column header, row -1).
struct RowBand {
  int32_t bitmap = 0;
  int32_t height = 0;
  int32_t bufferY = 0;
  int32_t viewY = 0;
  int32_t row = 0;
};

// Kind of the view selection.
enum ViewSelKind : int32_t {
  kViewSelNone = 0,
  kViewSelBlock = 1,
  kViewSelColumns = 2,  // anchor row -1, end row -2
  kViewSelRows = 4,     // anchor column -1, end column -2
  kViewSelSheet = 9,
};

// The cursor cell as the cell editor opens on it.
struct EditLayout {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t roomWidth = 0;
  int32_t roomHeight = 0;
  uint8_t align = 0;  // 1 left, 2 right, 3 centre
  const char16_t* text = nullptr;
  const CellFormat* format = nullptr;
  const CellFont* zoomedFont = nullptr;
  int32_t zoom = 100;
  const CellFont* font = nullptr;
};

// The view fields a sheet keeps while another sheet is shown; the first 19 go to the book file.
struct SheetViewState {
  int32_t cursorCol = 0, cursorRow = 0, rowsScrolled = 0, firstCol = 0;
  int32_t fixedColStart = 0, fixedColEnd = 0, fixedRowStart = 0, fixedRowEnd = 0;
  int32_t rowHeaderWidth = 0, fixedColsWidth = 0, fixedRowsHeight = 0;
  int32_t selState = 0, selKind = 0, anchorCol = 0, anchorRow = 0, endCol = 0, endRow = 0;
  int32_t colExtent = 0, rowExtent = 0;
  int32_t zoom = 0;  // 0 (older sheets) restores as 100
  uint8_t cellOverflow = 1;
  int32_t gridKind = 0, deleteLock = 0, tabColor = 0, cursorLine = 0;
  int32_t bandRows = 0, bandStartRow = 0, bandStartCol = 0, bandColor = 0xF0FFF0, dataEndLine = 0;
  // Field by field: the padding after cellOverflow holds no state.
  bool operator==(const SheetViewState&) const = default;
};

// ---- Clipboard text (kav_draw_clip*.cpp) ----
// Tag of a text copy command: separator and quoting.
enum TextCopyKind : int32_t {
  kTextCopyDefault = 0,      // TAB; quoting by the option "line breaks only"
  kTextCopyTabBreak = 1,     // TAB, quoted when a line break occurs
  kTextCopyTabAll = 2,       // TAB, every field quoted
  kTextCopyTabNone = 3,      // TAB, never quoted
  kTextCopyTabBreakQuote = 4,  // TAB, quoted when a line break or a double quote occurs
  kTextCopyComma = 10,
  kTextCopyCommaDouble = 12,
  kTextCopyCommaSingle = 17,
};
// Quoting of one copied cell text.
enum CopyQuoteKind : int32_t {
  kCopyQuoteOnBreak = 0,
  kCopyQuoteAlways = 1,
  kCopyQuoteAlwaysSingle = 2,
  kCopyQuoteNever = 3,
  kCopyQuoteOnBreakOrQuote = 4,
};
// Tag of a paste command.
enum PasteTextKind : int32_t {
  kPastePlain = 0,
  kPasteComma = 1,
  kPasteTabCommaQuotes = 2,
  kPasteTabNoQuotes = 3,
  kPasteTabBreakFields = 9,
  kPasteTabTransposed = 20,
  kPasteTabByOption = 99,
};
// How pasted text is read.
enum PasteParseMode : int32_t {
  kParseTab = 0,          // TAB; only a quoted field with a line break inside is unquoted
  kParseComma = 1,        // comma, comma-style quotes
  kParseTabQuoted = 2,    // TAB, comma-style quotes
  kParseTabPlain = 3,     // TAB, quotes are text
};
// The cells a paste will write; firstCol -1 when refused.
struct PasteArea {
  int32_t firstCol = -1;
  int32_t firstRow = 0;
  int32_t lastCol = 0;
  int32_t lastRow = 0;
};
constexpr int kPasteCellChars = 2000;
constexpr int kPasteRowBytes = 25000;

constexpr int kViewMaxColumns = 1000;
constexpr int kViewMaxRows = 500000;

class CMyKavDraw {
 public:
  // Text is measured through metrics (owned by the caller; null uses Qt's).
  explicit CMyKavDraw(plat::TextMetrics* metrics = nullptr);
  ~CMyKavDraw();
  CMyKavDraw(const CMyKavDraw&) = delete;
  CMyKavDraw& operator=(const CMyKavDraw&) = delete;

  // ---- Set-up and state (kav_draw.cpp) ----
  // Creates the back buffer for a screen of the size; result 0.
  int CreateBackBuffer(int screenWidth, int screenHeight, int originX, int originY,
                       KavObjectLayer* objects);
  void ResizeView(int width, int height);
  int CreateHeaderFont(int width, int height);
  // The default cell font of a new sheet, stored as its font 0.
  void InitDefaultCellFont(CMyDB* sheet);
  void ResetView();
  void SetSheet(int sheetNumber, CMyDB* sheet);
  void SetViewOrigin(int x, int y);
  // Neighbour bindings (null restores the defaults).
  void SetCellReader(KavCellReader* reader);
  // The settings object whose options and find state painting reads (null: defaults).
  void SetGlobal(CMyGlobal* global);
  // Reports the texts that renders draw into the back buffer (tests and diagnostics).
  void SetRenderRecorder(plat::CanvasRecorder* recorder) { m_recorder = recorder; }

  void SetCellOverflow(uint8_t on) { m_cellOverflow = on; }
  void SetGridKind(int kind) { m_gridKind = kind; }
  void SetSheetDeleteLock(int lock) { m_deleteLock = lock; }
  void SetTabColor(int colour) { m_tabColor = colour; }
  void SetCursorLine(int on) { m_cursorLine = on; }
  void SetBandRows(int rows) { m_bandRows = rows; }
  void SetBandStartRow(int row) { m_bandStartRow = row; }
  void SetBandStartCol(int col) { m_bandStartCol = col; }
  void SetBandColor(plat::ColorRef colour) { m_bandColor = colour; }
  void SetDataEndLine(int style) { m_dataEndLine = style; }

  int GetCursorCol() const { return m_cursorCol; }
  int GetCursorRow() const { return m_cursorRow; }
  int GetZoom() const { return m_zoom; }
  double GetZoomFactor() const { return m_factor; }
  int GetSelectionState() const { return m_selState; }
  int GetFixedColStart() const { return m_fixColStart; }
  int GetFixedColEnd() const { return m_fixColEnd; }
  int GetFixedRowStart() const { return m_fixRowStart; }
  int GetFixedRowEnd() const { return m_fixRowEnd; }
  int GetFirstCol() const { return m_firstCol; }
  int GetRowsScrolled() const { return m_rowsScrolled; }
  int GetLastVisibleCol() const { return m_lastCol; }
  int GetLastVisibleRow() const { return m_lastRow; }
  int GetRowHeaderWidth() const { return m_rowHeaderWidth; }
  int GetColHeaderHeight() const { return m_colHeaderHeight; }
  int GetFixedColsWidth() const { return m_fixColsWidth; }
  int GetFixedRowsHeight() const { return m_fixRowsHeight; }
  int GetBandCount() const { return m_bandCount; }
  const RowBand* GetBand(int index) const;
  bool HasSelectionSum() const { return m_sumValid != 0; }
  double GetSelectionSum() const { return m_sum; }
  int GetFormatCount() const;
  bool HasFixedPanes() const { return m_fixColEnd > 0 || m_fixRowEnd > 0; }
  int GetSelectionKind() const { return m_selState == 2 ? m_selKind : 0; }
  bool HasRangeSelection() const;
  int GetDragMode(int* size) const;
  void GetFillHandle(int* x, int* y) const { *x = m_fillX; *y = m_fillY; }
  const QImage& BackBuffer() const { return m_buffer; }
  // Selection and mouse state as the key and mouse handlers set it.
  void SetSelection(int state, int kind, int anchorCol, int anchorRow, int endCol, int endRow);
  void SetMouseMode(int mode, int guideStart, int guidePos);

  // ---- Zoom and extents (kav_draw.cpp) ----
  int SetZoom(int percent);
  bool IsZoomSynced() const;
  int GetRowExtent() const;
  int GetColExtent();

  // ---- Geometry (kav_draw_geometry.cpp) ----
  int GetColsWidth(int n) const;
  int GetRowsHeight(int n) const;
  int GetCursorColLeft() const { return GetColsWidth(m_cursorCol); }
  int GetCursorRowTop() const { return GetRowsHeight(m_cursorRow); }
  int GetColumnX(int col) const;
  int GetColumnAtX(int x);
  int GetRowAtY(int y) const;
  const RowBand* FindBand(int index, int row, int* exact);
  // Left, top, right, bottom of a shown cell in window pixels; null when not shown.
  const plat::Rect* GetCellRect(int col, int row);
  const CellFont* GetZoomedFont(int slot, int fontIndex);
  int UpdateFixedColsWidth();
  int UpdateFixedRowsHeight();
  int GetScrollRowToShowAtBottom(int row) const;
  int GetFirstColToShowAtRight(int col) const;
  int GetLastRowOfPage(int row) const;
  int GetLastColOfPage(int col) const;
  void SyncObjectView();

  // ---- Cursor, panes and selection (kav_draw_view.cpp) ----
  void ToggleFixedPanes(int* colEnd, int* rowEnd);
  int MoveCursorTo(plat::Canvas& dc, int col, int row, int* firstCol, int* rowsScrolled);
  static void NormaliseRange(int* col1, int* row1, int* col2, int* row2);
  void SelectColumns(int col1, int col2, int pass, int markKind);
  void SelectRows(int row1, int row2, int pass, int markKind);
  void GetOperationRange(int* col1, int* row1, int* col2, int* row2);
  const EditLayout* GetEditLayout();
  void SaveViewState(SheetViewState* state) const;
  void RestoreViewState(const SheetViewState& state);

  // ---- Rendering (kav_draw_render.cpp, kav_draw_headers.cpp) ----
  void Render(int firstCol, int rowsScrolled, int full);
  // Paints again the strips of rows row1..row2 after a change of their cells (kav_draw_render_rows.cpp),
  // pixel for pixel as a full render at the same scroll position would. False, with nothing
  // painted, when a full render is needed: the strips or columns moved since the last full render,
  // frozen panes, a filter, or drawing objects on the screen.
  bool RenderRows(int row1, int row2);
  // True when the cells would be painted where the last full render painted them (and a partial
  // render may build on it).
  bool IsLayoutCurrent() const;

  // ---- Window marks (kav_draw_marks.cpp, kav_draw_present.cpp) ----
  void Present(plat::Canvas& dc);
  void ShowCursor(plat::Canvas& dc, int show);
  void DrawCursor(plat::Canvas& dc, int col, int row, int eraseOld);
  int DrawColumnGuide(plat::Canvas& dc, int x, int eraseOld);
  int DrawRowGuide(plat::Canvas& dc, int y, int eraseOld);
  int InvertSelection(plat::Canvas& dc, int anchorCol, int anchorRow, int endCol, int endRow);
  int UpdateSelectionSum();

  // ---- Selection range and clipboard text (kav_draw_clip*.cpp) ----
  void GetSelectionRange(int* col1, int* row1, int* col2, int* row2) const;
  int PassSelectionToSheet();
  int CopySelectionText(int comma, int quoteKind, char16_t* buffer, int cut);
  static int QuoteCopyField(int comma, int quoteKind, const char16_t* text, char16_t* buffer);
  int PasteText(int mode, const char16_t* text, int cardMode);
  int PasteTextTransposed(int mode, const char16_t* text, int cardMode);
  int PasteInternal(CMyDB* source, int mode);
  // Shows the message for a failed paste of a copy mark (nothing for 0 and a declined undo).
  static void ReportPasteResult(int result);
  PasteArea MeasurePaste(int mode, int startCol, const char16_t* text, int* quotesMet);
  static const char16_t* ParsePasteField(int mode, const char16_t* text, char16_t* buffer,
                                         int* lineBreaks);
  static bool IsQuotedBreakField(const char16_t* text);
  int CheckCardLinkArea(const PasteArea& area);
  // Clipboard adapter: copies the selection as the copy command of the tag says (cut 1 marks
  // it as cut); 0, or the clipboard's error.
  int CopyToClipboard(int tag, int cut);
  // Separator (comma 1) and CopyQuoteKind of a TextCopyKind tag; false for an unknown tag.
  static bool DecodeCopyKind(int tag, bool lineBreaksOnly, int* comma, int* quote);
  // Reads the clipboard's text for a paste; a text without any CR has LF line ends, which
  // become CR LF. 0, or the clipboard's error.
  static int ReadClipboardText(std::u16string* text);

  // ---- Cursor keys (kav_draw_keys*.cpp) ----
  // Virtual-key codes of the keys the grid view moves by (one adapter maps the platform's keys).
  enum NavKey : int {
    kKeyTab = 9, kKeyEnter = 13, kKeyShift = 16, kKeyPageUp = 33, kKeyPageDown = 34,
    kKeyEnd = 35, kKeyHome = 36, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40,
    kKeyDelete = 46,
  };
  int MoveCursorByKey(plat::Canvas& dc, int key, int ctrl, int shift, int* firstCol,
                      int* rowsScrolled);
  int NextVisibleRow(int row, int step) const;
  int SkipHiddenRow(plat::Canvas* dc);
  void CancelSelection(plat::Canvas& dc);
  const char16_t* GetCursorText();
  const CellAttr& GetCursorAttr();

  // ---- Mouse (kav_draw_mouse*.cpp) ----
  int OnMouseDown(plat::Canvas& dc, int x, int y, int shift);
  int OnMouseMove(plat::Canvas& dc, int x, int y);
  // Finishes the drag. 1 when a fill drag was released and the fill wrote the sheet (the caller
  // marks the book modified), else 0.
  int OnMouseUp(plat::Canvas& dc);
  int HitArea(int x, int y) const;

  // ---- Cell, row and column commands (kav_draw_cmds*.cpp) ----
  int SetCursorText(plat::Canvas& dc, const char16_t* text);
  int ClearSelectedText();
  int ApplyFormat(plat::Canvas& dc, int kind, uint8_t value, int colour,
                  const plat::LogFontW* logFont, const uint8_t* bytes);
  int ApplyBorder(plat::Canvas& dc, uint8_t style, uint8_t clearInside);
  int SetCursorRowHeight(int height);
  int SetRowHeightFromPixels(int pixels);
  bool HideRows();
  bool ShowRows();
  bool CheckFixedColumns(int operation, int col1, int col2);
  bool CheckFixedRows(int operation, int row1, int row2);
  // The message for a refused insert of rows (columns 0) or columns (1); nothing for a declined undo.
  static void ReportInsertFailure(int columns, int result);
  int InsertRows(plat::Canvas& dc, int kind);
  int DeleteRows(plat::Canvas& dc);
  int InsertColumns(plat::Canvas& dc, int normal);
  int DeleteColumns(plat::Canvas& dc);
  int DeleteAllData(plat::Canvas& dc);
  int ShiftCells(plat::Canvas& dc, int mode, int unused);
  int SortSelection(plat::Canvas& dc, int order, int kind, int fromCursorRow);
  int AutoFitColumns(plat::Canvas& dc);
  int AutoFitRows(int growOnly);
  int MeasureTextWidth(plat::Canvas& dc, int fontIndex, const char16_t* text, double factor);
  static int GetTextHalfWidthUnits(const char16_t* text, int* hasBreak);
  static int CountLineBreaks(const char16_t* text);

  // ---- Series fill, character forms and quick calc (kav_draw_series*.cpp) ----
  // Room of the buffer NextSeriesText writes (terminating zero included).
  static constexpr int kSeriesTextChars = 520;
  // Room of the buffer MakeCalcFormula writes (terminating zero included).
  static constexpr int kCalcFormulaChars = 64;
  // The utility object the series reads dates and lists with (null: one of the view's own).
  void SetPublic(CMyPublic* pub);
  // 1 done, 0 the selection does not start at the fill source, -1 undo failure or no visible
  // row to fill, or the negative code of a failed store (cells before it stay written).
  int FillSeriesFromSource();
  // 0 without a finished block selection, else the result of FillSeriesFromSource.
  int AutoFillSeries();
  // The value after the two texts, in buffer (kSeriesTextChars), or the frame text itself when
  // either text is longer than 500 characters.
  const char16_t* NextSeriesText(const char16_t* older, const char16_t* newer, int swap,
                                 char16_t* buffer);
  static int CountLeadingDigits(const char16_t* text);
  // 0 done, -1 the undo step failed, or the negative code of a failed store.
  int ConvertCharForms(int kind);
  int FillEmptyCells(const char16_t* text);
  int SetTextToAll(const char16_t* text);
  // Cells converted, -1 the undo step failed, -2 more than one column, or a failed store's code.
  int ConvertToCalc();
  // Operators of the "=C:CALC" formula written into buffer (kCalcFormulaChars); -1 too long,
  // -2 a character that is not part of an arithmetic template, -3 more than 9 operands to fill.
  static int MakeCalcFormula(const char16_t* text, char16_t* buffer);

 private:
  // Painting steps.
  void PaintRow(plat::Canvas& dc, int firstCol, int row, int top, int height);
  // The text of one cell; the width the text reaches (measured only with needReach or where its
  // alignment needs it; 0 otherwise).
  int DrawCellText(plat::Canvas& dc, const plat::Rect& rect, std::u16string_view text,
                   const CellFormat& format, int isFunction, int row, int col, bool needReach = true);
  void OutputText(plat::Canvas& dc, int x, int y, std::u16string_view text,
                  const plat::Rect* clip = nullptr);
  void SelectCellColors(plat::Canvas& dc, const CellFormat& format, int row, int col);
  void SelectLinePen(plat::Canvas& dc, int kind);
  void BeginCellCache(plat::Canvas& dc);
  void EndCellCache(plat::Canvas& dc);
  void DrawFormulaMark(plat::Canvas& dc, int left, int top);
  void DrawColumnHeader(plat::Canvas& dc, int firstCol);
  void DrawRowHeader(plat::Canvas& dc, int rowsScrolled);
  void DrawFilterMark(plat::Canvas& dc, const plat::Rect& rect);
  void DrawDataEndLines(plat::Canvas& dc);
  void DrawCopyFrame(plat::Canvas& dc);
  int DrawCursorFrame(plat::Canvas& dc, int col, int row);
  int InvertRange(plat::Canvas& dc, int col1, int row1, int col2, int row2);
  void InvertBox(plat::Canvas& dc, int x, int y, int w, int h, plat::ColorRef colour);

  // Helpers.
  int Zoomed(int64_t units) const;
  bool BandApplies(const CellFormat& format, int row, int col) const;
  bool RowShown(int row) const;
  // The band of a shown row (a zero-high one for a hidden row), null when not shown.
  const RowBand* BandOfRow(int row);
  void XorFrame(plat::Canvas& dc, int left, int top, int right, int bottom);
  // Column edges of a mark clipped to the shown columns: a first column left of the frozen ones
  // or scrolled out gives the left edge (headerX right of the origin), a last column past the
  // view gives the right edge; the columns move to the first and last shown ones.
  void ClipMarkColumns(int* col1, int* col2, int headerX, int* left, int* right) const;
  // Fills the edges still -1 from the corner cells; false when either corner is not shown.
  bool FillMarkEdges(int col1, int row1, int col2, int row2, int* left, int* top, int* right,
                     int* bottom);
  // Walks back from index, adding sizes, until base + trunc(sum x factor) reaches limit; the
  // first index then shown (0 when the walk passes index 0).
  int FirstToShowAtEnd(int index, int base, int limit, bool rows) const;
  int NearestVisibleRow(int row) const;
  void MeasureHeader(int* width, int* height, std::u16string_view text);
  // ---- Clipboard text helpers (kav_draw_clip*.cpp) ----
  // Measures the text from (startCol, startRow); text rows whose target row passes rowLimit
  // are not checked. transposed: the row sizes and the shape are checked by the caller, and
  // fieldLengths receives the stored length of every field, text row by text row.
  PasteArea MeasurePasteRows(int mode, int startCol, int startRow, int rowLimit,
                             const char16_t* text, int* quotesMet, bool transposed,
                             std::vector<std::vector<int>>* fieldLengths);
  static const char16_t* ParseTsvField(int mode, const char16_t* text, char16_t* buffer,
                                       int* lineBreaks, int* length, int* quotesMet);
  static const char16_t* ParseCsvField(int mode, const char16_t* text, char16_t* buffer,
                                       int* lineBreaks, int* length, int* quotesMet,
                                       int* tabError);
  // Whether a row's cells startCol..lastCol may take bytes more; false after the message.
  bool RowTakesPaste(int row, int startCol, int lastCol, int bytes);
  // Stores one pasted cell; false after the message.
  bool StorePastedCell(int col, int row, const char16_t* text, int update);
  // Card mode: refuses a target that mixes card references and other texts (checked area,
  // the message given), else switches recording on; otherwise writes one undo step of the
  // written area and switches recording off. The previous state goes to previous.
  bool BeginPasteRecording(int cardMode, const PasteArea& checked, const PasteArea& written,
                           const char16_t* mixedMessage, uint8_t* previous);
  std::u16string StoredText(int col, int row);
  // ---- Series helpers (kav_draw_series*.cpp) ----
  CMyPublic& Public();
  // The cell's text as ReadDisplayText (mode) gives it; empty for a cell not stored.
  std::u16string CellText(int col, int row, int mode);
  // Writes the undo step of the range, forgets the copy mark and switches recording off
  // (previous state to previous); false when the step failed.
  bool BeginRangeWrite(int col1, int row1, int col2, int row2, uint8_t* previous);
  // Rewrites the cells of the selection's range on its visible rows: change gets each cell's
  // text (formula part) and returns false to leave the cell alone. Stored with update (1: the
  // row's functions, otherwise the sheet is recalculated at the end). 0, -1, or a store's code.
  int RewriteSelection(int update, const std::function<bool(std::u16string*)>& change);
  // Render in full from the scroll position, present, and draw the cursor.
  void RepaintWithCursor(plat::Canvas& dc);
  // ---- Key and mouse helpers (kav_draw_keys*.cpp, kav_draw_mouse*.cpp) ----
  // The Ctrl+arrow walk from the cursor: dx, dy one of -1, 0, 1; the column or row reached.
  int RunWalk(int dx, int dy);
  // Step 4 of a key: the cursor drawn, the selection extended to the moved position (shift) or
  // dropped.
  void FinishKeyMove(plat::Canvas& dc, int shift, bool hadSelection, int oldEndCol, int oldEndRow);
  // A key that does not navigate: drops the selection, works out the scroll to the cursor.
  int OtherKey(plat::Canvas& dc, int* firstCol, int* rowsScrolled);
  // Right edge (window x without origin) of each shown column, in order, with its column.
  std::vector<std::pair<int, int>> ShownColumnEdges(int lastCol) const;
  void SetBand(int index, const RowBand& band);
  // The layout a render paints the cells in (scroll, sizes, options, column edges) with the row
  // strips it walks; two equal keys paint each strip at the same place.
  void MakeStripLayout(std::vector<int64_t>* key, std::vector<RowBand>* strips) const;
  // After a full render: its layout when a partial render may build on it, else none.
  void KeepStripLayout(bool eligible);

  // Neighbours.
  plat::TextMetrics* m_metrics = nullptr;
  std::unique_ptr<plat::TextMetrics> m_ownMetrics;
  KavCellReader* m_reader = nullptr;
  std::unique_ptr<KavCellReader> m_ownReader;
  CMyGlobal* m_global = nullptr;
  std::unique_ptr<CMyGlobal> m_ownGlobal;
  KavObjectLayer* m_objects = nullptr;
  plat::CanvasRecorder* m_recorder = nullptr;
  CMyDB* m_sheet = nullptr;
  int m_sheetNumber = 0;
  CMyPublic* m_public = nullptr;
  std::unique_ptr<CMyPublic> m_ownPublic;

  // Back buffer and band list.
  QImage m_buffer;  // null before CreateBackBuffer
  int m_bufferWidth = 0, m_bufferHeight = 0;
  int m_bandCount = 0;
  std::vector<RowBand> m_bands;
  RowBand m_scratchBand;
  std::vector<int64_t> m_stripKey;  // the last full render's layout; empty: no partial render
  std::vector<RowBand> m_strips;
  plat::Rect m_cellRect{-1, -1, 0, 0};
  EditLayout m_editLayout;
  std::u16string m_editText;

  // Zoom and sizes.
  int m_zoom = 100;
  double m_factor = 1.0;
  int m_colHeaderHeight = 16;
  int m_rowHeaderWidth = 40;
  int m_fixColsWidth = 0;
  int m_fixRowsHeight = 0;
  int m_originX = 0, m_originY = 0;
  int m_viewWidth = 320, m_viewHeight = 200;
  plat::LogFontW m_headerFont;
  bool m_hasHeaderFont = false;
  int m_headerCharW = 0, m_headerCharH = 0;
  std::array<CellFont, 3> m_zoomedFonts{};
  uint8_t m_selectedObject = 0;
  CellFormat m_bandedFormat = kBlankFormat;
  plat::ColorRef m_headerColor = 0xC0C0C0;

  // Scroll and cursor.
  int m_colExtent = 100;
  int m_rowExtent = 500;
  int m_cursorShown = 1;
  int m_cursorCol = 0, m_cursorRow = 0;
  int m_drawnCol = 0, m_drawnRow = 0;
  int m_cursorDrawn = 0;
  int m_rowsScrolled = 0;
  int m_lastRow = 0;
  int m_fixColStart = 0, m_fixColEnd = 0;
  int m_firstCol = 0;
  int m_lastCol = 0;
  int m_fixRowStart = 0, m_fixRowEnd = 0;

  // Display options.
  int m_cursorLine = 0;
  uint8_t m_cellOverflow = 1;
  int m_gridKind = 0;
  int m_deleteLock = 0;
  int m_tabColor = 0;
  int m_bandRows = 0, m_bandStartRow = 0, m_bandStartCol = 0;
  plat::ColorRef m_bandColor = 0xF0FFF0;
  int m_dataEndLine = 0;

  // Selection, mouse and fill state.
  int m_selState = 0;
  int m_selKind = 0;
  int m_anchorCol = 0, m_anchorRow = 0, m_endCol = 0, m_endRow = 0;
  int m_mouseMode = 0;
  int m_dragCol = 0, m_dragRow = 0;
  int m_guidePos = 0, m_guideStart = 0;
  int m_fillDrag = 0;
  int m_fillSource[4] = {};
  int m_fillX = -1, m_fillY = -1;
  int m_sumValid = 0;
  int m_sumBounds[4] = {-1, 0, 0, 0};
  double m_sum = 0.0;

  // Painting cache.
  int m_curFont = -1;  // font index now selected, 0 the default cell font
  CellFont m_defaultCellFont{};
  plat::ColorRef m_curText = 0, m_curBack = 0xFFFFFF;
  uint8_t m_curPen = 0, m_linePenKind = 1;
  plat::ColorRef m_gridColor = 0xDCDCC8;
  int m_parity = 0;
  int m_borderCount[2] = {};
  uint8_t m_borders[2][255] = {};

  // ---- Column tools (kav_draw_coltools*.cpp) ----
  // Each tool derives new columns from the selected ones, inserted right of the selection, and
  // selects them afterwards; messages are shown by the tool. Every tool gives
  // kColumnInsertRefused when the columns it needs could not be inserted (after the message).
 public:
  static constexpr int kColumnInsertRefused = -3;
  // Joins the texts of two or more columns (separator 0: none). 0, or -1 refused.
  int UnionColumns(char16_t separator, int skipEmpty);
  // Splits one column at the separator (mode 0) or at runs of half- and full-width spaces
  // (mode 2). The number of columns added, 0 declined, -1 refused, -2 nothing to split.
  int SplitColumn(char16_t separator, int mode);
  // Marks the rows where two neighbouring columns hold equal texts. 0, or -1 refused.
  int CompareColumns();
  // Lists the distinct texts of one column with their counts. 0, or -1 refused or out of rows.
  int GroupColumn();
  // The text length of one column: kind 1 Shift-JIS bytes, else UTF-16 code units. 0, or -1.
  int TextLengthColumn(int kind);
  // Makes a finished view selection of a ViewSelKind from two corners in any order, hands it to
  // the sheet and with mark 1 marks it as copied; the result of the last sheet call.
  int SetViewSelection(int kind, int col1, int row1, int col2, int row2, int mark);
  // Bytes the text takes in Shift-JIS: 1 for U+0000..U+007E and half-width katakana, else 2; a
  // surrogate pair counts 2.
  static int ShiftJisLength(const char16_t* text);
  // 1 high surrogate, 2 low surrogate, else 0.
  static int SurrogateKind(char16_t unit);

 private:
  // Flushes, forgets the copy mark and takes the selection range. False without a sheet, and
  // after a message when the test column (first or last selected) lies in the frozen columns or
  // the number of selected columns is outside minCols..maxCols.
  bool ColumnToolRange(bool testFirst, int minCols, int maxCols, const char16_t* countMessage,
                       int* col1, int* row1, int* col2, int* row2);
  // Inserts n blank columns right of column last, moves the drawing objects, runs fill with undo
  // recording off, then restores recording, recalculates and selects the new columns. False
  // (after the message) when the insert failed and nothing was written.
  bool FillNewColumns(int last, int n, const std::function<void()>& fill);

  // ---- Find walk (kav_draw_find*.cpp) ----
  // One step of a find with the settings object's condition: direction 0 tests the given cell,
  // 1 / -1 walk from the cell right / left of the cursor, 9 / -9 from the given cell itself.
  // replace 1 writes the replacement into the hit (a cell it would not change is no hit), 2 only
  // tests as a replace would; recalc evaluates its row, mark colours it.
  // 1 found (col, row the cell), 0 not found (0, 0), -1 a replacement or colour failed (col,
  // row the failing cell). Nothing here shows a message.
 public:
  int Find(int direction, int* col, int* row, uint8_t replace, uint8_t recalc, uint8_t mark);
  // The MatchKind test with the condition's negate flag; kind 11 needs both texts. 1 or 0.
  uint8_t TestCondition(const char16_t* text, const char16_t* pattern, int32_t kind);
  // The special test of a FindSpecialKind (comparison and length only for the length kind).
  uint8_t TestSpecialCondition(int32_t kind, int32_t compare, const char16_t* text, int32_t length);
  // Records every cell a find-all (replace 0) or a replace-all (replace 1: the cells of the
  // replace range that the replacement changes) will touch in one undo group: 1 recorded, 0
  // nothing matches, -1 no undo, a failure or declined by the user. hits, when given, gets the
  // recorded cells in walk order.
  int RecordReplaceAllUndo(uint8_t replace = 0, std::vector<std::pair<int, int>>* hits = nullptr);
  // What a find step does to a hit it does not replace: the mark colour (when mark is set) and
  // the find state. 1, or -1 when the colour cannot be set.
  int MarkHit(int col, int row, uint8_t mark);

 private:
  int FindTextWalk(int direction, int* col, int* row, uint8_t replace, uint8_t recalc, uint8_t mark);
  int FindSpecialWalk(int direction, int* col, int* row, uint8_t mark);
  int TestCellAt(int* col, int* row, uint8_t replace, uint8_t recalc, uint8_t mark);
  // What a step does with a cell whose text meets the condition: replaces (replace 1) or tests
  // the replacement (2), then marks the hit. 1 a hit, 0 no hit (the replacement changes
  // nothing), -1 a replacement or colour failed.
  int TakeHit(int col, int row, const char16_t* text, uint8_t replace, uint8_t recalc, uint8_t mark);
  // The cell text after the replacement: 1 changed (replaced set when given), 0 unchanged, -1
  // too long.
  int ReplacedText(const char16_t* text, std::u16string* replaced) const;
  // Writes the replacement: 1 replaced, 0 nothing changed, -1 failed.
  int ReplaceInCell(int col, int row, const char16_t* text, uint8_t recalc);
  int RecordMatchesUndo(int col, int row, uint8_t walk, std::vector<std::pair<int, int>>* hits);
  // Walks the find range from the start the direction gives, testing each visible cell's text
  // (ReadDisplayText mode) with hit until it answers nonzero: its answer (1 or -1), or 0 at the
  // end of the range. col, row: the given cell in, the hit out (0, 0 when none).
  // A row whose bytes do not hold mustContain (when given) is passed over unread.
  int WalkFindRange(int direction, int* col, int* row, int mode,
                    const std::function<int(int col, int row, const char16_t* text)>& hit,
                    const std::u16string* mustContain = nullptr);
  // True when a hit of the match kind needs the find text itself in the cell's text, so that rows
  // without it can be passed over.
  bool PatternMustOccur(int32_t kind) const;
  // Read mode of a text find: value part (1) for scope 2, else the formula part (9).
  int FindTextMode(uint8_t replace) const;
  // The hit's cursor and mark colour when mark is set; -1 when the colour cannot be set.
  int MarkFoundCell(int col, int row, uint8_t mark);
  // The find state after a hit of a walk.
  void NoteFoundState();
};
