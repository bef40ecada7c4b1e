// One running copy per user, session and name: the first process listens on a local socket in the
// user's private runtime folder (see platform/base/instance_channel.h); a later process finds it
// there, hands over its bytes (a file name as the system holds it), gets an acknowledgement and
// ends. This is the program's single-instance marker and its hand-over channel in one.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace plat {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  // The steps of a hand-over on the sending side, in their order.
  enum class Step { Connected, HeadWritten, DataWritten, Acknowledged };
  // How long a sender waits for the running copy's acknowledgement.
  static constexpr int kAckWaitMs = 10000;
  // The most a hand-over carries: the longest single argument the system passes a program, so any
  // path a second start is given fits whole.
  static constexpr qint32 kMaxHandOverBytes = 128 * 1024;

  // name: the instance name ("KavED1"); the socket path adds the session.
  explicit SingleInstance(const QString& name, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when another process already listens under this name.
  bool OtherIsRunning() const;
  // Sends bytes to the running instance and waits for its acknowledgement, which comes as soon as
  // they have arrived, never after what the running copy does with them; false when no instance
  // answered or there are more than kMaxHandOverBytes. onStep, when given, is told each step that
  // was done (tests stop the sender there).
  bool SendToOther(const QByteArray& data, int timeoutMs = kAckWaitMs,
                   const std::function<void(Step)>& onStep = {}) const;
  // Starts listening (removing a socket left behind by a crashed run); false when that failed, in
  // which case the program runs without the guard.
  bool Listen();
  // The full socket path; empty when no private folder could be had (then there is no guard).
  QString SocketName() const { return m_socketName; }

 signals:
  // Bytes handed over by another process, exactly as sent. It is emitted from the event loop after
  // the sender was acknowledged and the connection let go, so the handler may open dialogs freely.
  void Received(const QByteArray& data);

 private:
  void OnNewConnection();
  void ReadHandOver(QLocalSocket* s);
  QString m_socketName;
  QLocalServer* m_server = nullptr;
};

}  // namespace plat
