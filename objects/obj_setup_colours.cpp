// TfrmObjSetup: the colour list, editing and resetting presets, and the font.
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include "core/global.h"
#include "objects/obj_setup.h"
#include "platform/base/prompt.h"
#include "platform/ui/canvas.h"
#include "platform/ui/font_choice.h"

namespace {
// The colour list shows entry 0 as "unchanged" and entries 1 to 14 as preset swatches. Their pen
// and fill come from m_back and m_pen, or from m_pen2 alone while the frame-only style is chosen.
// A preset edit runs through the installed colour chooser. When m_options is set, the result is
// written both to the dialog's table and to the options, so it survives a cancel. After each
// preset change RepaintColours rebuilds every icon, and cbo_BackColorChange enables the reset
// button only while the current preset differs from its default.
bool SystemColour(QWidget* owner, uint32_t initial, uint32_t* chosen) {
  QColor c = QColorDialog::getColor(plat::ToQColor(initial), owner);
  if (!c.isValid()) return false;
  *chosen = plat::ToColorRef(c.rgb());
  return true;
}

TfrmObjSetup::ColourChooser g_colour = SystemColour;
}  // namespace

// A null chooser restores the system dialog instead of leaving g_colour null, because
// lbl_BackColorClick calls it unchecked.
void TfrmObjSetup::SetColourChooser(ColourChooser colour) { g_colour = colour ? colour : SystemColour; }

void TfrmObjSetup::cbo_BackColorDrawItem(plat::Canvas& dc, int index, const plat::Rect& r) {
  dc.FillRect(r, 0xFFFFFF);
  if (index == 0) {
    dc.SetBkMode(plat::BkMode::Transparent);
    dc.SetTextColor(0);
    dc.TextOut(r.left + 2, r.top + 1, u"未変更");
    return;
  }
  // Indexes outside 1 to 14 get only the white field, although the tables have 17 slots.
  if (index < 1 || index > 14) return;
  uint32_t pen = m_frameOnly ? m_pen2[index] : m_pen[index];
  uint32_t brush = m_frameOnly ? m_pen2[index] : m_back[index];
  dc.SelectPen(plat::PenStyle::Solid, 1, pen);
  dc.SelectBrush(brush);
  // In RepaintColours's 48 by 14 image the swatch spans x 2 to 30 and y 1 to 13.
  dc.Rectangle({r.left + 2, r.top + 1, r.left + 30, r.bottom - 1});
}

void TfrmObjSetup::RepaintColours() {
  // The list shows each entry's drawing as its icon.
  for (int i = 0; i < cbo_BackColor->count(); ++i) {
    QImage image = plat::MakeBackBuffer(48, 14);
    {
      // The canvas is scoped so it is finished with the image before the image becomes a pixmap.
      plat::Canvas dc(image);
      cbo_BackColorDrawItem(dc, i, {0, 0, 48, 14});
    }
    cbo_BackColor->setItemIcon(i, QIcon(QPixmap::fromImage(image)));
  }
}

bool TfrmObjSetup::PresetChanged(int i) const {
  // Frame-only compares pen2 alone; otherwise a change of either back or pen counts.
  if (m_frameOnly) return m_pen2[i] != CMyGlobal::GetObjSelPen2ColorDefault(i);
  return m_back[i] != CMyGlobal::GetObjSelBackColorDefault(i) || m_pen[i] != CMyGlobal::GetObjSelPenColorDefault(i);
}

void TfrmObjSetup::cbo_BackColorChange() {
  int i = cbo_BackColor->currentIndex();
  cmd_CrClear->setEnabled(i >= 1 && i <= 14 && PresetChanged(i));
}

void TfrmObjSetup::lbl_BackColorClick(int tag) {
  int i = cbo_BackColor->currentIndex();
  if (i < 1 || i > 14) {
    plat::Beep();
    return;
  }
  // Tag 0 always edits m_back, even in frame-only mode; any other tag edits the pen table of the
  // current style.
  uint32_t* table = tag == 0 ? m_back : m_frameOnly ? m_pen2 : m_pen;
  // chosen starts as the current value, so a chooser that returns true without writing keeps it.
  uint32_t chosen = table[i];
  if (!g_colour(this, table[i], &chosen)) return;
  table[i] = chosen;
  if (m_options) {
    if (table == m_back) {
      m_options->SetObjSelBackColor(i, chosen);
    } else if (table == m_pen2) {
      m_options->SetObjSelPen2Color(i, chosen);
    } else {
      m_options->SetObjSelPenColor(i, chosen);
    }
  }
  RepaintColours();
  cbo_BackColorChange();
}

void TfrmObjSetup::cmd_CrClearClick() {
  int i = cbo_BackColor->currentIndex();
  if (i < 1 || i > 14) {
    plat::Beep();
    return;
  }
  if (plat::ShowMessage(u"選択中の色の設定を初期に戻します。\nよろしいですか？", plat::kCaptionConfirm,
                        plat::PromptIcon::Question, plat::PromptButtons::YesNo, plat::IDNO) != plat::IDYES)
    return;
  // Each reset touches the same tables that PresetChanged compares for this style.
  if (m_frameOnly) {
    m_pen2[i] = CMyGlobal::GetObjSelPen2ColorDefault(i);
    if (m_options) m_options->SetObjSelPen2Color(i, m_pen2[i]);
  } else {
    m_pen[i] = CMyGlobal::GetObjSelPenColorDefault(i);
    m_back[i] = CMyGlobal::GetObjSelBackColorDefault(i);
    if (m_options) {
      m_options->SetObjSelPenColor(i, m_pen[i]);
      m_options->SetObjSelBackColor(i, m_back[i]);
    }
  }
  RepaintColours();
  cbo_BackColorChange();
}

void TfrmObjSetup::cbo_StyleChange() {
  m_frameOnly = cbo_Style->currentIndex() == 1 ? 1 : 0;
  lbl_BackColor->setVisible(!m_frameOnly);
  RepaintColours();
  // The list returns to entry 0 and reset is disabled, because the style switch changes which
  // table an entry means.
  cbo_BackColor->setCurrentIndex(0);
  cmd_CrClear->setEnabled(false);
}

void TfrmObjSetup::ChooseFont() {
  // The dialog works on copies, so a cancelled or refused choice leaves the kept font and colour
  // as they were.
  plat::LogFontW font = m_font;
  uint32_t colour = m_fontColor;
  if (!plat::ChooseFont(this, font, &colour)) return;
  if (font.Face().empty()) {
    plat::ShowMessage(u"フォント名がありません。", plat::kCaptionWarning, plat::PromptIcon::Warning);
    return;
  }
  m_font = font;
  m_fontColor = colour;
  m_fontChanged = 1;
}
