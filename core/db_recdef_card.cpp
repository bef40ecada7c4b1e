// The card link: a card sheet whose field references show, page by page, the records of a data
// sheet, and the paging arithmetic over the data sheet's records.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/db.h"
#include "platform/base/text.h"

namespace {

// Rounds up and gives 0 for a count of 0 or less: 7 records at 3 per card give 3.
int64_t CeilDiv(int64_t a, int64_t b) { return a <= 0 ? 0 : (a + b - 1) / b; }

// Counts the whole records between the data sheet's top row and its record end, and is never
// negative. A rows-per-record below 1 counts as 1. Example: end row 25, top row 1 and 3 rows per
// record give 8.
int RecordCount(CMyDB* data) {
  const int r = std::max(data->GetRowsPerRecord(), 1);
  return std::max(0, (data->GetRecordEndRow() - data->GetRecordTopRow()) / r);
}

}  // namespace

// A negative index also leaves card mode and drops the data sheet.
void CMyDB::SetCardSheet(int index) {
  if (index < 0) {
    m_cardSheet = -1;
    m_cardMode = false;
    m_cardData = nullptr;
    return;
  }
  m_cardSheet = index;
}

// A negative column clears the link. Otherwise each value is taken only within its limit, and an
// out-of-range value leaves the old one unchanged.
void CMyDB::SetCardListColumn(int column, int rowOffset) {
  if (column < 0) {
    m_cardListColumn = -1;
    m_cardListRow = 0;
    return;
  }
  if (column <= kMaxCardListColumn) m_cardListColumn = column;
  if (rowOffset >= 0 && rowOffset <= kMaxRecordRows) m_cardListRow = rowOffset;
}

// Card state is reset first, so any call that does not succeed leaves card mode off. On success
// the card's own stored rows are scanned for field references, their largest record offset sets
// m_recordsPerCard, and MoveCard(9, row) moves to the page holding row. Returns -1 when the data
// sheet has no record layout or links back to this card.
int CMyDB::SetCardMode(int on, CMyDB* data, int row) {
  FlushRecord();
  m_cardMode = false;
  m_cardData = nullptr;
  m_cardTopRecord = 0;
  m_recordsPerCard = 1;
  if (on != 1 || !data) return 0;
  if (data->GetRowsPerRecord() <= 0) return -1;
  // Reading a card cell follows the links; round a circle it would never end.
  if (IsCircularLink(this, data)) return -1;
  m_cardMode = true;
  m_cardData = data;
  int largest = 0;
  for (int r = 0; r < GetStoredRowCount(); ++r) {
    for (const uint8_t* item = BeginRead(0, r, 0); item; item = ReadNext()) {
      int recordOffset = 0, fieldOffset = 0;
      if (ParseFieldRef(data, ReadText(), &recordOffset, &fieldOffset) >= 0)
        largest = std::max(largest, recordOffset);
    }
  }
  m_recordsPerCard = largest / data->GetRowsPerRecord() + 1;
  MoveCard(9, row);
  return 0;
}

// Starting at data, follows each sheet's card data while that sheet is in card mode. Reaching card
// means the link would close a circle.
bool CMyDB::IsCircularLink(const CMyDB* card, const CMyDB* data) {
  // No sheet on the way can already be in a circle, so the walk ends; the bound is a guard.
  int steps = 0;
  for (const CMyDB* d = data; d && steps <= kMaxCardLinkSteps; d = d->m_cardMode ? d->m_cardData : nullptr, ++steps) {
    if (d == card) return true;
  }
  return false;
}

int CMyDB::GetCardStartRow() const {
  if (!m_cardMode || !m_cardData || m_cardData->GetRowsPerRecord() <= 0) return 0;
  // Example: top row 2, 3 rows per record and top record 4 give row 14.
  return m_cardData->GetRecordTopRow() + m_cardData->GetRowsPerRecord() * m_cardTopRecord;
}

int CMyDB::GetCardPageNo() const {
  // Gives the 1-based page of the top record: record 5 at 2 per card is page 3.
  return m_cardMode ? m_cardTopRecord / m_recordsPerCard + 1 : 0;
}

int CMyDB::GetCardPageCount() const {
  if (!m_cardMode || !m_cardData || m_cardData->GetRowsPerRecord() <= 0) return 0;
  return static_cast<int>(CeilDiv(RecordCount(m_cardData), m_recordsPerCard));
}

int CMyDB::GetCardRecordCount() const {
  if (!m_cardMode || !m_cardData) return 0;
  return RecordCount(m_cardData);
}

// Works in record indexes and returns the card's new start row, or -1 without a usable data sheet.
// b is the wanted top record and m is the highest page allowed for the kind. When b lies past that
// page, and always for kind 6, b is set to m*p.
int CMyDB::MoveCard(int kind, int value) {
  if (!m_cardMode || !m_cardData || m_cardData->GetRowsPerRecord() <= 0) return -1;
  CMyDB* data = m_cardData;
  const int64_t r = data->GetRowsPerRecord();
  const int64_t t = data->GetRecordTopRow();
  const int64_t n = RecordCount(data);
  const int64_t p = std::max(m_recordsPerCard, 1);
  const int64_t f = m_cardTopRecord;
  int64_t b;
  switch (kind) {
    case 0:
    case 8:
    case 9:
      // Kinds 0, 8 and 9 take value as a data row. Kinds 8 and 9 round it down to a page start.
      b = std::max<int64_t>(value - t, 0) / r;
      if (kind != 0) b = b / p * p;
      break;
    case 3:
      b = 0;
      break;
    case 4:
    case 5:
    case 6:
      // The record end row is used as the record index and is then limited by m below.
      b = data->GetRecordEndRow();
      break;
    case 2:
      b = (f / p) * p + static_cast<int64_t>(value) * p;
      break;
    default:
      b = f + value;
      break;
  }
  if (b < 0) b = 0;
  int64_t m;
  // Example with 10 records at 3 per card: kind 4 allows page 3 (record 9), kinds 6 and 8 allow
  // page 4 (record 12), and the other kinds allow page 3.
  if (kind == 4) m = n > 0 ? (n - 1) / p : 0;
  else if (kind == 6 || kind == 8) m = n > 0 ? (n - 1) / p + 1 : 0;
  else m = n / p;
  // A step of 20 records from record 0, with 10 records at 3 per card, gives b = 20. CeilDiv(20,
  // 3) = 7 exceeds 3, so b becomes 9.
  if (m < CeilDiv(b, p) || kind == 6) b = m * p;
  m_cardTopRecord = static_cast<int>(std::min<int64_t>(b, kMaxRows));
  return GetCardStartRow();
}

// Repeats the move until the start row is visible in the data sheet. It stops when the row no
// longer changes or after kMaxCardVisibleRounds rounds, and then returns to the starting position,
// since MoveCard(0, start) gives back the same top record.
int CMyDB::MoveCardVisible(int kind, int value) {
  const int start = GetCardStartRow();
  int previous = -1;
  for (int round = 0; round < kMaxCardVisibleRounds; ++round) {
    const int row = MoveCard(kind, value);
    if (row < 0) return row;
    if (m_cardData->IsRecordVisible(row)) return row;
    if (row == previous) break;
    previous = row;
  }
  return MoveCard(0, start);
}

// Accepts "${name}" or "${name,N}": the name has 1 to kMaxFieldNameChars characters without line
// breaks, and N has up to three digits with no leading zero. With a field row, the name is matched
// ignoring ASCII case across the record's field rows. Without one, a name of one to three digits
// is a 1-based column number. Returns the column and writes the record offset N-1 (0 without N)
// and the matched field row's offset within the record.
int CMyDB::ParseFieldRef(CMyDB* data, const char16_t* text, int* recordOffset, int* fieldOffset) {
  if (!data || !text || data->GetRowsPerRecord() <= 0) return -1;
  if (text[0] != u'$' || text[1] != u'{') return -1;
  int i = 2;
  std::u16string name;
  while (text[i] && text[i] != u',' && text[i] != u'}') {
    if (text[i] == u'\r' || text[i] == u'\n') return -1;
    name += text[i++];
  }
  if (name.empty() || name.size() > static_cast<size_t>(kMaxFieldNameChars)) return -1;
  int number = 0;
  if (text[i] == u',') {
    ++i;
    int digits = 0;
    while (text[i] >= u'0' && text[i] <= u'9') {
      if (digits == 0 && text[i] == u'0') return -1;
      if (++digits > 3) return -1;
      number = number * 10 + (text[i++] - u'0');
    }
  }
  if (text[i] != u'}') return -1;

  int column = -1, field = 0;
  const int fieldRow = data->GetFieldRow();
  if (fieldRow >= 0) {
    for (int k = 0; k < data->GetRowsPerRecord() && column < 0; ++k) {
      for (const uint8_t* item = data->BeginRead(0, fieldRow + k, 0); item;
           item = data->ReadNext()) {
        if (plat::StrICmpAscii(data->ReadDisplayText(0), name) == 0) {
          // m_read.column is the data sheet's read cursor, which stands at the matching cell.
          column = data->m_read.column;
          field = k;
          break;
        }
      }
    }
  } else if (name.size() <= 3 &&
             std::all_of(name.begin(), name.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
    int value = 0;
    for (char16_t c : name) value = value * 10 + (c - u'0');
    column = value - 1;
  }
  if (column < 0) return -1;
  if (recordOffset) *recordOffset = number > 0 ? number - 1 : 0;
  if (fieldOffset) *fieldOffset = field;
  return column;
}

const char16_t* CMyDB::ResolveCardRef(const char16_t* text, int mode) {
  if (!m_cardMode || !m_cardData || !text || text[0] != u'$') return nullptr;
  int recordOffset = 0, fieldOffset = 0;
  const int column = ParseFieldRef(m_cardData, text, &recordOffset, &fieldOffset);
  if (column < 0) return nullptr;
  // The data row is the card's start row plus both offsets: start 14 with record offset 1 and
  // field offset 1 reads row 16. The data sheet's read cursor moves there.
  m_cardData->BeginRead(column, GetCardStartRow() + recordOffset + fieldOffset, 0);
  return m_cardData->ReadDisplayText(mode);
}

const char16_t* CMyDB::GetCardFieldText(int column, int rowInRecord, int recordOffset, int mode) {
  // Without a data sheet, an empty text is returned.
  if (!m_cardData) return u"";
  m_cardData->BeginRead(column, rowInRecord + GetCardStartRow() + recordOffset, 0);
  return m_cardData->ReadDisplayText(mode);
}
