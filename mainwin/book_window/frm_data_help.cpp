// The help menu (About box, help files) and the detail window of the cell or the selection.
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <algorithm>
#include <string>

#include "core/db.h"
#include "core/global.h"
#include "core/line.h"
#include "core/undo.h"
#include "dialogs/data_detail_dialog.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "book/book_info.h"
#include "book/core_util.h"
#include "book/main_core.h"
#include "mainwin/dialogs/frm_about.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/start/frm_main.h"
#include "objects/core/obj_list.h"
#include "platform/base/files.h"
#include "platform/base/number.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/help.h"
#include "platform/ui/qstring_text.h"

namespace {


}  // namespace

// Only a double click on lbl_Data is consumed here; every other event goes to the base filter.
bool TfrmData::eventFilter(QObject* watched, QEvent* e) {
  // A double click on the cell-text line opens the detail window.
  if (watched == lbl_Data && e->type() == QEvent::MouseButtonDblClick) {
    mnusDataDetailClick();
    return true;
  }
  return QMainWindow::eventFilter(watched, e);
}

// Works in two modes. With no range selected, it shows the open editor's text if its layout has
// one, otherwise the cursor cell's text; the title gives the size in UTF-16 units. With a range,
// it reports the bounds, size, longest cell and sum.
void TfrmData::mnusDataDetailClick() {
  if (!m_grid || !m_db) return;
  CommitEdit();
  m_db->FlushRecord();
  CMyKavDraw& view = m_grid->View();
  TfrmDataDetail dialog(this);
  std::u16string text;
  if (!view.HasRangeSelection()) {
    const EditLayout* layout = view.GetEditLayout();
    text = layout && layout->text ? layout->text : m_grid->GetCursorText();
    dialog.setWindowTitle(plat::ToQString(plat::FormatUtf8("データ詳細(サイズ：%d)", static_cast<int>(text.size()))));
  } else {
    int c1 = 0, r1 = 0, c2 = 0, r2 = 0;
    view.GetSelectionRange(&c1, &r1, &c2, &r2);
    // With a filter active, only visible records are counted, which matches the loop below
    // skipping hidden records.
    const int rows = m_db->IsFilterActive() ? m_db->CountVisibleRecords(r1, r2) : r2 - r1 + 1;
    int longest = 0, longRow = r1, longCol = c1;
    double sum = 0;
    // Positions are shown 1-based. For example, a selection from column 0, row 2 to column 1, row
    // 4 with no filter gives (3,1) - (5,2) and 3 x 2.
    for (int r = r1; r <= r2; ++r) {
      if (!m_db->IsRecordVisible(r)) continue;
      for (int c = c1; c <= c2; ++c) {
        if (!m_db->BeginRead(c, r, 0)) continue;
        const char16_t* cell = m_db->ReadDisplayText(2);
        if (!cell) continue;
        const int length = static_cast<int>(plat::StrLen(cell));
        // The strict comparison keeps the first longest cell in row-major order. If every cell is
        // empty, it reports 0 at the range's top-left.
        if (length > longest) {
          longest = length;
          longRow = r;
          longCol = c;
        }
        // Every readable cell is added through WcsToD, whether or not its text is a number.
        sum += plat::WcsToD(cell, nullptr);
      }
    }
    CMyGlobal* global = m_main->Global();
    text = plat::FormatUtf8("範囲(行列)：(%d,%d) - (%d,%d)\r\n", r1 + 1, c1 + 1, r2 + 1, c2 + 1) +
           plat::FormatUtf8("行列:%d x %d\r\n", rows, c2 - c1 + 1) +
           plat::FormatUtf8("最大文字数：%d (該当行列：%d, %d)\r\n", longest, longRow + 1, longCol + 1) + u"集計：" +
           (global ? std::u16string(global->FormatNumber(sum)) : plat::Format("%g", sum));
    dialog.setWindowTitle(QStringLiteral("範囲情報"));
  }
  dialog.mem_Main->setPlainText(plat::ToQString(text));
  RunDialog(dialog);
}

// Fills the About box with book and environment lines. The sheet lines (row and column maxima,
// widest record and pattern count) appear only while a sheet is bound to m_db.
void TfrmData::mnuHelpAboutClick() {
  if (!m_book) return;
  CommitEdit();
  if (m_db) m_db->FlushRecord();
  CMyGlobal* global = m_main->Global();
  TfrmAbout about(this);
  const std::u16string version = plat::FormatUtf8("Ver：%d.%02d", 4, 41);
  about.lbl_Ver->setText(plat::ToQString(version));
  std::vector<std::u16string> lines;
  lines.push_back(u"Book名：" + std::u16string(m_book->name));
  lines.push_back(version);
  lines.push_back(plat::FormatUtf8("FileVer：%d.%02d", 1, 19));
  lines.push_back(plat::FormatUtf8("CompileVer：%d.%02d", 0, 12));
  int widest = 0, widestRow = 0;
  if (m_db) {
    lines.push_back(plat::FormatUtf8("行最大：%d", m_db->GetRowCount()));
    lines.push_back(plat::FormatUtf8("列最大：%d", m_db->GetUsedColumnCount()));
    // The widest record is sought over the stored rows. The first widest row wins ties and is
    // reported 1-based.
    for (int r = 0; r < m_db->GetStoredRowCount(); ++r) {
      const int size = m_db->GetRecordSize(r);
      if (size > widest) {
        widest = size;
        widestRow = r;
      }
    }
    lines.push_back(plat::FormatUtf8("行最大データバイト数：%d, 該当行：%d", widest, widestRow + 1));
    lines.push_back(plat::FormatUtf8("取得パターン数：%d", m_db->GetFormatCount()));
  }
  // Sheets are counted from the book's sheet list, not from the tab bar. A missing entry is still
  // listed, as NULL.
  const int sheets = m_book->sheets ? m_book->sheets->GetCount() : 0;
  lines.push_back(plat::FormatUtf8("シート数：%d", sheets));
  for (int i = 0; i < sheets; ++i) {
    const SheetInfo* info = mainwin_core::SheetAt(m_book->sheets, i);
    if (!info) {
      lines.push_back(plat::FormatUtf8("シート(%d):NULL", i));
      continue;
    }
    // Drawing objects are counted by their list; a sheet without one has none.
    const int objects = info->objects ? info->objects->CountLive() : 0;
    const int images = info->objects ? info->objects->CountImages() : 0;
    lines.push_back(plat::FormatUtf8(" %d:シート(", i) + std::u16string(info->name) +
                    plat::FormatUtf8(") obj:%d img:%d prno:%d", objects, images, info->print.printerNo));
  }
  lines.push_back(plat::FormatUtf8("UNDOサイズ：%d(%d)", global ? global->GetUndoSize() : 0,
                               m_book->undo ? m_book->undo->GetMaxSize() : 0));
  std::u16string macro = u"ブックマクロ有無：";
  if (m_book->macroLines) {
    macro += u"有り";
    // The external mark needs a non-zero owner id that differs from the global id. Without global
    // settings, no mark is added.
    if (m_book->macroOwnerId != 0 && global && m_book->macroOwnerId != global->GetKavId()) macro += u"(外部から取得)";
  } else {
    macro += u"無し";
  }
  lines.push_back(macro);
  lines.push_back(u"実行ファイルパス：");
  lines.push_back(plat::ProgramFolder());
  lines.push_back(u"TMPパス：");
  lines.push_back(plat::TempFolder());
  lines.push_back(u"OPENファイルパス：");
  const std::u16string path(m_book->path);
  if (path.empty()) {
    lines.push_back(u"（未選択）");
  } else {
    lines.push_back(path);
    // The stored version is split into hundreds and remainder, so 119 shows as 1.19.
    lines.push_back(plat::FormatUtf8("OpenFileVer：%d.%02d", m_book->fileVersion / 100, m_book->fileVersion % 100));
  }
  // The count is printed inside the text of the expression; the expression itself is not
  // evaluated.
  lines.push_back(plat::FormatUtf8("プリンタ情報数：(%d - 2) / 2", m_book->printers ? m_book->printers->GetCount() : 0));
  const SheetInfo* current = mainwin_core::SheetAt(m_book->sheets, tab_Main->currentIndex());
  // This is the printer number of the sheet under the current tab, or 0 if that tab has no sheet
  // info.
  lines.push_back(plat::FormatUtf8("プリンタ番号：%d", current ? current->print.printerNo : 0));
  for (const std::u16string& line : lines) about.lst_Inf->addItem(plat::ToQString(line));
  about.txt_PathApp->setText(plat::ToQString(plat::ProgramFolder()));
  about.txt_PathDoc->setText(plat::ToQString(path));
  RunDialog(about);
}

void TfrmData::mnuHelpHelpMokujiClick(int tag) {
  static constexpr plat::HelpTopic kTopics[] = {plat::HelpTopic::Contents, plat::HelpTopic::MainWindow,
                                                plat::HelpTopic::Keys, plat::HelpTopic::CellFunctions,
                                                plat::HelpTopic::CardList};
  // Tags 1 to 4 select entries 1 to 4 of kTopics. Any other tag, including 0, shows the contents.
  const plat::HelpTopic topic = tag >= 1 && tag <= 4 ? kTopics[tag] : plat::HelpTopic::Contents;
  plat::ShowHelp(topic, u"ファイルが見付かりません。");
}
