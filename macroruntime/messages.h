// Texts the interpreter leaves in its message buffer.
#pragma once

#include "macrocommon/messages.h"  // the file reader's texts

inline constexpr char16_t kMsgMacroOpenFailed[] = u"マクロの読込に失敗しました。";
// "%d行目：シート名『%s』がありません。" with the current line and the name.
inline constexpr char16_t kMsgMacroNoSheetHead[] = u"行目：シート名『";
inline constexpr char16_t kMsgMacroNoSheetTail[] = u"』がありません。";
