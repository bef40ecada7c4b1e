// The card side of the book window's tool panel: the card palette with its paging buttons, the
// page and data-sheet labels, and the card list, one line per card of the data sheet, with its
// scroll bar that shows while the pointer is at the list's left edge.
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <string>

#include "core/db.h"
#include "mainwin/frm_data.h"
#include "platform/base/text.h"
#include "platform/ui/canvas.h"

namespace {
constexpr int kCell = 21;              // palette cells are square
constexpr int kPaletteColumns = 4;
// The palette is 84 pixels wide; the panel, palette and list are 86, because cells start at x = 1
// and leave a one-pixel edge on each side.
constexpr int kPaletteWidth = kCell * kPaletteColumns;
constexpr int kCardPaletteHeight = 190;
constexpr int kLineHeight = 16;        // one card a line
constexpr int kBarZone = 16;           // the pointer this close to the left edge shows the bar
constexpr int kBarWidth = 17;
constexpr plat::ColorRef kListBack = 0xFFFFFF;
constexpr plat::ColorRef kNavy = 0x800000;
constexpr plat::ColorRef kRed = 0x0000FF;
constexpr plat::ColorRef kDarkRed = 0x000080;
constexpr plat::ColorRef kGrey = 0x808080;
constexpr plat::ColorRef kHiddenGrey = 0x969696;

// The card palette's buttons: cell, span in cells, and the glyph drawn on it.
struct PaletteButton {
  int column, row, span;
  const char* glyph;
};
// Rows 1-2 and 7-8 carry no buttons because the page and data-sheet labels are laid over them. The
// two row-3 buttons span two cells each, which CardPaletteClick reads as columns 0-1 and 2-3.
constexpr PaletteButton kButtons[] = {
    {0, 0, 1, "×"},  {0, 3, 2, "◀"}, {2, 3, 2, "▶"}, {0, 4, 1, "|◀"}, {1, 4, 1, "◁"},
    {2, 4, 1, "▷"}, {3, 4, 1, "▶|"}, {0, 6, 1, "新"},
};

// The card list is drawn with this 12-pixel Shift-JIS font at 16-pixel line spacing (kLineHeight).
plat::LogFontW ListFont() {
  plat::LogFontW font;
  font.lfHeight = 12;
  font.lfCharSet = plat::kShiftJisCharSet;
  font.SetFace(u"ＭＳ Ｐゴシック");
  return font;
}
}  // namespace

class TfrmData::CardPaletteWidget : public QWidget {
 public:
  explicit CardPaletteWidget(TfrmData* form, QWidget* parent) : QWidget(parent), m_form(form) {
    setFixedSize(kPaletteWidth + 2, kCardPaletteHeight);
    // Mouse tracking delivers moves with no button held, so m_mousePlace becomes 2 whenever the
    // pointer is over the palette.
    setMouseTracking(true);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x40, 0x40, 0x60));
    for (const PaletteButton& b : kButtons) {
      // Each cell is one pixel short in both directions, which leaves a gap between buttons. For
      // example, {2, 3, 2} gives x 43, y 63, width 41, height 20.
      const QRect cell(1 + b.column * kCell, b.row * kCell, b.span * kCell - 1, kCell - 1);
      p.fillRect(cell, palette().button());
      p.setPen(palette().buttonText().color());
      p.drawRect(cell.adjusted(0, 0, -1, -1));
      p.drawText(cell, Qt::AlignCenter, QString::fromUtf8(b.glyph));
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    // The one-pixel left edge is taken off first, and x = -1 is dropped. For example, (45, 70)
    // becomes column 44 / 21 = 2 and row 70 / 21 = 3. A click in a gap or on an empty cell still
    // maps to a cell, and CardPaletteClick filters it.
    const int x = int(e->position().x()) - 1;
    const int y = int(e->position().y());
    if (x < 0) return;
    m_form->CardPaletteClick(x / kCell, y / kCell);
  }
  // The list sets m_mousePlace to 1, so this value tells which part of the panel the pointer was
  // last over.
  void mouseMoveEvent(QMouseEvent*) override { m_form->m_mousePlace = 2; }
  // The wheel scrolls nothing while the pointer is over the palette.
  void wheelEvent(QWheelEvent* e) override { e->accept(); }

 private:
  TfrmData* m_form;
};

class TfrmData::CardListWidget : public QWidget {
 public:
  explicit CardListWidget(TfrmData* form, QWidget* parent) : QWidget(parent), m_form(form) {
    setMouseTracking(true);
    setMinimumSize(kPaletteWidth + 2, kLineHeight);
  }
  // This is the back buffer that RepaintCardList draws and pai_LinkCardMouseMove frames;
  // paintEvent only copies it to the screen.
  QImage image;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // Before the first RepaintCardList the image is null, so only the background is filled.
    if (image.isNull()) p.fillRect(rect(), plat::ToQColor(kListBack));
    else p.drawImage(0, 0, image);
  }
  // The hidden bar is kept at the full list height, and the buffer is rebuilt for the new size.
  void resizeEvent(QResizeEvent*) override {
    if (m_form->scr_LinkCard) m_form->scr_LinkCard->setGeometry(0, 0, kBarWidth, height());
    m_form->RepaintCardList();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    m_form->pai_LinkCardMouseMove(int(e->position().x()), int(e->position().y()));
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) m_form->pai_LinkCardMouseDown(int(e->position().x()), int(e->position().y()));
  }
  // Only the sign of the delta counts: each event moves one step, whatever its size, and a zero
  // delta does nothing.
  void wheelEvent(QWheelEvent* e) override {
    m_form->m_mousePlace = 1;
    const int dy = e->angleDelta().y();
    if (dy < 0) m_form->FormMouseWheelDown();
    if (dy > 0) m_form->FormMouseWheelUp();
    e->accept();
  }

 private:
  TfrmData* m_form;
};

QWidget* TfrmData::BuildCardPanel(QWidget* parent) {
  pan_CardTool = new QWidget(parent);
  pan_CardTool->setObjectName(QStringLiteral("pan_CardTool"));
  pan_CardTool->setFixedWidth(kPaletteWidth + 2);
  auto* column = new QVBoxLayout(pan_CardTool);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  pai_CardTool = new CardPaletteWidget(this, pan_CardTool);
  pai_CardTool->setObjectName(QStringLiteral("pai_CardTool"));
  column->addWidget(pai_CardTool);
  // The labels are children of the palette widget, not of the layout. Each covers two cells (41
  // pixels high) starting at the given row and stays hidden until ShowCardPalette turns card mode
  // on.
  auto label = [this](int row) {
    auto* l = new QLabel(pai_CardTool);
    l->setTextFormat(Qt::PlainText);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(pal);
    l->setGeometry(1, row * kCell, kPaletteWidth, 2 * kCell - 1);
    l->hide();
    return l;
  };
  // The page label covers rows 1-2, between the close button and the paging buttons.
  lbl_CardPage = label(1);
  lbl_CardPage->setObjectName(QStringLiteral("lbl_CardPage"));
  lbl_CardPage->setAlignment(Qt::AlignCenter);
  QFont big = lbl_CardPage->font();
  big.setPointSize(big.pointSize() + 3);
  big.setBold(true);
  lbl_CardPage->setFont(big);
  // The data-sheet label covers rows 7-8, below the row-6 button.
  lbl_CardLink = label(7);
  lbl_CardLink->setObjectName(QStringLiteral("lbl_CardLink"));
  lbl_CardLink->setWordWrap(true);
  // With stretch 1 the list takes whatever height the panel has below the 190-pixel palette. It
  // stays disabled outside card mode.
  pai_LinkCard = new CardListWidget(this, pan_CardTool);
  pai_LinkCard->setObjectName(QStringLiteral("pai_LinkCard"));
  pai_LinkCard->setEnabled(false);
  column->addWidget(pai_LinkCard, 1);
  // The bar is a child of the list and starts with the range 0..1. SetCardListScroll sets the real
  // range each time the pointer enters the left zone.
  scr_LinkCard = new QScrollBar(Qt::Vertical, pai_LinkCard);
  scr_LinkCard->setObjectName(QStringLiteral("scr_LinkCard"));
  scr_LinkCard->setRange(0, 1);
  scr_LinkCard->hide();
  // Each change of the value moves the list's first card and repaints the list.
  connect(scr_LinkCard, &QScrollBar::valueChanged, this, [this] { scr_LinkCardChange(); });
  // Without a normal palette in the panel, the panel is there only while card mode is.
  pan_CardTool->hide();
  return pan_CardTool;
}

void TfrmData::ShowCardPalette(bool on) {
  // The value 2 marks card mode; CardPaletteClick ignores every click unless m_paletteMode is 2.
  m_paletteMode = on ? 2 : 0;
  lbl_CardPage->setVisible(on);
  lbl_CardLink->setVisible(on);
  pai_LinkCard->setEnabled(on);
  // The bar is hidden on every switch and comes back only when the pointer next moves into the
  // left zone.
  scr_LinkCard->hide();
  pan_CardTool->setVisible(on);
  // The card palette takes the place of the format palette while card mode is on.
  if (pan_Tool) pan_Tool->setVisible(!on);
  // The list is painted for its new size at once, not at the next layout pass.
  if (QLayout* layout = centralWidget() ? centralWidget()->layout() : nullptr) layout->activate();
  if (!on) m_cardPage = -1;
}

QWidget* TfrmData::CardList() const { return pai_LinkCard; }

const QImage& TfrmData::CardListImage() const { return pai_LinkCard->image; }

void TfrmData::CardPaletteClick(int column, int row) {
  // The pending cell edit is committed before any palette command, so the command sees the edited
  // value.
  if (m_paletteMode != 2 || column < 0 || column >= kPaletteColumns) return;
  CommitEdit();
  switch (row) {
    case 0:
      if (column == 0) SwitchCardMode(0);
      break;
    case 3:
      // The two wide buttons page back (-1) from columns 0-1 and forward (+1) from columns 2-3,
      // both with kind 2.
      CardMoveCommand(2, column < 2 ? -1 : 1);
      break;
    case 4: {
      // Each column maps to a kind and a direction; for example, column 0 gives kind 3 backward
      // and column 3 gives kind 4 forward.
      const int kinds[kPaletteColumns][2] = {{3, -1}, {1, -1}, {1, 1}, {4, 1}};
      CardMoveCommand(kinds[column][0], kinds[column][1]);
      break;
    }
    case 6:
      // Column 3 would preview the card; printing is not part of this window.
      if (column == 0) CardMoveCommand(6, 1);
      break;
    default:
      break;
  }
}

void TfrmData::RepaintCardList() {
  if (!pai_LinkCard) return;
  // The buffer is at least 1x1, so a list of zero size still gets a valid image.
  pai_LinkCard->image = plat::MakeBackBuffer(std::max(1, pai_LinkCard->width()),
                                             std::max(1, pai_LinkCard->height()), kListBack);
  {
    plat::Canvas dc(pai_LinkCard->image);
    pai_LinkCardPaint(dc);
  }
  // The new image carries no frame. Without this reset, the next mouse move would XOR an erase
  // over a frame that is no longer there and draw a stray one instead.
  m_cardListHighlight = -1;
  pai_LinkCard->update();
}

void TfrmData::pai_LinkCardPaint(plat::Canvas& dc) {
  // m_cardListLines counts the card lines drawn; the move and click handlers use it to bound their
  // hit tests.
  m_cardListLines = 0;
  CMyDB* data = m_db && m_db->IsCardListOn() ? GetCardDataSheet(0) : nullptr;
  if (!data) return;
  const int height = dc.Image().height();
  const int r = data->GetRowsPerRecord();
  const int t = data->GetRecordTopRow();
  const int p = std::max(m_db->GetRecordsPerCard(), 1);
  const int x = m_db->GetCardListColumn();
  // o is the list row's offset inside a record. For example, if the card list row is 5 and each
  // record has 2 rows, the text comes from the second row of each record.
  const int o = m_db->GetCardListRow() % r;
  const int end = data->GetRecordEndRow();
  // This is the whole number of records between the top row and the end row. For example, t = 1, r
  // = 2 and end = 11 give 5.
  const int count = std::max(0, (end - t) / r);
  const int current = m_db->GetCardTopRecord();
  dc.SelectFont(ListFont());
  dc.SetBkMode(plat::BkMode::Transparent);
  // The first record shown is clamped to count, so a stale scroll position past the end draws only
  // the <<NEW>> line.
  int record = std::min(m_cardListFirst, count);
  int y = 0;
  bool reachedEnd = false;
  // Each line advances p records, so there is one line per card. For example, with t = 1, r = 2, p
  // = 1 and record 3, the first row is 7.
  for (; y < height; y += kLineHeight, record += p) {
    const int first = t + r * record;
    if (first >= end) {
      reachedEnd = true;
      break;
    }
    // A line is the current one when the card's top record falls within its p records.
    const bool isCurrent = current >= record && current < record + p;
    const int row = first + o;
    data->BeginRead(x, row, 0);
    const char16_t* read = data->ReadDisplayText(2);
    std::u16string text = read ? read : u"";
    plat::ColorRef colour = kNavy;
    if (text.empty()) {
      // An empty cell is shown as its one-based row number in brackets, for example row 7 as 8.
      text = plat::FromUtf8("(" + std::to_string(row + 1) + "行目)");
      colour = isCurrent ? kDarkRed : kGrey;
    } else if (isCurrent) {
      colour = kRed;
    } else if (!data->IsRecordVisible(row)) {
      colour = kHiddenGrey;
    }
    dc.SetTextColor(colour);
    dc.TextOut(2, y + 2, text);
    ++m_cardListLines;
  }
  // The <<NEW>> line follows the last card when there is room. It is dark red when the current
  // record lies past the end.
  if (reachedEnd && y < height) {
    dc.SetTextColor(t + r * current >= end ? kDarkRed : kGrey);
    dc.TextOut(2, y + 2, u"<<NEW>>");
  }
}

void TfrmData::pai_LinkCardMouseMove(int x, int y) {
  m_mousePlace = 1;
  if (!m_db || !m_db->IsCardListOn()) return;
  CMyDB* data = GetCardDataSheet(0);
  if (!data) return;
  if (x < kBarZone) {
    SetCardListScroll(data);
    scr_LinkCard->setGeometry(0, 0, kBarWidth, pai_LinkCard->height());
    scr_LinkCard->show();
    scr_LinkCard->raise();
  } else {
    scr_LinkCard->hide();
  }
  QImage& image = pai_LinkCard->image;
  if (image.isNull()) return;
  const int line = y / kLineHeight;
  // line == m_cardListLines is also accepted because it is the <<NEW>> line; any line below that
  // clears the frame.
  const int top = line <= m_cardListLines ? line * kLineHeight : -1;
  // When the pointer stays on the same line, the XOR frame is left untouched.
  if (top == m_cardListHighlight) return;
  plat::Canvas dc(image);
  // With an XOR pen, drawing the same rectangle twice restores the pixels underneath.
  dc.SetRop2(plat::Rop::Xor);
  dc.SelectPen(plat::PenStyle::Solid, 1, kRed);
  dc.SelectNullBrush();
  // Drawing the same frame again takes it away.
  auto frame = [&](int at) { dc.Rectangle({0, at, image.width(), at + kLineHeight}); };
  if (m_cardListHighlight >= 0) frame(m_cardListHighlight);
  if (top >= 0) frame(top);
  m_cardListHighlight = top;
  pai_LinkCard->update();
}

void TfrmData::pai_LinkCardMouseDown(int, int y) {
  if (!m_db || !m_db->IsCardListOn()) return;
  CMyDB* data = GetCardDataSheet(0);
  if (!data) return;
  const int line = y / kLineHeight;
  // The bound matches the move handler, so a click on <<NEW>> is also taken and asks for the row
  // just past the last card.
  if (line > m_cardListLines) return;
  const int r = data->GetRowsPerRecord();
  const int p = std::max(m_db->GetRecordsPerCard(), 1);
  CardMoveCommand(8, data->GetRecordTopRow() + r * p * (line + scr_LinkCard->value()));
}

void TfrmData::scr_LinkCardChange() {
  if (!m_db) return;
  // The scroll bar counts cards, so the first record shown is p times its value.
  m_cardListFirst = std::max(m_db->GetRecordsPerCard(), 1) * scr_LinkCard->value();
  RepaintCardList();
}
