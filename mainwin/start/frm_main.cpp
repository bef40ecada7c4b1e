// The start form: settings, the registry of books, the window slots and the hand-over path.
#include "mainwin/start/frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>

#include "core/db.h"
#include "macroruntime/ui/macro_steps.h"
#include "core/global.h"
#include "core/paths.h"
#include "core/public.h"
#include "macroruntime/book_macro_file.h"
#include "mainwin/book_window/frm_data.h"
#include "objects/print.h"
#include "platform/ui/metrics_qt.h"

namespace {
constexpr int kSplashMs = 300;
constexpr int kSplashWidth = 260;
constexpr int kSplashHeight = 115;
constexpr int kSplashTitlePixels = 32;
// Idle compaction of stored rows: how often it looks, the work of one slice, and the pause
// between slices while a pass goes on. A slice ends on its time, not on a count of rows (rows
// differ a hundredfold in size), so that a key pressed meanwhile waits well under a frame.
constexpr int kCompactIdleMs = 1000;
constexpr std::chrono::microseconds kCompactSliceBudget{3000};
constexpr int kCompactSliceMs = 10;
}  // namespace

TfrmMainKavEdit::TfrmMainKavEdit(const std::vector<std::u16string>& arguments, QWidget* parent)
    : QMainWindow(parent), m_arguments(arguments) {
  setObjectName(QStringLiteral("TfrmMainKavEdit"));
  setWindowTitle(QStringLiteral("カヴエド"));
  BuildSplash();
  FormCreate();
}

TfrmMainKavEdit::~TfrmMainKavEdit() { FormClose(); }

void TfrmMainKavEdit::FormCreate() {
  m_global = std::make_unique<CMyGlobal>();
  InitAppPath(AppKind::KavEd);
  RemoveStaleBookMacroFiles();
  CMyPrint::RemoveLeftoverTemporaries();
  m_global->LoadIni();
  m_public = std::make_unique<CMyPublic>();
  m_core = std::make_unique<CMyMainCore>(m_global.get());
  // New sheets get the options' default font measured as the grid draws it.
  m_core->SetFontMeasure([](const FontDesc& font, int* height, int* width) {
    plat::QtTextMetrics metrics;
    metrics.SetFont(font);
    const plat::TextSize size = metrics.Extent(u"i");
    *height = size.cy;
    *width = size.cx;
    return true;
  });
  Timer1 = new QTimer(this);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, &TfrmMainKavEdit::Timer1Timer);
  m_compactTimer = new QTimer(this);
  m_compactTimer->setSingleShot(true);
  connect(m_compactTimer, &QTimer::timeout, this, &TfrmMainKavEdit::CompactIdleRows);
  m_compactTimer->start(kCompactIdleMs);
}

bool TfrmMainKavEdit::CompactIdleRows() {
  if (m_closed || !m_core) return true;
  // Only from the main event loop (or with none running): inside a modal dialog (a question in
  // the middle of a command, a macro run) the command below it may still hold a row's bytes,
  // and a macro worker reads the sheets. Compacting rewrites rows, so it waits for a worker
  // whatever loop this thread is in.
  bool done = true;
  if (QThread::currentThread()->loopLevel() <= 1 && !IsMacroWorkerRunning()) {
    // The sheets share the slice's budget.
    const auto until = std::chrono::steady_clock::now() + kCompactSliceBudget;
    for (int i = 0; i < m_core->GetSheetCount() && done; ++i) {
      CMyDB* db = m_core->GetSheetDB(i);
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(until - std::chrono::steady_clock::now());
      if (db) done = db->CompactRows(std::max(left, std::chrono::microseconds(0)));
    }
  }
  m_compactTimer->start(done ? kCompactIdleMs : kCompactSliceMs);
  return done;
}

void TfrmMainKavEdit::BuildSplash() {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setFixedSize(kSplashWidth, kSplashHeight);
  auto* face = new QWidget(this);
  face->setObjectName(QStringLiteral("pan_Splash"));
  face->setAutoFillBackground(true);
  QPalette white = face->palette();
  white.setColor(QPalette::Window, Qt::white);
  face->setPalette(white);
  lbl_Title = new QLabel(QStringLiteral("カヴエド"), face);
  lbl_Title->setObjectName(QStringLiteral("lbl_Title"));
  QFont title = lbl_Title->font();
  title.setPixelSize(kSplashTitlePixels);
  lbl_Title->setFont(title);
  QPalette navy = lbl_Title->palette();
  navy.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
  lbl_Title->setPalette(navy);
  lbl_Splash = new QLabel(QStringLiteral("起動中・・・"), face);
  lbl_Splash->setObjectName(QStringLiteral("lbl_Splash"));
  auto* layout = new QVBoxLayout(face);
  layout->addStretch();
  layout->addWidget(lbl_Title, 0, Qt::AlignCenter);
  layout->addWidget(lbl_Splash, 0, Qt::AlignCenter);
  layout->addStretch();
  setCentralWidget(face);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - QPoint(kSplashWidth / 2, kSplashHeight / 2));
  }
}

bool TfrmMainKavEdit::FormShow() {
  m_core->TakeOpenPath(m_arguments);
  int book = NewBook();
  if (book < 0) {
    // Without a first book there is no window to work in: the program ends.
    hide();
    FormClose();
    return false;
  }
  ShowBookWindow(0, book);
  Timer1->start(kSplashMs);
  return true;
}

void TfrmMainKavEdit::Timer1Timer() {
  Timer1->stop();
  hide();
}

TfrmData* TfrmMainKavEdit::Window(int slot) const {
  return slot >= 0 && slot < kSlotCount ? m_forms[size_t(slot)] : nullptr;
}

TfrmData* TfrmMainKavEdit::ShowBookWindow(int slot, int book) {
  int chosen = m_core->ChooseBookForSlot(slot, book);
  if (chosen < 0) return nullptr;
  TfrmData*& form = m_forms[size_t(slot)];
  if (!form) form = new TfrmData(this);
  form->SetFormNo(slot, chosen);
  form->ShowBook(chosen);
  form->show();
  return form;
}

void TfrmMainKavEdit::FormDataClosed(int slot) {
  if (slot < 0 || slot >= kSlotCount || !m_forms[size_t(slot)]) return;
  m_forms[size_t(slot)]->deleteLater();
  m_forms[size_t(slot)] = nullptr;
}

void TfrmMainKavEdit::closeEvent(QCloseEvent* e) {
  // The start form only hides; the program ends when its last book window closes.
  e->ignore();
  hide();
}

void TfrmMainKavEdit::FormClose() {
  if (m_closed) return;
  m_closed = true;
  for (TfrmData*& form : m_forms) {
    delete form;
    form = nullptr;
  }
  if (m_core) m_core->CloseAll();
  m_core.reset();
  m_public.reset();
  m_global.reset();
  if (QCoreApplication::instance()) QCoreApplication::quit();
}
