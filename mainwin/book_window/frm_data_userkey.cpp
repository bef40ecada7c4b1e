// User-defined keys of the book window: the assignment dialog from the options menu and the
// commands Ctrl(+Shift)+1..9 carry out.
#include <QAction>
#include <QApplication>
#include <cstdint>

#include "core/db.h"
#include "core/global.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "mainwin/book_window/colour_presets.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/start/frm_main.h"
#include "mainwin/dialogs/frm_user_key.h"
#include "book/core_util.h"
#include "objects/obj_syori.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/canvas.h"

namespace {

// The line style of bits 4-5 of a border code: 1 for 01, 2 for 10, none for 00 and 11.
uint8_t BorderStyle(int32_t code) {
  const int bits = (code >> 4) & 3;
  return bits == 1 ? 1 : bits == 2 ? 2 : 0;
}

// How a format code reaches the grid view: a call of ApplyFormat (kind, value, colour, edges) or
// of ApplyBorder (border set); none for an unassigned code.
struct FormatCall {
  bool valid = false;
  bool border = false;
  int kind = 0;
  uint8_t value = 0;
  int32_t colour = 0;
  uint8_t edges[4] = {};
  // Alignment codes carry a second call for the vertical part.
  int secondKind = 0;
  uint8_t secondValue = 0;
};

FormatCall FormatFor(int32_t code) {
  FormatCall f;
  auto format = [&](int kind, uint8_t value) {
    f.valid = true;
    f.kind = kind;
    f.value = value;
  };
  if (code == 100) format(10, 0);
  else if (code == 101) format(11, 1);
  else if (code == 102) format(10, 30);
  else if (code == 103) format(10, 52);
  else if (code == 175) format(3, 0);
  else if (code >= 176 && code <= 191) {
    static constexpr uint8_t kHorz[4] = {0, 1, 3, 2};
    static constexpr uint8_t kVert[4] = {0, 4, 12, 8};
    const int h = code & 3, v = (code >> 2) & 3;
    if (h) format(3, kHorz[h]);
    if (v) {
      if (f.valid) {
        f.secondKind = 4;
        f.secondValue = kVert[v];
      } else {
        format(4, kVert[v]);
      }
    }
  } else if (code >= 192 && code <= 319) {
    const uint8_t style = BorderStyle(code);
    int highest = -1;
    for (int e = 0; e < 4; ++e) {
      if (code & (1 << e)) {
        f.edges[e] = style;
        highest = e;
      }
    }
    if (code <= 255) format(5, 0);
    else if (highest >= 0) format(100 + highest, 0);
  } else if (code == 320) format(9, 0);
  else if (code >= 321 && code <= 335) {
    format(2, 0);
    f.colour = colour_presets::kBack[code - 320];
  } else if (code == 340) format(8, 0);
  else if (code >= 341 && code <= 347) {
    format(1, 0);
    f.colour = colour_presets::kText[code - 340];
  } else if (code >= 350 && code <= 353) {
    f.valid = true;
    f.border = true;
    f.value = code <= 351 ? 1 : 3;
    f.edges[0] = (code & 1) ? 1 : 0;  // inside cleared
  }
  return f;
}

}  // namespace

void TfrmData::mnuOptionUserKeyClick() {
  TfrmUserKey dialog(m_main->Global(), this);
  RunDialog(dialog);
}

int TfrmData::ApplyUserKeyFormat(int32_t code) {
  CommitEdit();
  // With objects selected a cell format would land on cells the user is not looking at.
  SyncObjectList();
  if (ObjectController().CountSelected() > 0) {
    mainwin_core::Warn(u"オブジェクト選択中です。");
    return -1;
  }
  const FormatCall f = FormatFor(code);
  if (!f.valid) return -2;
  DropCopySource(0);
  ObjectController().ClearCopy();
  int result;
  {
    plat::Canvas dc(m_grid->Front());
    CMyKavDraw& view = m_grid->View();
    if (f.border) {
      result = view.ApplyBorder(dc, f.value, f.edges[0]);
    } else {
      result = view.ApplyFormat(dc, f.kind, f.value, f.colour, nullptr, f.edges);
      if (result >= 0 && f.secondKind) result = view.ApplyFormat(dc, f.secondKind, f.secondValue, 0, nullptr, f.edges);
    }
  }
  if (result >= 0) SetModifiedMark(1);
  UpdateScrollRanges();
  Redraw(0);
  return 0;
}

int TfrmData::RunUserKey(int32_t code) {
  if (!m_grid || !m_db) return -1;
  if (code >= 1 && code <= 7) {
    if (code == 1) {
      ToggleToolPalette();
    } else if (code == 2) {
      mnuOptionUserKeyClick();
    } else {
      SelectSheet(code - 3, 0);
    }
    return 0;
  }
  if (code >= 50 && code <= 55) {
    menuEditChgUpperCaseClick(code - 49);
    return 0;
  }
  if (code >= 100 && code <= 599) {
    const int result = ApplyUserKeyFormat(code);
    if (result != -2) return result;
  } else if (code >= 1000) {
    const std::u16string name(plat::View(m_main->Global()->GetUserKeyMacroName(code)));
    if (!name.empty()) {
      RunMacro(name.c_str(), 0, -1);
      return 0;
    }
  }
  mainwin_core::Warn(code == -1 ? u"使用出来ないユーザー定義キーです。" : u"ユーザー定義キーに機能が割り当てられていません。");
  return -1;
}
