// CMyObj: one drawing object on the object layer of a sheet, and the state that every object of
// the process shares: device factors, scales, origin, the view state of the fixed and scrolling
// bands, the per-kind defaults and the shared text and figure lists. Objects live in sheet units;
// drawing converts them to device pixels with the class-wide state, which the caller sets for the
// window (or page) being drawn before each use.
// Files: obj_state.cpp (class-wide state), obj_init.cpp (kind defaults, attributes),
// obj_coords.cpp (transforms, moves), obj_text_figure.cpp (texts, figures, pens), obj_file.cpp
// (the book-file block), obj_hit.cpp (hit test); drawing and pictures live in objects/.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/bitmap.h"
#include "objects/core/obj_types.h"

class CMyFile;
class CMyLine;
namespace plat {
class Canvas;
}

// A point in device pixels.
struct ObjPoint {
  int32_t x = 0, y = 0;
};

class CMyObj {
 public:
  CMyObj();
  ~CMyObj();
  CMyObj(const CMyObj&) = delete;
  CMyObj& operator=(const CMyObj&) = delete;

  // --- class-wide state (obj_state.cpp) ---
  // Device factors from the device's size in pixels and millimetres (a zero size counts as 1);
  // both scales 1.0; creates the text list.
  static void SetDevice(int horzRes, int horzSizeMm, int vertRes, int vertSizeMm, int screenFlag);
  static void SetScreenFlag(int flag) { s.screenFlag = uint8_t(flag); }
  static int GetScreenFlag() { return s.screenFlag; }
  static double GetDeviceFactorX() { return s.deviceX; }
  static double GetDeviceFactorY() { return s.deviceY; }
  static void SetDeviceFactors(double x, double y) { s.deviceX = x, s.deviceY = y; }
  static void SetScale(double x, double y) { s.scaleX = x, s.scaleY = y; }
  static double GetScaleX() { return s.scaleX; }
  static double GetScaleY() { return s.scaleY; }
  static void SetOrigin(int x, int y) { s.originX = x, s.originY = y; }
  static int GetOriginX() { return s.originX; }
  static int GetOriginY() { return s.originY; }
  static void SetWindowOffset(int x, int y) { s.windowX = x, s.windowY = y; }
  static void SetViewX(int fixedStart, int fixedEnd, int scrollStart, int scrollEnd);
  static void SetViewY(int fixedStart, int fixedEnd, int scrollStart, int scrollEnd);
  static ObjViewState GetViewX() { return s.viewX; }
  static ObjViewState GetViewY() { return s.viewY; }
  static void SetDefaultPenColor(int slot, uint32_t colour);
  static void SetDefaultPenWidth(int slot, int code);
  static void SetDefaultBackColor(int slot, uint32_t colour);
  static uint32_t GetDefaultPenColor(int slot);
  static int GetDefaultPenWidth(int slot);
  static uint32_t GetDefaultBackColor(int slot);
  static void SetDefaultImageFrame(int value) { s.imageFrame = (value == 0 || value == 1) ? value : 0; }
  static int GetDefaultImageFrame() { return s.imageFrame; }
  static void SetButtonEditMode(int flag) { s.buttonEdit = flag; }
  static int GetButtonEditMode() { return s.buttonEdit; }
  static int GetReservedSetting() { return 4; }
  static int GetTextMarginX() { return 5; }
  static int GetTextMarginY() { return 6; }
  // The shared lists (null until made).
  static CMyLine* TextList() { return s.texts.get(); }
  static CMyLine* FigureList() { return s.figures.get(); }
  static CMyLine* EnsureFigureList();
  // Back to the state at start (tests; nothing of the running program calls it).
  static void ResetClassState();

  // --- defaults and attributes (obj_init.cpp) ---
  void Init(int kind, int subKind, int type);
  void Normalize();
  void CopyFrom(const ObjAttributes& block);
  const ObjAttributes& GetAttributes() const { return a; }
  void SetFont(const plat::LogFontW& font);
  const plat::LogFontW& GetFont() const { return a.font; }
  void SetPenWidth(int code, int value);
  void SetArrowShape(int shape);
  int GetArrowShape() const;
  void SetArrowSize(int n);
  int GetArrowSize() const;
  void SetLineStyle(int n);
  void SetLineCap(int n);
  int GetCapFlags() const;
  void SetCorner(int n);
  void SetHAlign(int n);
  void SetVAlign(int n);
  void SetStartHead(int n) { a.startHead = n; }
  void SetEndHead(int n) { a.endHead = n; }
  void SetPenColor(uint32_t c) { a.penColor = c; }
  void SetBackColor(uint32_t c) { a.backColor = c; }
  void SetFontColor(uint32_t c) { a.textColor = c; }
  void SetFrameStyle(int n) { a.frameStyle = n; }
  void SetButtonValue(int n) { a.buttonValue = n; }
  void Hide() { m_live = 0; }

  int GetKind() const { return a.kind; }
  int GetSubType() const { return a.subType; }
  int GetX1() const { return a.x1; }
  int GetY1() const { return a.y1; }
  int GetX2() const { return a.x2; }
  int GetY2() const { return a.y2; }
  int GetGroup() const { return m_group; }
  int GetFigureIndex() const { return m_figureIndex; }
  int GetFrameStyle() const { return a.frameStyle; }
  int GetPenWidthCode() const { return a.penWidthCode; }
  int GetThickness() const { return a.thickness; }
  int GetStartHead() const { return a.startHead; }
  int GetEndHead() const { return a.endHead; }
  uint32_t GetBackColor() const { return a.backColor; }
  uint32_t GetPenColor() const { return a.penColor; }
  uint32_t GetFontColor() const { return a.textColor; }
  int GetButtonValue() const { return a.buttonValue; }
  int GetBendState() const { return a.bendState; }
  bool IsLive() const { return m_live != 0; }
  bool WasPlaceholder() const { return m_placeholderDrawn != 0; }
  bool HasPicturePath() const;
  int GetPaneFlagsOfLastDraw() const { return m_paneFlags; }
  ObjPoint GetTailBaseA() const { return m_tailBaseA; }
  ObjPoint GetTailBaseB() const { return m_tailBaseB; }
  int GetImageSerial() const { return m_imageSerial; }
  CMyBitmap* GetPicture() const { return m_picture.get(); }

  // --- coordinates (obj_coords.cpp) ---
  // Pane flags of a sheet rectangle (0 when it is not visible).
  static int GetPaneFlags(int x1, int y1, int x2, int y2);
  // Sheet to device in the band given by the pane flags.
  static int ToDeviceX(int s, int flags);
  static int ToDeviceY(int s, int flags);
  // Device to sheet, before and with the shift of the band.
  static int FromDeviceX(int d, int flags);
  static int FromDeviceY(int d, int flags);
  static int GetPaneOfDeviceRect(int x1, int y1, int x2, int y2);
  void SetFromDevice(int x1, int y1, int x2, int y2);
  int SetPoint2FromDevice(int x, int y);
  void SetBendFromDevice(int x, int y);
  void MoveTo(int x, int y);
  void MoveBy(int dx, int dy);
  void SetDeviceSize(int width, int height);
  int GetDeviceWidth() const;
  int GetDeviceHeight() const;
  int GetNaturalWidth() const;
  int GetNaturalHeight() const;
  int GetScreenX(int n) const;
  int GetScreenY(int n) const;
  int GetBendX() const;
  int GetBendY() const;
  // Sets the points in sheet units (the book reader's and the tests' way in).
  void SetPoints(int x1, int y1, int x2, int y2);
  void SetBend(int x, int y, int state);

  // --- texts, figures and pens (obj_text_figure.cpp) ---
  void SetText(std::u16string_view text);
  std::u16string GetText() const;
  int GetTextIndex() const { return a.textIndex; }
  int SetFigure(CMyLine& elements, int start);
  int CopyFigure(int start);
  int GetPenPixels() const;
  // 0 for an empty text, else 1 plus one per CR (a final CR LF adds none).
  static int CountLines(std::u16string_view text);
  // Units before the first CR (or the end).
  static int FirstLineLength(std::u16string_view text);

  // --- the book-file block (obj_file.cpp) ---
  // Save's code for a picture the object owns whose bytes can no longer be had: the book must
  // not be written without it.
  static constexpr int kPictureUnreadable = -7;
  // Load's code for a picture copy that could not be written (a full disk), not a damaged book.
  static constexpr int kPictureCopyFailed = -303;
  // Bytes written, or -1..-11 (see the objects part of the book file).
  int Save(CMyFile& file);
  // 0, or a negative code; the object is usable only after 0. consumed grows by the bytes read.
  int Load(CMyFile& file);
  int Load(CMyFile& file, int64_t& consumed);
  // The 564-byte object record of the attributes.
  void EncodeRecord(uint8_t* out) const;
  void DecodeRecord(const uint8_t* in);
  // True when this image object's path is a copy this program made in its private picture
  // folder (read from a book, copied or added), so that it may be deleted and copied into a book;
  // any other path (one a book names, or a text that replaced the copy) is never touched.
  bool OwnsPictureFile() const;
  // owns: the object's current path is such a copy (refused for any other path); its bytes are
  // kept in memory from now on, so a cleaner of the temporary folder cannot take the picture.
  void SetOwnsPictureFile(bool owns);
  // Makes this object's own copy of source's picture (sharing its bytes); false when it has none
  // or the copy cannot be written.
  bool CopyPictureFrom(const CMyObj& source);
  // Writes the owned copy again from the kept bytes when something removed it; false when it is
  // still missing.
  bool RestorePictureCopy();

  // --- hit test and handles (obj_hit.cpp; DrawSelection in objects/) ---
  int HitTest(int x, int y, int mode);
  static bool NearPoint(int px, int py, int qx, int qy);
  static int NearSegment(int px, int py, int ax, int ay, int bx, int by);
  int IsInDeviceRect(int x1, int y1, int x2, int y2) const;
  void DrawSelection(plat::Canvas& dc);
  static void DrawHandle(plat::Canvas& dc, int x, int y);

  // --- drawing (objects/obj_draw*.cpp) ---
  int Draw(plat::Canvas& dc, int ignored, int mask);
  // (width + 1, height) of the first line in the object's font, (0, 0) without text.
  ObjPoint MeasureLine(std::u16string_view text) const;
  int GetLineHeight() const;
  // Line height in sheet units.
  int GetTextLineHeight() const;
  static int GetAngle(int x1, int y1, int x2, int y2);
  static ObjPoint RotateOffset(int along, int across, int x, int y, int angle);
  static int GetTailSide(int left, int top, int right, int bottom, int tx, int ty);
  // One step of a callout's outline in its 0..1000 box.
  struct CalloutStep {
    enum Kind { kMove, kLine, kTip, kCorner } kind;
    int x, y;    // end point
    int cx, cy;  // the corner of a corner step
  };
  // The outline, clockwise from the left edge, for a tail on side (0 none) and a corner size.
  static std::vector<CalloutStep> BuildCallout(int side, int cornerSize);

  // --- pictures (objects/obj_picture.cpp; FitPicture in obj_coords.cpp) ---
  int LoadPicture(int maxSide, int fit);
  int FitPicture();
  int MakeDisplayCopy(const std::u16string& path, const std::u16string& target, int maxSide);
  static int ConvertJpeg(const std::u16string& source, const std::u16string& target, int maxSide);

 private:
  void DrawBlockArrow(plat::Canvas& dc, ObjPoint p1, ObjPoint p2);
  int DrawCallout(plat::Canvas& dc, int left, int top, int right, int bottom);
  void DrawFigure(plat::Canvas& dc, int x, int y, int width, int height);
  int DrawFigureElement(plat::Canvas& dc, int x, int y, double sx, double sy, const void* element);
  void DrawTextBox(plat::Canvas& dc, int left, int top, int right, int bottom);
  void DrawLine(plat::Canvas& dc, ObjPoint p1, ObjPoint p2, ObjPoint bend);
  void DrawHead(plat::Canvas& dc, int head, int x, int y, int fx, int fy);
  void CornerTo(plat::Canvas& dc, ObjPoint end, ObjPoint corner);
  void DrawButton(plat::Canvas& dc, int left, int top, int width, int height);
  void DrawImage(plat::Canvas& dc, int x, int y, int width, int height);
  void DrawImagePlaceholder(plat::Canvas& dc, int x, int y, int width, int height);
  void DrawText(plat::Canvas& dc, int x, int y, int width, int height);
  // The text inside a box less the object's text margins.
  void DrawInside(plat::Canvas& dc, int left, int top, int width, int height);
  plat::LogFontW ScaledFont() const;
  int ReadPictureRecord(CMyFile& file, int32_t length, int64_t& consumed);
  // The owned picture's bytes: those kept, else read from the copy; null when too large (*code
  // -6) or unreadable (*code kPictureUnreadable).
  std::shared_ptr<const std::vector<uint8_t>> OwnedPictureBytes(int* code) const;
  void MoveBy(int dx, int dy, bool keepPositive);
  int PenPixels() const;

  struct ClassState {
    uint8_t screenFlag = 1;
    double deviceX = 0.032, deviceY = 0.032;
    double scaleX = 1.0, scaleY = 1.0;
    int32_t originX = 0, originY = 0;
    int32_t windowX = 0, windowY = 0;
    ObjViewState viewX, viewY;
    uint32_t penColor[6] = {0x7C4000, 0x7C4000, 0x000000, 0x7C4000, 0x7C4000, 0x0000FF};
    int32_t penWidth[6] = {2, 2, 2, 2, 3, 2};
    uint32_t backColor[6] = {0xFFF0E1, 0xFFFFFF, 0x7C4000, 0xFFF0E1, 0xFFF0E1, 0xFFFFFF};
    int32_t imageFrame = 0;
    int32_t buttonEdit = 0;
    std::unique_ptr<CMyLine> texts;
    std::unique_ptr<CMyLine> figures;
    int32_t figureCounter = 0;
    int32_t pictureCounter = 0;
  };
  static ClassState s;
  static CMyLine& Texts();

  uint8_t m_live = 0;
  int32_t m_group = 0;
  ObjAttributes a;
  ObjPoint m_tailBaseA, m_tailBaseB;  // window positions beside a callout's tail tip
  int32_t m_imageSerial = 0;
  std::unique_ptr<CMyBitmap> m_picture;
  int32_t m_figureSerial = 0;
  int32_t m_figureIndex = -1;
  uint8_t m_paneFlags = 0;
  int32_t m_pathState = 0;
  uint8_t m_placeholderDrawn = 0;
  // The picture copy this object made and owns, and its bytes (shared with pasted copies).
  std::u16string m_ownedCopy;
  std::shared_ptr<const std::vector<uint8_t>> m_pictureBytes;
  // The picture failed to load: reported once, then drawn as a placeholder without retrying.
  bool m_pictureFailed = false;
};
