// The sheet chooser: a painted list of names with a hover mark, a scroll bar and a cancel panel.
#include "mainwin/dialogs/sheet_sel_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "platform/ui/qstring_text.h"

namespace {
// These bound the height that HeightFor returns.
constexpr int kMinHeight = 100;
constexpr int kMaxHeight = 350;
// Room allowed for everything besides the name rows, including the cancel panel.
constexpr int kFrameHeight = 65;
// Names start at x 24, and the current-sheet mark sits between x 5 and there.
constexpr int kNameX = 24;
constexpr int kMarkX = 5;

// The name area: paints through the chooser and reports mouse moves and clicks to it.
class NameArea : public QWidget {
 public:
  // Mouse tracking delivers moves with no button pressed, which drives the hover mark.
  explicit NameArea(TfrmSheetSel* owner) : QWidget(owner), m_owner(owner) { setMouseTracking(true); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    m_owner->PaintNames(p);
  }
  void mouseMoveEvent(QMouseEvent* e) override { m_owner->pai_MainMouseMove(int(e->position().y())); }
  // y -1 maps to no row in RowAt, clearing the hover.
  void leaveEvent(QEvent*) override { m_owner->pai_MainMouseMove(-1); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    // Finish(m_hovered) rejects when no row is hovered, since m_hovered is then -1.
    if (e->button() == Qt::LeftButton) m_owner->pai_MainClick();
  }

 private:
  TfrmSheetSel* m_owner;
};
}  // namespace

TfrmSheetSel::TfrmSheetSel(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("シート選択"));
  setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 12));
  pai_Main = new NameArea(this);
  scr_Right = new QScrollBar(Qt::Vertical, this);
  // The range stays empty until Setup gives it the name count.
  scr_Right->setRange(0, 0);
  pan_Cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  pan_Cancel->setFlat(true);
  auto* top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(pai_Main, 1);
  top->addWidget(scr_Right);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(top, 1);
  layout->addWidget(pan_Cancel);
  connect(pan_Cancel, &QPushButton::clicked, this, &TfrmSheetSel::pan_CancelClick);
  // Scrolling repaints the name area so it shows the rows from the new first row.
  connect(scr_Right, &QScrollBar::valueChanged, pai_Main, [this] { pai_Main->update(); });
}

int TfrmSheetSel::HeightFor(int count) {
  // Two rows beyond the names plus the frame, clamped so even a long list stops at 350 pixels.
  return std::clamp((count + 2) * kRowHeight + kFrameHeight, kMinHeight, kMaxHeight);
}

void TfrmSheetSel::Setup(const std::vector<std::u16string>& names, int current, const QRect& bookWindow) {
  m_names = names;
  m_current = current;
  m_hovered = -1;
  m_result = -1;
  const int height = HeightFor(int(names.size()));
  // The dialog's bottom edge lines up with the book window's; QRect::bottom() is top + height - 1,
  // hence the + 1. The width is kept.
  setGeometry(bookWindow.left(), bookWindow.bottom() + 1 - height, width(), height);
  scr_Right->setMaximum(int(names.size()));
  // Activating the layout gives pai_Main its final height before FormResize works out how many
  // rows fit.
  layout()->activate();
  FormResize();
}

int TfrmSheetSel::GetScrollPosition() const { return scr_Right->value(); }
bool TfrmSheetSel::IsScrollEnabled() const { return scr_Right->isEnabled(); }

// Counts rows from the first visible one; -1 is returned above the area or past the last name.
int TfrmSheetSel::RowAt(int y) const {
  if (y < 0) return -1;
  const int row = y / kRowHeight + scr_Right->value();
  return row < int(m_names.size()) ? row : -1;
}

void TfrmSheetSel::PaintNames(QPainter& painter) const {
  painter.setBackgroundMode(Qt::TransparentMode);
  // The extra row paints one that is only partly visible at the bottom.
  const int rows = pai_Main->height() / kRowHeight + 1;
  for (int i = 0; i < rows; ++i) {
    const int row = scr_Right->value() + i;
    if (row >= int(m_names.size())) break;
    const int y = i * kRowHeight;
    // The hovered row is drawn red; the current sheet also gets a star in the left gutter.
    painter.setPen(row == m_hovered ? QColor(0xFF, 0, 0) : QColor(Qt::black));
    const QRect line(kNameX, y, pai_Main->width() - kNameX, kRowHeight);
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, plat::ToQString(m_names[size_t(row)]));
    if (row == m_current) {
      painter.drawText(QRect(kMarkX, y, kNameX - kMarkX, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       QString(QChar(0x2605)));
    }
  }
}

void TfrmSheetSel::pai_MainMouseMove(int y) {
  const int row = RowAt(y);
  if (row == m_hovered) return;
  m_hovered = row;
  pai_Main->update();
}

void TfrmSheetSel::pai_MainClick() { Finish(m_hovered); }
void TfrmSheetSel::pan_CancelClick() { Finish(-1); }

void TfrmSheetSel::FormKeyDown(int qtKey) {
  if (qtKey == Qt::Key_Escape) Finish(-1);
}

void TfrmSheetSel::Finish(int result) {
  m_result = result;
  // A row of 0 or more accepts and -1 rejects; m_result keeps the row for the caller.
  done(result >= 0 ? QDialog::Accepted : QDialog::Rejected);
}

// The scroll bar is enabled only when there are more names than whole rows fit, with a page step
// of at least one row. When every name fits, scrolling returns to the first row.
void TfrmSheetSel::FormResize() {
  const int fit = pai_Main->height() / kRowHeight;
  const int count = int(m_names.size());
  if (count > fit) {
    scr_Right->setEnabled(true);
    scr_Right->setMaximum(count);
    scr_Right->setPageStep(std::max(1, fit));
  } else {
    scr_Right->setEnabled(false);
    scr_Right->setValue(0);
  }
  pai_Main->update();
}

void TfrmSheetSel::FormMouseWheel(int step) {
  if (!scr_Right->isEnabled() || step == 0) return;
  // Each event moves exactly one row whatever the size of the step.
  scr_Right->setValue(scr_Right->value() + (step > 0 ? 1 : -1));
}

void TfrmSheetSel::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    FormKeyDown(e->key());
    return;
  }
  QDialog::keyPressEvent(e);
}

void TfrmSheetSel::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  FormResize();
}

void TfrmSheetSel::wheelEvent(QWheelEvent* e) {
  // A negative delta, the wheel turned toward the user, scrolls down one row; any other delta
  // scrolls up.
  FormMouseWheel(e->angleDelta().y() < 0 ? 1 : -1);
  e->accept();
}
