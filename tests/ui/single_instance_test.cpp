#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstring>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include "platform/ui/single_instance.h"

namespace {

QCoreApplication* App() {
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
  }
  return QCoreApplication::instance();
}

}  // namespace

TEST(SingleInstance, SecondSenderReachesTheFirstAndNamesAreSeparate) {
  App();
  const QString name = QStringLiteral("KavEdTest%1").arg(QCoreApplication::applicationPid());
  plat::SingleInstance first(name);
  ASSERT_FALSE(first.OtherIsRunning());
  ASSERT_TRUE(first.Listen());
  QStringList received;
  QObject::connect(&first, &plat::SingleInstance::TextReceived, [&](const QString& t) { received << t; });

  // The sender blocks until the handler ran, so it needs its own thread here.
  bool sent = false;
  QThread* t = QThread::create([&] {
    plat::SingleInstance second(name);
    sent = second.OtherIsRunning() && second.SendToOther(QStringLiteral("/tmp/日本語.kav"));
  });
  t->start();
  QElapsedTimer timer;
  timer.start();
  while (!t->isFinished() && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  t->wait();
  delete t;
  EXPECT_TRUE(sent);
  EXPECT_EQ(received, QStringList{QStringLiteral("/tmp/日本語.kav")});

  plat::SingleInstance other(name + QStringLiteral("D"));
  EXPECT_FALSE(other.OtherIsRunning());
}

TEST(SingleInstance, SocketLeftByACrashedRunIsReplaced) {
  App();
  const QString name = QStringLiteral("KavEdStale%1").arg(QCoreApplication::applicationPid());
  plat::SingleInstance next(name);
  // A crashed run leaves its bound socket file behind with nobody listening on it.
  const QByteArray path = (QDir::tempPath() + QStringLiteral("/") + next.SocketName()).toUtf8();
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);
  ASSERT_TRUE(QFile::exists(QString::fromUtf8(path)));
  EXPECT_FALSE(next.OtherIsRunning());
  EXPECT_TRUE(next.Listen());
  EXPECT_TRUE(next.OtherIsRunning());
}
