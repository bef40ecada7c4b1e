// The single-instance channel: where its socket lies (the user's private runtime folder, one name
// per session), a socket left by a crashed run, hand-overs of any file name between real processes,
// and hand-overs where the second one is killed at every step while the running copy shows a
// message.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/base/instance_channel.h"
#include "platform/ui/single_instance.h"

namespace {

namespace fs = std::filesystem;

// Environment variables set for one test and put back after it.
class EnvScope {
 public:
  ~EnvScope() {
    for (const auto& [name, value] : m_saved) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  void Set(const char* name, const char* value) {
    if (!m_saved.count(name)) {
      const char* old = std::getenv(name);
      m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }

 private:
  std::map<std::string, std::optional<std::string>> m_saved;
};

mode_t ModeOf(const fs::path& p) {
  struct stat st {};
  return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A local socket bound at path; its descriptor, or -1.
int BindSocket(const std::string& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A crashed run's socket: bound, then closed, so the file stays with nobody listening.
void LeaveStaleSocket(const std::string& path) {
  int fd = BindSocket(path);
  ASSERT_GE(fd, 0);
  ::close(fd);
  ASSERT_TRUE(fs::exists(fs::symlink_status(path)));
}

class SingleInstance : public ::testing::Test {
 protected:
  void SetUp() override {
    // Short: the socket path must fit a local socket address.
    static int counter = 0;
    m_dir = fs::temp_directory_path() / ("kav_si" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "run");
    fs::create_directories(m_dir / "tmp");
    fs::permissions(m_dir / "run", fs::perms::owner_all, fs::perm_options::replace);
    m_env.Set("XDG_RUNTIME_DIR", (m_dir / "run").c_str());
    m_env.Set("TMPDIR", (m_dir / "tmp").c_str());
    m_env.Set("DISPLAY", ":7");
    m_env.Set("WAYLAND_DISPLAY", nullptr);
    m_env.Set("XDG_SESSION_ID", nullptr);
    m_name = QStringLiteral("KavEdTest%1").arg(QCoreApplication::applicationPid());
  }
  void TearDown() override { fs::remove_all(m_dir); }

  fs::path m_dir;
  EnvScope m_env;
  QString m_name;
};

TEST_F(SingleInstance, TheSocketLiesInThePrivateRuntimeFolderUnderTheSessionsName) {
  const std::string run = (m_dir / "run").string();
  const std::string fallback = (m_dir / "tmp").string() + "/kaved-" + std::to_string(::getuid());
  struct Case {
    const char* display;
    const char* wayland;
    const char* session;
    std::string path;
  } cases[] = {
      {":0", nullptr, nullptr, run + "/KavED1-x_0"},
      {":0.0", nullptr, nullptr, run + "/KavED1-x_0"},  // screen 0 of the same display
      {":1", nullptr, "4", run + "/KavED1-x_1"},
      {"host:10.0", nullptr, nullptr, run + "/KavED1-xhost_10"},
      {":0", "wayland-1", nullptr, run + "/KavED1-wl-wayland-1"},
      {nullptr, nullptr, "c2", run + "/KavED1-sc2"},
      {nullptr, nullptr, nullptr, run + "/KavED1-nodisplay"},
      {"../../x/y", nullptr, nullptr, run + "/KavED1-x.._.._x_y"},  // never a path of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    m_env.Set("DISPLAY", c.display);
    m_env.Set("WAYLAND_DISPLAY", c.wayland);
    m_env.Set("XDG_SESSION_ID", c.session);
    EXPECT_EQ(plat::InstanceChannelPath("KavED1"), c.path);
  }
  m_env.Set("DISPLAY", ":0");

  // Without a trustworthy runtime folder: a folder of the user's own in the temporary folder,
  // closed to everybody else.
  for (const char* runtime : {static_cast<const char*>(nullptr), "", "run", "/nonexistent/run"}) {
    m_env.Set("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(plat::InstanceChannelPath("KavED1"), fallback + "/KavED1-x_0");
    EXPECT_EQ(ModeOf(fallback), mode_t(0700));
  }
  fs::permissions(m_dir / "run", fs::perms::owner_all | fs::perms::others_all, fs::perm_options::replace);
  m_env.Set("XDG_RUNTIME_DIR", run.c_str());
  EXPECT_EQ(plat::InstanceChannelPath("KavED1"), fallback + "/KavED1-x_0") << "a runtime folder others may enter";
  // The fallback folder left open by someone is closed again; a link there is never followed.
  fs::permissions(fallback, fs::perms::owner_all | fs::perms::group_all, fs::perm_options::replace);
  EXPECT_EQ(plat::InstanceChannelPath("KavED1"), fallback + "/KavED1-x_0");
  EXPECT_EQ(ModeOf(fallback), mode_t(0700));
  fs::remove_all(fallback);
  fs::create_directory_symlink(m_dir / "run", fallback);
  EXPECT_EQ(plat::InstanceChannelPath("KavED1"), "");
  plat::SingleInstance unguarded(QStringLiteral("KavED1"));
  EXPECT_EQ(unguarded.SocketName(), QString());
  EXPECT_FALSE(unguarded.OtherIsRunning());
  EXPECT_FALSE(unguarded.Listen());
  EXPECT_TRUE(fs::is_empty(m_dir / "run"));

  // A display name that would not fit a socket address is shortened, and stays one name.
  fs::permissions(m_dir / "run", fs::perms::owner_all, fs::perm_options::replace);
  const std::string longDisplay(200, 'd');
  m_env.Set("DISPLAY", longDisplay.c_str());
  const std::string shortened = plat::InstanceChannelPath("KavED1");
  EXPECT_EQ(shortened.rfind(run + "/KavED1-h", 0), 0u) << shortened;
  EXPECT_LT(shortened.size(), sizeof(sockaddr_un{}.sun_path));
  EXPECT_EQ(plat::InstanceChannelPath("KavED1"), shortened);
}

// The sender blocks until it is acknowledged, so in this process it needs its own thread.
bool SendBesideEventLoop(const QString& name, const QByteArray& text) {
  bool sent = false;
  QThread* t = QThread::create([&] {
    plat::SingleInstance second(name);
    sent = second.OtherIsRunning() && second.SendToOther(text);
  });
  t->start();
  QElapsedTimer timer;
  timer.start();
  while (!t->isFinished() && timer.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  t->wait();
  delete t;
  QCoreApplication::processEvents();  // the text is handed on from the event loop
  return sent;
}

TEST_F(SingleInstance, OnlyTheSameNameInTheSameSessionIsReachedAndAStaleSocketIsReplaced) {
  // A crashed run left its socket: the next start finds nobody and becomes the first copy.
  plat::SingleInstance first(m_name);
  LeaveStaleSocket(first.SocketName().toStdString());
  EXPECT_FALSE(first.OtherIsRunning());
  ASSERT_TRUE(first.Listen());
  EXPECT_TRUE(first.OtherIsRunning());
  QByteArrayList received;
  QObject::connect(&first, &plat::SingleInstance::Received, [&](const QByteArray& t) { received << t; });

  EXPECT_TRUE(SendBesideEventLoop(m_name, QByteArray("/tmp/日本語.kav")));
  EXPECT_EQ(received, QByteArrayList{QByteArray("/tmp/日本語.kav")});

  // ":7.0" is the same display; another display, another name or another runtime folder is not.
  m_env.Set("DISPLAY", ":7.0");
  EXPECT_TRUE(plat::SingleInstance(m_name).OtherIsRunning());
  m_env.Set("DISPLAY", ":8");
  EXPECT_FALSE(plat::SingleInstance(m_name).OtherIsRunning());
  plat::SingleInstance otherSession(m_name);
  ASSERT_TRUE(otherSession.Listen()) << "a second session starts as its own first copy";
  m_env.Set("DISPLAY", ":7");
  EXPECT_FALSE(plat::SingleInstance(m_name + QStringLiteral("D")).OtherIsRunning());
  fs::create_directories(m_dir / "run2");
  fs::permissions(m_dir / "run2", fs::perms::owner_all, fs::perm_options::replace);
  m_env.Set("XDG_RUNTIME_DIR", (m_dir / "run2").c_str());
  EXPECT_FALSE(plat::SingleInstance(m_name).OtherIsRunning());
}

// How a sender run of the peer program ended; one that outlived its time limit is killed.
struct PeerRun {
  int exitCode = -1;
  bool crashed = false;
  bool finished = false;
};

QString PeerProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/single_instance_peer"); }

PeerRun RunSender(const QString& name, const QString& text, int stopAfterStep, int limitMs) {
  QProcess p;
  QStringList args{QStringLiteral("send"), name, text};
  if (stopAfterStep >= 0) args << QString::number(stopAfterStep);
  p.start(PeerProgram(), args);
  PeerRun r;
  if (!p.waitForStarted(5000)) return r;
  r.finished = p.waitForFinished(limitMs);
  if (!r.finished) {
    p.kill();
    p.waitForFinished(5000);
  }
  r.crashed = p.exitStatus() == QProcess::CrashExit;
  r.exitCode = p.exitCode();
  return r;
}

TEST_F(SingleInstance, TheRunningCopySurvivesASecondStartKilledAtEveryStepWhileAMessageIsOpen) {
  if (!QFileInfo::exists(PeerProgram())) GTEST_SKIP() << "single_instance_peer is not built";
  // The running copy is a process of its own, with a time limit, so that a crash or a hang there
  // fails this test instead of ending it.
  QProcess first;
  first.start(PeerProgram(), {QStringLiteral("serve"), m_name});
  ASSERT_TRUE(first.waitForStarted(5000));
  ASSERT_TRUE(first.waitForReadyRead(10000));
  ASSERT_EQ(first.readLine().trimmed(), QByteArray("ready"));

  // The first hand-over opens a message there that stays open. The second copy must not wait for
  // it: acknowledged on arrival, it ends by itself.
  PeerRun opened = RunSender(m_name, QStringLiteral("box:bad.kav"), -1, 8000);
  EXPECT_TRUE(opened.finished) << "the second copy waited for the message in the first";
  EXPECT_FALSE(opened.crashed);
  EXPECT_EQ(opened.exitCode, 0);

  // While the message is open, second copies are killed after each step of the hand-over.
  const char* texts[] = {"k-connected", "k-length", "k-text", "k-acknowledged"};
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(texts[step]);
    PeerRun killed = RunSender(m_name, QString::fromUtf8(texts[step]), step, 8000);
    EXPECT_TRUE(killed.finished);
    EXPECT_TRUE(killed.crashed) << "the sender was to be killed after this step";
  }
  // The message closes, and the running copy still takes hand-overs and ends normally.
  for (const char* text : {"close", "after", "quit"}) {
    PeerRun r = RunSender(m_name, QString::fromUtf8(text), -1, 8000);
    EXPECT_TRUE(r.finished && !r.crashed && r.exitCode == 0) << text;
  }
  const bool ended = first.waitForFinished(10000);
  if (!ended) first.kill(), first.waitForFinished(5000);
  ASSERT_TRUE(ended) << "the running copy hung";
  EXPECT_EQ(first.exitStatus(), QProcess::NormalExit) << "the running copy crashed";
  EXPECT_EQ(first.exitCode(), 0);

  // A copy killed before its whole text arrived hands nothing over; once the text is in, it is
  // opened whether or not the sender lived to read the acknowledgement.
  QStringList got = QString::fromUtf8(first.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  std::sort(got.begin() + 1, got.end() - 1);  // the order of texts that wait together may vary
  EXPECT_EQ(got.join(u' ').toStdString(), "got:box:bad.kav got:after got:close got:k-acknowledged got:k-text got:quit");
}

// Starts the peer's running copy; false when it did not report ready.
bool StartServing(QProcess& first, const QString& name) {
  first.start(PeerProgram(), {QStringLiteral("serve"), name});
  return first.waitForStarted(5000) && first.waitForReadyRead(10000) && first.readLine().trimmed() == "ready";
}

TEST_F(SingleInstance, AnyFileNameGoesOverWholeBetweenProcesses) {
  if (!QFileInfo::exists(PeerProgram())) GTEST_SKIP() << "single_instance_peer is not built";
  QProcess first;
  ASSERT_TRUE(StartServing(first, m_name));
  // A Linux file name holds any byte but "/" and zero; a path is as long as the system lets a
  // program be given. What the running copy can open is its own business: the channel carries all.
  const struct {
    const char* what;
    QByteArray name;
  } cases[] = {
      {"beyond a book path", "/tmp/" + QByteArray(300, 'a') + ".kav"},
      {"beyond the system's path limit", "/" + QByteArray(5000, 'b') + ".kav"},
      {"line breaks and tabs", "/tmp/a\nb\r\n\tc.kav"},
      {"any Unicode", "/tmp/日本語\U0001F600é.kav"},
      {"bytes that are no UTF-8", "/tmp/\xff\xfe\x80\xc0.kav"},
      {"percent signs", "/tmp/100%25%.kav"},
  };
  QStringList want;
  // What the running copy printed so far; read as it comes, or a long line fills the pipe and the
  // running copy waits on it.
  QByteArray printed;
  auto collect = [&] {
    while (printed.count('\n') < want.size() && first.waitForReadyRead(5000)) printed += first.readAllStandardOutput();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PeerRun r = RunSender(m_name, QString::fromLatin1(c.name.toPercentEncoding()), -1, 8000);
    EXPECT_TRUE(r.finished && !r.crashed && r.exitCode == 0);
    want << QStringLiteral("got:") + QString::fromLatin1(c.name.toPercentEncoding(":/"));
    collect();
  }
  // The most the channel takes goes whole; one byte more is not sent at all, and the running copy
  // takes the next one as before.
  const std::string most = (m_dir / "most").string(), over = (m_dir / "over").string();
  for (const auto& [file, size] : {std::pair{most, plat::SingleInstance::kMaxHandOverBytes},
                                   std::pair{over, plat::SingleInstance::kMaxHandOverBytes + 1}}) {
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("/" + QByteArray(size - 1, 'm'));
  }
  PeerRun atMost = RunSender(m_name, QString::fromStdString("@" + most), -1, 8000);
  EXPECT_TRUE(atMost.finished && atMost.exitCode == 0);
  want << QStringLiteral("got:/") + QString(plat::SingleInstance::kMaxHandOverBytes - 1, u'm');
  collect();
  PeerRun tooMuch = RunSender(m_name, QString::fromStdString("@" + over), -1, 8000);
  EXPECT_TRUE(tooMuch.finished && !tooMuch.crashed);
  EXPECT_EQ(tooMuch.exitCode, 1);
  PeerRun quit = RunSender(m_name, QStringLiteral("quit"), -1, 8000);
  EXPECT_EQ(quit.exitCode, 0);
  want << QStringLiteral("got:quit");
  const bool ended = first.waitForFinished(10000);
  if (!ended) first.kill(), first.waitForFinished(5000);
  ASSERT_TRUE(ended) << "the running copy hung";
  printed += first.readAllStandardOutput();
  const QStringList got = QString::fromLatin1(printed).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(got.size(), want.size());
  for (qsizetype i = 0; i < got.size(); ++i) {
    EXPECT_TRUE(got[i] == want[i]) << "hand-over " << i << " arrived as " << got[i].left(100).toStdString();
  }
}

TEST_F(SingleInstance, SenderStopsWhenNobodyAcknowledges) {
  // Something listens under the name but never answers (a stopped copy): the sender gives up.
  plat::SingleInstance probe(m_name);
  int fd = BindSocket(probe.SocketName().toStdString());
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::listen(fd, 4), 0);
  EXPECT_TRUE(probe.OtherIsRunning());
  std::vector<plat::SingleInstance::Step> steps;
  EXPECT_FALSE(probe.SendToOther(QByteArray("/tmp/a.kav"), 300, [&](plat::SingleInstance::Step s) { steps.push_back(s); }));
  EXPECT_EQ(steps, (std::vector<plat::SingleInstance::Step>{plat::SingleInstance::Step::Connected,
                                                            plat::SingleInstance::Step::HeadWritten,
                                                            plat::SingleInstance::Step::DataWritten}));
  ::close(fd);
}

}  // namespace
