// Texts of the compiled-macro file reader.
#pragma once

inline constexpr char16_t kMsgMacroFileBad[] = u"不正なファイルです。";
inline constexpr char16_t kMsgMacroFileNotMacro[] = u"カヴエドマクロでないファイルです。";
inline constexpr char16_t kMsgMacroOldVersion[] = u"コンパイルバージョンが違うので再コンパイルしてください。";
// The embedded newline breaks this message over two lines wherever it is shown.
inline constexpr char16_t kMsgMacroCompileError[] = u"コンパイルエラーが発生しています。\n再コンパイルしてください。";
inline constexpr char16_t kMsgMacroNoMemory[] = u"領域確保できませんでした。";
