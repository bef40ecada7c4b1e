#include "platform/ui/single_instance.h"

#include <unistd.h>

#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>

namespace plat {

namespace {
// Longest text accepted over the channel; a book path is far shorter.
constexpr qint32 kMaxHandOverUnits = 4096;
}

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), m_socketName(name + QStringLiteral("-") + QString::number(::getuid())) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::OtherIsRunning() const {
  QLocalSocket s;
  s.connectToServer(m_socketName);
  bool ok = s.waitForConnected(1000);
  if (ok) s.disconnectFromServer();
  return ok;
}

bool SingleInstance::SendToOther(const QString& text, int timeoutMs) const {
  QLocalSocket s;
  s.connectToServer(m_socketName);
  if (!s.waitForConnected(2000)) return false;
  QByteArray payload;
  {
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << qint32(text.size());
    out.writeRawData(reinterpret_cast<const char*>(text.utf16()), int(text.size() * 2));
  }
  s.write(payload);
  if (!s.waitForBytesWritten(2000)) return false;
  // The receiver answers one byte once its handler has returned.
  if (!s.waitForReadyRead(timeoutMs)) return false;
  s.read(1);
  s.disconnectFromServer();
  return true;
}

bool SingleInstance::Listen() {
  if (m_server) return true;
  m_server = new QLocalServer(this);
  m_server->setSocketOptions(QLocalServer::UserAccessOption);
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
    connect(s, &QLocalSocket::readyRead, this, [this, s] {
      if (s->bytesAvailable() < 4) return;
      QByteArray head = s->peek(4);
      QDataStream in(head);
      qint32 units = 0;
      in >> units;
      if (units < 0 || units > kMaxHandOverUnits) {
        s->abort();
        return;
      }
      if (s->bytesAvailable() < 4 + qint64(units) * 2) return;
      s->read(4);
      QByteArray body = s->read(qint64(units) * 2);
      QString text(reinterpret_cast<const QChar*>(body.constData()), units);
      emit TextReceived(text);
      s->write("\1", 1);
      s->flush();
    });
  }
}

}  // namespace plat
