#include "platform/ui/single_instance.h"

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "platform/base/instance_channel.h"

namespace plat {

namespace {
constexpr int kConnectMs = 2000;
// A sender that stopped midway is let go after this long.
constexpr int kIncompleteDropMs = 10000;
constexpr char kAck = '\1';
}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), m_socketName(QString::fromStdString(InstanceChannelPath(name.toStdString()))) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::OtherIsRunning() const {
  if (m_socketName.isEmpty()) return false;
  QLocalSocket s;
  s.connectToServer(m_socketName);
  bool ok = s.waitForConnected(1000);
  if (ok) s.disconnectFromServer();
  return ok;
}

bool SingleInstance::SendToOther(const QByteArray& data, int timeoutMs,
                                 const std::function<void(Step)>& onStep) const {
  if (m_socketName.isEmpty() || data.size() > kMaxHandOverBytes) return false;
  auto done = [&](Step step) {
    if (onStep) onStep(step);
  };
  QLocalSocket s;
  s.connectToServer(m_socketName);
  if (!s.waitForConnected(kConnectMs)) return false;
  done(Step::Connected);
  // The length first, so that the bytes may hold anything a file name holds, line breaks included.
  QByteArray head;
  {
    QDataStream out(&head, QIODevice::WriteOnly);
    out << qint32(data.size());
  }
  s.write(head);
  if (!s.waitForBytesWritten(kConnectMs)) return false;
  done(Step::HeadWritten);
  s.write(data);
  while (s.bytesToWrite() > 0) {
    if (!s.waitForBytesWritten(kConnectMs)) return false;
  }
  done(Step::DataWritten);
  if (!s.bytesAvailable() && !s.waitForReadyRead(timeoutMs)) return false;
  char ack = 0;
  if (s.read(&ack, 1) != 1 || ack != kAck) return false;
  done(Step::Acknowledged);
  s.disconnectFromServer();
  return true;
}

bool SingleInstance::Listen() {
  if (m_server) return true;
  if (m_socketName.isEmpty()) return false;
  m_server = new QLocalServer(this);
  // The folder is this user's alone, so the socket needs no access options of its own (those make
  // the server bind elsewhere and rename over the path, replacing a running copy's socket).
  if (!m_server->listen(m_socketName)) {
    // A socket file left by a crashed run blocks the name: nobody answers on it, so remove it.
    if (OtherIsRunning()) return false;
    QLocalServer::removeServer(m_socketName);
    if (!m_server->listen(m_socketName)) return false;
  }
  connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::OnNewConnection);
  return true;
}

void SingleInstance::OnNewConnection() {
  while (QLocalSocket* s = m_server->nextPendingConnection()) {
    connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
    connect(s, &QLocalSocket::readyRead, this, [this, s] { ReadHandOver(s); });
    QTimer::singleShot(kIncompleteDropMs, s, [s] { s->abort(); });
  }
}

void SingleInstance::ReadHandOver(QLocalSocket* s) {
  // Runs from the socket's own notification, so s lives throughout; nothing here opens a loop.
  if (s->bytesAvailable() < 4) return;
  QByteArray head = s->peek(4);
  QDataStream in(head);
  qint32 size = 0;
  in >> size;
  if (size < 0 || size > kMaxHandOverBytes) {
    s->abort();
    return;
  }
  if (s->bytesAvailable() < 4 + qint64(size)) return;
  s->read(4);
  const QByteArray data = s->read(size);
  // The sender is acknowledged and let go before anything is done with the data: whatever the
  // handler shows, and however long the user takes, the connection is never touched again (the
  // sender may be gone by then, and with it the socket object).
  disconnect(s, &QLocalSocket::readyRead, this, nullptr);
  s->write(&kAck, 1);
  s->flush();
  s->disconnectFromServer();
  QMetaObject::invokeMethod(this, [this, data] { emit Received(data); }, Qt::QueuedConnection);
}

}  // namespace plat
