// Program entry: the instance name from the switch, the path argument, and a second start that
// hands its path to the running copy (in this process and as a real second process) or reports
// that the program already runs.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QProcess>
#include <QTabBar>
#include <atomic>
#include <optional>
#include <thread>

#include "core/global.h"
#include "mainwin/start/kaved_entry.h"
#include "platform/ui/qstring_text.h"
#include "mainwin_fixture.h"
#include "platform/ui/single_instance.h"

namespace mainwin_test {
namespace {

TEST(Entry, InstanceNamePathArgumentAndTheNameHandedOver) {
  struct Case {
    std::vector<QByteArray> args;
    std::u16string name;
    const char* path;
  } cases[] = {
      {{}, u"KavED1", nullptr},
      {{"a.kav"}, u"KavED1", "a.kav"},
      {{"-D"}, u"KavED2", nullptr},
      {{"-D", "b.kav", "c.kav"}, u"KavED2", "b.kav"},
      {{"b.kav", "-D"}, u"KavED2", "b.kav"},
      {{"-d", "x"}, u"KavED1", "-d"},  // the switch is case-sensitive
      {{" -D"}, u"KavED1", " -D"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InstanceName(c.args), c.name);
    const QByteArray* path = FirstPathArgument(c.args);
    if (c.path) {
      ASSERT_NE(path, nullptr);
      EXPECT_EQ(*path, c.path);
    } else {
      EXPECT_EQ(path, nullptr);
    }
  }

  // Made absolute against the working folder and tidied; a name that is no text goes over as it
  // is, since tidying it as text would change its bytes.
  const QByteArray here = QFile::encodeName(QDir::currentPath());
  const struct {
    QByteArray argument, handed;
  } names[] = {
      {"a.kav", here + "/a.kav"},
      {"./x/../b.kav", here + "/b.kav"},
      {"/t//u/./v/../a\nb.kav", "/t/u/a\nb.kav"},
      {"/t/日本/../語.kav", "/t/語.kav"},
      {"/t/\xff/../a.kav", "/t/\xff/../a.kav"},
  };
  for (const auto& n : names) EXPECT_EQ(HandOverName(n.argument), n.handed) << n.argument.toStdString();
}

// Each test has a runtime folder of its own, so its channel never meets a real running copy.
class SingleInstanceTest : public MainWinTest {
 protected:
  void SetUp() override {
    MainWinTest::SetUp();
    char folder[] = "/tmp/kavsiXXXXXX";  // short: the socket path must fit a socket address
    ASSERT_NE(::mkdtemp(folder), nullptr);
    m_runtime = folder;
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    m_oldRuntime = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("XDG_RUNTIME_DIR", folder, 1);
  }
  void TearDown() override {
    if (m_oldRuntime) ::setenv("XDG_RUNTIME_DIR", m_oldRuntime->c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(m_runtime);
    MainWinTest::TearDown();
  }
  std::string m_runtime;
  std::optional<std::string> m_oldRuntime;
};

// Runs work on another thread while this one handles events (the running copy's side).
template <typename Work>
void RunBesideEventLoop(Work work) {
  std::atomic<bool> done{false};
  std::thread t([&] {
    work();
    done = true;
  });
  QElapsedTimer timer;
  timer.start();
  while (!done && timer.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  t.join();
  QCoreApplication::processEvents();  // a received text is handed on from the event loop
}

QString ProgramBesideTests() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/KavEd"); }

// Runs the program as a second start with one argument of any bytes, in folder, while this process
// (the running copy) handles events; its exit code, -1 when it did not end. A shell passes the
// argument on, since a QProcess argument is text.
int RunSecondStart(const QByteArray& argument, const std::filesystem::path& folder) {
  QByteArray escaped;
  for (char c : argument) escaped += QByteArray("\\0") + QByteArray::number(uchar(c), 8).rightJustified(3, '0');
  QProcess process;
  process.setWorkingDirectory(QString::fromStdString(folder.string()));
  process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf %b \"$1\")\""),
                                            ProgramBesideTests(), QString::fromLatin1(escaped)});
  if (!process.waitForStarted(5000)) return -1;
  QElapsedTimer timer;
  timer.start();
  while (process.state() != QProcess::NotRunning && timer.elapsed() < 20000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    process.waitForFinished(10);
  }
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished(5000);
    return -1;
  }
  QCoreApplication::processEvents();  // a received name is handed on from the event loop
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// This test's form as the running copy: names handed over open through it.
void ListenAsTheRunningCopy(plat::SingleInstance& first, TfrmMainKavEdit* main) {
  ASSERT_TRUE(first.Listen());
  QObject::connect(&first, &plat::SingleInstance::Received, main,
                   [main](const QByteArray& name) { main->OpenHandedOver(name); });
}

TEST_F(SingleInstanceTest, SecondStartHandsOverItsPathOrSaysTheProgramRuns) {
  std::u16string book = MakeBookFile("handed.kav", {u"渡された"});
  plat::SingleInstance first(QStringLiteral("KavED1"));
  ListenAsTheRunningCopy(first, m_main.get());

  // "-D" instances use another name and do not see this one.
  EXPECT_FALSE(plat::SingleInstance(plat::ToQString(InstanceName({"-D"}))).OtherIsRunning());

  // A second start with two paths: the first arrives and opens in slot 0.
  int code = 0;
  RunBesideEventLoop([&] {
    std::vector<QByteArray> args{plat::ToQString(book).toUtf8(), "later.kav"};
    plat::SingleInstance second(plat::ToQString(InstanceName(args)));
    code = HandOverToRunning(second, args);
  });
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(m_prompt->Requests().empty());
  ASSERT_EQ(m_form->Tabs()->count(), 1);
  EXPECT_EQ(m_form->Tabs()->tabText(0), QStringLiteral("渡された"));

  // Without a path: the message, exit code 1, nothing changes here.
  int shown = m_form->GetBookNo();
  plat::SingleInstance second(QStringLiteral("KavED1"));
  EXPECT_EQ(HandOverToRunning(second, {"-D"}), 1);
  ASSERT_EQ(m_prompt->Requests().size(), 1u);
  EXPECT_EQ(m_prompt->Requests()[0].text, u"「カヴエド」は既に起動されています");
  EXPECT_EQ(m_prompt->Requests()[0].caption, u"カヴエド");
  EXPECT_EQ(m_prompt->Requests()[0].icon, plat::PromptIcon::Warning);
  EXPECT_EQ(m_form->GetBookNo(), shown);

  // The program itself as the second process: it hands over a relative path and ends with 1.
  std::filesystem::rename(m_dir / "handed.kav", m_dir / "process.kav");
  if (!QFileInfo::exists(ProgramBesideTests())) GTEST_SKIP() << "KavEd is not built beside the tests";
  EXPECT_EQ(RunSecondStart("process.kav", m_dir), 1);
  EXPECT_EQ(std::u16string(m_form->Book()->path), Path("process.kav"));
}

// Where a copy of the test's book lies: m_dir / sub, folders made.
std::filesystem::path CopyOf(const std::u16string& book, const std::filesystem::path& to) {
  std::filesystem::create_directories(to.parent_path());
  std::filesystem::copy_file(plat::ToUtf8(book), to);
  return to;
}

TEST_F(SingleInstanceTest, AHandedOverPathOpensOrTheRunningCopySaysWhy) {
  const std::u16string book = MakeBookFile("ok.kav", {u"S"});
  // A path of n characters ending in ".kav" inside m_dir (no part longer than a file name may be).
  const size_t base = m_dir.string().size();
  auto ofLength = [&](size_t n) {
    const size_t rest = n - base - 2, folder = rest / 2;
    return CopyOf(book, m_dir / std::string(folder, 'd') / (std::string(rest - folder - 4, 'f') + ".kav"));
  };
  const QByteArray dir = QFile::encodeName(QString::fromStdString(m_dir.string()));
  CopyOf(book, m_dir / "x");
  CopyOf(book, m_dir / "u\xEF\xBF\xBD.kav");  // what "u\xFF.kav" would read as, were it taken as text
  const struct {
    const char* what;
    QByteArray name;
    const char16_t* message;  // null: the book opens in the window
  } cases[] = {
      {"a book path's full length", QFile::encodeName(QString::fromStdString(ofLength(259).string())), nullptr},
      {"one longer", QFile::encodeName(QString::fromStdString(ofLength(260).string())), u"パスが長すぎます。"},
      {"line breaks and a tab", QFile::encodeName(QString::fromStdString(CopyOf(book, m_dir / "a\nb\r\n\tc.kav").string())), nullptr},
      {"any Unicode", QFile::encodeName(QString::fromStdString(CopyOf(book, m_dir / "日本\U0001F600é.kav").string())), nullptr},
      {"relative", "ok.kav", u"ファイルを指定してください。"},
      {"a zero byte (the system would open the shorter path)", dir + QByteArray("/x\0/y.kav", 9), u"ファイルを指定してください。"},
      {"bytes that are no text", dir + "/u\xFF.kav", u"ファイルを指定してください。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_prompt->ClearRequests();
    const int shown = m_form->GetBookNo();
    m_main->OpenHandedOver(c.name);
    if (c.message) {
      EXPECT_EQ(Texts(), std::vector<std::u16string>{c.message});
      EXPECT_EQ(m_form->GetBookNo(), shown);
    } else {
      EXPECT_EQ(Texts(), std::vector<std::u16string>{});
      EXPECT_EQ(std::u16string(m_form->Book()->path), QFile::decodeName(c.name).toStdU16String());
    }
  }
  // A book already open: the open's message, then a new empty book in the window.
  m_prompt->ClearRequests();
  m_main->OpenFromOtherInstance(book);
  EXPECT_EQ(std::u16string(m_form->Book()->path), book);
  m_main->OpenFromOtherInstance(book);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"既に開かれているファイルのため開くことは出来ません。"});
  EXPECT_EQ(std::u16string(m_form->Book()->path), u"");
  EXPECT_TRUE(m_form->windowTitle().startsWith(QStringLiteral("カヴエド(Book")));
}

TEST_F(SingleInstanceTest, ASecondStartHandsOverAnyPathAndTheRunningCopyTellsWhatItCannotOpen) {
  if (!QFileInfo::exists(ProgramBesideTests())) GTEST_SKIP() << "KavEd is not built beside the tests";
  const std::u16string book = MakeBookFile("ok.kav", {u"S"});
  plat::SingleInstance first(QStringLiteral("KavED1"));
  ListenAsTheRunningCopy(first, m_main.get());
  const std::string breaks = CopyOf(book, m_dir / "line\nbreak.kav").string();
  const std::string longer = CopyOf(book, m_dir / std::string(150, 'd') / (std::string(150, 'f') + ".kav")).string();
  const struct {
    const char* what;
    QByteArray argument;
    const char16_t* message;  // null: the book opens here
    std::string opened;
  } cases[] = {
      {"a line break", "line\nbreak.kav", nullptr, breaks},
      {"longer than a book path", QByteArray::fromStdString(longer), u"パスが長すぎます。", {}},
      {"bytes that are no text", "no\xFFtext.kav", u"ファイルを指定してください。", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_prompt->ClearRequests();
    EXPECT_EQ(RunSecondStart(c.argument, m_dir), 1);
    if (c.message) {
      EXPECT_EQ(Texts(), std::vector<std::u16string>{c.message});
    } else {
      EXPECT_EQ(Texts(), std::vector<std::u16string>{});
      EXPECT_EQ(std::u16string(m_form->Book()->path), plat::FromUtf8(c.opened));
    }
  }
}

using StartForm = MainWinTest;

// The start form is the splash: borderless, 260 x 115, white, the name in navy over "起動中・・・",
// in the middle of the screen; hidden once its timer fires.
TEST_F(StartForm, IsABorderlessWhiteSplashUntilItsTimer) {
  EXPECT_TRUE(m_main->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(m_main->size(), QSize(260, 115));
  auto* title = m_main->findChild<QLabel*>(QStringLiteral("lbl_Title"));
  auto* note = m_main->findChild<QLabel*>(QStringLiteral("lbl_Splash"));
  ASSERT_NE(title, nullptr);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(title->text(), QStringLiteral("カヴエド"));
  EXPECT_EQ(title->font().pixelSize(), 32);
  EXPECT_EQ(note->text(), QStringLiteral("起動中・・・"));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QPoint off = m_main->geometry().center() - screen->availableGeometry().center();
    EXPECT_LE(off.manhattanLength(), 2);
  }
  const QImage image = m_main->grab().toImage();
  EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
  int navy = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == QColor(0x00, 0x00, 0x80)) ++navy;
  EXPECT_GT(navy, 50);

  m_main->show();
  QCoreApplication::processEvents();
  EXPECT_GT(note->y(), title->y());
  m_main->Timer1Timer();
  EXPECT_FALSE(m_main->isVisible());
}

// Only a lack of memory makes the first book fail; a start form that cannot make it closes and
// tells its caller to end, instead of running on without any window.
class NoBookStart : public TfrmMainKavEdit {
 public:
  NoBookStart() : TfrmMainKavEdit({}) {}
  int NewBook() override { return -1; }
};

TEST_F(StartForm, FailedFirstBookEndsTheProgram) {
  m_prompt->ClearRequests();
  NoBookStart start;
  start.show();
  EXPECT_FALSE(start.FormShow());
  EXPECT_FALSE(start.isVisible());
  EXPECT_EQ(start.Window(0), nullptr);
  EXPECT_EQ(start.Global(), nullptr);  // closed: books and settings released
  EXPECT_TRUE(m_prompt->Requests().empty());
}

TEST_F(SingleInstanceTest, APathArrivingWithoutAWindowIsNotOpened) {
  m_main->Global()->SetFormBookNo(0, -1);
  m_main->OpenFromOtherInstance(u"/tmp/none.kav");
  ASSERT_EQ(m_prompt->Requests().size(), 1u);
  EXPECT_EQ(m_prompt->Requests()[0].text, u"画面を開くことが出来ませんでした。");
}

}  // namespace
}  // namespace mainwin_test
