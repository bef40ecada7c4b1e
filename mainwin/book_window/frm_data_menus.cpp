// The book window's menu bar and tool bar. Commands whose handlers the window does not carry yet
// are present and disabled.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <utility>

#include "mainwin/book_window/frm_data.h"
#include "mainwin/book_window/menu_items.h"


// Adds a disabled item showing only the caption, with no handler.
void TfrmData::AddLaterMenu(QMenu* menu, const QString& caption) {
  menu->addAction(caption)->setEnabled(false);
}

// The menu bar's order follows the addMenu calls: file, then whatever BuildEditMenus adds, then
// settings, macro, card and help.
void TfrmData::BuildMenus() {
  BuildObjectMenu();
  mnuFile = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
  mnuFileNew = mnuFile->addAction(QStringLiteral("新規ファイル作成(&N)"), this, &TfrmData::mnuFileNewClick);
  mnuFileOpen = mnuFile->addAction(QStringLiteral("開く(&O)..."), this, &TfrmData::mnuFileOpenClick);
  mnuFile->addAction(QStringLiteral("自動バックアップファイル読込(&B)..."), this, &TfrmData::mnuFileBkFileOpenClick);
  mnuFile->addSeparator();
  mnuFileSave = mnuFile->addAction(QStringLiteral("保存(&S)"), this, &TfrmData::mnuFileSaveClick);
  mnuFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  mnuFileSaveAs = mnuFile->addAction(QStringLiteral("名前を付けて保存(&A)..."), this,
                                     &TfrmData::mnuFileSaveAsClick);
  mnuFile->addSeparator();
  menu_items::Add(mnuFile, "mnuFileImp", "インポート(&I)...", [this] { mnuFileImpClick(); });
  menu_items::Add(mnuFile, "mnuFileExp", "エクスポート(&E)...", [this] { tbtn_ExpClick(); });
  mnuFile->addSeparator();
  menu_items::Add(mnuFile, "mnuFilePreview", "プレビュー(&V)...", [this] { tbtn_PreviewClick(0); });
  mnuFileCardPreview = menu_items::Add(mnuFile, "mnuFileCardPreview", "表示ページのプレビュー(カードモード用)(&P)...",
                                       [this] { tbtn_PreviewClick(1); });
  mnuFile->addSeparator();
  mnuFileOpenForm = mnuFile->addAction(QStringLiteral("新しいフォームを開く(&F)"), this,
                                       &TfrmData::mnuFileOpenFormClick);
  // The menu's close is the tool button's: one command, one behaviour (and one refusal).
  mnuFileClose = mnuFile->addAction(QStringLiteral("閉じる(&C)"), this, &TfrmData::tb_BookCloseClick);
  mnuFileQuit = mnuFile->addAction(QStringLiteral("全ファイルを閉じる(&Q)"), this, &TfrmData::mnuFileQuitClick);
  connect(mnuFile, &QMenu::aboutToShow, this, &TfrmData::mnuFileClick);

  BuildEditMenus();

  QMenu* option = menuBar()->addMenu(QStringLiteral("設定(&O)"));
  mnuOptionColFix = option->addAction(QStringLiteral("行列固定(&R)"), this, &TfrmData::mnuOptionColFixClick);
  mnuOptionColFix->setCheckable(true);
  // This item keeps no setting of its own. Triggering it commits the cell being edited, then flips
  // the tool button's checked state.
  QAction* ret = option->addAction(QStringLiteral("改行で右移動(&M)"));
  ret->setCheckable(true);
  connect(ret, &QAction::triggered, this, [this] {
    CommitEdit();
    tb_Ret->toggle();
  });
  // Check marks and captions are taken from the tool buttons each time the menu opens.
  // BuildToolBar must therefore have created tbtn_Fix and tb_Ret before the menu is first shown.
  connect(option, &QMenu::aboutToShow, this, [this, ret] {
    bool fix = tbtn_Fix->isChecked(), right = tb_Ret->isChecked();
    mnuOptionColFix->setChecked(fix);
    mnuOptionColFix->setText(fix ? QStringLiteral("行列固定(ON)(&R)") : QStringLiteral("行列固定(OFF)(&R)"));
    ret->setChecked(right);
    ret->setText(right ? QStringLiteral("改行で右移動(ON)(&M)") : QStringLiteral("改行で右移動(OFF)(&M)"));
  });
  option->addSeparator();
  // 0 resets the zoom. F9 and Shift+F9 pass +10 and −10 to the same handler.
  option->addAction(QStringLiteral("原寸(&G)"), this, [this] { mnuOptionViewUpClick(0); });
  option->addAction(QStringLiteral("表示拡大(&U)"), this, [this] { mnuOptionViewUpClick(10); })
      ->setShortcut(QKeySequence(Qt::Key_F9));
  option->addAction(QStringLiteral("表示縮小(&D)"), this, [this] { mnuOptionViewUpClick(-10); })
      ->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F9));
  option->addSeparator();
  menu_items::Add(option, "mnuOptionUserKey", "ユーザー定義キーの割当(&S)...", [this] { mnuOptionUserKeyClick(); });
  menu_items::Add(option, "mnuOptionOption", "オプション(&O)...", [this] { mnuOptionOptionClick(); });

  BuildMacroMenu();
  BuildCardMenu(menuBar()->addMenu(QStringLiteral("カード(&C)")));
  QMenu* help = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
  // Each tag selects a help topic. Tag 0 is the table of contents.
  const std::pair<int, const char*> topics[] = {{0, "目次(&M)"},
                                                {1, "メイン画面(メニュー等)(&M)"},
                                                {2, "ショートカットキー(&K)"},
                                                {3, "関数(&F)"},
                                                {4, "カード関連一覧(&C)"}};
  for (const auto& [tag, caption] : topics) {
    // The structured binding is copied into tag because C++17 lambdas cannot capture a structured
    // binding directly.
    help->addAction(QString::fromUtf8(caption), this, [this, tag = tag] { mnuHelpHelpMokujiClick(tag); });
  }
  help->addSeparator();
  help->addAction(QStringLiteral("バージョン情報"), this, &TfrmData::mnuHelpAboutClick)
      ->setObjectName(QStringLiteral("mnuHelpAbout"));
}

void TfrmData::BuildToolBar() {
  QToolBar* bar = addToolBar(QStringLiteral("ToolBar1"));
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QStyle* style = QApplication::style();
  // Builds a tool button with text beside a standard style icon, adds it to the bar and returns it
  // so callers can wire it up.
  auto button = [&](const QString& text, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(bar);
    b->setText(text);
    b->setToolTip(text);
    b->setIcon(style->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addWidget(b);
    return b;
  };
  tbtn_Book = button(QStringLiteral("表示中のファイル選択"), QStyle::SP_FileDialogListView);
  // The file-selection popup is parented to its button. BuildRecentMenus adds its entries after
  // "open" and before the separator, and popBookPopup refreshes the popup each time it opens.
  popBook = new QMenu(tbtn_Book);
  popBook->addAction(QStringLiteral("新規ファイル作成(&N)"), this, &TfrmData::mnuFileNewClick);
  popBook->addAction(QStringLiteral("ファイルを開く(&O)"), this, &TfrmData::tbtn_OpenClick);
  BuildRecentMenus();
  popBook->addSeparator();
  connect(popBook, &QMenu::aboutToShow, this, &TfrmData::popBookPopup);
  tbtn_Book->setMenu(popBook);
  // With InstantPopup, pressing the button only opens the menu. The button has no click action of
  // its own.
  tbtn_Book->setPopupMode(QToolButton::InstantPopup);
  tbtn_Open = button(QStringLiteral("開く"), QStyle::SP_DialogOpenButton);
  connect(tbtn_Open, &QToolButton::clicked, this, &TfrmData::tbtn_OpenClick);
  tbtn_Save = button(QStringLiteral("保存"), QStyle::SP_DialogSaveButton);
  connect(tbtn_Save, &QToolButton::clicked, this, &TfrmData::tbtn_SaveClick);
  tb_BookClose = button(QStringLiteral("ファイルを閉じる"), QStyle::SP_DialogCloseButton);
  connect(tb_BookClose, &QToolButton::clicked, this, &TfrmData::tb_BookCloseClick);
  QToolButton* tbtn_Exp = button(QStringLiteral("エクスポート"), QStyle::SP_DriveFDIcon);
  tbtn_Exp->setObjectName(QStringLiteral("tbtn_Exp"));
  connect(tbtn_Exp, &QToolButton::clicked, this, &TfrmData::tbtn_ExpClick);
  QToolButton* tbtn_Preview = button(QStringLiteral("プレビュー"), QStyle::SP_FileDialogContentsView);
  tbtn_Preview->setObjectName(QStringLiteral("tbtn_Preview"));
  connect(tbtn_Preview, &QToolButton::clicked, this, [this] { tbtn_PreviewClick(0); });
  bar->addSeparator();
  // The checked state of these toggle buttons is what the settings menu reads when it opens.
  tbtn_Fix = button(QStringLiteral("行列固定"), QStyle::SP_TitleBarShadeButton);
  tbtn_Fix->setCheckable(true);
  connect(tbtn_Fix, &QToolButton::clicked, this, &TfrmData::tbtn_FixClick);
  tb_Ret = button(QStringLiteral("改行で右移動"), QStyle::SP_ArrowRight);
  tb_Ret->setObjectName(QStringLiteral("tb_Ret"));
  tb_Ret->setCheckable(true);
  connect(tb_Ret, &QToolButton::clicked, this, &TfrmData::tb_RetClick);
  tb_Filter = button(QStringLiteral("フィルタ"), QStyle::SP_FileDialogDetailedView);
  tb_Filter->setObjectName(QStringLiteral("tb_Filter"));
  tb_Filter->setCheckable(true);
  connect(tb_Filter, &QToolButton::clicked, this, &TfrmData::tb_FilterClick);
  BuildCalButton(bar);
  BuildCardButton(bar);
  BuildObjectButton(bar);
}

namespace {
// Searches depth first through sub-menus and returns the first action whose text equals caption,
// mnemonic included.
QAction* FindIn(QMenu* menu, const QString& caption) {
  for (QAction* a : menu->actions()) {
    if (a->text() == caption) return a;
    if (a->menu()) {
      if (QAction* found = FindIn(a->menu(), caption)) return found;
    }
  }
  return nullptr;
}
}  // namespace

// Searches every top-level menu on the menu bar. Entries that are not menus are skipped. The
// search compares current text, so an item whose caption is changed at run time (as the settings
// menu does on open) is found only by its new text.
QAction* TfrmData::FindMenuAction(const QString& caption) const {
  for (QAction* top : menuBar()->actions()) {
    if (!top->menu()) continue;
    if (QAction* found = FindIn(top->menu(), caption)) return found;
  }
  return nullptr;
}
