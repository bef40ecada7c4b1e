// The registration window: its controls, menus, creation and closing, and the console.
#include "macrotool/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/line.h"
#include "core/paths.h"
#include "macrotool/core/compile.h"
#include "macrotool/edit_form.h"
#include "macrotool/core/tool_options.h"
#include "macrotool/core/tool_public.h"
#include "platform/base/files.h"
#include "platform/ui/qstring_text.h"

namespace {


// First argument of the CMyLine that holds the header list.
constexpr int kHeaderListBlock = 2048;
// Matches source files by upper- and lower-case extension, with an all-files entry as the
// fallback.
constexpr char16_t kSourceFilter[] =
    u"ソースファイル (*.KSC *.TXT *.ksc *.txt);;すべてのファイル (*)";

// Lines put into the console at start-up, one console line each.
const char16_t* const kWelcome[] = {
    u"【マクロ登録へようこそ！】",
    u"マクロソースファイル、マクロ名を指定してコンパイル実行でマクロを登録します。",
    u"※コンパイルエラーでもマクロは登録されますが処理はされません。",
    u"※本体に即反映されない場合、本体メニュー[マクロ登録更新の反映]を実行ください。",
    u"※処理するデータが増える場合は、ソースにundo_off()を記述することで",
    u"　UNDOは出来なくなりますがレスポンスは良くなります。",
};

// A flat, icon-only tool button with a standard style icon; the arrow buttons get an empty
// tooltip.
QToolButton* SpeedButton(QWidget* owner, QStyle::StandardPixmap icon, const QString& tip) {
  auto* b = new QToolButton(owner);
  b->setIcon(owner->style()->standardIcon(icon));
  b->setToolTip(tip);
  b->setAutoRaise(true);
  return b;
}

}  // namespace

TfrmMain::TfrmMain(QWidget* firstForm) : m_firstForm(firstForm) {
  setWindowTitle(plat::ToQString(u"カヴエドマクロ登録"));
  // The seams get their defaults before any control exists, and tests may replace them after
  // construction.
  m_runDialog = [](QDialog& d) { d.exec(); };
  m_chooseOpenFile = [this](const QString& proposed) {
    return QFileDialog::getOpenFileName(this, QString(), proposed, plat::ToQString(kSourceFilter));
  };
  m_chooseSaveFile = [this](const QString& proposed) {
    // The dialog does not confirm an overwrite, so callers such as cmd_AplCopyClick ask on their
    // own.
    return QFileDialog::getSaveFileName(this, QString(), proposed, plat::ToQString(kSourceFilter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
  };
  // Cancelling returns false and leaves colour untouched. The colour starts at white.
  m_chooseColour = [this](uint32_t& colour) {
    const QColor c = QColorDialog::getColor(Qt::white, this);
    if (!c.isValid()) return false;
    // Red goes in the low byte, green in bits 8 to 15 and blue in bits 16 to 23; for example
    // (255,128,0) gives 0x0080FF, which mnu_HelpRGBClick unpacks again.
    colour = static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
             (static_cast<uint32_t>(c.blue()) << 16);
    return true;
  };
  // The source path goes to the editor as one argument, never through a shell, so a path with
  // blanks or shell characters opens that file and nothing else.
  m_startProgram = [](const QString& program, const QString& argument) {
    return QProcess::startDetached(program, {argument});
  };
  m_openDocument = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
  m_openEditor = [](TfrmMain& owner, const std::u16string& path) {
    TfrmEdit editor(&owner);
    // The editor runs only when the source opened with result 0, and it runs through RunDialog, so
    // a replaced m_runDialog also covers it.
    if (editor.OpenSource(&owner, path) == 0) owner.RunDialog(editor);
  };

  // Connect needs both the controls and the menu actions, and FormCreate fills the controls, so
  // this order is required.
  BuildControls();
  BuildMenus();
  Connect();
  FormCreate();
}

// FormClose guards with m_closed, so running it here after closeEvent has no further effect.
TfrmMain::~TfrmMain() { FormClose(); }

void TfrmMain::BuildControls() {
  auto* central = new QWidget(this);
  setCentralWidget(central);

  rdo_KindApl = new QRadioButton(plat::ToQString(u"アプリケーション用"), central);
  rdo_KindApl->setChecked(true);
  rdo_KindUser = new QRadioButton(plat::ToQString(u"ユーザー指定"), central);
  cmd_AplCopy = new QPushButton(plat::ToQString(u"ソースコピー..."), central);
  cbo_AplMacro = new QComboBox(central);
  cbo_AplMacro->setMinimumWidth(260);
  txt_Path = new QLineEdit(central);
  // The path is changed only through the file dialogs, never by typing.
  txt_Path->setReadOnly(true);
  cmd_Path = new QPushButton(plat::ToQString(u"選択..."), central);
  txt_Name = new QLineEdit(central);
  // Limits names to kNameMax (15) characters. The event filter drops keys that a name may not
  // hold.
  txt_Name->setMaxLength(kNameMax);
  txt_Name->installEventFilter(this);
  cmd_Edit = new QPushButton(plat::ToQString(u"マクロ編集..."), central);
  chk_CommentEdit = new QCheckBox(plat::ToQString(u"編集モード"), central);
  lbl_Setumei = new QLabel(plat::ToQString(u"(ソースに記述された処理説明より取得)"), central);
  txt_Comment = new QPlainTextEdit(central);
  txt_Comment->setReadOnly(true);
  // Tab moves the focus instead of inserting a tab character into the description.
  txt_Comment->setTabChangesFocus(true);
  txt_Comment->setMinimumHeight(110);
  cmd_Clear = new QPushButton(plat::ToQString(u"新規開始"), central);
  cmd_Clear->setEnabled(false);

  lst_Main = new QListWidget(central);
  lst_Main->setContextMenuPolicy(Qt::CustomContextMenu);
  lst_Main->setMinimumWidth(170);
  cmd_Up = SpeedButton(central, QStyle::SP_ArrowUp, QString());
  cmd_Down = SpeedButton(central, QStyle::SP_ArrowDown, QString());
  cmd_AllRecompile = new QPushButton(plat::ToQString(u"一括再コンパイル"), central);
  cmd_FHelp = SpeedButton(central, QStyle::SP_DialogHelpButton, plat::ToQString(u"ヘルプ"));
  cmd_FolderOpen = SpeedButton(central, QStyle::SP_DirOpenIcon, plat::ToQString(u"ソースのフォルダを開く"));
  cmd_EditOpen = SpeedButton(central, QStyle::SP_FileDialogDetailedView, plat::ToQString(u"外部テキストエディタで編集"));
  cmd_Compile = new QPushButton(plat::ToQString(u"コンパイル(&C)"), central);
  cmd_Quit = new QPushButton(plat::ToQString(u"終了(&Q)"), central);
  lst_Console = new QListWidget(central);
  lst_Console->setMinimumHeight(120);
  cmd_ConsoleCopy = SpeedButton(central, QStyle::SP_FileDialogContentsView, plat::ToQString(u"コンソールの内容を表示"));
  chk_Word = new QCheckBox(plat::ToQString(u"ワード"), central);
  chk_Debug = new QCheckBox(plat::ToQString(u"デバッグ"), central);
  // Hidden until FormCreate finds KavMcListDebug.dat in the program folder.
  chk_Word->hide();
  chk_Debug->hide();
  Timer1 = new QTimer(this);
  // Started in showEvent and stopped on its first tick, so it fires once, about 100 ms after the
  // window appears.
  Timer1->setInterval(100);

  auto* source = new QGroupBox(plat::ToQString(u"マクロソース"), central);
  auto* sourceGrid = new QGridLayout(source);
  sourceGrid->addWidget(rdo_KindApl, 0, 0);
  sourceGrid->addWidget(rdo_KindUser, 0, 1);
  sourceGrid->addWidget(cmd_AplCopy, 0, 2);
  sourceGrid->addWidget(cbo_AplMacro, 1, 0, 1, 2);
  // txt_Path shares cbo_AplMacro's cell, row 1 across two columns, so the two occupy the same
  // place in the layout.
  sourceGrid->addWidget(txt_Path, 1, 0, 1, 2);
  sourceGrid->addWidget(cmd_Path, 1, 2);

  auto* entry = new QGridLayout;
  entry->addWidget(new QLabel(plat::ToQString(u"マクロ名"), central), 0, 0);
  entry->addWidget(txt_Name, 0, 1);
  entry->addWidget(cmd_Edit, 0, 2);
  entry->addWidget(new QLabel(plat::ToQString(u"処理説明"), central), 1, 0);
  auto* mode = new QHBoxLayout;
  mode->addWidget(chk_CommentEdit);
  mode->addWidget(lbl_Setumei);
  mode->addStretch();
  entry->addLayout(mode, 1, 1, 1, 2);
  entry->addWidget(txt_Comment, 2, 0, 1, 3);

  auto* left = new QVBoxLayout;
  left->addWidget(source);
  left->addLayout(entry);
  auto* leftButtons = new QHBoxLayout;
  leftButtons->addWidget(cmd_Clear);
  leftButtons->addWidget(chk_Word);
  leftButtons->addWidget(chk_Debug);
  leftButtons->addStretch();
  leftButtons->addWidget(cmd_FHelp);
  leftButtons->addWidget(cmd_FolderOpen);
  leftButtons->addWidget(cmd_EditOpen);
  left->addLayout(leftButtons);

  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(plat::ToQString(u"登録マクロ"), central));
  auto* listRow = new QHBoxLayout;
  listRow->addWidget(lst_Main, 1);
  auto* arrows = new QVBoxLayout;
  arrows->addStretch();
  arrows->addWidget(cmd_Up);
  arrows->addWidget(cmd_Down);
  arrows->addStretch();
  listRow->addLayout(arrows);
  right->addLayout(listRow, 1);
  right->addWidget(cmd_AllRecompile);

  auto* top = new QHBoxLayout;
  top->addLayout(left, 1);
  top->addLayout(right);

  auto* consoleHead = new QHBoxLayout;
  consoleHead->addWidget(new QLabel(plat::ToQString(u"コンソール"), central));
  consoleHead->addStretch();
  consoleHead->addWidget(cmd_ConsoleCopy);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(cmd_Compile);
  bottom->addWidget(cmd_Quit);

  auto* layout = new QVBoxLayout(central);
  layout->addLayout(top);
  layout->addLayout(consoleHead);
  layout->addWidget(lst_Console, 1);
  layout->addLayout(bottom);
}

void TfrmMain::BuildMenus() {
  QMenu* file = menuBar()->addMenu(plat::ToQString(u"ファイル(&F)"));
  FileExit1 = file->addAction(plat::ToQString(u"終了(&X)"));
  QMenu* option = menuBar()->addMenu(plat::ToQString(u"オプション(&O)"));
  mnuOptionKeywordEdit = option->addAction(plat::ToQString(u"キーワード編集(&K)..."));
  mnu_OptionOption = option->addAction(plat::ToQString(u"オプション(&O)..."));
  QMenu* help = menuBar()->addMenu(plat::ToQString(u"ヘルプ(&H)"));
  mnu_Help = help->addAction(plat::ToQString(u"ヘルプ(&H)"));
  mnu_HelpRGB = help->addAction(plat::ToQString(u"RGBをクリップボードへ取得..."));
  HelpAbout1 = help->addAction(plat::ToQString(u"バージョン情報(&A)..."));

  PopupMenu1 = new QMenu(this);
  mnuPopEditA = PopupMenu1->addAction(plat::ToQString(u"ソース編集（内部テキストエディタ）(&S)..."));
  mnuPopEditB = PopupMenu1->addAction(plat::ToQString(u"ソース編集（外部テキストエディタ）(&E)"));
  mnuPopRName = PopupMenu1->addAction(plat::ToQString(u"名前変更(&N)..."));
  mnuPopChgPath = PopupMenu1->addAction(plat::ToQString(u"マクロソースのパス変更(&P)..."));
  mnuPopDel = PopupMenu1->addAction(plat::ToQString(u"削除(&D)"));
}

void TfrmMain::Connect() {
  connect(rdo_KindApl, &QRadioButton::clicked, this, [this] { rdo_KindAplClick(); });
  // Both radio buttons go to the same handler.
  connect(rdo_KindUser, &QRadioButton::clicked, this, [this] { rdo_KindAplClick(); });
  connect(cmd_AplCopy, &QPushButton::clicked, this, [this] { cmd_AplCopyClick(); });
  // activated is emitted only for a user's choice, so setting the index from code does not run the
  // handler.
  connect(cbo_AplMacro, &QComboBox::activated, this, [this] { cbo_AplMacroChange(); });
  connect(cmd_Path, &QPushButton::clicked, this, [this] { cmd_PathClick(); });
  // textChanged is also emitted when the name is set from code.
  connect(txt_Name, &QLineEdit::textChanged, this, [this] { txt_NameChange(); });
  connect(txt_Name, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Pasted or composed text passes no key filter: drop what a name may not hold here too.
    QString kept;
    for (QChar c : text)
      if (kavmacro::CMyPublic::IsNameChar(c.unicode())) kept += c;
    // setText emits textChanged but not textEdited, so this lambda does not run again on its own
    // result.
    if (kept != text) txt_Name->setText(kept);
  });
  connect(cmd_Edit, &QPushButton::clicked, this, [this] { cmd_EditClick(); });
  connect(chk_CommentEdit, &QCheckBox::clicked, this, [this] { chk_CommentEditClick(); });
  connect(txt_Comment, &QPlainTextEdit::textChanged, this, [this] { txt_CommentChange(); });
  connect(cmd_Clear, &QPushButton::clicked, this, [this] { cmd_ClearClick(true); });
  connect(lst_Main, &QListWidget::currentRowChanged, this, [this](int) {
    if (m_listUpdating) return;
    // A mouse press reports the row change first and the press after it: one click, one call.
    m_rowChangedByPress = QApplication::mouseButtons() != Qt::NoButton;
    lst_MainClick();
  });
  connect(lst_Main, &QListWidget::itemPressed, this, [this] {
    // A click on the row that is already current changes no row, so the call comes from here. For
    // a click on a new row, currentRowChanged has already called and set the flag, and this call
    // is skipped. The flag is reset either way.
    if (!m_rowChangedByPress) lst_MainClick();
    m_rowChangedByPress = false;
  });
  connect(lst_Main, &QListWidget::itemDoubleClicked, this, [this] { lst_MainDblClick(); });
  connect(lst_Main, &QListWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // Enabled states are computed anew each time, just before the menu shows.
    PopupMenu1Popup();
    // The request gives viewport coordinates, so they are mapped from the viewport to global
    // coordinates.
    PopupMenu1->exec(lst_Main->viewport()->mapToGlobal(at));
  });
  // The tag gives the direction: -1 moves up and 1 moves down.
  connect(cmd_Up, &QToolButton::clicked, this, [this] { cmd_UpClick(-1); });
  connect(cmd_Down, &QToolButton::clicked, this, [this] { cmd_UpClick(1); });
  connect(cmd_AllRecompile, &QPushButton::clicked, this, [this] { cmd_AllRecompileClick(); });
  connect(cmd_FHelp, &QToolButton::clicked, this, [this] { cmd_FHelpClick(); });
  connect(cmd_FolderOpen, &QToolButton::clicked, this, [this] { cmd_FolderOpenClick(); });
  connect(cmd_EditOpen, &QToolButton::clicked, this, [this] { cmd_EditOpenClick(); });
  connect(cmd_Compile, &QPushButton::clicked, this, [this] { cmd_CompileClick(); });
  // close() goes through closeEvent, which saves the options and closes the first form.
  connect(cmd_Quit, &QPushButton::clicked, this, [this] { close(); });
  connect(cmd_ConsoleCopy, &QToolButton::clicked, this, [this] { cmd_ConsoleCopyClick(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });

  connect(FileExit1, &QAction::triggered, this, [this] { close(); });
  connect(mnuOptionKeywordEdit, &QAction::triggered, this, [this] { mnuOptionKeywordEditClick(); });
  connect(mnu_OptionOption, &QAction::triggered, this, [this] { mnu_OptionOptionClick(); });
  connect(mnu_Help, &QAction::triggered, this, [this] { cmd_FHelpClick(); });
  connect(mnu_HelpRGB, &QAction::triggered, this, [this] { mnu_HelpRGBClick(); });
  connect(HelpAbout1, &QAction::triggered, this, [this] { HelpAbout1Execute(); });
  connect(mnuPopEditA, &QAction::triggered, this, [this] { cmd_EditClick(); });
  connect(mnuPopEditB, &QAction::triggered, this, [this] { cmd_EditOpenClick(); });
  connect(mnuPopRName, &QAction::triggered, this, [this] { mnuPopRNameClick(); });
  connect(mnuPopChgPath, &QAction::triggered, this, [this] { mnuPopChgPathClick(); });
  connect(mnuPopDel, &QAction::triggered, this, [this] { mnuPopDelClick(); });
}

void TfrmMain::FormCreate() {
  // Must come first, because every AppFilePath below depends on it.
  InitAppPath(AppKind::KavMacro);
  m_pGlobal = std::make_unique<kavmacro::CMyGlobal>();
  // The global pointers refer to objects that this window owns. FormClose clears them.
  kavmacro::g_pGlobal = m_pGlobal.get();
  m_pGlobal->LoadMacroToolIni();
  m_pPublic = std::make_unique<kavmacro::CMyPublic>();
  kavmacro::g_pPublic = m_pPublic.get();
  m_pCompile = std::make_unique<CMyCompile>();
  m_pHeaderList = std::make_unique<CMyLine>(kHeaderListBlock, kLineGrowKavMacro);

  // Mode 0 loads whether or not the file changed.
  LoadMacroList(0);
  // Application sources are listed only when the folder "macro" exists.
  if (plat::FolderExists(AppFilePath(u"macro"))) ListSourceFiles();
  if (FileExistKind(AppFilePath(u"KavMcListDebug.dat")) != 0) {
    chk_Word->show();
    chk_Debug->show();
  }
  UpdateKindControls();
  SetCommentEdit(false);
  for (const char16_t* line : kWelcome) m_console.Add(line);
  ShowConsole();
  // Cleared after everything above has run, so the window starts unmodified whatever those steps
  // did.
  m_bModified = 0;
  m_bAskOverwrite = 0;
  // Fixed border, centred on the desktop.
  adjustSize();
  // The fixed size taken from the size hint stops any resizing.
  setFixedSize(sizeHint());
  // primaryScreen may be null, and then the window stays where it is. Otherwise the window's
  // centre is moved onto the centre of the available area.
  if (QScreen* screen = QApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Starts the timer each time the window is shown; the first form is hidden on the tick.
  Timer1->start();
}

void TfrmMain::Timer1Timer() {
  Timer1->stop();
  // The first form may be null.
  if (m_firstForm) m_firstForm->hide();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  FormClose();
  // The start window closes together with this one.
  if (m_firstForm) m_firstForm->close();
  event->accept();
}

void TfrmMain::FormClose() {
  // Runs once, from closeEvent or from the destructor, whichever comes first.
  if (m_closed) return;
  m_closed = true;
  // The options file is written here and at no other time.
  if (m_pGlobal) m_pGlobal->SaveMacroToolIni();
  // A global is cleared only while it still points at this window's object.
  if (kavmacro::g_pGlobal == m_pGlobal.get()) kavmacro::g_pGlobal = nullptr;
  if (kavmacro::g_pPublic == m_pPublic.get()) kavmacro::g_pPublic = nullptr;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txt_Name && event->type() == QEvent::KeyPress) {
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    // Only single-character key text is checked; keys with no text, such as the arrows, pass.
    // Returning true swallows a refused key. Pasted and composed text is filtered in the
    // textEdited handler.
    if (typed.size() == 1 && !kavmacro::CMyPublic::IsNameKey(typed.at(0).unicode())) return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::RunDialog(QDialog& dialog) { m_runDialog(dialog); }

void TfrmMain::ShowConsole() {
  lst_Console->clear();
  for (const std::u16string& line : m_console.lines) lst_Console->addItem(plat::ToQString(line));
  QPalette p = lst_Console->palette();
  // The console flag turns all lines red; otherwise they use the window's text colour.
  p.setColor(QPalette::Text, m_console.red ? QColor(Qt::red) : palette().color(QPalette::WindowText));
  lst_Console->setPalette(p);
  if (lst_Console->count() > 0) lst_Console->setCurrentRow(lst_Console->count() - 1);
}

void TfrmMain::AddConsole(const std::u16string& line) {
  // Each added line rebuilds the whole list widget.
  m_console.Add(line);
  ShowConsole();
}

void TfrmMain::SelectRow(int row) {
  // A counter instead of a bool keeps the guard up when these calls nest.
  ++m_listUpdating;
  lst_Main->setCurrentRow(row);
  // Row -1 only unsets the current row, so a selection left over from before is cleared
  // explicitly.
  if (row < 0) lst_Main->clearSelection();
  --m_listUpdating;
}

std::u16string TfrmMain::RowName(int row) const {
  const QListWidgetItem* item = lst_Main->item(row);
  // A row out of range gives an empty name.
  return item ? item->text().toStdU16String() : std::u16string();
}

std::vector<std::u16string> TfrmMain::ListNames() const {
  std::vector<std::u16string> names;
  for (int i = 0; i < lst_Main->count(); ++i) names.push_back(RowName(i));
  return names;
}

// The search runs over the names as the list shows them, so unsaved reorders and renames count.
int TfrmMain::RowOfName(const std::u16string& name) const { return FindMacroName(ListNames(), name); }

void TfrmMain::SetCommentEdit(bool on) {
  chk_CommentEdit->setChecked(on);
  chk_CommentEditClick();
}

std::u16string TfrmMain::CommentText() const {
  // The memo's lines are CR LF separated in the compiled file.
  std::u16string text;
  // "a\nb" from the memo becomes "a\r\nb". A CR that is already there is dropped and added back
  // only before an LF, so "a\r\nb" is not doubled.
  for (char16_t c : txt_Comment->toPlainText().toStdU16String()) {
    if (c == u'\n') text += u'\r';
    if (c != u'\r') text += c;
  }
  return text;
}

void TfrmMain::SetCommentText(const std::u16string& text) {
  QString shown = plat::ToQString(text);
  // Only CR LF pairs become line breaks; a lone CR stays in the text.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  txt_Comment->setPlainText(shown);
}
