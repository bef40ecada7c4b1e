// What the in-cell editor receives from the grid view and hands to its window: the cell it opens
// on, the fonts, and the window services (presenting the surface, the caret, the input method).
#pragma once
#include <QImage>
#include <cstdint>
#include <string_view>

#include "core/db_types.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_desc.h"

// Flags of CMyEdit::BeginEdit and CMyEdit::PlaceAtCell.
constexpr int kEditRightAligned = 1;
constexpr int kEditKeysBack = 2;
constexpr int kEditCaretAtEnd = 4;

// The cursor cell as the editor opens on it (taken from the grid view's edit layout).
struct EditOpen {
  int left = 0, top = 0, width = 0, height = 0;
  int maxWidth = 0, maxHeight = 0;  // room available to the editor
  std::u16string_view text;
  int flags = 0;
  int limit = 0;  // <= 0 or above the editor's maximum: the maximum
  const CellFormat* format = nullptr;  // when given, its text and back colours apply
  plat::LogFontW font;  // the cell font scaled to the zoom
  int zoom = 100;
  plat::LogFontW unzoomedFont;
};

// Windows virtual-key codes the editor's key handler takes.
enum EditKey {
  kVkBack = 8, kVkReturn = 13, kVkEscape = 27, kVkEnd = 35, kVkHome = 36, kVkLeft = 37,
  kVkUp = 38, kVkRight = 39, kVkDown = 40, kVkInsert = 45, kVkDelete = 46,
};
// Modifier bits of CMyEdit::OnKeyDown.
constexpr int kModShift = 1;
constexpr int kModCtrl = 2;
constexpr int kModAlt = 4;

// The window side of the editor.
class EditHost {
 public:
  virtual ~EditHost() = default;
  // Copies w x h of the editor's surface from (0, 0) to (x, y) on the window.
  virtual void PresentEdit(const QImage& surface, int x, int y, int w, int h) = 0;
  // The caret moved, changed its shape, or was shown or hidden.
  virtual void CaretChanged() = 0;
  // Sends the window a Right key-down, which it hands back to CMyEdit::OnKeyDown.
  virtual void SendRightKey() = 0;
};
