// Small helpers shared by the registry and the book file code.
#pragma once
#include <string>

#include "core/line.h"
#include "book/book_info.h"
#include "platform/base/prompt.h"

namespace mainwin_core {
// The warning box with the caption "注意".
inline void Warn(const std::u16string& text) {
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
}

// The SheetInfo at a position of a sheet list; null when missing or not a SheetInfo.
inline SheetInfo* SheetAt(const CMyLine* list, int position) {
  if (!list || list->GetLineLen(position) != int(sizeof(SheetInfo))) return nullptr;
  return reinterpret_cast<SheetInfo*>(const_cast<uint8_t*>(list->GetData(position)));
}
}  // namespace mainwin_core
