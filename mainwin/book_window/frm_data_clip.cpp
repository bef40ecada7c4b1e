// The book window's copy, cut and paste commands: text on the clipboard, the internal copy of a
// range between sheets, and the clipboard of the open cell editor.
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScrollBar>
#include <string>

#include "core/db.h"
#include "core/global.h"
#include "gridview/kav_draw.h"
#include "gridview/my_edit.h"
#include "mainwin/book_window/book_grid.h"
#include "book/main_core.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_grid.h"
#include "mainwin/start/frm_main.h"
#include "platform/base/clipboard.h"
#include "platform/base/prompt.h"
#include "platform/ui/canvas.h"

namespace {

// The copied text is UTF-16, so CopyRange compares twice its character count with this: 2,500,000
// characters (5,000,000 bytes) still go on the clipboard, while 2,500,001 (5,000,002 bytes) are
// refused with a warning.
constexpr int kClipboardCopyLimit = 5000001;   // bytes of a copy put on the clipboard
// PasteClipboardText refuses a text whose size is at or above this, so at most 5,000,000
// characters are pasted.
constexpr int kClipboardPasteLimit = 5000001;  // characters of a pasted text
// CopyEditorText refuses a selection longer than this and returns -2.
constexpr int kEditorCopyLimit = 1000000;
// PasteEditorText refuses a paste when the editor's current length plus the pasted length would
// exceed this.
constexpr int kEditorTextLimit = 2000;

// The text this program last put on the clipboard. While the clipboard still holds it, no other
// program has copied since, and a paste may use the internal copy source.
std::u16string& LastPutText() {
  // A function-local static, so every window using this code compares against the same text; it is
  // set only after SetText succeeds.
  static std::u16string text;
  return text;
}

bool OwnsClipboard() {
  std::u16string now;
  // A clipboard read that fails counts as not owning, whatever LastPutText holds.
  return plat::CurrentClipboard().GetText(now) == 0 && now == LastPutText();
}

bool ClipboardHasPicture() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  // Without a clipboard or mime data, no picture is reported.
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  return data && data->hasImage();
}

void Caution(const char16_t* text) {
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
}

}  // namespace

// Once another program has copied, activating the window forgets the internal copy source and
// repaints to remove its mark.
void TfrmData::FormMouseActivate() {
  if (m_main->Core().GetCopySource() && !OwnsClipboard()) DropCopySource(1);
}

// With redraw 1, this repaints only when a mark was visible and a grid exists. With 0, the caller
// repaints.
void TfrmData::DropCopySource(int redraw) {
  CMyMainCore& core = m_main->Core();
  CMyDB* source = core.GetCopySource();
  if (!source) return;
  const bool marked = source->HasCopyMark();
  source->ClearCopyMark();
  core.SetCopySource(nullptr);
  if (redraw == 1 && marked && m_grid) {
    UpdateScrollRanges();
    m_grid->Render(scr_Bottom->value(), scr_Right->value(), 0);
    pai_Grid->update();
  }
}

// cut 1 copies as a cut. textOnly 1 puts only the text on the clipboard and keeps no internal
// source. kind picks the separator and quoting through DecodeCopyKind, and an unknown kind does
// nothing.
void TfrmData::CopyRange(int cut, int textOnly, int kind) {
  if (!m_grid || !m_db) return;
  // An open edit is stored first, so that the copy sees the cell's new text.
  CommitEdit();
  CMyGlobal* global = m_main->Global();
  int comma = 0, quote = 0;
  if (!CMyKavDraw::DecodeCopyKind(kind, global && global->GetCpDblRetOnly(), &comma, &quote)) return;
  CMyKavDraw& view = m_grid->View();
  // Another sheet's mark is no longer the copy source.
  if (m_main->Core().GetCopySource() != m_db) DropCopySource(0);
  // The first call, with no buffer, only measures. The second fills a buffer one longer, for the
  // terminator, which is then trimmed.
  const int length = view.CopySelectionText(comma, quote, nullptr, cut);
  // The internal source is kept even when the text is too large for the clipboard.
  m_main->Core().SetCopySource(m_db);
  if (2LL * length > kClipboardCopyLimit) {
    Caution(u"5Mバイト以上なのでクリップボードにはコピーしません。");
  } else if (length > 0) {
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    view.CopySelectionText(comma, quote, text.data(), cut);
    text.resize(static_cast<size_t>(length));
    if (plat::CurrentClipboard().SetText(text) == 0) LastPutText() = text;
  }
  // A text-only copy forgets the source at once, and the render below removes its mark.
  if (textOnly == 1) DropCopySource(0);
  m_grid->Render(scr_Bottom->value(), scr_Right->value(), 0);
  pai_Grid->update();
}

// Callers pass kind 0 for the plain paste, 1, 2, 3 or 9 for a parse mode, and 8 for the transposed
// item. Kinds 10 and above only paste a picture.
void TfrmData::PasteClipboard(int kind, int transposed) {
  if (!m_grid || !m_db) return;
  CommitEdit();
  CMyMainCore& core = m_main->Core();
  if (core.GetCopySource() && !OwnsClipboard()) DropCopySource(0);
  const int cardMode = m_db->IsCardMode() ? 1 : 0;
  // For example, Ctrl+V gives kind 0: a live source on a sheet that is not in card mode is pasted
  // internally. Ctrl+Shift+V drops the source first, so the clipboard text is pasted.
  if (core.GetCopySource() && kind <= 0 && !cardMode) {
    PasteCopySource(0);
  } else {
    // Card mode never pastes internally.
    if (cardMode) DropCopySource(1);
    std::u16string probe;
    // This read only tests whether there is text; PasteClipboardText reads the text again.
    if (plat::CurrentClipboard().GetText(probe) != 0) {
      // Without text, a picture becomes an image object; only the plain pastes take one.
      if (!ClipboardHasPicture() || (kind != 0 && kind != 10)) {
        plat::Beep();
        return;
      }
      PasteClipboardImage();
      UpdateStatusBar(0);
      return;
    }
    if (kind > 9) {
      plat::Beep();
      return;
    }
    // Kind 8 and any kind at or below 0 fall to the default, where the option decides the mode.
    int mode = kParseTabQuoted;
    switch (kind) {
      case 1: mode = kParseComma; break;
      case 2: mode = kParseTabQuoted; break;
      case 3: mode = kParseTabPlain; break;
      case 9: mode = kParseTab; break;
      default: {
        CMyGlobal* global = m_main->Global();
        mode = global && global->GetCpDblRetOnly() ? kParseTab : kParseTabQuoted;
      }
    }
    PasteClipboardText(mode, transposed, cardMode);
  }
  UpdateStatusBar(0);
}

void TfrmData::PasteClipboardText(int mode, int transposed, int cardMode) {
  std::u16string text;
  // An empty or unreadable clipboard beeps and pastes nothing.
  if (CMyKavDraw::ReadClipboardText(&text) != 0 || text.empty()) {
    QApplication::beep();
    return;
  }
  if (static_cast<long long>(text.size()) >= kClipboardPasteLimit) {
    Caution(u"サイズをオーバーしました。5Mバイト以上の貼り付けはできません。");
    return;
  }
  CMyKavDraw& view = m_grid->View();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const int r = transposed == 1 ? view.PasteTextTransposed(mode, text.c_str(), cardMode)
                                : view.PasteText(mode, text.c_str(), cardMode);
  QGuiApplication::restoreOverrideCursor();
  // A negative result leaves the modified mark alone, but the grid is still redrawn.
  if (r >= 0) SetModifiedMark(1);
  UpdateScrollRanges();
  m_grid->Render(scr_Bottom->value(), scr_Right->value(), 0);
  pai_Grid->update();
}

void TfrmData::PasteCopySource(int mode) {
  CMyDB* source = m_main->Core().GetCopySource();
  if (!source) return;
  // Read before the paste, which can change the source's marks.
  const bool cut = source->IsCutMark();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const int r = m_grid->View().PasteInternal(source, mode);
  QGuiApplication::restoreOverrideCursor();
  if (r == 0) SetModifiedMark(1);
  // A cut is pasted once: the sheet keeps its mark on the moved block, but the window forgets
  // it, so that a second paste cannot move the block again.
  if (!source->HasCopyMark() || (cut && r == 0)) DropCopySource(0);
  UpdateScrollRanges();
  m_grid->Render(scr_Bottom->value(), scr_Right->value(), 1);
  pai_Grid->update();
}

// Returns 0 when copied, -1 when nothing is selected and -2 when over the limit. Ctrl+X deletes
// the selection only on 0.
int TfrmData::CopyEditorText() {
  std::u16string selected;
  const int length = m_edit->GetSelText(&selected);
  if (length <= 0) return -1;
  if (length > kEditorCopyLimit) {
    Caution(u"サイズをオーバーしました。1Mバイト以上のコピーはできません。");
    return -2;
  }
  if (plat::CurrentClipboard().SetText(selected) == 0) LastPutText() = selected;
  return 0;
}

void TfrmData::PasteEditorText() {
  std::u16string text;
  if (CMyKavDraw::ReadClipboardText(&text) != 0 || text.empty()) {
    QApplication::beep();
    return;
  }
  // The sum is taken in long long, so a huge paste cannot overflow it.
  if (m_edit->GetTextLength() + static_cast<long long>(text.size()) > kEditorTextLimit) {
    Caution(u"文字数が最大数を超えるため貼り付け出来ません。");
    return;
  }
  m_edit->InsertText(text);
}

// Tag 1 cuts and any other tag copies. The row menu shares this.
void TfrmData::mnusColCopyClick(int tag) { CopyRange(tag == 1 ? 1 : 0, 0, 0); }

void TfrmData::mnusRowCopyClick(int tag) { mnusColCopyClick(tag); }

// Tag 0 is the normal copy, which keeps the internal source. Any other tag copies text only, in
// the copy kind given by the tag.
void TfrmData::mnusCellCopyClick(int tag) { CopyRange(0, tag != 0 ? 1 : 0, tag); }

void TfrmData::mnusPasteClick(int tag) {
  // Any tag but 0 forgets the internal source first, so only tag 0 can paste internally.
  if (tag != 0) DropCopySource(1);
  if (tag == kPasteTabTransposed) {
    PasteClipboard(8, 1);
    return;
  }
  PasteClipboard(tag == kPasteTabByOption ? 0 : tag, 0);
}

void TfrmData::mnusClearClick() {
  if (!m_grid || !m_db) return;
  CommitEdit();
  // A non-negative result means cells were cleared.
  if (m_grid->View().ClearSelectedText() >= 0) SetModifiedMark(1);
  Redraw(0);
}
