/*
 * Copies the units unchanged by viewing the char16_t data as QChar.
 */
#include "platform/ui/qstring_text.h"

namespace plat {

QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

}  // namespace plat
