// The book window's import: a comma- or tab-separated text file read into a new sheet.
#include <QApplication>
#include <string>

#include "core/db.h"
#include "core/file.h"
#include "core/global.h"
#include "core/line.h"
#include "core/paths.h"
#include "book/core_util.h"
#include "book/main_core.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/start/frm_main.h"
#include "mainwin/book_window/wait_cursor.h"
#include "platform/base/text.h"

using mainwin_core::Warn;

namespace {
// The import tells when a line or the file passes what a sheet holds.
constexpr int kImportColumns = 1000;
constexpr int kImportRows = 500000;

const char16_t* StoreFailureText(int code) {
  if (code == -103) return u"１行内のデータサイズが最大値を超えたため登録出来ません。";
  if (code == -100) return u"セル内のデータが最大数(2000文字)を超えたため登録出来ません。";
  return u"登録に失敗しました。";
}
}  // namespace

int TfrmData::AddImportSheet(const std::u16string& sourceName) {
  // An imported sheet is a new sheet with the tab colour of made sheets; an empty name lets the
  // book name it.
  return AddSheet(sourceName.empty() ? nullptr : sourceName.c_str(), 1);
}

void TfrmData::mnuFileImpClick() {
  if (!m_book) return;
  CommitEdit();
  if (m_db) m_db->FlushRecord();
  CMyGlobal* g = m_main->Global();
  FileKindDialog dialog;
  dialog.save = false;
  dialog.captions = {QStringLiteral("CSVファイル(*.csv)"), QStringLiteral("タブ区切りファイル(*.*)")};
  dialog.patterns = {QStringLiteral("*.csv"), QStringLiteral("*")};
  // The remembered kind is also the last export's: only its tab-separated kinds preselect the
  // tab filter; CSV, the XML kinds and anything else give CSV, the option's default.
  const int remembered = g ? g->GetExpIniKind() : 1;
  dialog.filter = remembered == 2 || remembered == 3 ? 2 : 1;
  QString chosen = ChooseKindPath(dialog);
  if (chosen.isEmpty()) return;
  const std::u16string path = chosen.toStdU16String();
  // A ".csv" file is comma-separated whichever filter listed it: read as tab-separated it would
  // become one column per line.
  const int kind = dialog.filter == 1 || plat::StrICmpAscii(GetExtPart(path), u"csv") == 0 ? 1 : 2;
  if (g) g->SetExpIniKind(kind);
  ImportFile(path.c_str(), kind);
}

int TfrmData::ImportFile(const char16_t* path, int kind) {
  if (!m_book) return -1;
  CommitEdit();
  if (m_db) m_db->FlushRecord();
  const std::u16string file(path ? path : u"");
  const int exist = FileExistKind(file);
  if (exist == 2) {
    Warn(u"フォルダは指定できません。");
    return -1;
  }
  if (exist != 1) {
    Warn(u"ファイルを指定してください。");
    return -1;
  }
  std::u16string name(GetFileNamePart(file));
  const std::u16string_view ext = GetExtPart(name);
  if (!ext.empty()) name.resize(name.size() - ext.size() - 1);
  if (AddImportSheet(name) < 0) return -1;
  int result;
  {
    WaitCursor wait;
    CMyGlobal* g = m_main->Global();
    result = ImportDelimitedText(file.c_str(), g ? g->GetImpCharCode() : kMoziDetect, kind);
  }
  // An import that stopped keeps its sheet with what was read before the stop, so the book changed
  // either way; the caller still learns that the file did not come in whole.
  RepaintAll();
  SetModifiedMark(1);
  UpdateStatusBar(0);
  return result;
}

int TfrmData::ImportDelimitedText(const char16_t* path, int code, int kind) {
  if (!m_db) return -1;
  CMyGlobal* g = m_main->Global();
  CMyFile file;
  file.SetQuoteMode((g && g->GetFlDblRetOnly()) ? kQuoteOnBreak : kQuoteOnBreakOrQuote);
  file.SetSeparator(kind == 1 ? u',' : u'\t');
  if (file.Open(path, 0, code == kMoziDetect ? kMoziAnsi : code) != 0) {
    Warn(u"読み込みに失敗しました。");
    return -1;
  }
  int guessed = 0;
  const int detected = file.DetectCharCode(code == kMoziDetect ? &guessed : nullptr);
  // Big-endian UTF-16 cannot be decoded here: read as another code it would fill the sheet with
  // wrong characters, so it is refused like an unreadable file.
  if (detected == kMoziUtf16BE) {
    Warn(u"読み込みに失敗しました。");
    return -1;
  }
  if (detected >= 0) file.SetCharCode(detected);

  m_db->SetUndoRecording(0);
  int column = 0, row = 0, status = 0;
  int refused = 0;  // the store's code of the cell that stopped the import
  bool rowsWarned = false;
  bool functions = false;  // a text that may be a function cell needs the recalculation
  const auto store = [&](int c, int r, const char16_t* text, size_t length) {
    const int rc = m_db->SetCellText(c, r, text, length, 0);
    if (rc < 0) refused = rc;
  };
  // A line is read whole and stored as one row where the sheet allows that, else cell by cell. From
  // the first field past what a sheet holds on (past the columns of a line, or in a line past the
  // rows), fields are read and stored one by one, so that the warnings keep their places.
  for (;;) {
    if (column == 0 && row < kImportRows) {
      status = file.ReadFields(kImportColumns);
      const int count = file.FieldCount();
      const char16_t* texts = file.FieldTexts();
      const size_t* starts = file.FieldStarts();
      const size_t* ends = file.FieldEnds();
      for (int c = 0; c < count && !functions; ++c) functions = ends[c] > starts[c] && texts[starts[c]] == u'=';
      if (count > 0 && !m_db->StoreNewRowCells(row, texts, starts, ends, count)) {
        for (int c = 0; c < count && refused == 0; ++c) {
          store(c, row, texts + starts[c], ends[c] - starts[c]);
        }
      }
      if (status == 1) column = count;
    } else {
      const char16_t* text = file.ReadField(status);
      // The warnings come with the first field or line past what a sheet holds, not with the last
      // one that fits.
      if ((status == 1 || status == 2) && row == kImportRows && !rowsWarned) {
        Warn(u"最大行を超えました。");
        rowsWarned = true;
      }
      if (status == 1) {
        if (text[0] == u'=') functions = true;
        if (column == kImportColumns) Warn(u"最大列を超えました。");
        store(column, row, text, file.FieldLength());
        ++column;
      }
    }
    if (refused < 0) break;
    if (status == 1) continue;
    if (status == 2) {
      column = 0;
      ++row;
      continue;
    }
    break;
  }
  // The cells stored before a stop stay: they are made as complete as those of a whole file
  // (stored, computed, and the next edit recorded again) before the user is told why it stopped.
  file.Close();
  m_db->SetUndoRecording(1);
  m_db->FlushRecord();
  if (functions) m_db->RecalcAll();
  if (refused < 0) {
    Warn(StoreFailureText(refused));
    return -1;
  }
  if (status < 0) {
    Warn(u"読み込みに失敗しました。");
    return -1;
  }
  return 0;
}
