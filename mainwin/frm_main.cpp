// The start form: settings, the registry of books, the window slots and the hand-over path.
#include "mainwin/frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QThread>

#include "core/db.h"
#include "core/global.h"
#include "core/paths.h"
#include "core/public.h"
#include "mainwin/frm_data.h"
#include "platform/ui/metrics_qt.h"
#include "platform/base/prompt.h"

namespace {
constexpr int kSplashMs = 300;
// Idle compaction of stored rows: how often it looks, and the rows of one slice with the pause
// between slices while a pass goes on (a slice takes a few milliseconds).
constexpr int kCompactIdleMs = 1000;
constexpr int kCompactSliceRows = 20000;
constexpr int kCompactSliceMs = 10;
// The receiving buffer of a handed-over path holds 269 characters and the terminator.
constexpr size_t kHandOverChars = 269;
}  // namespace

TfrmMainKavEdit::TfrmMainKavEdit(const std::vector<std::u16string>& arguments, QWidget* parent)
    : QMainWindow(parent), m_arguments(arguments) {
  setObjectName(QStringLiteral("TfrmMainKavEdit"));
  setWindowTitle(QStringLiteral("カヴエド"));
  FormCreate();
}

TfrmMainKavEdit::~TfrmMainKavEdit() { FormClose(); }

void TfrmMainKavEdit::FormCreate() {
  m_global = std::make_unique<CMyGlobal>();
  InitAppPath(AppKind::KavEd);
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

void TfrmMainKavEdit::CompactIdleRows() {
  if (m_closed || !m_core) return;
  // Only from the main event loop (or with none running): inside a modal dialog (a question in
  // the middle of a command, a macro run) the command below it may still hold a row's bytes,
  // and a macro worker reads the sheets.
  bool done = true;
  if (QThread::currentThread()->loopLevel() <= 1) {
    for (int i = 0; i < m_core->GetSheetCount() && done; ++i) {
      CMyDB* db = m_core->GetSheetDB(i);
      if (db) done = db->CompactRows(kCompactSliceRows);
    }
  }
  m_compactTimer->start(done ? kCompactIdleMs : kCompactSliceMs);
}

void TfrmMainKavEdit::FormShow() {
  if (!lbl_Splash) {
    lbl_Splash = new QLabel(QStringLiteral("起動中・・・"), this);
    lbl_Splash->setAlignment(Qt::AlignCenter);
    setCentralWidget(lbl_Splash);
  }
  m_core->TakeOpenPath(m_arguments);
  int book = m_core->NewBook();
  ShowBookWindow(0, book);
  Timer1->start(kSplashMs);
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

void TfrmMainKavEdit::OpenFromOtherInstance(const std::u16string& path) {
  if (!m_global || m_closed) return;
  // Only a plain absolute path is opened: no control characters, nothing beyond the receiving
  // buffer (the sender makes its path absolute).
  if (path.empty() || path.size() > kHandOverChars) return;
  if (path[0] != u'/') return;
  for (char16_t c : path) {
    if (c < 0x20 || c == 0x7F) return;
  }
  int slot = -1;
  if (m_global->GetFormBookNo(0) != -1 && Window(0)) {
    slot = 0;
  } else if (m_global->GetFormBookNo(1) != -1 && Window(1)) {
    slot = 1;
  }
  if (slot < 0) {
    plat::ShowMessage(u"画面を開くことが出来ませんでした。", plat::kCaptionWarning, plat::PromptIcon::Warning);
    return;
  }
  Window(slot)->OpenBookPath(path.c_str());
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
