// The one way a UTF-16 text of the programs becomes a QString.
#pragma once
#include <QString>
#include <string_view>

namespace plat {

// A QString of every unit of the text, as it is. QString::fromUtf16 and fromStdU16String read a
// leading U+FEFF as a byte order mark and drop it, and a leading U+FFFE as a mark of the other
// order and swap the bytes of every unit after it; a cell, a file name or a macro's text is no
// byte stream and may start with either. A text with no data (a default view) gives a null QString.
QString ToQString(std::u16string_view text);

}  // namespace plat
