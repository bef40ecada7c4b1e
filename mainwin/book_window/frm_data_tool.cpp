// The tool panel at the left of the book window: the button strip above it, the palette paint box,
// collapsing and expanding, and what a press on a palette cell does.
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <functional>

#include "core/db.h"
#include "core/global.h"
#include "gridview/kav_draw.h"
#include "mainwin/book_window/book_grid.h"
#include "mainwin/book_window/colour_presets.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_grid.h"
#include "mainwin/book_window/frm_data_obj.h"
#include "mainwin/start/frm_main.h"
#include "mainwin/book_window/tool_palette.h"
#include "platform/ui/canvas.h"

namespace {

constexpr int kCollapsedWidth = 12;
constexpr int kPanelWidth = ToolPalette::kWidth + 2;
constexpr int kStripHeight = 18;
// Attribute codes of the selected drawing objects (CMyObjSyori::SetSelectedProp).
constexpr int kObjPropPenColor = 1;
constexpr int kObjPropBackColor = 2;
constexpr int kObjPropHAlign = 9;
constexpr int kObjPropVAlign = 10;

// A panel that paints through a function and hands presses to another.
class PaintPanel : public QWidget {
 public:
  PaintPanel(std::function<void(QPainter&, const QRect&)> paint, std::function<void(int)> press, QWidget* parent)
      : QWidget(parent), m_paint(std::move(paint)), m_press(std::move(press)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    m_paint(p, rect());
  }
  void mousePressEvent(QMouseEvent* e) override { m_press(int(e->position().x())); }
  void mouseMoveEvent(QMouseEvent*) override { setCursor(Qt::ArrowCursor); }

 private:
  std::function<void(QPainter&, const QRect&)> m_paint;
  std::function<void(int)> m_press;
};

// The strip above the palette: hide, back to the remembered sheet, first sheet, sheet list.
void PaintStrip(QPainter& p, const QRect& r) {
  p.fillRect(r, QColor(0xE8, 0xE8, 0xE8));
  struct Part {
    int left, right;
    const char* text;
  };
  const Part parts[] = {{0, 18, "◀"}, {19, 33, "↩"}, {34, 51, "|◀"}, {52, r.width() - 1, "☰"}};
  QFont f = p.font();
  f.setPixelSize(10);
  p.setFont(f);
  for (const Part& part : parts) {
    const QRect box(part.left, 0, part.right - part.left, r.height() - 1);
    p.setPen(QColor(0x90, 0x90, 0x90));
    p.drawRect(box);
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, QString::fromUtf8(part.text));
  }
}

}  // namespace

void TfrmData::BuildToolPanel(QHBoxLayout* row) {
  pan_Tool = new PaintPanel(
      [this](QPainter& p, const QRect& r) {
        p.fillRect(r, palette().color(QPalette::Window));
        if (!m_toolShown) {
          p.setPen(Qt::black);
          p.drawText(QRect(0, kStripHeight, r.width(), 20), Qt::AlignCenter, QStringLiteral(">"));
        }
      },
      [this](int) {
        if (!m_toolShown) pan_ToolClick();
      },
      nullptr);
  pan_Tool->setObjectName(QStringLiteral("pan_Tool"));
  pan_Tool->setFixedWidth(kPanelWidth);
  auto* v = new QVBoxLayout(pan_Tool);
  v->setContentsMargins(1, 0, 1, 0);
  v->setSpacing(2);
  pan_ToolBt = new PaintPanel(
      [this](QPainter& p, const QRect& r) {
        p.fillRect(r, QColor(0xE8, 0xE8, 0xE8));
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, m_toolShown ? QStringLiteral("CLS") : QStringLiteral(">"));
      },
      [this](int) { pan_ToolClick(); }, pan_Tool);
  pan_ToolBt->setObjectName(QStringLiteral("pan_ToolBt"));
  pan_ToolBt->setFixedHeight(kStripHeight);
  img_ToolBt = new PaintPanel(PaintStrip, [this](int x) { img_ToolBtMouseDown(x); }, pan_ToolBt);
  img_ToolBt->setObjectName(QStringLiteral("img_ToolBt"));
  img_ToolBt->setGeometry(0, 0, ToolPalette::kWidth, kStripHeight);
  pai_Tool = new ToolPalette(
      [this](Qt::MouseButton b, int shift, int x, int y) { pai_ToolMouseDown(b, shift, x, y); },
      [this] { pai_ToolMouseMove(); }, pan_Tool);
  v->addWidget(pan_ToolBt);
  v->addWidget(pai_Tool);
  v->addStretch();
  row->addWidget(pan_Tool);
}

bool TfrmData::IsToolPanelShown() const { return m_toolShown; }

int TfrmData::GetPaletteMode() const { return pai_Tool->GetMode(); }

void TfrmData::SetPaletteMode(int mode) {
  pai_Tool->SetMode(mode);
  ShowPaletteMarks();
}

void TfrmData::ShowPaletteMarks() {
  if (m_toolShown && GetPaletteMode() == ToolPalette::kFormatMode) {
    pai_Tool->ShowLineStyleMark(m_lineStyle);
  } else {
    pai_Tool->HideMarks();
  }
}

void TfrmData::LayoutToolPanel() {
  if (m_toolShown) {
    m_toolShown = false;
    pai_Tool->hide();
    ShowPaletteMarks();
    img_ToolBt->hide();
    pan_Tool->setFixedWidth(kCollapsedWidth);
    pan_ToolBt->setFixedWidth(kCollapsedWidth);
  } else {
    m_toolShown = true;
    pai_Tool->show();
    img_ToolBt->show();
    pan_Tool->setFixedWidth(kPanelWidth);
    pan_ToolBt->setFixedWidth(ToolPalette::kWidth);
    ShowPaletteMarks();
  }
  PlaceCardControls();
  pan_Tool->update();
  pan_ToolBt->update();
}

void TfrmData::ToggleToolPalette() {
  LayoutToolPanel();
  // The grid area takes the room the panel gave up or needs, then repaints in full.
  if (QLayout* l = centralWidget()->layout()) l->activate();
  if (!m_grid) return;
  m_grid->ResizeView(pai_Grid->width(), pai_Grid->height());
  m_grid->Render(scr_Bottom->value(), scr_Right->value(), 1);
  pai_Grid->update();
}

void TfrmData::pan_ToolClick() {
  if (!m_toolShown) ToggleToolPalette();
}

void TfrmData::pai_ToolMouseMove() { m_mousePlace = 2; }

void TfrmData::img_ToolBtMouseDown(int x) {
  CommitEdit();
  if (x <= 18) {
    ToggleToolPalette();
  } else if (x <= 33) {
    SelectSheet(2, 0);
  } else if (x <= 51) {
    SelectSheet(1, 0);
  } else {
    SelectSheet(0, 0);
  }
}

void TfrmData::pai_ToolMouseDown(Qt::MouseButton, int, int x, int y) {
  CommitEdit();
  const int previous = m_paletteButton;
  m_paletteButton = -1;
  if (x < 0 || y < 0) return;
  const int col = x / ToolPalette::kCell, row = y / ToolPalette::kCell;
  if (col >= ToolPalette::kColumns) return;
  const int mode = GetPaletteMode();
  if (mode == ToolPalette::kCardMode) {
    CardPaletteClick(col, row);
  } else if (row == 0) {
    // The switch row: the left half is the format palette, the right half the object palette.
    SetPaletteMode(col <= 1 ? ToolPalette::kFormatMode : ToolPalette::kObjectMode);
  } else if (mode == ToolPalette::kFormatMode) {
    FormatPaletteClick(col, row, previous);
  } else if (row < 6) {
    ObjectPaletteClick(col, row);
  } else {
    SymbolPaletteClick(col, row);
  }
}

void TfrmData::FormatPaletteClick(int col, int row, int previous) {
  if (!m_grid || !m_db) return;
  SyncObjectList();
  CMyObjSyori& syori = ObjectController();
  // Alignment, colours and the font go to the selected drawing objects while there are any.
  const bool objects = syori.CountSelected() > 0;
  bool objectsChanged = false;
  uint8_t edges[4] = {};
  // A format change of the selected cells: one undo step, the book marked modified.
  auto apply = [&](int kind, uint8_t value, int32_t colour = 0) {
    RunStructureCommand([&](CMyKavDraw& v, plat::Canvas& dc) {
      return v.ApplyFormat(dc, kind, value, colour, nullptr, edges);
    });
  };
  auto applyToObjects = [&](int code, int value) {
    DropCopySource(0);
    syori.ClearCopy();
    syori.SetSelectedProp(code, value);
    objectsChanged = true;
  };
  switch (row) {
    case 2:
      if (col == 0) {
        apply(kFormatDisplayType, 0);
      } else if (col == 1) {
        if (!objects) apply(kFormatThousandsSep, 1);
      } else {
        const EditLayout* layout = m_grid->View().GetEditLayout();
        const CellFormat* format = layout ? layout->format : nullptr;
        const int places = format && format->displayType == 21 ? format->displayParam : 0;
        if (col == 2 ? places >= 5 : places <= 0) return;
        edges[0] = uint8_t(col == 2 ? places + 1 : places - 1);
        // Number cells show their values with the new decimals once the sheet is recalculated.
        RunStructureCommand([&](CMyKavDraw& v, plat::Canvas& dc) {
          const int r = v.ApplyFormat(dc, kFormatDisplayType, 21, 0, nullptr, edges);
          if (r >= 0) m_db->RecalcAll();
          return r;
        });
        m_paletteButton = col;
      }
      break;
    case 3:
      if (col <= 1) apply(kFormatDisplayType, col == 0 ? 30 : 52);
      break;
    case 4: {
      // Left, centre, right, automatic; automatic is left for objects.
      static constexpr uint8_t kHorizontal[4] = {1, 3, 2, 0};
      static constexpr int kObjectHorizontal[4] = {0, 1, 2, 0};
      if (objects) {
        applyToObjects(kObjPropHAlign, kObjectHorizontal[col]);
      } else {
        apply(kFormatHAlign, kHorizontal[col]);
      }
      break;
    }
    case 5: {
      static constexpr uint8_t kVertical[3] = {4, 12, 8};
      if (col > 2) break;
      if (objects) {
        applyToObjects(kObjPropVAlign, col);
      } else {
        apply(kFormatVAlign, kVertical[col]);
      }
      break;
    }
    case ToolPalette::kLineStyleRow:
      if (col <= 1) {
        m_lineStyle = col == 0 ? 1 : 3;
        pai_Tool->ShowLineStyleMark(m_lineStyle);
      }
      break;
    case 8: {
      // Left, top, bottom, right; pressing the same edge again at once takes it off.
      static constexpr int kEdge[4] = {0, 1, 3, 2};
      const int edge = kEdge[col];
      if (previous != col) {
        edges[edge] = uint8_t(m_lineStyle);
        m_paletteButton = col;
      }
      apply(100 + edge, 0);
      break;
    }
    case 9:
      if (col == 1 || col == 2) {
        RunStructureCommand([&](CMyKavDraw& v, plat::Canvas& dc) {
          return v.ApplyBorder(dc, uint8_t(m_lineStyle), col == 2 ? 1 : 0);
        });
      } else {
        for (uint8_t& e : edges) e = col == 0 ? uint8_t(m_lineStyle) : 0;
        apply(kFormatBorders, 0);
      }
      break;
    case 10:
    case 15: {
      if (row == 15 && col == 3) {
        if (objects) {
          ChooseObjectFont();
          Redraw(0);
        } else {
          ChooseCellFont();
        }
        break;
      }
      if (col != 2) break;
      int32_t colour = row == 10 ? 0xFFFFFF : 0;
      if (!pai_Tool->ChooseColor(colour)) break;
      if (objects) {
        applyToObjects(row == 10 ? kObjPropBackColor : kObjPropPenColor, colour);
      } else {
        apply(row == 10 ? kFormatBackColor : kFormatTextColor, 0, colour);
      }
      break;
    }
    case 19: {
      // Block arrow, line with an arrow head, shape with text, picture.
      static constexpr int kKinds[4] = {kObjBlockArrow, kObjLine, kObjCallout, kObjImage};
      ArmObject(kKinds[col], 0, 0);
      break;
    }
    case 20:
      // Rectangle and ellipse, frame only (type 1) and as text boxes (type 0).
      ArmObject(kObjTextBox, col % 2, col < 2 ? 1 : 0);
      break;
    default:
      // The default colours (index 0) are cell formats only; the swatches go to the objects too.
      if (row >= 11 && row <= 14) {
        const int index = (row - 11) + 4 * col;
        if (index == 0) {
          apply(kFormatResetBackColor, 0);
        } else if (objects) {
          applyToObjects(kObjPropBackColor, colour_presets::kBack[index]);
        } else {
          apply(kFormatBackColor, 0, colour_presets::kBack[index]);
        }
      } else if (row >= 16 && row <= 17) {
        const int index = (row - 16) + 2 * col;
        if (index == 0) {
          apply(kFormatResetTextColor, 0);
        } else if (objects) {
          applyToObjects(kObjPropPenColor, colour_presets::kText[index]);
        } else {
          apply(kFormatTextColor, 0, colour_presets::kText[index]);
        }
      }
      break;
  }
  if (objectsChanged) {
    // The objects are stored only with the book: unmarked, the change would be lost at close.
    SetModifiedMark(1);
    Redraw(0);
  }
}
