// The book window's tab bar: coloured tabs, the tab menu and moving a sheet by dragging its tab
// onto another.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>

#include "core/line.h"
#include "book/book_info.h"
#include "book/core_util.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/menu_items.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"

using mainwin_core::SheetAt;

namespace {
// The pointer must move this far (Manhattan distance) with the left button held before a press
// becomes a drag. A move of 3 right and 1 down (4) is not yet a drag.
constexpr int kDragStart = 5;

// Forwards the tab bar's paint, mouse and menu events to the window.
class TabEvents : public QObject {
 public:
  TabEvents(TfrmData* form, QTabBar* tabs) : QObject(tabs), m_form(form), m_tabs(tabs) {}

 protected:
  // Paint is replaced entirely by the window's own drawing of every tab; returning true stops the
  // default paint. A press returns false, so the tab bar still makes the pressed tab current, and
  // that tab is the one a drag moves. Moves past the threshold are taken from the tab bar. A
  // release drops only inside the bar, but always ends the drag so the marker is cleared.
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::Paint: {
        QPainter p(m_tabs);
        for (int i = 0; i < m_tabs->count(); ++i) m_form->tab_MainDrawTab(p, i);
        return true;
      }
      case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(e);
        m_armed = m->button() == Qt::LeftButton;
        m_dragging = false;
        m_start = m->position().toPoint();
        return false;
      }
      case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (!m_armed || !(m->buttons() & Qt::LeftButton)) return false;
        const QPoint at = m->position().toPoint();
        if (!m_dragging && (at - m_start).manhattanLength() < kDragStart) return false;
        m_dragging = true;
        m_form->tab_MainDragOver(at);
        return true;
      }
      case QEvent::MouseButtonRelease: {
        const bool dropped = m_dragging;
        m_armed = m_dragging = false;
        if (!dropped) return false;
        if (m_tabs->rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint())) m_form->tab_MainDragDrop();
        m_form->tab_MainEndDrag();
        return true;
      }
      case QEvent::ContextMenu: {
        m_form->PopupMenu2Popup();
        m_form->TabPopup()->exec(static_cast<QContextMenuEvent*>(e)->globalPos());
        return true;
      }
      default:
        return false;
    }
  }

 private:
  TfrmData* m_form;
  QTabBar* m_tabs;
  QPoint m_start;
  bool m_armed = false;
  bool m_dragging = false;
};

// Reads the low byte as red, the next as green and the third as blue, so 0x00C100 gives red 0,
// green 193, blue 0.
QColor Rgb(uint32_t colorRef) {
  return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF), int((colorRef >> 16) & 0xFF));
}
}  // namespace

void TfrmData::SetUpTabs() {
  tab_Main->setObjectName(QStringLiteral("tab_Main"));
  tab_Main->installEventFilter(new TabEvents(this, tab_Main));
}

// Built once on first use; later calls return the same menu. The lock and delete items are kept so
// PopupMenu2Popup can relabel and grey them.
QMenu* TfrmData::TabPopup() {
  if (PopupMenu2) return PopupMenu2;
  using menu_items::Add;
  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  Add(PopupMenu2, "mnusTabNew", "新規シート追加(&N)", [this] { mnusTabNewClick(); });
  Add(PopupMenu2, "mnusTabNameChg", "シート名の変更(&M)...", [this] { mnusTabNameChgClick(); });
  static const menu_items::TagItem kColours[] = {
      {"mnusTabCrDef", 0, "デフォルト(&D)"}, {"mnusTabCrRed", 1, "赤(&R)"}, {"mnusTabCrBlue", 2, "青(&B)"},
      {"mnusTabCrGreen", 3, "緑(&G)"},      {"mnusTabCrYellow", 4, "黄(&Y)"}};
  // Each colour item passes its tag, 0 to 4, which mnusTabCrDefClick stores as the sheet's
  // tabColor.
  menu_items::AddTagged(menu_items::Sub(PopupMenu2, "mnusTabColor", "シート色(&I)"), kColours,
                        [this](int tag) { mnusTabCrDefClick(tag); });
  PopupMenu2->addSeparator();
  mnusTabLock = Add(PopupMenu2, "mnusTabLock", "シート削除ロック(&L)", [this] { mnusTabLockClick(); });
  mnusTabDel = Add(PopupMenu2, "mnusTabDel", "シートを削除(&D)", [this] { mnusTabDelClick(); });
  PopupMenu2->addSeparator();
  Add(PopupMenu2, "mnusSheetCopy", "シートのコピー(&S)", [this] { mnusSheetCopyClick(); });
  Add(PopupMenu2, "mnusTabNameCopy", "コピー（シート名）(&C)", [this] { mnusTabNameCopyClick(); });
  connect(PopupMenu2, &QMenu::aboutToShow, this, &TfrmData::PopupMenu2Popup);
  return PopupMenu2;
}

// The first colour of each pair fills the current tab, the second fills the others. 16 is the
// colour AddSheet gives a sheet added with a non-zero mode. Any other value draws the current tab
// in the palette's button colour and the rest in grey.
void TfrmData::TabColors(int tabColor, QColor* selected, QColor* other) {
  uint32_t on = 0, off = 0xC0C0C0;
  switch (tabColor) {
    case 1: on = 0xB1A6F7, off = 0x2436B5; break;
    case 2: on = 0xF9EABF, off = 0xDA7816; break;
    case 3: on = 0x5BFF5B, off = 0x00C100; break;
    case 4: on = 0x80FFFF, off = 0x00B7B7; break;
    case 16: on = 0xFFFFFF, off = 0x888888; break;
    default:
      *selected = QApplication::palette().color(QPalette::Button);
      *other = Rgb(off);
      return;
  }
  *selected = Rgb(on);
  *other = Rgb(off);
}

void TfrmData::tab_MainDrawTab(QPainter& painter, int index) {
  const SheetInfo* info = SheetAt(Sheets(), index);
  QColor selected, other;
  TabColors(info ? info->tabColor : 0, &selected, &other);
  QRect r = tab_Main->tabRect(index);
  const bool current = index == tab_Main->currentIndex();
  // Tabs that are not current get a rectangle that reaches 2 pixels higher.
  if (!current) r.setTop(r.top() - 2);
  painter.fillRect(r, current ? selected : other);
  painter.setPen(Qt::black);
  painter.drawRect(r.adjusted(0, 0, -1, -1));
  // Tabs show their caption as the ANSI code page gives it back.
  std::string narrow;
  std::u16string shown = tab_Main->tabText(index).toStdU16String();
  // If the conversion to CP932 fails, the caption is drawn as stored.
  if (plat::ToCp932(shown, narrow)) plat::FromCp932(narrow, shown);
  painter.drawText(r, Qt::AlignCenter, plat::ToQString(shown));
  // The drop marker is a 2-pixel bar on the side where the dragged sheet will land. It is on the
  // left edge for a target before the current tab and on the right edge for one after it.
  if (m_dragPos == index) {
    const int x = index < tab_Main->currentIndex() ? r.left() + 1 : r.right() - 1;
    painter.fillRect(QRect(x - 1, r.top(), 2, r.height()), Qt::black);
  }
}

// The target is -1 outside the bar or over the dragged (current) tab. The bar is repainted only
// when the target changes.
int TfrmData::tab_MainDragOver(const QPoint& point) {
  int target = tab_Main->rect().contains(point) ? tab_Main->tabAt(point) : -1;
  if (target == tab_Main->currentIndex()) target = -1;
  if (target != m_dragPos) tab_Main->update();
  m_dragPos = target;
  return target;
}

void TfrmData::tab_MainEndDrag() {
  if (m_dragPos >= 0) tab_Main->update();
  m_dragPos = -1;
}

void TfrmData::tab_MainDragDrop() {
  const int from = tab_Main->currentIndex();
  const int to = m_dragPos;
  if (to < 0 || to == from || !m_book) return;
  // Card links are renumbered first with the same from and to. The sheet is then carried by
  // neighbour swaps: for from 1 and to 3, the swaps (1,2) and (2,3) put it at 3 and shift the
  // others down to 1 and 2. Captions and sheet records swap together, so tab i and record i stay
  // matched.
  RenumberCardLinks(1, from, to);
  CMyLine* list = Sheets();
  const int step = to > from ? 1 : -1;
  for (int i = from; i != to; i += step) {
    const QString caption = tab_Main->tabText(i);
    tab_Main->setTabText(i, tab_Main->tabText(i + step));
    tab_Main->setTabText(i + step, caption);
    list->SwapLines(i, i + step);
  }
  // With m_updating raised the change does not reach tab_MainChange, so the moved sheet is not
  // stored and rebound.
  m_updating = 1;
  tab_Main->setCurrentIndex(to);
  m_updating = 0;
  // The shown sheet stays bound; only its position changed.
  m_currentTab = to;
  m_book->currentTab = to;
  m_dragPos = -1;
  tab_Main->update();
  SetModifiedMark(1);
}
