// Running macros from the book window: the run protocol (sheet table, load, stepping with the
// worker hand-over, the result and the quit kinds), the follow-up of quit_macro, the book macro
// (hand-over file, compile by the macro tool, run), its compile log and its run permission.
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <cstdio>
#include <vector>

#include "core/db.h"
#include "core/global.h"
#include "core/line.h"
#include "core/paths.h"
#include "dialogs/data_detail_dialog.h"
#include "gridview/kav_draw.h"
#include "macroruntime/book_macro_file.h"
#include "macroruntime/macro.h"
#include "macroruntime/macro_names.h"
#include "macroruntime/ui/kavmacro_run.h"
#include "macroruntime/ui/macro_steps.h"
#include "mainwin/book_window/book_grid.h"
#include "book/book_info.h"
#include "book/core_util.h"
#include "book/list_text_file.h"
#include "book/main_core.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/dialogs/frm_list.h"
#include "mainwin/dialogs/frm_macro_run.h"
#include "mainwin/start/frm_main.h"
#include "mainwin/dialogs/macro_user_dialogs.h"
#include "mainwin/book_window/wait_cursor.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"

namespace {

using mainwin_core::Warn;


// Formats one integer into a 96-byte buffer; snprintf cuts off any longer output.
std::u16string Format(const char* format, int code) {
  char text[96];
  std::snprintf(text, sizeof text, format, code);
  return plat::FromUtf8(text);
}

// The text a failed load of a compiled macro shows.
std::u16string LoadFailureText(CMyMacro& macro, int code) {
  // Codes -1 and -2 show the macro's own message. Codes from -2020 to -2010 show a limit-exceeded
  // text whose label depends on the code. Every other code shows the data-inconsistency text with
  // the code.
  if (code == -1 || code == -2) return std::u16string(plat::View(macro.GetMessageText()));
  if (code >= -2020 && code <= -2010) {
    const char* label = code == -2015 ? "変数(sheet)" : code == -2014 ? "変数(date)" : code == -2010 ? "マクロ処理" : "変数の";
    char text[128];
    std::snprintf(text, sizeof text, "%sの指定が最大数を超えました(%d)", label, code);
    return plat::FromUtf8(text);
  }
  return Format("データファイルに不整合が発生しました。(%d)", code);
}

}  // namespace

// A runner set by the owner takes the dialog if one exists; otherwise the dialog runs modally with
// exec.
void TfrmData::RunMacroDialog(QDialog& dialog) {
  if (m_macroRunner) {
    m_macroRunner(dialog);
  } else {
    dialog.exec();
  }
}

// Rebuilds the macro's sheet table in tab order from each tab's saved view. A tab without sheet
// info stops the build with a warning and returns false, leaving the table partly filled. A tab
// with no sheet is skipped, so later entries move up by one.
bool TfrmData::AddMacroSheets(CMyMacro& macro) {
  macro.ClearSheets();
  for (int i = 0; i < tab_Main->count(); ++i) {
    SheetInfo* info = mainwin_core::SheetAt(Sheets(), i);
    if (!info) {
      Warn(u"シート情報が不正です。");
      return false;
    }
    CMyDB* db = m_main->Core().GetSheetDB(info->sheetIndex);
    if (!db) continue;
    const int32_t* v = info->view;
    MacroSheetEntry e;
    e.sheet = db;
    e.name = info->name;
    e.frozenRowEnd = v[kViewFrozenRowEnd];
    e.frozenColEnd = v[kViewFrozenColumnEnd];
    e.cursorCol = v[kViewCursorColumn];
    e.cursorRow = v[kViewCursorRow];
    const int lastRow = std::max(db->GetRowCount() - 1, 0);
    const int lastCol = std::max(db->GetUsedColumnCount() - 1, 0);
    // Without a selection, the selection is the cursor cell. Whole columns span every row, whole
    // rows span every used column, and the whole sheet spans both. Any other kind uses its anchor
    // and end.
    if (v[kViewSelState] == 0) {
      e.selLeft = e.selRight = e.cursorCol;
      e.selTop = e.selBottom = e.cursorRow;
    } else if (v[kViewSelKind] == kViewSelColumns) {
      e.selLeft = v[kViewAnchorColumn], e.selRight = v[kViewEndColumn], e.selTop = 0, e.selBottom = lastRow;
    } else if (v[kViewSelKind] == kViewSelRows) {
      e.selTop = v[kViewAnchorRow], e.selBottom = v[kViewEndRow], e.selLeft = 0, e.selRight = lastCol;
    } else if (v[kViewSelKind] == kViewSelSheet) {
      e.selLeft = 0, e.selRight = lastCol, e.selTop = 0, e.selBottom = lastRow;
    } else {
      e.selLeft = v[kViewAnchorColumn], e.selTop = v[kViewAnchorRow];
      e.selRight = v[kViewEndColumn], e.selBottom = v[kViewEndRow];
    }
    // Anchor and end can be in either order. For example, anchor column 5 with end column 2
    // becomes left 2 and right 5.
    if (e.selLeft > e.selRight) std::swap(e.selLeft, e.selRight);
    if (e.selTop > e.selBottom) std::swap(e.selTop, e.selBottom);
    macro.AddSheet(e);
  }
  return true;
}

// Runs one compiled macro and handles what follows its run. It returns 1 when quit_macro names
// another macro, with the name placed in nextName. It returns -1 when the sheet table cannot be
// built, and 0 in every other case, including failures that have already been shown.
int TfrmData::RunMacroFile(const char16_t* name, int param, std::u16string* nextName, int target) {
  if (!m_book || !m_grid || !m_db) return 0;
  CommitEdit();
  m_db->FlushRecord();
  // The view is stored before AddMacroSheets reads info->view, so the current sheet's cursor and
  // selection are those on screen.
  StoreSheetView();
  ShowTransient(QString(), 0);

  std::u16string macroName;
  if (name) {
    macroName = name;
    // The name becomes a file name in "build" and an argument of the macro tool.
    if (const char16_t* refusal = MacroNameRefusal(macroName)) {
      Warn(refusal);
      return 0;
    }
  } else {
    TfrmMacroRun dialog(this);
    dialog.SetDialogRunner(m_macroRunner);
    dialog.SelectMacro(m_lastMacroRow);
    dialog.SetRunListTarget(target);
    RunMacroDialog(dialog);
    // The run-list menus are rebuilt whenever the dialog changed its lists, even if no run
    // follows.
    if (dialog.GetListsChanged()) InvalidateRunListMenus();
    if (!dialog.GetRunRequested()) return 0;
    m_lastMacroRow = dialog.GetSelectedIndex();
    macroName = dialog.GetMacroName();
  }

  CMyGlobal* global = m_main->Global();
  auto macro = std::make_unique<CMyMacro>();
  if (global) global->SetBookPathRef(m_book->path);
  const int tab = tab_Main->currentIndex();
  if (!AddMacroSheets(*macro)) return -1;

  int quitKind = kQuitEndOfCode, quitSheet = -1, quitCol = -1, quitRow = -1;
  std::u16string quitText;
  // The run's outcome for the status bar, shown once the view is laid out again.
  QString status;
  int statusCount = 0;
  // The compiled file is build/<name>.kmc under the application's folder.
  const int loaded = macro->LoadFile(AppFilePath(u"build/" + macroName + u".kmc"));
  if (loaded < 0) {
    const std::u16string text = LoadFailureText(*macro, loaded);
    status = plat::ToQString(text), statusCount = 5;
    ShowTransient(status, statusCount);
    InvalidateRunListMenus();
    Warn(text);
  } else {
    int result = 0, cancelled = 0;
    {
      WaitCursor wait;
      ShowTransient(QStringLiteral("マクロを実行中・・・"), 0);
      if (global) macro->SetLoopMax(global->GetMacroLoopMax());
      macro->SetOwnerWindow(this);
      macro->BeginRun(m_db, tab);
      macro->SetParam(param);
      BookMacroUserDialogs dialogs(this);
      result = RunMacroSteps(*macro, this, &cancelled);
      quitKind = macro->GetQuitKind();
      macro->EndRun();
    }
    // An error result also resets quitKind, so no quit follow-up runs. -1 shows the macro's
    // message, -3 shows the no-data text, and any other negative value shows its code.
    if (result < 0) {
      const std::u16string text = result == -1   ? std::u16string(plat::View(macro->GetMessageText()))
                                  : result == -3 ? std::u16string(u"マクロデータがありません。")
                                                 : Format("エラー(%d)", result);
      status = plat::ToQString(text), statusCount = 3;
      ShowTransient(status, statusCount);
      Warn(text);
      quitKind = kQuitEndOfCode;
    } else if (cancelled) {
      status = QStringLiteral("マクロは中断されました。"), statusCount = 2;
      quitKind = kQuitEndOfCode;
    } else {
      status = QStringLiteral("正常にマクロを実行しました。"), statusCount = 2;
      // These range tests depend on the order of the quit-kind constants: message kinds take the
      // macro's text, and quit-to-place kinds take the sheet and cell.
      if (quitKind >= kQuitMsg && quitKind <= kQuitList) quitText = plat::View(macro->GetMessageText());
      if (quitKind >= kQuitQuit && quitKind <= kQuitMacro) {
        quitSheet = macro->GetQuitSheet();
        quitRow = macro->GetQuitRow();
        quitCol = macro->GetQuitCol();
        if (quitSheet == -2) status = QStringLiteral("正常にマクロを実行しました。(シート移動先なし）");
      }
    }
  }
  // The macro is destroyed before the sheets are recalculated and the current sheet is bound
  // again.
  macro.reset();

  // The macro may have changed every sheet: recalculate them and lay the view out again.
  for (int i = 0; i < tab_Main->count(); ++i) {
    SheetInfo* info = mainwin_core::SheetAt(Sheets(), i);
    CMyDB* db = info ? m_main->Core().GetSheetDB(info->sheetIndex) : nullptr;
    if (!db) continue;
    db->FlushRecord();
    db->RecalcAll();
  }
  // The current tab's sheet is bound again because the run may have changed it.
  BindSheetAt(m_currentTab);
  // The stored view holds the frozen area's size from before the run; the macro may have changed
  // the widths and heights inside it.
  m_grid->View().UpdateFixedColsWidth();
  m_grid->View().UpdateFixedRowsHeight();
  // Lays the form out again and repaints the card list if a held path skipped it during the run.
  ReleaseHeldView();
  // A negative quitSheet keeps the current sheet; -2 only changes the status text. A sheet of 0 or
  // more is selected first and then scrolled to the quit cell.
  if (quitSheet < 0) {
    if (quitCol != -1 && quitRow != -1) ScrollToCell(quitCol, quitRow, 1, 0);
    Redraw(0);
  } else {
    SelectSheet(5, quitSheet);
    if (quitCol != -1 && quitRow != -1) ScrollToCell(quitCol, quitRow, 1, 0);
  }
  ShowTransient(status, statusCount);

  // The quit follow-up runs only after the view is restored and the status is shown.
  switch (quitKind) {
    case kQuitMsg:
      plat::ShowMessage(quitText, plat::kCaptionConfirm, plat::PromptIcon::Information);
      break;
    case kQuitMsgErr:
      Warn(quitText);
      break;
    case kQuitMacro:
      // Only a name of 1 to 14 characters is handed back for a second run. Any other length warns
      // and returns 0.
      if (quitText.size() >= 1 && quitText.size() <= 14) {
        if (nextName) *nextName = quitText;
        return 1;
      }
      Warn(u"不正な再実行のマクロ名が指定されました。");
      break;
    case kQuitList:
      ShowQuitList(quitText);
      break;
    default:
      break;
  }
  return 0;
}

// Reads the text before the first TAB as list\title\message. For example, "abc\Title\Pick
// one\tmore" gives list abc, title Title and message Pick one. Fewer than two backslashes fails
// with a warning. The list window is created once and reused, even when parsing fails.
void TfrmData::ShowQuitList(const std::u16string& text) {
  // Each search ends at the end of the text or at a TAB.
  const std::u16string field = text.substr(0, text.find(u'\t'));
  const size_t first = field.find(u'\\');
  const size_t second = first == std::u16string::npos ? first : field.find(u'\\', first + 1);
  if (!m_quitList) m_quitList = std::make_unique<TfrmList>(this);
  if (second == std::u16string::npos) {
    Warn(u"リストの起動に失敗しました。");
    return;
  }
  const std::u16string list = field.substr(0, first);
  const std::u16string title = field.substr(first + 1, second - first - 1);
  const std::u16string message = field.substr(second + 1);
  // The list name becomes a file name in "list_data".
  if (!IsPlainListName(list)) {
    Warn(u"リストの起動に失敗しました。");
    return;
  }
  m_quitList->SetTexts(title.c_str(), message.c_str(), nullptr);
  m_quitList->LoadListFile(AppFilePath(u"list_data/" + list + u".lst"), 0);
  m_quitList->SetButtonMode(0, 0, 1);
  m_quitList->show();
}

// RunScope counts the runs in progress. When the outermost run ends, the held hand-overs are
// opened. A quit_macro request is followed once; a second request only warns, and the result
// becomes 0.
int TfrmData::RunMacro(const char16_t* name, int param, int target) {
  // Books handed over meanwhile wait for the run and its follow-up to end.
  struct RunScope {
    TfrmData* form;
    explicit RunScope(TfrmData* f) : form(f) { ++form->m_macroRuns; }
    ~RunScope() {
      if (--form->m_macroRuns == 0) form->m_main->OpenHeldHandOvers();
    }
  } scope(this);
  std::u16string next;
  int r = RunMacroFile(name, param, &next, target);
  if (r == 1 && !next.empty()) {
    std::u16string again;
    r = RunMacroFile(next.c_str(), param, &again, target);
    if (r == 1) {
      Warn(u"quit_macro()は１回のみ有効です。");
      r = 0;
    }
  }
  return r;
}

void TfrmData::mnuMacroRunClick(int tag) { RunMacro(nullptr, 0, tag); }

void TfrmData::mnuMacroStRunClick() {
  CMyGlobal* global = m_main->Global();
  // An empty start-macro name, or missing global settings, opens the macro dialog instead of
  // running a named macro.
  const std::u16string name = global ? std::u16string(plat::View(global->GetStMacroName())) : std::u16string();
  RunMacro(name.empty() ? nullptr : name.c_str(), 0, -1);
}

int TfrmData::WriteBookMacroSource(const std::u16string& path) {
  if (WriteBookMacroFile(path, m_book ? m_book->macroLines : nullptr) != 0) {
    Warn(u"書き込みに失敗しました。");
    return -1;
  }
  return 0;
}

// Returns -1 when there are no macro lines or compilation fails, and 0 otherwise, including when
// permission is refused or the user declines. A non-zero owner id needs the matching global id;
// without global settings, the run is refused. A param of 0 asks for confirmation first.
int TfrmData::RunBookMacro(int param) {
  if (!m_book || !m_book->macroLines) {
    Warn(u"ブックマクロの記述がありません。");
    return -1;
  }
  CMyGlobal* global = m_main->Global();
  if (m_book->macroOwnerId != 0 && (!global || m_book->macroOwnerId != global->GetKavId())) {
    plat::ShowMessage(
        u"外部から取得したファイルのブックマクロです。\n実行には許可がいります。\n許可はメニュー[マクロ]-[外部ブックマクロの実行許可]",
        plat::kCaptionStop, plat::PromptIcon::Error);
    return 0;
  }
  if (param == 0 && plat::ShowMessage(u"ブックマクロを実行します。よろしいですか？", plat::kCaptionConfirm,
                                      plat::PromptIcon::Question, plat::PromptButtons::YesNo,
                                      plat::IDYES) != plat::IDYES)
    return 0;
  CommitEdit();
  if (m_db) m_db->FlushRecord();
  StoreSheetView();
  int exitCode = -1;
  if (CompileBookMacro(m_book->macroLines, &exitCode) != 0) return -1;
  // A compiler exit code other than 0 shows the compile log instead of running.
  if (exitCode != 0) {
    ShowCompileLog();
    return -1;
  }
  RunMacro(BookMacroName().c_str(), param, -1);
  return 0;
}

// Reads build/KavMacroCMP.log line by line into the detail dialog, ending each line with a
// newline. A read failure shows an error text in the dialog instead.
void TfrmData::ShowCompileLog() {
  const std::u16string path = AppFilePath(u"build/KavMacroCMP.log");
  if (!plat::FileExists(path)) {
    Warn(u"ログファイルが存在しません。");
    return;
  }
  TfrmDataDetail log(this);
  log.setWindowTitle(QStringLiteral("ブックマクロのログ情報"));
  std::vector<std::u16string> lines;
  ListTextEncoding encoding;
  if (ReadListText(path, &lines, &encoding) < 0) {
    log.mem_Main->setPlainText(QStringLiteral("ログデータの読み込みに失敗しました。"));
  } else {
    QString text;
    for (const std::u16string& line : lines) text += plat::ToQString(line) + u'\n';
    log.mem_Main->setPlainText(text);
  }
  RunMacroDialog(log);
}

void TfrmData::mnuMacroBooKyokaClick() {
  if (!m_book || !m_book->macroLines) {
    Warn(u"ブックマクロの記述はありません。");
    return;
  }
  CMyGlobal* global = m_main->Global();
  // An owner id of 0 or one equal to the global id is already runnable, so only the message is
  // shown.
  if (m_book->macroOwnerId == 0 || (global && m_book->macroOwnerId == global->GetKavId())) {
    plat::ShowMessage(u"ブックマクロは実行可能です。", plat::kCaptionConfirm, plat::PromptIcon::Information);
    return;
  }
  // No is the default button. Accepting clears the owner id, which is what lets RunBookMacro run
  // the macro.
  if (plat::ShowMessage(u"外部から取得したファイルに含まれる\nブックマクロは信頼出来るので実行許可します。\nよろしいですか？",
                        u"信用出来るファイルですか？", plat::PromptIcon::Warning, plat::PromptButtons::YesNo,
                        plat::IDNO) == plat::IDYES)
    m_book->macroOwnerId = 0;
}

// Shows the last quit list window again, and brings it to the front, without reloading it.
void TfrmData::mnuMacroListReViewClick() {
  if (!m_quitList) {
    Warn(u"表示するリストがありません。");
    return;
  }
  m_quitList->show();
  m_quitList->raise();
}
