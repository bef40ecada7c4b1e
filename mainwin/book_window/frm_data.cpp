// The book window's creation, layout and life events.
#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/frm_data_obj.h"
#include "mainwin/dialogs/frm_list.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/global.h"
#include "gridview/my_edit.h"
#include "mainwin/book_window/frm_data_grid.h"
#include "mainwin/start/frm_main.h"
#include "mainwin/book_window/kav_draw_grid.h"
#include "objects/core/path_data.h"

namespace {
// Widths of the five status panels: message, size or selection, modified mark, zoom, message.
// They are the least each panel keeps; a longer text widens its panel while the window has room,
// and the last panel takes what is left.
constexpr int kPanelWidths[5] = {120, 245, 60, 50, 50};
}  // namespace

TfrmData::TfrmData(TfrmMainKavEdit* owner) : QMainWindow(nullptr), m_main(owner) {
  FormCreate();
}

namespace {
// The book window activated last; compared, never used to reach a window.
const TfrmData* g_lastActive = nullptr;

// The gate of a closed window (ShutOutLateEvents): an event for the window or anything it owns
// stops here, but a deletion. It watches the application, the one door that every event of the
// window passes: those the window system sends to the window (activation, focus, keys, a drop,
// a second close), those Qt routes on to its widgets (the pointer over the grid), its timers'.
class LateEventGate : public QObject {
 public:
  explicit LateEventGate(const QObject* window) : m_window(window) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::DeferredDelete) return false;
    for (const QObject* o = watched; o; o = o->parent()) {
      if (o == m_window) return true;
    }
    return false;
  }

 private:
  const QObject* m_window;
};
}  // namespace

TfrmData::~TfrmData() {
  if (g_lastActive == this) g_lastActive = nullptr;
  QCoreApplication* app = QCoreApplication::instance();
  if (m_lateEventGate && app) app->removeEventFilter(m_lateEventGate.get());
}

void TfrmData::ShutOutLateEvents() {
  if (m_lateEventGate || !QCoreApplication::instance()) return;
  m_lateEventGate = std::make_unique<LateEventGate>(this);
  QCoreApplication::instance()->installEventFilter(m_lateEventGate.get());
}

void TfrmData::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  FormMouseActivate();
  // Coming back from a dialog of this window changes nothing; coming from the other book window
  // does.
  if (g_lastActive != this) {
    const bool fromOther = g_lastActive != nullptr;
    g_lastActive = this;
    if (fromOther) FormActivate();
  }
}

void TfrmData::FormActivate() {
  if (!m_grid || m_closing) return;
  if (OtherSlotBook() != -1 && !m_grid->View().IsZoomSynced()) {
    m_grid->SetZoom(0);
    m_grid->View().UpdateFixedColsWidth();
    m_grid->Render(scr_Bottom->value(), scr_Right->value(), 1);
    pai_Grid->update();
  }
  if (ObjectController().HasCopy()) ObjectController().ClearCopy();
}

void TfrmData::FormCreate() {
  m_updating = 1;
  BuildLayout();
  BuildMenus();
  BuildToolBar();
  resize(900, 600);
  CMyGlobal* global = m_main->Global();
  if (global) {
    if (global->GetWinMax(0)) {
      setWindowState(windowState() | Qt::WindowMaximized);
    } else {
      global->ApplyFormRect(0, [this](int32_t l, int32_t t, int32_t w, int32_t h) {
        setGeometry(l, t, w, h);
      });
    }
    tb_Ret->setChecked(global->GetRetDir());
    if (!global->GetToolView()) LayoutToolPanel();
  }
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    m_screenWidth = screen->geometry().width();
    m_screenHeight = screen->geometry().height();
  }
  m_objLayer = std::make_unique<BookObjectLayer>();
  m_grid = std::make_unique<KavDrawGrid>(m_screenWidth, m_screenHeight, m_objLayer.get());
  // Rubber outlines of object drags are drawn on the image the grid area shows.
  m_objLayer->Syori().SetWindow(&m_grid->Front(), pai_Grid);
  ApplyObjectOptions();
  LoadSymbolSet();
  // The view reads the user's settings (find condition, copy quoting, fit margins) from the one
  // settings object of the program.
  if (m_main->Global()) m_grid->View().SetGlobal(m_main->Global());
  m_grid->ResizeView(pai_Grid->width(), pai_Grid->height());
  m_edit = std::make_unique<CMyEdit>();
  AttachEditor();
  setAttribute(Qt::WA_InputMethodEnabled, true);
  setFocusPolicy(Qt::StrongFocus);
  // Keys belong to the grid and the cell editor: the window itself keeps the focus, so that Tab,
  // the arrows and typing never go to a tool button, the sheet tabs or a scroll bar.
  for (QWidget* w : {static_cast<QWidget*>(tab_Main), static_cast<QWidget*>(scr_Right),
                     static_cast<QWidget*>(scr_Bottom)}) {
    w->setFocusPolicy(Qt::NoFocus);
  }
  for (QToolBar* bar : findChildren<QToolBar*>()) {
    for (QWidget* w : bar->findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);
  }
  Timer1 = new QTimer(this);
  Timer1->setInterval(700);
  connect(Timer1, &QTimer::timeout, this, &TfrmData::Timer1Timer);
  setAcceptDrops(true);
  m_updating = 0;
}

void TfrmData::BuildLayout() {
  auto* central = new QWidget(this);
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // Top panel: cursor position and the cursor cell's text.
  auto* top = new QHBoxLayout;
  top->setContentsMargins(4, 2, 4, 2);
  lbl_XY = new QLabel(central);
  lbl_XY->setMinimumWidth(140);
  lbl_Data = new QLabel(central);
  lbl_Data->setTextFormat(Qt::PlainText);
  lbl_Data->installEventFilter(this);
  top->addWidget(lbl_XY);
  top->addWidget(lbl_Data, 1);
  outer->addLayout(top);

  // The tool panel, the grid area and the vertical scroll bar at its right.
  auto* middle = new QHBoxLayout;
  middle->setSpacing(0);
  BuildToolPanel(middle);
  BuildCardPanel();
  pai_Grid = new GridWidget(this);
  pai_Grid->setObjectName(QStringLiteral("pai_Grid"));
  pai_Grid->setParent(central);
  scr_Right = new QScrollBar(Qt::Vertical, central);
  scr_Right->setRange(0, 100);
  middle->addWidget(pai_Grid, 1);
  middle->addWidget(scr_Right);
  outer->addLayout(middle, 1);

  // Bottom panel: sheet tabs and the horizontal scroll bar.
  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(0);
  tab_Main = new QTabBar(central);
  tab_Main->setShape(QTabBar::RoundedSouth);
  tab_Main->setExpanding(false);
  tab_Main->setDrawBase(false);
  SetUpTabs();
  scr_Bottom = new QScrollBar(Qt::Horizontal, central);
  scr_Bottom->setRange(0, 20);
  bottom->addWidget(tab_Main, 0, Qt::AlignTop);
  bottom->addWidget(scr_Bottom, 1, Qt::AlignTop);
  outer->addLayout(bottom);
  setCentralWidget(central);

  for (int i = 0; i < 5; ++i) {
    StatusBar1[i] = new QLabel(this);
    StatusBar1[i]->setObjectName(QStringLiteral("StatusBar1_%1").arg(i));
    StatusBar1[i]->setMinimumWidth(kPanelWidths[i]);
    StatusBar1[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar()->addWidget(StatusBar1[i], i == 4 ? 1 : 0);
  }
  connect(scr_Right, &QScrollBar::valueChanged, this, [this] { scr_RightChange(); });
  connect(scr_Bottom, &QScrollBar::valueChanged, this, [this] { scr_BottomChange(); });
  connect(tab_Main, &QTabBar::currentChanged, this, [this] { tab_MainChange(); });
}

void TfrmData::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  setFocus();
  // A window restored during a worker's run shows its last image until the run ends.
  if (HoldsForMacro(MacroHold::View)) return;
  if (m_grid) Redraw(0);
  const char16_t* open = m_main->GetOpenPath();
  if (open && open[0]) {
    std::u16string path(open);
    m_main->ClearOpenPath();
    OpenBook(path.c_str());
  }
}

void TfrmData::closeEvent(QCloseEvent* e) {
  if (m_closing) {
    e->accept();
    return;
  }
  if (!FormCloseQuery()) {
    e->ignore();
    return;
  }
  e->accept();
  FormClose();
}

