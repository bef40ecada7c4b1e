// The card side of the book window's tool panel: what the card palette's cells do, the page and
// data-sheet labels over the palette, and the card list under it, one line per card of the data
// sheet, with its scroll bar that shows while the pointer is at the list's left edge.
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
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/tool_palette.h"
#include "platform/base/text.h"
#include "platform/ui/canvas.h"

namespace {
constexpr int kCell = ToolPalette::kCell;
constexpr int kPaletteColumns = ToolPalette::kColumns;
constexpr int kLineHeight = 16;        // one card a line
constexpr int kBarZone = 16;           // the pointer this close to the left edge shows the bar
constexpr int kBarWidth = 17;
// These ColorRef values hold red in the low byte: kRed is 0x0000FF and kNavy 0x800000.
constexpr plat::ColorRef kListBack = 0xFFFFFF;
constexpr plat::ColorRef kNavy = 0x800000;
constexpr plat::ColorRef kRed = 0x0000FF;
constexpr plat::ColorRef kDarkRed = 0x000080;
constexpr plat::ColorRef kGrey = 0x808080;
constexpr plat::ColorRef kHiddenGrey = 0x969696;

// Every list line uses this font at height 12, fitted inside the 16-pixel line with its 2-pixel
// inset.
plat::LogFontW ListFont() {
  plat::LogFontW font;
  font.lfHeight = 12;
  font.lfCharSet = plat::kShiftJisCharSet;
  font.SetFace(u"ＭＳ Ｐゴシック");
  return font;
}
}  // namespace

// Shows the list image the form paints and hands pointer, click and wheel input back to the form;
// the widget draws nothing of its own.
class TfrmData::CardListWidget : public QWidget {
 public:
  explicit CardListWidget(TfrmData* form, QWidget* parent) : QWidget(parent), m_form(form) {
    setMouseTracking(true);
    setMinimumHeight(0);
  }
  // Filled by RepaintCardList and framed in place by the pointer highlight; while it is null the
  // widget paints plain list background.
  QImage image;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (image.isNull()) p.fillRect(rect(), plat::ToQColor(kListBack));
    else p.drawImage(0, 0, image);
  }
  // The scroll bar keeps the list's full height, and the image is rebuilt at the new size.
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
  void wheelEvent(QWheelEvent* e) override {
    // Marks the pointer as over the list before the wheel handlers run; each event moves one step
    // whatever its delta, and a purely horizontal turn does nothing.
    m_form->m_mousePlace = 1;
    const int dy = e->angleDelta().y();
    if (dy < 0) m_form->FormMouseWheelDown();
    if (dy > 0) m_form->FormMouseWheelUp();
    e->accept();
  }

 private:
  TfrmData* m_form;
};

void TfrmData::BuildCardPanel() {
  // Each label covers two palette cells less one pixel, starting at palette row 1 for the page and
  // row 7 for the data sheet's name; both stay hidden until the card palette shows.
  auto label = [this](int row) {
    auto* l = new QLabel(pai_Tool);
    l->setTextFormat(Qt::PlainText);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    l->setPalette(pal);
    l->setGeometry(0, row * kCell, ToolPalette::kWidth, 2 * kCell - 1);
    l->hide();
    return l;
  };
  lbl_CardPage = label(1);
  lbl_CardPage->setObjectName(QStringLiteral("lbl_CardPage"));
  lbl_CardPage->setAlignment(Qt::AlignCenter);
  QFont big = lbl_CardPage->font();
  big.setPointSize(big.pointSize() + 3);
  big.setBold(true);
  lbl_CardPage->setFont(big);
  lbl_CardLink = label(7);
  lbl_CardLink->setObjectName(QStringLiteral("lbl_CardLink"));
  lbl_CardLink->setWordWrap(true);
  // The list fills the panel below the palette; beside the tall palettes nothing of it is left.
  pai_LinkCard = new CardListWidget(this, pan_Tool);
  pai_LinkCard->setObjectName(QStringLiteral("pai_LinkCard"));
  pai_LinkCard->setEnabled(false);
  // Placed right after the palette with stretch 1 so it takes the panel's remaining height; a
  // panel without a vertical box layout leaves it unplaced.
  if (auto* column = qobject_cast<QVBoxLayout*>(pan_Tool->layout())) {
    column->insertWidget(column->indexOf(pai_Tool) + 1, pai_LinkCard, 1);
  }
  scr_LinkCard = new QScrollBar(Qt::Vertical, pai_LinkCard);
  scr_LinkCard->setObjectName(QStringLiteral("scr_LinkCard"));
  // A range of 0 to 1 holds until SetCardListScroll sets the real one.
  scr_LinkCard->setRange(0, 1);
  scr_LinkCard->hide();
  connect(scr_LinkCard, &QScrollBar::valueChanged, this, [this] { scr_LinkCardChange(); });
}

void TfrmData::ShowCardPalette(bool on) {
  SetPaletteMode(on ? ToolPalette::kCardMode : ToolPalette::kFormatMode);
  PlaceCardControls();
  // The list is painted for its new size at once, not at the next layout pass.
  if (QLayout* layout = pan_Tool->layout()) layout->activate();
  if (!on) m_cardPage = -1;
}

void TfrmData::PlaceCardControls() {
  if (!pai_LinkCard) return;
  const bool card = GetPaletteMode() == ToolPalette::kCardMode;
  lbl_CardPage->setVisible(card && m_toolShown);
  lbl_CardLink->setVisible(card && m_toolShown);
  pai_LinkCard->setVisible(m_toolShown);
  pai_LinkCard->setEnabled(card);
  scr_LinkCard->hide();
}

QWidget* TfrmData::CardList() const { return pai_LinkCard; }

const QImage& TfrmData::CardListImage() const { return pai_LinkCard->image; }

// Row 0 column 0 turns card mode off; row 3 pages back on the left half and forward on the right;
// row 4 takes a kind and value per column from the table below; row 6 column 0 moves with kind 6
// and column 3 opens the preview; other cells do nothing.
void TfrmData::CardPaletteClick(int column, int row) {
  if (GetPaletteMode() != ToolPalette::kCardMode || column < 0 || column >= kPaletteColumns) return;
  CommitEdit();
  switch (row) {
    case 0:
      if (column == 0) SwitchCardMode(0);
      break;
    case 3:
      CardMoveCommand(2, column < 2 ? -1 : 1);
      break;
    case 4: {
      const int kinds[kPaletteColumns][2] = {{3, -1}, {1, -1}, {1, 1}, {4, 1}};
      CardMoveCommand(kinds[column][0], kinds[column][1]);
      break;
    }
    case 6:
      if (column == 0) CardMoveCommand(6, 1);
      if (column == 3) ShowPreview(1);
      break;
    default:
      break;
  }
}

void TfrmData::RepaintCardList() {
  // Skipped while a macro holds the view. A new buffer of at least 1 by 1 replaces the old one,
  // the canvas is closed before update, and the highlight is reset because the new image carries
  // no frame.
  if (!pai_LinkCard || HoldsForMacro(MacroHold::View)) return;
  pai_LinkCard->image = plat::MakeBackBuffer(std::max(1, pai_LinkCard->width()),
                                             std::max(1, pai_LinkCard->height()), kListBack);
  {
    plat::Canvas dc(pai_LinkCard->image);
    pai_LinkCardPaint(dc);
  }
  m_cardListHighlight = -1;
  pai_LinkCard->update();
}

// Each line is one card of p records, showing column x of the row that o places inside the card's
// first record. Example: top row 5, 3 rows per record, 2 records per card and list row 7 give o 1,
// so records 0, 2, 4 show rows 6, 12, 18.
void TfrmData::pai_LinkCardPaint(plat::Canvas& dc) {
  m_cardListLines = 0;
  CMyDB* data = m_db && m_db->IsCardListOn() ? GetCardDataSheet(0) : nullptr;
  if (!data) return;
  const int height = dc.Image().height();
  const int r = data->GetRowsPerRecord();
  const int t = data->GetRecordTopRow();
  const int p = std::max(m_db->GetRecordsPerCard(), 1);
  const int x = m_db->GetCardListColumn();
  // r is above zero here, since GetCardDataSheet refuses a data sheet without rows per record.
  const int o = m_db->GetCardListRow() % r;
  const int end = data->GetRecordEndRow();
  const int count = std::max(0, (end - t) / r);
  const int current = m_db->GetCardTopRecord();
  dc.SelectFont(ListFont());
  dc.SetBkMode(plat::BkMode::Transparent);
  int record = std::min(m_cardListFirst, count);
  int y = 0;
  bool reachedEnd = false;
  for (; y < height; y += kLineHeight, record += p) {
    const int first = t + r * record;
    if (first >= end) {
      reachedEnd = true;
      break;
    }
    const bool isCurrent = current >= record && current < record + p;
    const int row = first + o;
    data->BeginRead(x, row, 0);
    const char16_t* read = data->ReadDisplayText(2);
    std::u16string text = read ? read : u"";
    plat::ColorRef colour = kNavy;
    // An empty cell shows its one-based row number instead, dark red on the current card and grey
    // elsewhere; a filled cell is red on the current card and light grey for a hidden record.
    if (text.empty()) {
      std::string label = "(";
      label += std::to_string(row + 1);
      label += "行目)";
      text = plat::FromUtf8(label);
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
  // After the last record, if room is left, one <<NEW>> line shows, dark red while the card's top
  // record lies past the data.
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
  // line may equal m_cardListLines, one past the last card, where <<NEW>> may stand; below that no
  // frame is drawn. The same line as before returns at once, since a second XOR frame would erase
  // it.
  const int top = line <= m_cardListLines ? line * kLineHeight : -1;
  if (top == m_cardListHighlight) return;
  plat::Canvas dc(image);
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
  if (line > m_cardListLines) return;
  const int r = data->GetRowsPerRecord();
  const int p = std::max(m_db->GetRecordsPerCard(), 1);
  CardMoveCommand(8, data->GetRecordTopRow() + r * p * (line + scr_LinkCard->value()));
}

void TfrmData::scr_LinkCardChange() {
  if (!m_db || HoldsForMacro(MacroHold::View)) return;
  // The list starts at the first record of the card the bar points at: bar 3 with 2 records per
  // card starts at record 6.
  m_cardListFirst = std::max(m_db->GetRecordsPerCard(), 1) * scr_LinkCard->value();
  RepaintCardList();
}
