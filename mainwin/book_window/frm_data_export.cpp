// The book window's export: the current sheet as comma- or tab-separated text, or the current
// sheet or all sheets as an XML Spreadsheet 2003 file; and the file dialog that reports the
// chosen file kind.
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QTabBar>

#include "core/db.h"
#include "core/file.h"
#include "core/global.h"
#include "core/line.h"
#include "core/paths.h"
#include "core/xml_export.h"
#include "book/core_util.h"
#include "book/main_core.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/start/frm_main.h"
#include "mainwin/book_window/wait_cursor.h"
#include "platform/base/number.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"

using mainwin_core::SheetAt;
using mainwin_core::Warn;

namespace {
// The shared warning for a text file that cannot be opened, written or closed, and for an XML file
// that cannot be closed.
constexpr const char16_t* kWriteFailed = u"書き込みに失敗しました。";
// The status text of a finished export stays for this many status refreshes.
constexpr int kDoneCount = 5;
// A part of the workbook the writer refused (the export then says "出力に失敗しました。(-5)").
constexpr int kXmlPartRefused = -5;

// A Yes/No question with No the default; true for Yes.
bool Confirm(const std::u16string& text) {
  // plat::IDNO is passed as the default button.
  return plat::ShowMessage(text, plat::kCaptionConfirm, plat::PromptIcon::Warning, plat::PromptButtons::YesNo,
                           plat::IDNO) == plat::IDYES;
}

// Compares ASCII letters without regard to case. ext comes from GetExtPart and has no dot.
bool IsExt(std::u16string_view ext, const char16_t* want) { return plat::StrICmpAscii(ext, want) == 0; }

// For example, kMoziUtf8 with kRetLf gives "エクスポート(UTF8 - LF)".
QString ExportTitle(int code, int retKind) {
  QString title = QStringLiteral("エクスポート(");
  if (code == kMoziUtf16LE) title += QStringLiteral("UTF16 - ");
  if (code == kMoziUtf8) title += QStringLiteral("UTF8 - ");
  if (code == kMoziAnsi) title += QStringLiteral("SHIFT-JIS - ");
  if (retKind == kRetCrLf) title += QStringLiteral("CRLF)");
  if (retKind == kRetCr) title += QStringLiteral("CR)");
  if (retKind == kRetLf) title += QStringLiteral("LF)");
  return title;
}
}  // namespace

QString TfrmData::ChooseKindPath(FileKindDialog& dialog) {
  dialog.startFolder = plat::LastFolder::Folder(dialog.kind);
  // When a chooser is set, it replaces the file dialog. It gets the same fields and must report
  // the chosen filter in the same way.
  const QString chosen = m_kindChooser ? m_kindChooser(dialog) : ShowKindDialog(dialog);
  plat::LastFolder::Remember(dialog.kind, chosen);
  return chosen;
}

QString TfrmData::ShowKindDialog(FileKindDialog& dialog) {
  QFileDialog box(this, dialog.title);
  if (!dialog.startFolder.isEmpty()) box.setDirectory(dialog.startFolder);
  box.setAcceptMode(dialog.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  box.setFileMode(dialog.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The export asks its own overwrite question.
  box.setOption(QFileDialog::DontConfirmOverwrite);
  QStringList filters;
  // patterns.value gives an empty pattern when there are fewer patterns than captions.
  for (int i = 0; i < dialog.captions.size(); ++i) {
    filters << dialog.captions[i] + QStringLiteral(" (") + dialog.patterns.value(i) + QStringLiteral(")");
  }
  box.setNameFilters(filters);
  // dialog.filter is 1-based: filter 1 selects filters[0].
  if (dialog.filter >= 1 && dialog.filter <= filters.size()) box.selectNameFilter(filters[dialog.filter - 1]);
  if (!dialog.defaultExt.isEmpty()) box.setDefaultSuffix(dialog.defaultExt);
  if (!dialog.proposed.isEmpty()) box.selectFile(dialog.proposed);
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return QString();
  // For example, choosing the third caption gives indexOf 2, so filter 3. A filter that is not
  // found gives -1 + 1 = 0.
  dialog.filter = int(filters.indexOf(box.selectedNameFilter())) + 1;
  return box.selectedFiles().first();
}

void TfrmData::SetKindChooser(std::function<QString(FileKindDialog&)> chooser) {
  m_kindChooser = std::move(chooser);
}

void TfrmData::tbtn_ExpClick() {
  if (!m_book) return;
  CommitEdit();
  StatusBar1[4]->clear();
  const SheetInfo* info = SheetAt(Sheets(), tab_Main->currentIndex());
  if (!info) {
    Warn(u"シートを選択してください。");
    return;
  }
  CMyGlobal* g = m_main->Global();
  if (!g) return;
  std::u16string proposed;
  // The proposed file name is the sheet name with symbol characters removed.
  RemoveKigoChars(plat::View(info->name), proposed);
  FileKindDialog dialog;
  dialog.kind = plat::FileDialogKind::Export;
  dialog.save = true;
  dialog.captions = {QStringLiteral("CSVファイル"), QStringLiteral("タブ区切りファイル"),
                     QStringLiteral("タブ区切り（拡張子なし)"), QStringLiteral("XMLファイル(UTF8)"),
                     QStringLiteral("XMLファイル(全シート)(UTF8)")};
  dialog.patterns = {QStringLiteral("*.csv"), QStringLiteral("*.*"), QStringLiteral("*."),
                     QStringLiteral("*.xml"), QStringLiteral("*.xml")};
  // The remembered kind preselects the filter. Kind 2 or any unknown kind means tab-separated,
  // with the remembered extension replacing the proposed one.
  switch (g->GetExpIniKind()) {
    case 1: dialog.filter = 1, dialog.defaultExt = QStringLiteral("csv"); break;
    case 3: dialog.filter = 3, dialog.defaultExt = QString(); break;
    case 4: dialog.filter = 4, dialog.defaultExt = QStringLiteral("xml"); break;
    case 5: dialog.filter = 5, dialog.defaultExt = QStringLiteral("xml"); break;
    default: {
      dialog.filter = 2;
      dialog.defaultExt = QStringLiteral("txt");
      const char16_t* ext = g->GetExportExtension();
      if (ext && ext[0]) ChangeFileExtension(proposed, ext, 1);
      break;
    }
  }
  dialog.proposed = plat::ToQString(proposed);
  const int code = g->GetExpCharCode();
  dialog.title = ExportTitle(code, g->GetExpRetKind());
  QString chosen = ChooseKindPath(dialog);
  if (chosen.isEmpty()) return;
  std::u16string path = chosen.toStdU16String();
  const std::u16string ext(GetExtPart(path));

  // kind picks the writer: 1 for CSV, 2 for tab (filters 2 and 3), 4 or 5 for XML. iniKind also
  // keeps filter 3 apart.
  int kind = 2;  // tab-separated
  int iniKind = 2;
  switch (dialog.filter) {
    case 1:
      if (!IsExt(ext, u"csv") && !Confirm(u"CSVでない拡張子で保存します。\nよろしいですか？")) return;
      kind = iniKind = 1;
      break;
    case 3:
      if (!ext.empty()) {
        if (!Confirm(u"拡張子を削除して保存します。\nよろしいですか？")) return;
        // Removes the extension and its dot: "data.txt" has size 8 and ext "txt" size 3, so 8 - 3
        // - 1 = 4 leaves "data".
        path.resize(path.size() - ext.size() - 1);
      }
      iniKind = 3;
      break;
    case 4:
    case 5:
      if (!IsExt(ext, u"xml") && !Confirm(u"XMLでない拡張子で保存します。\nよろしいですか？")) return;
      kind = iniKind = dialog.filter;
      break;
    default:
      if ((IsExt(ext, u"csv") || IsExt(ext, u"xml")) &&
          !Confirm(u"タブ区切りのファイルに拡張子CSVまたはxmlで保存します。\nよろしいですか？")) {
        return;
      }
      break;
  }

  // FileExistKind gives 2 for a folder and 1 for an existing file.
  const int exist = FileExistKind(path);
  if (exist == 2) {
    Warn(u"フォルダが存在するため指定できません。");
    return;
  }
  if (exist == 1) {
    const std::u16string name(GetFileNamePart(path));
    if (!Confirm(u"「" + name + u"」は既に存在します。\n上書きしてもよろしいですか？")) return;
    // Only text exports compare code pages. When the old file cannot be opened, existing stays -1
    // and nothing is asked.
    if (kind <= 2) {
      int existing = -1;
      CMyFile old;
      if (old.Open(path, 0) == 0) {
        int guessed = 0;
        existing = old.DetectCharCode(&guessed);
        old.Close();
      }
      if (existing >= 0 && existing != code &&
          !Confirm(u"異なる文字コードで書き込む恐れがあります。\nよろしいですか？")) {
        return;
      }
    }
  }

  // The kind and extension are remembered only once no question was answered No.
  g->SetExpIniKind(iniKind);
  // For example, saving "out.tsv" stores ".tsv", which replaces the proposed extension the next
  // time.
  if (iniKind == 2) g->SetExportExtension((u"." + ext).c_str());

  int result;
  {
    WaitCursor wait;
    if (kind == 4 || kind == 5) {
      result = ExportXml(path.c_str(), kind == 5 ? 1 : 0);
    } else {
      result = ExportDelimitedText(path.c_str(), code, kind);
    }
  }
  // Results below -1 come only from ExportXml and are shown with their number. -1 ends quietly.
  if (result < -1) {
    Warn(plat::FormatUtf8("出力に失敗しました。(%d)", result));
    return;
  }
  if (result == -1) return;
  // The success text stays for kDoneCount status refreshes.
  ShowTransient(QStringLiteral("正常に出力しました（%1）").arg(plat::ToQString(path)), kDoneCount);
}

// Returns 0 on success, or -1 after warning, or -1 without a sheet.
int TfrmData::ExportDelimitedText(const char16_t* path, int code, int kind) {
  if (!m_db) return -1;
  CommitEdit();
  m_db->FlushRecord();
  CMyGlobal* g = m_main->Global();
  CMyFile file;
  // The option chooses whether only line breaks force quoting, or quotes as well.
  file.SetQuoteMode((g && g->GetFlDblRetOnly()) ? kQuoteOnBreak : kQuoteOnBreakOrQuote);
  file.SetSeparator(kind == 1 ? u',' : u'\t');
  file.SetRetKind(g ? g->GetExpRetKind() : kRetCrLf);
  if (file.Open(path, 1, code) != 0) {
    Warn(kWriteFailed);
    return -1;
  }
  bool failed = false;
  // No BOM is written for the ANSI code. A WriteBom result of 0 counts as a failure.
  if (g && g->GetExpBom() == 1 && file.GetCharCode() != kMoziAnsi && file.WriteBom() == 0) failed = true;
  const int fields = m_db->GetUsedColumnCount();
  const int rows = m_db->GetRowCount();
  // Hidden records are skipped. Each row starts reading at column 0 with BeginRead and steps with
  // ReadNext, so fields are written in column order.
  for (int r = 0; r < rows && !failed; ++r) {
    if (!m_db->IsRecordVisible(r)) continue;
    for (int c = 0; c < fields; ++c) {
      if (c == 0) {
        m_db->BeginRead(0, r, 0);
      } else {
        m_db->ReadNext();
      }
      file.WriteField(m_db->ReadDisplayText(1));
    }
    // A failed new line or the file's error flag stops the loop before the next row.
    if (file.WriteNewLine() == 0 || file.ErrorFlag() != 0) failed = true;
  }
  // A full disk must not pass for a finished export, nor replace the old file.
  if (failed) file.Discard();
  // After Discard, Close is not called, because the || stops at failed.
  if (failed || file.Close() != 0) {
    Warn(kWriteFailed);
    return -1;
  }
  return 0;
}

// Returns 0, -1 when the file cannot be opened or closed, -2 without a sheet, -3 or -4 when a
// sheet's info or data is missing, and kXmlPartRefused. Styles for the sheets are written in a
// first pass and the sheets in a second, with CloseStyles between them.
int TfrmData::ExportXml(const char16_t* path, int allSheets) {
  if (!m_db) return -2;
  CommitEdit();
  m_db->FlushRecord();
  CMyGlobal* g = m_main->Global();
  CMyLine* list = Sheets();
  const int tabs = tab_Main->count();
  CMyXml xml;
  xml.SetScreenDpi(logicalDpiY());
  // Without global settings, both ratios are 75.
  if (xml.Open(path, allSheets ? tabs : 1, g ? g->GetXmlXRitu() : 75, g ? g->GetXmlYRitu() : 75) != 0) return -1;
  xml.WriteHeader();
  xml.WriteDefaultStyle(m_db);
  CMyMainCore& core = m_main->Core();
  // A part the writer refused leaves the workbook incomplete: no success is said, and the
  // writer, closed without Close, keeps the old file.
  if (allSheets) {
    // The styles for sheet i are written with index i, the same index WriteSheet gets in the
    // second pass.
    for (int i = 0; i < tabs; ++i) {
      const SheetInfo* info = SheetAt(list, i);
      if (!info) return -3;
      CMyDB* db = core.GetSheetDB(info->sheetIndex);
      if (!db) return -4;
      if (xml.WriteSheetStyles(db, i) < 0) return kXmlPartRefused;
    }
  } else if (xml.WriteSheetStyles(m_db, 0) < 0) {
    return kXmlPartRefused;
  }
  xml.CloseStyles();
  if (allSheets) {
    for (int i = 0; i < tabs; ++i) {
      const SheetInfo* info = SheetAt(list, i);
      if (xml.WriteSheet(core.GetSheetDB(info->sheetIndex), i, info->name) < 0) return kXmlPartRefused;
    }
  } else {
    const SheetInfo* info = SheetAt(list, tab_Main->currentIndex());
    if (!info) return -2;
    if (xml.WriteSheet(m_db, 0, info->name) < 0) return kXmlPartRefused;
  }
  xml.CloseWorkbook();
  // Only a failed Close is warned here.
  if (xml.Close() != 0) {
    Warn(kWriteFailed);
    return -1;
  }
  return 0;
}
