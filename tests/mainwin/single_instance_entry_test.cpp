// Program entry: the instance name from the switch, the path argument, and a second start that
// hands its path to the running copy (in this process and as a real second process) or reports
// that the program already runs.
#include <QCoreApplication>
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
#include "mainwin_fixture.h"
#include "platform/ui/single_instance.h"

namespace mainwin_test {
namespace {

TEST(Entry, InstanceNameAndPathArgument) {
  struct Case {
    std::vector<std::u16string> args;
    std::u16string name;
    const char16_t* path;
  } cases[] = {
      {{}, u"KavED1", nullptr},
      {{u"a.kav"}, u"KavED1", u"a.kav"},
      {{u"-D"}, u"KavED2", nullptr},
      {{u"-D", u"b.kav", u"c.kav"}, u"KavED2", u"b.kav"},
      {{u"b.kav", u"-D"}, u"KavED2", u"b.kav"},
      {{u"-d", u"x"}, u"KavED1", u"-d"},  // the switch is case-sensitive
      {{u" -D"}, u"KavED1", u" -D"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InstanceName(c.args), c.name);
    const std::u16string* path = FirstPathArgument(c.args);
    if (c.path) {
      ASSERT_NE(path, nullptr);
      EXPECT_EQ(*path, c.path);
    } else {
      EXPECT_EQ(path, nullptr);
    }
  }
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

TEST_F(SingleInstanceTest, SecondStartHandsOverItsPathOrSaysTheProgramRuns) {
  std::u16string book = MakeBookFile("handed.kav", {u"渡された"});
  plat::SingleInstance first(QStringLiteral("KavED1"));
  ASSERT_TRUE(first.Listen());
  QObject::connect(&first, &plat::SingleInstance::TextReceived, m_main.get(),
                   [this](const QString& text) { m_main->OpenFromOtherInstance(text.toStdU16String()); });

  // "-D" instances use another name and do not see this one.
  EXPECT_FALSE(plat::SingleInstance(QString::fromStdU16String(InstanceName({u"-D"}))).OtherIsRunning());

  // A second start with two paths: the first arrives and opens in slot 0.
  int code = 0;
  RunBesideEventLoop([&] {
    std::vector<std::u16string> args{book, u"later.kav"};
    plat::SingleInstance second(QString::fromStdU16String(InstanceName(args)));
    code = HandOverToRunning(second, args);
  });
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(m_prompt->Requests().empty());
  ASSERT_EQ(m_form->Tabs()->count(), 1);
  EXPECT_EQ(m_form->Tabs()->tabText(0), QStringLiteral("渡された"));

  // Without a path: the message, exit code 1, nothing changes here.
  int shown = m_form->GetBookNo();
  plat::SingleInstance second(QStringLiteral("KavED1"));
  EXPECT_EQ(HandOverToRunning(second, {u"-D"}), 1);
  ASSERT_EQ(m_prompt->Requests().size(), 1u);
  EXPECT_EQ(m_prompt->Requests()[0].text, u"「カヴエド」は既に起動されています");
  EXPECT_EQ(m_prompt->Requests()[0].caption, u"カヴエド");
  EXPECT_EQ(m_prompt->Requests()[0].icon, plat::PromptIcon::Warning);
  EXPECT_EQ(m_form->GetBookNo(), shown);

  // The program itself as the second process: it hands over a relative path and ends with 1.
  std::filesystem::rename(m_dir / "handed.kav", m_dir / "process.kav");
  QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/KavEd");
  if (!QFileInfo::exists(program)) GTEST_SKIP() << "KavEd is not built beside the tests";
  QProcess process;
  process.setWorkingDirectory(QString::fromStdString(m_dir.string()));
  process.start(program, {QStringLiteral("process.kav")});
  ASSERT_TRUE(process.waitForStarted(5000));
  QElapsedTimer timer;
  timer.start();
  while (process.state() != QProcess::NotRunning && timer.elapsed() < 20000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    process.waitForFinished(10);
  }
  ASSERT_EQ(process.state(), QProcess::NotRunning);
  QCoreApplication::processEvents();
  EXPECT_EQ(process.exitCode(), 1);
  EXPECT_EQ(std::u16string(m_form->Book()->path), Path("process.kav"));
}

TEST_F(SingleInstanceTest, HandedOverTextsAreCheckedBeforeTheyOpen) {
  std::u16string book = MakeBookFile("ok.kav", {u"S"});
  int shown = m_form->GetBookNo();
  const std::u16string refused[] = {
      u"", u"relative.kav", std::u16string(u"/x") + std::u16string(300, u'a'), u"/tmp/a\nb.kav", u"/tmp/\x01.kav"};
  for (const std::u16string& text : refused) {
    m_main->OpenFromOtherInstance(text);
    EXPECT_EQ(m_form->GetBookNo(), shown);
  }
  EXPECT_TRUE(m_prompt->Requests().empty());
  m_main->OpenFromOtherInstance(book);
  EXPECT_EQ(std::u16string(m_form->Book()->path), book);
  // An already open book: the open's message, then a new empty book in the window.
  m_main->OpenFromOtherInstance(book);
  ASSERT_EQ(m_prompt->Requests().size(), 1u);
  EXPECT_EQ(m_prompt->Requests()[0].text, u"既に開かれているファイルのため開くことは出来ません。");
  EXPECT_EQ(std::u16string(m_form->Book()->path), u"");
  EXPECT_TRUE(m_form->windowTitle().startsWith(QStringLiteral("カヴエド(Book")));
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
