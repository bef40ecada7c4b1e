// The column tools of the edit and data menus: joining, splitting, comparing, grouping and
// measuring columns into new columns right of the selection. The grid view does the work and
// shows its own refusals.
#include <string>

#include "gridview/kav_draw.h"
#include "mainwin/book_window/frm_data.h"

namespace {

// The separator of the union and split items; the asked one (Tag 99) only when exactly one
// character was entered. -1 when the question was cancelled.
int SeparatorOf(TfrmData& form, int tag, bool split) {
  switch (tag) {
    case 1: return u' ';
    case 2: return 0x3000;
    case 3: return u',';
    case 99: {
      std::u16string text;
      if (form.AskInput(u"区切文字", 1, &text) != 1) return -1;
      return text.size() == 1 ? text[0] : 0;
    }
    default: return split ? u' ' : 0;
  }
}

}  // namespace

void TfrmData::mnuEditColUnionNONClick(int tag) {
  if (!m_grid || !m_db) return;
  CommitEdit();
  const int separator = SeparatorOf(*this, tag, false);
  if (separator < 0) return;
  const int skipEmpty = tag == 1 || tag == 2 ? 1 : 0;
  RunTool([&](CMyKavDraw& v) { return v.UnionColumns(static_cast<char16_t>(separator), skipEmpty); });
}

void TfrmData::mnuEditDivSpcClick(int tag) {
  if (!m_grid || !m_db) return;
  CommitEdit();
  const int separator = tag == 11 ? 0 : SeparatorOf(*this, tag, true);
  if (separator < 0) return;
  const int mode = tag == 11 ? 2 : 0;
  RunTool([&](CMyKavDraw& v) { return v.SplitColumn(static_cast<char16_t>(separator), mode); }, 1);
}

void TfrmData::mnuEditCmpClick() {
  RunTool([](CMyKavDraw& v) { return v.CompareColumns(); });
}

void TfrmData::mnuEditGroupClick() {
  RunTool([](CMyKavDraw& v) { return v.GroupColumn(); });
}

void TfrmData::mnuDataGetLenMoziiClick(int tag) {
  RunTool([tag](CMyKavDraw& v) { return v.TextLengthColumn(tag); });
}
