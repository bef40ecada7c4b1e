// The field items that the card dialogs offer for a sheet with a record definition: with a field
// row, the field names of its field rows; without one, every cell of the record top row as
// "N列目:" and its text.
#pragma once
#include <QStringList>

class CMyDB;

namespace field_items {

// Labels are cut at 20 characters or the first line break and then end in "・・・"; by name,
// such names and empty ones are left out, since a reference could not name them.
QStringList List(CMyDB* sheet, bool byName);

}  // namespace field_items
