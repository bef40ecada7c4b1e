// One running copy per user and name: the first process listens on a per-user local socket named
// after the instance name; a later process finds it there, hands over its text and ends. This is
// the program's single-instance marker and its hand-over channel in one.
#pragma once
#include <QObject>
#include <QString>

class QLocalServer;

namespace plat {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // name: the instance name ("KavED1"); the socket name adds the user id so users never meet.
  explicit SingleInstance(const QString& name, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when another process already listens under this name.
  bool OtherIsRunning() const;
  // Sends a text to the running instance and waits until it has handled it; false when no
  // instance answered.
  bool SendToOther(const QString& text, int timeoutMs = 30000) const;
  // Starts listening (removing a socket left behind by a crashed run); false when that failed, in
  // which case the program runs without the guard.
  bool Listen();
  // The full socket name.
  QString SocketName() const { return m_socketName; }

 signals:
  // A text handed over by another process; the handler runs on the user-interface thread and the
  // sender waits until it returns.
  void TextReceived(const QString& text);

 private:
  void OnNewConnection();
  QString m_socketName;
  QLocalServer* m_server = nullptr;
};

}  // namespace plat
