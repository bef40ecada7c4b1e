// KavMacro's program entry. Without arguments it opens the registration window (one per user);
// with one to three it compiles a macro source on command and exits with 0 or 9, which KavEd
// waits for. A command-line compile never waits on a window unless a user started it at a
// terminal with a display: KavEd starts it without a terminal, so its messages then go to
// standard error and the exit code alone tells the result. A registration start is a window
// program: started from a launcher or a file manager, nobody reads its standard error, so with a
// display it says everything in a box.
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "macrotool/core/cmdline.h"
#include "macrotool/main_form.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"
#include "platform/ui/qt_start.h"
#include "platform/ui/single_instance.h"

namespace {

bool HasDisplay() {
  const char* qpa = std::getenv("QT_QPA_PLATFORM");
  if (qpa && *qpa) {
    return std::strncmp(qpa, "offscreen", 9) != 0 && std::strncmp(qpa, "minimal", 7) != 0;
  }
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// Started by a user at a terminal (standard input and error both a terminal) with a display.
bool Interactive() { return ::isatty(0) && ::isatty(2) && HasDisplay(); }

void ToStream(FILE* out, const std::u16string& text) {
  std::string bytes = plat::ToUtf8(text);
  std::fprintf(out, "%s\n", bytes.c_str());
}

// A warning box where app has windows (its Qt services installed), else a line on standard error.
void ShowWarning(QCoreApplication* app, const std::u16string& text, const std::u16string& caption) {
  if (qobject_cast<QApplication*>(app)) {
    plat::ShowMessage(text, caption, plat::PromptIcon::Warning);
  } else {
    ToStream(stderr, text);
  }
}

// A command-line compile's warning: a box when a user watches, else a line on standard error.
void Warn(int& argc, char** argv, std::unique_ptr<QCoreApplication>& app, const std::u16string& text,
          const std::u16string& caption) {
  if (!Interactive()) {
    ToStream(stderr, text);
    return;
  }
  if (!app) {
    app = std::make_unique<QApplication>(argc, argv);
    plat::InstallQtServices();
  }
  ShowWarning(app.get(), text, caption);
}

// The first form of a registration start: one console line until the registration window's
// timer hides it; closing it ends the program.
std::unique_ptr<QWidget> MakeFirstForm() {
  auto form = std::make_unique<QWidget>();
  form->setWindowTitle(plat::ToQString(kavmacro::kAppTitle));
  auto* console = new QListWidget(form.get());
  console->addItem(plat::ToQString(u"コンパイル画面起動中・・・"));
  auto* close = new QPushButton(plat::ToQString(u"閉じる(&C)"), form.get());
  QObject::connect(close, &QPushButton::clicked, form.get(), &QWidget::close);
  auto* layout = new QVBoxLayout(form.get());
  layout->addWidget(console, 1);
  layout->addWidget(close, 0, Qt::AlignRight);
  form->resize(240, 110);
  return form;
}

int RunRegistration(int& argc, char** argv, bool singleInstance) {
  std::unique_ptr<QCoreApplication> app;
  if (HasDisplay()) {
    app = std::make_unique<QApplication>(argc, argv);
    plat::InstallQtServices();
  } else {
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  app->setApplicationName(plat::ToQString(kavmacro::kAppTitle));
  std::unique_ptr<plat::SingleInstance> instance;
  if (singleInstance) {
    instance = std::make_unique<plat::SingleInstance>(plat::ToQString(kavmacro::kMutexName));
    if (instance->OtherIsRunning()) {
      ShowWarning(app.get(), kavmacro::kAlreadyRunning, kavmacro::kAppTitle);
      return kavmacro::kExitRunning;
    }
    // Without the guard the program still runs.
    instance->Listen();
  }
  auto* gui = qobject_cast<QApplication*>(app.get());
  if (!gui) {
    std::fputs("KavMacro: the registration window needs a display.\n", stderr);
    return kavmacro::kExitFailed;
  }
  std::unique_ptr<QWidget> first = MakeFirstForm();
  first->show();
  TfrmMain form(first.get());
  form.show();
  gui->exec();
  return kavmacro::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) args.push_back(plat::FromUtf8(argv[i]));
  kavmacro::StartBranch branch = kavmacro::ChooseStartBranch(static_cast<int>(args.size()));
  if (branch != kavmacro::StartBranch::Compile) {
    return RunRegistration(argc, argv, branch == kavmacro::StartBranch::RegistrationSingle);
  }

  kavmacro::TfrmOpen form;
  int code = form.FormShow(args);
  if (::isatty(1)) {
    for (const std::u16string& line : form.Console()) ToStream(stdout, line);
  }
  std::unique_ptr<QCoreApplication> app;
  if (form.ArgRefused()) {
    // The refusal is the console's only line; no log is written for it.
    Warn(argc, argv, app, form.Console().front(), kavmacro::kAppTitle);
    return kavmacro::kExitFailed;
  }
  if (form.LogSaveFailed()) Warn(argc, argv, app, kavmacro::kLogSaveFailed, plat::kCaptionWarning);
  return code;
}
