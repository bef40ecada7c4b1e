// Field references on a card sheet: the card-field dialog that places them, and the renumbering
// that gives repeated references of one field the record positions 1, 2, 3 ...
#include <map>
#include <string>
#include <vector>

#include "core/db.h"
#include "mainwin/book_window/book_grid.h"
#include "book/core_util.h"
#include "mainwin/dialogs/frm_card_field_sel.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/wait_cursor.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

using mainwin_core::Warn;

// Refused in card mode or without a valid card link; the dialog starts at the grid's cursor cell,
// and only a nonzero result redraws and marks the book modified.
void TfrmData::mnusCardFieldSelClick() {
  if (!m_grid || !m_db) return;
  CommitEdit();
  if (m_db->IsCardMode()) {
    Warn(u"カードモード中は使用出来ません。");
    return;
  }
  CMyDB* data = GetCardDataSheet(1);
  if (!data) return;
  TfrmCardFieldSel dialog(this);
  dialog.Setup(m_grid->GetCursorCol(), m_grid->GetCursorRow(), data, m_db);
  RunDialog(dialog);
  if (dialog.GetResult() == 0) return;
  Redraw(0);
  SetModifiedMark(1);
}

void TfrmData::mnuCardLinkRenClick() {
  if (!m_grid || !m_db) return;
  CommitEdit();
  m_db->FlushRecord();
  if (m_db->IsCardMode()) {
    Warn(u"カードモード中は処理出来ません。");
    return;
  }
  CMyDB* data = GetCardDataSheet(1);
  if (!data) return;
  if (data->GetFieldRow() < 0) {
    Warn(u"カード連携先がフィールド定義されている必要があります。");
    return;
  }
  if (plat::ShowMessage(u"レコード相対位置の再番を実行します。よろしいですか？", plat::kCaptionConfirm,
                        plat::PromptIcon::Question, plat::PromptButtons::YesNo) != plat::IDYES) {
    return;
  }
  int count = 0;
  {
    WaitCursor wait;
    struct Rewrite {
      int column, row;
      std::u16string text;
    };
    // Read first: storing a cell moves the read cursor the scan depends on.
    std::vector<Rewrite> rewrites;
    std::map<std::u16string, int> seen;
    // Rows are scanned from the top and each row's cells in read order, so the numbering follows
    // that order across the whole sheet.
    for (int row = 0; row < m_db->GetStoredRowCount(); ++row) {
      int column = 0;
      for (const uint8_t* item = m_db->BeginRead(0, row, 0); item; item = m_db->ReadNext(), ++column) {
        const std::u16string text = m_db->ReadText();
        if (CMyDB::ParseFieldRef(data, text.c_str(), nullptr, nullptr) < 0) continue;
        // Example: a first "{Name,5}" becomes "{Name}", a second "{Name}" becomes "{Name,2}", a
        // third "{Name}x" becomes "{Name,3}x". Heads are map keys, so they must match exactly,
        // case included.
        const size_t end = text.find_first_of(u",}");
        const std::u16string head = text.substr(0, end);
        const int k = ++seen[head];
        std::u16string ref = head;
        if (k > 1) {
          ref += u',';
          ref += plat::FromUtf8(std::to_string(k));
        }
        // What followed the reference stays with it.
        ref += text.substr(text.find(u'}', end));
        rewrites.push_back({column, row, ref});
      }
    }
    // Every reference found is stored again, unchanged ones too, so count is the number of stores
    // that succeeded, not of texts that changed.
    for (const Rewrite& w : rewrites) {
      if (m_db->SetCellText(w.column, w.row, w.text.c_str(), 0) < 0) continue;
      ++count;
    }
  }
  UpdateScrollRanges();
  Redraw(0);
  if (count > 0) {
    plat::ShowMessage(plat::FromUtf8(std::to_string(count)) + u"件、更新しました。", plat::kCaptionConfirm,
                      plat::PromptIcon::Information);
  } else {
    plat::ShowMessage(u"更新対象はありませんでした。", plat::kCaptionConfirm, plat::PromptIcon::Information);
  }
}
