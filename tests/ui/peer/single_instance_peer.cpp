// A second program for the single-instance tests, so that either side of a hand-over can crash,
// hang or be killed without taking the test with it. Texts on the command line and in the output
// are percent-encoded, so that any bytes (line breaks, bytes that are no UTF-8) go through whole.
//   single_instance_peer serve NAME
//     The running copy: prints "ready", then "got:TEXT" for each text handed over. A text that
//     starts with "box" opens a modal loop (the stand-in of a message box the handler shows) that
//     stays open until "close" arrives; "quit" ends the program with 0.
//   single_instance_peer send NAME TEXT [STEP]
//     The second copy: hands TEXT (or, for "@FILE", the bytes of FILE: a command line holds less
//     than the channel) over and ends with 0 when it was acknowledged, 1 when not. With
//     STEP (0 connected, 1 length written, 2 text written, 3 acknowledged) it kills itself right
//     after that step.
#include <signal.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <cstdio>
#include <vector>

#include "platform/ui/single_instance.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() >= 3 && args[1] == QStringLiteral("serve")) {
    plat::SingleInstance instance(args[2]);
    if (!instance.Listen()) return 2;
    std::vector<QEventLoop*> boxes;
    QObject::connect(&instance, &plat::SingleInstance::Received, [&](const QByteArray& text) {
      std::printf("got:%s\n", text.toPercentEncoding(":/").constData());
      std::fflush(stdout);
      if (text == "quit") {
        app.exit(0);
      } else if (text == "close") {
        if (!boxes.empty()) boxes.back()->quit();
      } else if (text.startsWith("box")) {
        QEventLoop box;
        boxes.push_back(&box);
        box.exec();
        boxes.pop_back();
      }
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
  }
  if (args.size() >= 4 && args[1] == QStringLiteral("send")) {
    const int stop = args.size() >= 5 ? args[4].toInt() : -1;
    plat::SingleInstance instance(args[2]);
    QByteArray text = QByteArray::fromPercentEncoding(args[3].toUtf8());
    if (text.startsWith('@')) {
      QFile file(QString::fromUtf8(text.mid(1)));
      if (!file.open(QIODevice::ReadOnly)) return 3;
      text = file.readAll();
    }
    const bool sent = instance.SendToOther(text, plat::SingleInstance::kAckWaitMs, [stop](plat::SingleInstance::Step s) {
      if (int(s) == stop) ::raise(SIGKILL);
    });
    return sent ? 0 : 1;
  }
  std::fputs("usage: single_instance_peer serve NAME | send NAME TEXT [STEP]\n", stderr);
  return 3;
}
