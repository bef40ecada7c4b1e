// The sheet table of the start form: sheet models by sheet index and their automatic names.
#include <cstring>
#include <new>
#include <string>

#include "core/db.h"
#include "core/global.h"
#include "core/paths.h"
#include "book/main_core.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

#include "book/core_util.h"

using mainwin_core::SheetAt;
using mainwin_core::Warn;

namespace {
// Used only for the digit strings of std::to_string, whose bytes are ASCII.
std::u16string Ascii(const std::string& s) { return std::u16string(s.begin(), s.end()); }
}  // namespace

CMyMainCore::CMyMainCore(CMyGlobal* global) : m_global(global) {}

CMyMainCore::~CMyMainCore() { CloseAll(); }

// Null for an index outside the table and for a deleted sheet's slot. DeleteSheetDB leaves slots
// in place, so the indices of the other sheets stay valid.
CMyDB* CMyMainCore::GetSheetDB(int index) const {
  if (index < 0 || index >= int(m_sheets.size())) return nullptr;
  return m_sheets[size_t(index)];
}

// Copies the characters of source that IsKigoChar rejects, then appends "(number)" when number is
// not 0. Source "売上", number 2 and room 60 give "売上(2)". take limits the source positions looked
// at, skipped ones included, so the result plus its suffix fits room.
void CMyMainCore::MakeSheetName(const char16_t* source, int number, int room, char16_t* out) {
  std::u16string suffix;
  if (number != 0) {
    suffix += u'(';
    suffix += Ascii(std::to_string(number));
    suffix += u')';
  }
  int take = room - int(suffix.size());
  int n = 0;
  for (int i = 0; source && source[i] && i < take; ++i) {
    if (!IsKigoChar(source[i])) out[n++] = source[i];
  }
  // With nothing kept and no suffix the name is "Sheet". The six units copied include the
  // terminator.
  if (n == 0 && suffix.empty()) {
    std::memcpy(out, u"Sheet", 6 * sizeof(char16_t));
    return;
  }
  for (char16_t c : suffix) out[n++] = c;
  out[n] = 0;
}

// With a source, tries number 0 (the plain name), then 1, 2 and so on until no sheet has the name,
// comparing with ASCII case ignored. Without a source, tries "Sheet<n>" from m_serial + 1 on: with
// m_serial 2, "Sheet3" is tried first. If every try up to kNameTries is taken, the last one is
// returned. The result lives in m_nameBuffer, which the next call overwrites.
const char16_t* CMyMainCore::GetUniqueSheetName(const char16_t* source) {
  for (int i = source ? 0 : m_serial + 1; i < kNameTries; ++i) {
    if (source) {
      MakeSheetName(source, i, 60, m_nameBuffer);
    } else {
      std::u16string name = u"Sheet" + Ascii(std::to_string(i));
      plat::StrCopy(m_nameBuffer, kSheetNameBufferUnits, name.c_str());
    }
    bool taken = false;
    for (CMyDB* db : m_sheets) {
      if (db && plat::StrICmpAscii(db->GetName(), m_nameBuffer) == 0) {
        taken = true;
        break;
      }
    }
    if (!taken) break;
  }
  return m_nameBuffer;
}

int CMyMainCore::CreateSheetDB(const char16_t* sourceName) {
  // name points into m_nameBuffer. Nothing before SetName below calls GetUniqueSheetName again, so
  // the pointer stays valid until then.
  const char16_t* name = GetUniqueSheetName(sourceName);
  try {
    // Reserving before the sheet is allocated means the push_back below cannot throw and leave db
    // unowned.
    m_sheets.reserve(m_sheets.size() + 1);
  } catch (...) {
    Warn(u"領域確保に失敗しました。");
    return -1;
  }
  std::u16string year = Ascii(std::to_string(plat::Now().year));
  CMyDB* db = new (std::nothrow) CMyDB();
  if (!db) {
    Warn(u"DB作成に失敗しました。");
    return -1;
  }
  // Slots are never reused, so the new sheet's id equals its index in m_sheets.
  int index = int(m_sheets.size());
  db->SetSheetId(index);
  db->SetName(name);
  db->SetYearText(year.c_str());
  m_sheets.push_back(db);
  // m_serial counts the sheets created and sets where the next "Sheet<n>" search starts.
  ++m_serial;
  ApplyDefaultFont(db);
  return index;
}

// Does nothing without m_global, a default font or the m_measure callback, or when measuring
// fails. The measured height plus 2 becomes the font's height value.
void CMyMainCore::ApplyDefaultFont(CMyDB* db) {
  if (!m_global || !m_global->HasDefaultFont() || !m_measure) return;
  CellFont font{};
  font.desc.lfHeight = m_global->GetDefaultFontHeight();
  font.desc.lfWeight = m_global->GetDefaultFontWeight();
  plat::StrCopy(font.desc.lfFaceName, kFaceUnits, m_global->GetDefaultFontName());
  int height = 0, width = 0;
  if (!m_measure(font.desc, &height, &width)) return;
  font.heightValue = height + 2;
  font.widthValue = width;
  // The whole sheet is selected so that SetFont reaches every cell. ClearModified then keeps a new
  // sheet from counting as changed by its default font.
  db->SelectAll();
  db->SetFont(&font);
  db->ClearModified();
}

// Frees the sheet but keeps its slot as nullptr. m_copySource is cleared first so that it never
// points at freed memory.
void CMyMainCore::DeleteSheetDB(int index) {
  if (index < 0 || index >= int(m_sheets.size())) return;
  CMyDB*& db = m_sheets[size_t(index)];
  if (db == m_copySource) m_copySource = nullptr;
  delete db;
  db = nullptr;
}
