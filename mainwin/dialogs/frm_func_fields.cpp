// TfrmCal: the field names of the sheet's record definition, their list and how a double click
// puts a name into the focused argument box.
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QWidget>

#include "core/db.h"
#include "core/line.h"
#include "mainwin/dialogs/frm_func.h"
#include "platform/base/number.h"
#include "platform/ui/qstring_text.h"

namespace {

// Names longer than this are not offered in the list.
constexpr int kMaxFieldName = 20;
// The height of one list row in pixels, used both for painting and for working out which row the
// mouse is on.
constexpr int kRowPitch = 16;

// A field name: 1 to 20 characters without a line break; empty otherwise.
std::u16string FieldNameOf(const char16_t* text) {
  std::u16string name;
  for (const char16_t* p = text; p && *p; ++p) {
    if (*p == u'\r' || *p == u'\n' || name.size() == kMaxFieldName) return std::u16string();
    name += *p;
  }
  return name;
}

}  // namespace

// With no sheet, zero rows per record or no field row, the result is 0 and the list is not
// rebuilt, so any earlier list stays. An empty name returns 0 before anything is read.
int TfrmCal::ScanFieldNames(const char16_t* name) {
  if (!m_sheet || m_sheet->GetRowsPerRecord() == 0 || m_sheet->GetFieldRow() == -1) return 0;
  if (!name) {
    m_fields = std::make_unique<CMyLine>(1024);
  } else if (!*name) {
    return 0;
  }
  m_sheet->FlushRecord();
  int count = 0;
  for (const uint8_t* item = m_sheet->BeginRead(0, m_sheet->GetFieldRow(), 0); item;
       item = m_sheet->ReadNext(), ++count) {
    const std::u16string field = FieldNameOf(m_sheet->ReadDisplayText(0));
    if (field.empty()) continue;
    if (!name) {
      m_fields->SetString(m_fields->GetCount(), field.c_str());
    } else if (field == name) {
      return count + 1;
    }
  }
  if (name) return 0;
  // With no names the list is dropped. FieldCount is then 0 and SetFocusedArgument does nothing.
  if (m_fields->GetCount() == 0) {
    m_fields.reset();
    return 0;
  }
  scr_Field->setValue(0);
  // The number of rows that fit is (height - 4) / 16 + 1, at least 1. For example, a height of 100
  // gives 96 / 16 + 1 = 7. The scroll bar is enabled from that many names upward.
  const int visible = std::max(1, (scr_Field->height() - 4) / kRowPitch + 1);
  const int names = m_fields->GetCount();
  scr_Field->setEnabled(names >= visible);
  scr_Field->setPageStep(names < visible ? 1 : visible);
  scr_Field->setMaximum(names);
  return 0;
}

// Field names are tried first. After that, an all-digit string gives its own value, and any other
// text gives 0.
int TfrmCal::ColumnNumberOf(const std::u16string& text) {
  const int column = ScanFieldNames(text.c_str());
  if (column != 0) return column;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return 0;
  }
  return plat::WToI(text);
}

int TfrmCal::FieldCount() const { return m_fields ? m_fields->GetCount() : 0; }

std::u16string TfrmCal::FieldName(int row) const {
  return row >= 0 && row < FieldCount() ? std::u16string(m_fields->GetString(row)) : std::u16string();
}

bool TfrmCal::FieldListShown() const { return !pan_Field->isHidden(); }

void TfrmCal::SetFocusedArgument(int tag) {
  // Without a field list the focus is not recorded. Tag 0 hides the list panel again.
  if (!m_fields) return;
  m_focused = tag;
  pan_Field->setVisible(tag != 0);
  lbl_Field->setVisible(tag != 0);
}

void TfrmCal::pai_FieldPaint(QPainter& painter) {
  const int height = pai_Field->height();
  painter.fillRect(pai_Field->rect(), QColor(0xFF, 0xF0, 0xBE));
  // Painting starts at the scroll position, 2 pixels from the top. It stops once the next row
  // would reach 4 pixels from the bottom.
  for (int row = scr_Field->value(), y = 2; row < FieldCount(); ++row, y += kRowPitch) {
    painter.setPen(row == m_hovered ? Qt::red : Qt::black);
    painter.drawText(5, y + painter.fontMetrics().ascent(), plat::ToQString(FieldName(row)));
    if (y + kRowPitch >= height - 4) break;
  }
}

// No range check is made here. pai_FieldDblClick checks the row before using it.
void TfrmCal::pai_FieldMouseDown(int y) { m_hovered = y / kRowPitch + scr_Field->value(); }

void TfrmCal::pai_FieldMouseMove(int y) {
  const int row = y / kRowPitch + scr_Field->value();
  // Rows beyond the last name are ignored, which saves repainting for moves over the empty area.
  if (row != m_hovered && row < FieldCount()) {
    m_hovered = row;
    pai_Field->update();
  }
}

void TfrmCal::pai_FieldMouseLeave() {
  if (m_hovered == -1) return;
  m_hovered = -1;
  pai_Field->update();
}

void TfrmCal::pai_FieldDblClick() {
  // The hovered name replaces the whole text of the focused box, and only for boxes 1 to 8.
  if (m_focused < 1 || m_focused > 8 || m_hovered < 0 || m_hovered >= FieldCount()) return;
  txt_Val[m_focused]->setText(plat::ToQString(FieldName(m_hovered)));
}

void TfrmCal::scr_FieldChange() { pai_Field->update(); }
