/*
 * Shows each prompt request as an application-modal QMessageBox with Japanese button labels, and
 * turns the button that was used into the IDOK-style answer the caller expects. A request from
 * another thread is run on the application thread through a blocking queued call, and its answer
 * is carried back. Installing also routes the platform beep to QApplication::beep.
 */
#include "platform/ui/qt_prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include "platform/ui/qstring_text.h"

namespace plat {

namespace {

// None, like any value not listed, maps to NoIcon.
QMessageBox::Icon ToQtIcon(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::Error: return QMessageBox::Critical;
    case PromptIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

struct ButtonDef {
  int answer;
  const char16_t* label;
  QMessageBox::ButtonRole role;
};

// The box is parented to the active window when there is one. Each button set is built in full
// from its definitions, and each added button is paired with its answer so that the clicked button
// can be looked up afterwards.
int AskOnGuiThread(const PromptRequest& r) {
  QMessageBox box(ToQtIcon(r.icon), plat::ToQString(r.caption), plat::ToQString(r.text),
                  QMessageBox::NoButton, QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  std::vector<ButtonDef> defs;
  switch (r.buttons) {
    case PromptButtons::Ok: defs = {{IDOK, u"OK", QMessageBox::AcceptRole}}; break;
    case PromptButtons::OkCancel:
      defs = {{IDOK, u"OK", QMessageBox::AcceptRole}, {IDCANCEL, u"キャンセル", QMessageBox::RejectRole}};
      break;
    case PromptButtons::YesNo:
      defs = {{IDYES, u"はい(&Y)", QMessageBox::YesRole}, {IDNO, u"いいえ(&N)", QMessageBox::NoRole}};
      break;
    case PromptButtons::YesNoCancel:
      defs = {{IDYES, u"はい(&Y)", QMessageBox::YesRole},
              {IDNO, u"いいえ(&N)", QMessageBox::NoRole},
              {IDCANCEL, u"キャンセル", QMessageBox::RejectRole}};
      break;
    case PromptButtons::RetryCancel:
      defs = {{IDRETRY, u"再試行(&R)", QMessageBox::AcceptRole}, {IDCANCEL, u"キャンセル", QMessageBox::RejectRole}};
      break;
  }
  std::vector<std::pair<QAbstractButton*, int>> buttons;
  QPushButton* escape = nullptr;
  for (const auto& d : defs) {
    QPushButton* b = box.addButton(plat::ToQString(d.label), d.role);
    buttons.push_back({b, d.answer});
    // A defaultAnswer that matches no button leaves Qt's own choice of default in place.
    if (d.answer == r.defaultAnswer) box.setDefaultButton(b);
    // The last Cancel or No button wins: for YesNoCancel, Escape answers Cancel rather than No.
    if (d.answer == IDCANCEL || d.answer == IDNO) escape = b;
  }
  if (escape) box.setEscapeButton(escape);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (const auto& [b, answer] : buttons)
    if (b == clicked) return answer;
  // Closed without a button: Cancel where there is one, else No, else OK.
  for (const auto& d : defs)
    if (d.answer == IDCANCEL) return IDCANCEL;
  for (const auto& d : defs)
    if (d.answer == IDNO) return IDNO;
  // Only the Ok set has neither Cancel nor No, so this fallback answers for a lone OK button.
  return IDOK;
}

void QtBeep() { QApplication::beep(); }

}  // namespace

int QtPrompt::Ask(const PromptRequest& request) {
  // The macro worker thread may ask too: the box always runs on the user-interface thread.
  if (QThread::currentThread() == qApp->thread()) return AskOnGuiThread(request);
  // The call blocks until the lambda has stored the real answer, which is why request and answer
  // can be captured by reference.
  int answer = IDCANCEL;
  QMetaObject::invokeMethod(
      qApp, [&] { answer = AskOnGuiThread(request); }, Qt::BlockingQueuedConnection);
  return answer;
}

void InstallQtPrompt() {
  static QtPrompt prompt;
  // The static prompt outlives every later call, since it is kept for the rest of the run.
  SetPrompt(&prompt);
  SetBeepHandler(&QtBeep);
}

}  // namespace plat
