/*
 * Runs a CMyMacro on a CMyThread that the dialog owns from FormCreate until the worker finishes.
 * SetJob hands the worker the macro and the two progress labels, and the first show starts it,
 * after installing a GuiThreadPrompt so that message boxes the worker asks for are answered on the
 * user-interface thread. The worker's finished signal is queued to ThreadTerminated, which copies
 * the results, frees the worker and then the relay, and accepts the dialog. キャンセル only asks the
 * worker to stop; closing and Escape are ignored while a worker exists.
 */
#include "macroruntime/ui/frm_thread.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include "macroruntime/ui/my_thread.h"
#include "platform/ui/font.h"

// Made on the user-interface thread in FormShow, so m_gui runs its jobs there; the destructor puts
// back the prompt that was in force before.
TfrmThread::GuiThreadPrompt::GuiThreadPrompt() : m_previous(plat::SetPrompt(this)) {}

TfrmThread::GuiThreadPrompt::~GuiThreadPrompt() { plat::SetPrompt(m_previous); }

int TfrmThread::GuiThreadPrompt::Ask(const plat::PromptRequest& request) {
  int answer = request.defaultAnswer;
  m_gui.Call([&] {
    // With no earlier prompt, the request's default answer is returned.
    if (m_previous) answer = m_previous->Ask(request);
  });
  return answer;
}

TfrmThread::TfrmThread(QWidget* owner) : QDialog(owner) {
  setWindowTitle(QStringLiteral("実行中・・・"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(271, 152);
  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::Box);
  bevel->setFrameShadow(QFrame::Sunken);
  Label1 = new QLabel(QStringLiteral("処理を実行中です。"), bevel);
  lbl_Prg = new QLabel(QStringLiteral("・・・・・・・●・・"), bevel);
  QFont f(plat::SubstituteFace(u"ＭＳ ゴシック"));
  f.setPixelSize(13);
  lbl_Prg->setFont(f);
  lbl_Prg->setStyleSheet(QStringLiteral("color: blue"));
  lbl_Prg->setFixedWidth(160);
  lbl_Lb = new QLabel(QStringLiteral("0"), bevel);
  lbl_Lb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbl_Lb->setFixedWidth(80);
  cmd_End = new QPushButton(QStringLiteral("キャンセル"), this);
  auto* inner = new QVBoxLayout(bevel);
  inner->addWidget(Label1);
  auto* row = new QHBoxLayout;
  row->addWidget(lbl_Prg);
  row->addWidget(lbl_Lb);
  inner->addLayout(row);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(bevel);
  layout->addWidget(cmd_End, 0, Qt::AlignHCenter);
  connect(cmd_End, &QPushButton::clicked, this, &TfrmThread::cmd_EndClick);
  FormCreate();
}

TfrmThread::~TfrmThread() {
  // A dialog deleted before its worker ended (never in the program's own use) must not leave it
  // stepping an interpreter that is about to go.
  if (m_thread) {
    m_thread->Terminate();
    m_thread->wait();
  }
}

void TfrmThread::FormCreate() { m_thread = std::make_unique<CMyThread>(); }

void TfrmThread::SetJob(CMyMacro* macro) {
  if (m_thread) m_thread->SetTarget(macro, lbl_Prg, lbl_Lb);
}

void TfrmThread::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

void TfrmThread::FormShow() {
  // m_started keeps a second show from starting the worker again.
  if (m_started || !m_thread) return;
  m_started = true;
  m_stepResult = 0;
  m_cancelled = 0;
  m_relay = std::make_unique<GuiThreadPrompt>();
  // finished is emitted on the worker thread, and the queued connection runs ThreadTerminated on
  // the user-interface thread.
  connect(m_thread.get(), &QThread::finished, this, &TfrmThread::ThreadTerminated, Qt::QueuedConnection);
  m_thread->start();
}

void TfrmThread::ThreadTerminated() {
  if (!m_thread || !m_thread->IsDone()) return;
  m_thread->wait();
  m_stepResult = m_thread->GetStepResult();
  m_cancelled = m_thread->GetCancelled();
  m_thread.reset();
  // The relay is freed after the worker, so the previous prompt comes back only once no worker
  // request can be in flight.
  m_relay.reset();
  QDialog::done(QDialog::Accepted);
}

void TfrmThread::cmd_EndClick() {
  if (m_thread) m_thread->Terminate();
}

void TfrmThread::closeEvent(QCloseEvent* e) {
  // Only the worker's end closes the dialog.
  if (m_thread) e->ignore();
}
