/*
 * Reads the display text of each cell in one sheet's field rows, or in its record top row, and
 * turns it into dialog labels, cutting and marking long or multi-line text.
 */
#include "mainwin/dialogs/field_items.h"

#include <QRegularExpression>
#include <algorithm>

#include "core/db.h"
#include "platform/ui/qstring_text.h"

namespace field_items {
namespace {
constexpr int kLabelChars = 20;
}  // namespace

QStringList List(CMyDB* sheet, bool byName) {
  QStringList items;
  if (!sheet) return items;
  sheet->FlushRecord();
  const int first = byName ? sheet->GetFieldRow() : sheet->GetRecordTopRow();
  // At least one row is read even when the sheet reports zero rows per record.
  const int rows = byName ? std::max(1, sheet->GetRowsPerRecord()) : 1;
  for (int row = first; row < first + rows; ++row) {
    const int cells = sheet->GetRecordCellCount(row);
    for (int column = 0; column < cells; ++column) {
      QString text;
      if (sheet->BeginRead(column, row, 0)) {
        if (const char16_t* t = sheet->ReadDisplayText(0)) text = plat::ToQString(t);
      }
      QString label = byName ? QString() : QStringLiteral("%1列目:").arg(column + 1);
      const qsizetype lineEnd = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
      bool cut = lineEnd >= 0;
      if (cut) text.truncate(lineEnd);
      label += text;
      // The 20-character limit includes the "N列目:" prefix.
      if (label.size() > kLabelChars) {
        label.truncate(kLabelChars);
        cut = true;
      }
      if (cut) label += QStringLiteral("・・・");
      // By column every cell gives an item; by name only whole, non-empty names do.
      if (!byName || (!cut && !text.isEmpty())) items.push_back(label);
    }
  }
  return items;
}

}  // namespace field_items
