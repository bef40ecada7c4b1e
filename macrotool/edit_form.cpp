/*
 * Runs the internal source editor as a dialog. The constructor builds the menu, toolbar, text
 * area, scroll bar and four status panels, then FormCreate attaches a CMyPrgEdit to the
 * PrgEditArea and routes the area's key, mouse, wheel and resize callbacks into the handlers here.
 * Each handler forwards to the editor, then refreshes the scroll bar and status panels from the
 * editor's state. OpenSource has to bind the registration window before save or console can work,
 * and closing by menu or window frame passes through reject, which asks before discarding edits
 * and then stores the geometry.
 */
#include "macrotool/edit_form.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/line.h"
#include "core/paths.h"
#include "dialogs/data_detail_dialog.h"
#include "macrotool/core/source_loader.h"
#include "macrotool/core/tool_options.h"
#include "macrotool/main_form.h"
#include "macrotool/prg_edit_area.h"
#include "platform/ui/help.h"
#include "platform/base/clipboard.h"
#include "platform/base/number.h"
#include "platform/base/prompt.h"
#include "platform/ui/qstring_text.h"

namespace {


void Caution(const std::u16string& text) {
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
}

// OpenSource refuses a longer path before loading anything.
constexpr size_t kPathMax = 259;
// How many UpdateStatus calls the compile result stays visible in panel 3.
constexpr int kStatusShown = 10;
constexpr char16_t kNoParent[] = u"親フォームがありません。";

// The templates of the edit menu: the menu text and the number of its file "macro/fixform%d.kfx".
struct Template {
  const char16_t* caption;
  int tag;
};
// A null caption becomes a menu separator; tag picks the template file, and tag 8 is inserted at
// the top instead of at the current line.
constexpr Template kTemplates[] = {
    {u"タイトル", 8}, {nullptr, 0}, {u"コメント（大）", 6}, {u"コメント（小）", 7}, {nullptr, 0},
    {u"行ループ", 1}, {u"列ループ", 2}, {u"範囲指定内", 3}, {u"クリップボードコピー", 4},
    {u"クリップボード貼り付け", 5},
};

// The caret height and character width are given with the font rather than measured.
PrgFontRecord EditorFont() {
  PrgFontRecord r;
  r.font.lfHeight = 14;
  r.font.lfCharSet = plat::kShiftJisCharSet;
  r.font.lfPitchAndFamily = 49;
  r.font.SetFace(u"ＭＳ ゴシック");
  r.caretHeight = 16;
  r.charWidth = 8;
  return r;
}

}  // namespace

// Geometry comes from the option object when one exists, otherwise a fixed 602 by 336; m_editor is
// created before FormCreate because FormCreate uses it at once.
TfrmEdit::TfrmEdit(QWidget* owner, plat::TextMetrics* metrics) : QDialog(owner) {
  setWindowTitle(QStringLiteral("frmEdit"));
  if (kavmacro::g_pGlobal) {
    const kavmacro::CMyGlobal& o = *kavmacro::g_pGlobal;
    move(o.GetEditLeft(), o.GetEditTop());
    resize(o.GetEditWidth(), o.GetEditHeight());
  } else {
    resize(602, 336);
  }

  MainMenu1 = new QMenuBar(this);
  QMenu* file = MainMenu1->addMenu(plat::ToQString(u"ファイル(&F)"));
  mnuFileSave = file->addAction(plat::ToQString(u"保存・コンパイル(&S)"));
  mnuFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  file->addSeparator();
  mnuFileClose = file->addAction(plat::ToQString(u"閉じる(&C)"));
  QMenu* edit = MainMenu1->addMenu(plat::ToQString(u"編集(&E)"));
  QMenu* format = edit->addMenu(plat::ToQString(u"定型文(&F)"));
  for (const Template& t : kTemplates) {
    if (!t.caption) {
      format->addSeparator();
      continue;
    }
    // The tag is copied into the lambda so each menu item keeps its own template number.
    const int tag = t.tag;
    connect(format->addAction(plat::ToQString(t.caption)), &QAction::triggered, this, [this, tag] { mnuEditFormatTitleClick(tag); });
  }

  ToolBar1 = new QToolBar(this);
  ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  tb_SaveCmp = ToolBar1->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), plat::ToQString(u"保存コンパイル実行"));
  tb_Console = ToolBar1->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), plat::ToQString(u"コンソール"));
  tb_Console->setToolTip(plat::ToQString(u"コンソールの内容を表示"));
  tb_Help = ToolBar1->addAction(style()->standardIcon(QStyle::SP_DialogHelpButton), plat::ToQString(u"ヘルプ"));
  tb_Help->setToolTip(plat::ToQString(u"ヘルプ表示"));

  area = new PrgEditArea(this);
  scr_Right = new QScrollBar(Qt::Vertical, this);
  scr_Right->setFocusPolicy(Qt::NoFocus);
  scr_Right->setEnabled(false);
  auto* margin = new QWidget(this);  // the empty margin left of the text
  margin->setFixedWidth(25);
  QPalette back = margin->palette();
  back.setColor(QPalette::Window, plat::ToQColor(CMyPrgEdit::kBackColour));
  margin->setAutoFillBackground(true);
  margin->setPalette(back);

  auto* status = new QHBoxLayout;
  // Panel 0 shows line and column, 1 the character code, 2 the modified mark and 3 the compile
  // result; only the last one stretches.
  const int widths[4] = {80, 60, 50, 50};
  for (int i = 0; i < 4; ++i) {
    StatusBar1[i] = new QLabel(this);
    StatusBar1[i]->setFrameShape(QFrame::StyledPanel);
    StatusBar1[i]->setMinimumWidth(widths[i]);
    status->addWidget(StatusBar1[i], i == 3 ? 1 : 0);
  }
  auto* middle = new QHBoxLayout;
  middle->setSpacing(0);
  middle->addWidget(margin);
  middle->addWidget(area, 1);
  middle->addWidget(scr_Right);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(MainMenu1);
  layout->addWidget(ToolBar1);
  layout->addLayout(middle, 1);
  layout->addLayout(status);

  connect(mnuFileSave, &QAction::triggered, this, [this] { tb_SaveCmpClick(); });
  connect(mnuFileClose, &QAction::triggered, this, [this] { mnuFileCloseClick(); });
  connect(tb_SaveCmp, &QAction::triggered, this, [this] { tb_SaveCmpClick(); });
  connect(tb_Console, &QAction::triggered, this, [this] { tb_ConsoleClick(); });
  connect(tb_Help, &QAction::triggered, this, [this] { tb_HelpClick(); });
  // While UpdateScrollBar adjusts the bar, m_scrollBusy makes this change leave the editor's top
  // line alone.
  connect(scr_Right, &QScrollBar::valueChanged, this, [this](int v) { scr_RightChange(v); });

  m_editor = std::make_unique<CMyPrgEdit>(metrics);
  FormCreate();
}

TfrmEdit::~TfrmEdit() = default;

void TfrmEdit::FormCreate() {
  area->SetEditor(m_editor.get());
  // The back buffer covers the whole screen, so no size of the window outgrows it.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize full = screen ? screen->size() : QSize();
  m_editor->Attach(area, full.width(), full.height());
  const PrgFontRecord font = EditorFont();
  // At least 50 pixels each way, because the area may not be laid out yet.
  const int w = std::max(area->width(), 50), h = std::max(area->height(), 50);
  m_editor->PlaceAt(0, 0, w, h, u"", font);
  m_editor->BeginEdit(0, 0, w, h, u"", font);
  area->onKeyDown = [this](int key, int mods) { FormKeyDown(key, mods); };
  area->onKeyPress = [this](char16_t ch, bool ctrl) { FormKeyPress(ch, ctrl); };
  area->onMouseDown = [this](int x, int y) { FormMouseDown(x, y); };
  area->onMouseMove = [this](int x, int y) { m_editor->OnMouseMove(x, y); };
  area->onMouseUp = [this] { m_editor->OnMouseUp(); };
  area->onDoubleClick = [this] { m_editor->OnDoubleClick(); };
  area->onWheel = [this](int steps) { FormMouseWheel(steps); };
  area->onResize = [this] { FormResize(); };
  UpdateScrollBar(scr_Right->value());
}

// Passes the option mapping on, so the editor reads a file without mark as the registration window
// does.
int TfrmEdit::GetSourceMoziCode() { return kavmacro::GetSourceMoziCode(); }

// m_main is bound even when the path is too long or the load fails.
int TfrmEdit::OpenSource(TfrmMain* main, const std::u16string& path) {
  m_main = main;
  if (path.size() > kPathMax) return -1;
  m_path = path;
  setWindowTitle(plat::ToQString(path));
  if (m_editor->LoadFile(path, GetSourceMoziCode()) != 0) return -1;
  const int code = m_editor->GetMoziCode();
  QString text;
  if (code == 10) text = QStringLiteral("SJIS");
  if (code == 2) text = QStringLiteral("UTF8");
  if (code == 0) text = QStringLiteral("UTF16");
  // Only UTF-8 and UTF-16 get the star for a byte-order mark; code 1 leaves the panel empty.
  if ((code == 2 || code == 0) && m_editor->HasBom()) text += QLatin1Char('*');
  SetStatus(1, text);
  UpdateScrollBar(0);
  UpdateStatus();
  return 0;
}

void TfrmEdit::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (m_main) m_main->hide();
  area->setFocus();
  FormResize();
}

// Returning early keeps the dialog open when the user declines to discard edits.
void TfrmEdit::reject() {
  if (!FormCloseQuery()) return;
  FormClose();
  QDialog::reject();
}

// Ignoring the event hands the decision to reject, which hides the dialog itself when allowed.
void TfrmEdit::closeEvent(QCloseEvent* e) {
  // Closing goes the one way that asks first.
  e->ignore();
  reject();
}

bool TfrmEdit::FormCloseQuery() {
  // The line being typed is committed first, so its edits count as modifications and trigger the
  // question.
  m_editor->CommitLine();
  UpdateStatus();
  if (!m_editor->IsModified()) return true;
  // No is the default button, so a hasty Enter keeps the text.
  return plat::ShowMessage(u"内容が破棄されます。よろしいですか？", plat::kCaptionConfirm, plat::PromptIcon::Warning,
                           plat::PromptButtons::YesNo, plat::IDNO) == plat::IDYES;
}

void TfrmEdit::FormClose() {
  if (m_main) m_main->show();
  // SetEditRect takes top, left, height, width, hence y before x.
  if (kavmacro::g_pGlobal) kavmacro::g_pGlobal->SetEditRect(y(), x(), height(), width());
}

void TfrmEdit::FormResize() {
  // Skipped while the scroll bar is being rebuilt, so the resize does not rebuild it again.
  if (m_scrollBusy) return;
  m_editor->Resize(std::max(area->width(), 1), std::max(area->height(), 1));
  UpdateScrollBar(scr_Right->value());
}

void TfrmEdit::scr_RightChange(int position) {
  if (m_scrollBusy) return;
  m_editor->SetTopLine(position);
}

void TfrmEdit::FormMouseWheel(int steps) {
  if (!scr_Right->isEnabled()) return;
  scr_Right->setValue(std::clamp(scr_Right->value() + steps, scr_Right->minimum(), scr_Right->maximum()));
}

// With 30 lines and 20 visible, total is 31, the range 0 to 12 and the page 20; Qt keeps the value
// inside that range. When everything fits, the bar is only disabled and keeps its value.
void TfrmEdit::UpdateScrollBar(int position) {
  m_scrollBusy = 1;
  const int total = m_editor->GetLineCount() + 1;
  const int visible = std::max(1, m_editor->GetVisibleLines());
  if (total > visible) {
    scr_Right->setEnabled(true);
    // The last position shows the last page: the platform's scroll range less one page.
    scr_Right->setRange(0, total - visible + 1);
    scr_Right->setPageStep(visible);
    scr_Right->setValue(std::min(position, total));
  } else {
    scr_Right->setEnabled(false);
  }
  m_scrollBusy = 0;
}

void TfrmEdit::SetStatus(int panel, const QString& text) { StatusBar1[panel]->setText(text); }

QString TfrmEdit::StatusText(int panel) const { return StatusBar1[panel]->text(); }

void TfrmEdit::UpdateStatus() {
  SetStatus(0, QStringLiteral(" %1-%2").arg(m_editor->GetCurrentLine() + 1).arg(m_editor->GetCaretColumn() + 1));
  // The result in panel 3 is cleared on the update that brings the countdown to zero.
  if (m_statusCountdown > 0 && --m_statusCountdown == 0) SetStatus(3, QString());
  // Panel 2 is rewritten only when the modified state changes.
  if (m_editor->IsModified() != m_shownModified) {
    m_shownModified = m_editor->IsModified();
    SetStatus(2, m_shownModified ? plat::ToQString(u"更新") : QString());
  }
}

void TfrmEdit::FormKeyDown(int key, int mods) {
  const int top = m_editor->GetTopLine();
  const int r = m_editor->KeyDown(key, mods);
  // The bar is rebuilt only when the top line moved or KeyDown returned 10.
  if (m_editor->GetTopLine() != top || r == 10) UpdateScrollBar(m_editor->GetTopLine());
  UpdateStatus();
}

void TfrmEdit::FormKeyPress(char16_t ch, bool ctrl) {
  const int lines = m_editor->GetLineCount();
  if (!ctrl) {
    m_editor->KeyPress(ch);
    if (m_editor->GetLineCount() != lines) UpdateScrollBar(m_editor->GetTopLine());
    return;
  }
  int position = scr_Right->value();
  // Codes 1, 3, 22, 24 and 26 are the control characters of Ctrl+A, C, V, X and Z.
  switch (ch) {
    case 1:
      m_editor->SelectAll();
      position = m_editor->GetTopLine();
      break;
    case 3: CopyToClipboard(); break;
    case 22:
      PasteFromClipboard();
      position = m_editor->GetTopLine();
      break;
    case 24:
      // The selection is deleted only when the copy succeeded, so an empty or oversized selection
      // stays.
      if (CopyToClipboard() == 0) m_editor->DeleteSelection();
      break;
    case 26: {
      // Result 1 beeps, a negative result warns, and 2 scrolls to the editor's top line.
      const int r = m_editor->Undo();
      if (r == 1) plat::Beep();
      if (r < 0) Caution(u"UNDOに失敗しました。");
      if (r == 2) position = m_editor->GetTopLine();
      break;
    }
    default: break;
  }
  // The bar is rebuilt only when the line count or the wanted position changed.
  if (m_editor->GetLineCount() != lines || position != scr_Right->value()) UpdateScrollBar(position);
  UpdateStatus();
}

void TfrmEdit::FormMouseDown(int x, int y) {
  m_editor->OnMouseDown(x, y);
  UpdateStatus();
}

int TfrmEdit::CopyToClipboard() {
  // The first call with null only measures the selection: -1 for an empty one, -2 above kCopyMax,
  // 0 once copied.
  const int length = m_editor->CopySelection(nullptr);
  if (length == 0) return -1;
  if (length > kCopyMax) {
    Caution(u"サイズをオーバーしました。1Mバイト以上のコピーはできません。");
    return -2;
  }
  std::u16string text;
  m_editor->CopySelection(&text);
  plat::CurrentClipboard().SetText(text);
  return 0;
}

void TfrmEdit::PasteFromClipboard() {
  std::u16string text;
  if (plat::CurrentClipboard().GetText(text) != 0 || text.empty()) {
    plat::Beep();
    return;
  }
  // With 9000 characters in the text, a paste of 1500 makes 10500, above kPasteMax, and is refused
  // whole.
  if (static_cast<long long>(text.size()) + m_editor->GetTextLength() > kPasteMax) {
    Caution(u"文字数が最大数を超えるため貼り付け出来ません。");
    return;
  }
  m_editor->PasteText(text);
}

void TfrmEdit::tb_SaveCmpClick() {
  if (!m_main) {
    Caution(kNoParent);
    return;
  }
  // Without an option object the file is saved with a byte-order mark, in the code it was loaded
  // with.
  const bool bom = kavmacro::g_pGlobal ? kavmacro::g_pGlobal->GetBom() != 0 : true;
  // A failed save returns before the compile and leaves the status unchanged.
  if (m_editor->SaveFile(m_path, m_editor->GetMoziCode(), bom) != 0) return;
  m_main->SetEditorSourcePath(m_path);
  // A compile refused before it ran (its box already said why) or whose file was not written
  // leaves no result to show: the status says the compile failed, never that it ended well.
  const int compiled = m_main->CompileMacro(1);
  const kavmacro::MacroCompileResult& result = m_main->GetCompileResult();
  if (compiled != 0 && result.result == 0) {
    SetStatus(3, plat::ToQString(u"コンパイルに失敗しました。"));
  } else if (result.result != 0) {
    const int line = m_editor->FindSourceLine(result.errorLine);
    if (line == result.errorLine - 1) {
      SetStatus(3, plat::ToQString(result.message));
    } else {
      SetStatus(3, plat::ToQString(plat::FormatUtf8("%d行目-改行位置", line + 1) + result.message));
    }
    // The bar is rebuilt only when moving the caret reports a change.
    if (m_editor->MoveCaret(line, 0, false) != 0) UpdateScrollBar(m_editor->GetTopLine());
    if (kavmacro::g_pGlobal && kavmacro::g_pGlobal->GetEditShowErr())
      Caution(u"正常に保存しました。\n発生したコンパイルエラーについてはステータスバー参照ください。");
  } else {
    SetStatus(3, plat::ToQString(u"正常終了しました"));
  }
  UpdateStatus();
  // Counted from here, the result stays for ten more status updates.
  m_statusCountdown = kStatusShown;
}

void TfrmEdit::tb_ConsoleClick() {
  if (!m_main) {
    Caution(kNoParent);
    return;
  }
  // The console dialog is created once with this window as parent, then cleared and refilled on
  // each click.
  if (!m_detail) m_detail = new TfrmDataDetail(this, TfrmDataDetail::Variant::KavMacro);
  m_detail->mem_Main->clear();
  for (const std::u16string& line : m_main->Console().lines) m_detail->mem_Main->appendPlainText(plat::ToQString(line));
  m_detail->show();
}

void TfrmEdit::tb_HelpClick() {
  plat::ShowHelp(plat::HelpTopic::MacroEditor, u"ファイルが存在しません。");
}

void TfrmEdit::mnuEditFormatTitleClick(int tag) {
  const int target = tag == 8 ? 0 : m_editor->GetCurrentLine();
  const std::u16string path = AppFilePath(plat::FormatUtf8("macro/fixform%d.kfx", tag));
  if (path.empty() || FileExistKind(path) != 1) {
    Caution(u"ファイルが存在しません。");
    return;
  }
  // An empty path, a missing file or a file without rows each ends with a warning and inserts
  // nothing.
  CMyLine list(2048, kLineGrowKavMacro);
  list.LoadFromFile(path);
  if (list.GetCount() <= 0) {
    Caution(u"対象データが存在しません。");
    return;
  }
  std::vector<std::u16string> items;
  for (int i = 0; i < list.GetCount(); ++i) items.emplace_back(list.GetString(i));
  // When InsertLines fails, nothing is selected and nothing is refreshed.
  if (m_editor->InsertLines(target, items) != 0) return;
  m_editor->SelectLines(target, target + static_cast<int>(items.size()));
  UpdateScrollBar(m_editor->GetTopLine());
  UpdateStatus();
}
