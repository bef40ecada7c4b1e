/*
 * Edits a book's macro lines, which SetLines lends and this dialog rewrites in place, in a plain
 * text memo beside a command list and above a compile console. The first text change after a load
 * or save sets m_dirty and enables 更新. Save checks the line limits, copies the memo into the
 * lines, clears the flag and sets m_updated; with compile it also passes the lines to
 * CompileBookMacro and shows the tool's log. Key and mouse events reach the memo through
 * eventFilter, which carries indentation across Enter and refreshes the line label. Window
 * placement for kEditorSlot is read on creation and stored on close.
 */
#include "macroruntime/ui/frm_book_macro_edit.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "core/global.h"
#include "core/line.h"
#include "core/paths.h"
#include "macrocommon/text_bytes.h"
#include "macroruntime/book_macro_file.h"
#include "macroruntime/ui/kavmacro_run.h"
#include "platform/ui/help.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/font.h"
#include "platform/ui/qstring_text.h"

namespace {

// FormCreate reads both the maximized flag and the rectangle from this slot, and FormClose writes
// them back to it.
constexpr int kEditorSlot = 2;  // the window slot whose placement the editor keeps

void Warn(const std::u16string& text) { plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning); }


// The console shows the log as the tool wrote it: a byte-order mark decides, else Shift-JIS.
bool LoadLog(const std::u16string& path, QString* text) {
  // A missing or unreadable file fails here, and ShowLog then puts its own failure text in the
  // console.
  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) return false;
  std::u16string decoded;
  // FF FE marks UTF-16 little-endian; the two mark bytes are dropped and only what follows is
  // decoded.
  if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE) {
    decoded = DecodeUtf16Bytes(std::string_view(bytes).substr(2), false);
  } else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    // EF BB BF marks UTF-8; the three mark bytes are skipped so they do not show as a stray
    // character.
    decoded = plat::FromUtf8(std::string_view(bytes).substr(3));
  } else if (!plat::FromCp932(bytes, decoded)) {
    return false;
  }
  *text = plat::ToQString(decoded);
  // Only CR LF pairs become single line breaks; a lone CR is left as it was read.
  text->replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return true;
}

}  // namespace

// Built once, on the first call, and shared by the constructor and lst_CommandDblClick, so a list
// row number is always an index into this vector. Each section gives a header row "--【title】"
// followed by the bar, then its items, then one empty row. For example, 処理 fills rows 0 to 5: its
// header, four items and an empty row, so row 6 is the header of 変数定義.
const std::vector<std::u16string>& TfrmBookMacroEdit::CommandRows() {
  static const std::vector<std::u16string> rows = [] {
    const char16_t* const bar = u"＝＝＝＝＝＝＝＝＝＝＝＝＝＝＝";
    struct Section {
      const char16_t* title;
      std::vector<const char16_t*> items;
    };
    const Section sections[] = {
        {u"処理", {u"if(条件)", u"while(条件)", u"break", u"return"}},
        {u"変数定義", {u"string", u"int", u"double", u"date", u"sheet", u"void"}},
        {u"セル処理",
         {u"cell(row, col)", u"cell_align(row, col) = [0:DEF 1=左詰 2=中央 3=右詰]",
          u"cell_valign(row, col) = [0:DEF 1=上詰 2=中央 3=下詰]", u"cell_back_color(row, col)",
          u"cell_font_color(row, col)", u"cell_keisen(row, col)", u"cell_keisen_bottom(row, col)",
          u"cell_keisen_left(row, col)", u"cell_keisen_right(row, col)", u"cell_keisen_top(row, col)",
          u"col_width(col) = width", u"del_col(col)", u"ins_col(col)", u"row_height(row) = heigth", u"del_row(row)",
          u"ins_row(row)", u"get_col_max()", u"get_col_su(row)", u"get_row_max()", u"get_cur_col()", u"get_cur_row()",
          u"get_sel_top()", u"get_sel_left()", u"get_sel_bottom()", u"get_sel_right()", u"get_def_row_height()"}},
        {u"文字操作",
         {u"chg_str(xxx, kind[0=なし 1=大 2=小 3=全 4=半 5=ひら 6=カナ)", u"div(xxx, kugiri, iti)", u"length(xxx)",
          u"str_find(pos, xxx, find, [kind][0=完全 1=大小文字判断なし])",
          u"replace(data, find, rep, [kind][0=完全 1=大小文字判断なし])", u"substr(xxx, start, len)", u"is_num(str)"}},
        {u"日付操作",
         {u"get_now()", u"get_today()", u"get_year(dt)", u"get_month(dt)", u"get_day(dt)", u"get_hour(dt)",
          u"get_minute(dt)", u"get_second(dt)", u"get_week(dt) // [1=月 2=火 3=水 4=木 5=金 6=土 7=日]",
          u"inc_day(dt, add)", u"inc_month(dt, add)", u"is_date(str)"}},
        {u"クリップボード",
         {u"clip_board()", u"cb_to_cell(top, left, [bottom], [righ])", u"cell_to_cb(top, left, [bottom], [righ])",
          u"cb_open()", u"cb_close()", u"cb_read(str)", u"cb_is_eof()", u"cb_is_next_line()", u"cb_chk_sep()",
          u"cb_paste_size()", u"cb_create()", u"cb_commit()", u"cb_write(str)", u"cb_write_ret(str)",
          u"cb_opt_read(区切文字,[囲み種類],[囲み文字],[最大サイズ(MB)])",
          u"cb_opt_write(区切文字,[囲み種類],[囲み文字],[最大サイズ(MB)])",
          u"cb_opt(区切文字,[囲み種類],[囲み],[最大サイズ(MB)])", u" ※囲み種類:0=なし1=全て 2=改行のみ 3=改行、区切りなど"}},
        {u"インターフェース",
         {u"input(xxx, len, init)", u"input_array_str(title,msg,[配列区分])", u"select_array_str(title,msg,[配列区分])",
          u"msg(xxx)", u"msg_err(xxx)", u"msg_run(xxx)", u"msg_yesno(xxx)", u"quit()", u"quit_msg(xxx)",
          u"quit_msg_err(xxx)", u"quit_macro(name)", u"quit_list(fname, title, msg)"}},
        {u"その他",
         {u"clear_all()", u"clear_row(row)", u"quit()", u"undo_off()", u"union(xxx, yyy)", u"get_sheet_name(index)",
          u"get_sheet_max()", u"get_sel_sheet_idx()", u"get_para()", u"get_random(hani)", u"create_array(size)",
          u"array(index)", u"create_array_str(size,[配列区分])", u"array_str(index,[配列区分])",
          u"array_str_ins(index,[配列区分])", u"array_str_del(index,[配列区分])", u"array_str_rota(index,[配列区分])",
          u"array_str_load(fname,[配列区分])", u"array_str_save(fname,[配列区分])", u"get_array_str_max([配列区分])",
          u"init_array_word(data)", u"is_word_kakomi()", u"get_word_max()", u"array_word(index,[囲み有無(1=除く)])",
          u"array_word_find(pos,find,[kind][0=完全 1=大小文字判断なし])", u"get_word(index,単語数,[trim][0=なし1=あり])",
          u"RGB(r,g,b)", u"is_row_view(row)", u"round(dbl, 小数桁数, kind[-1:切捨 0:四捨五入 1:切上])",
          u"get_keyword(no)", u"sel_sortcol(col, [SORT_TYPE_TEXT], [SORT_ASC])", u"sort([開始行],[終了行])"}},
    };
    std::vector<std::u16string> out;
    for (size_t s = 0; s < std::size(sections); ++s) {
      out.push_back(std::u16string(u"--【") + sections[s].title + u"】" + bar);
      for (const char16_t* item : sections[s].items) out.emplace_back(item);
      // The last section gets no empty row after it, so the list ends on its final item.
      if (s + 1 < std::size(sections)) out.emplace_back();
    }
    return out;
  }();
  return rows;
}

TfrmBookMacroEdit::TfrmBookMacroEdit(QWidget* owner, CMyGlobal* global) : QDialog(owner), m_global(global) {
  setWindowTitle(QStringLiteral("ブックマクロ編集"));
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  cmd_Save = new QPushButton(QStringLiteral("更新(&U)"), this);
  cmd_Close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
  lbl_Gyo = new QLabel(QStringLiteral("0"), this);
  lbl_Gyo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* label1 = new QLabel(QStringLiteral("行目"), this);
  QFont gothic(plat::SubstituteFace(u"ＭＳ ゴシック"));
  gothic.setPixelSize(13);
  mem_Main = new QPlainTextEdit(this);
  mem_Main->setFont(gothic);
  mem_Main->setLineWrapMode(QPlainTextEdit::NoWrap);
  mem_Main->setTabChangesFocus(false);
  // Key presses and releases in the memo drive the indentation carry and the line label through
  // eventFilter.
  mem_Main->installEventFilter(this);
  // Mouse clicks are delivered to the viewport, not the memo itself, so the line label follows a
  // click only through this second filter.
  mem_Main->viewport()->installEventFilter(this);
  lst_Command = new QListWidget(this);
  lst_Command->setFont(gothic);
  // Rows are added in vector order, which keeps a list row equal to its CommandRows index.
  for (const std::u16string& row : CommandRows()) lst_Command->addItem(plat::ToQString(row));
  lst_Command->setFixedWidth(243);
  cmd_Help = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
  mem_Console = new QPlainTextEdit(this);
  mem_Console->setReadOnly(true);
  mem_Console->setLineWrapMode(QPlainTextEdit::NoWrap);
  mem_Console->setFixedHeight(89);
  cmd_Compile = new QPushButton(QStringLiteral("コンパイル"), this);

  auto* layout = new QVBoxLayout(this);
  BuildMenus(layout);
  auto* top = new QHBoxLayout;
  top->addWidget(cmd_Save);
  top->addWidget(cmd_Close);
  top->addStretch();
  top->addWidget(lbl_Gyo);
  top->addWidget(label1);
  auto* right = new QVBoxLayout;
  right->addWidget(lst_Command, 1);
  right->addWidget(cmd_Help);
  auto* middle = new QHBoxLayout;
  middle->addWidget(mem_Main, 1);
  middle->addLayout(right);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(mem_Console, 1);
  bottom->addWidget(cmd_Compile);
  layout->addLayout(top);
  layout->addLayout(middle, 1);
  layout->addLayout(bottom);
  resize(670, 441);

  connect(cmd_Save, &QPushButton::clicked, this, [this] { mnuFileSaveClick(); });
  connect(cmd_Close, &QPushButton::clicked, this, [this] { mnuFileQuitClick(); });
  connect(cmd_Compile, &QPushButton::clicked, this, [this] { cmd_CompileClick(); });
  connect(cmd_Help, &QPushButton::clicked, this, &TfrmBookMacroEdit::cmd_HelpClick);
  connect(mem_Main, &QPlainTextEdit::textChanged, this, &TfrmBookMacroEdit::mem_MainChange);
  connect(lst_Command, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { lst_CommandDblClick(lst_Command->row(item)); });
  // 更新 stays disabled until mem_MainChange sees the first edit.
  cmd_Save->setEnabled(false);
  // Runs after resize so that a stored rectangle or the maximized state replaces the default 670
  // by 441 size.
  FormCreate();
}

TfrmBookMacroEdit::~TfrmBookMacroEdit() = default;

void TfrmBookMacroEdit::BuildMenus(QVBoxLayout* layout) {
  auto* bar = new QMenuBar(this);
  QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
  file->addAction(QStringLiteral("更新(&U)"), QKeySequence(Qt::CTRL | Qt::Key_S), this, [this] { mnuFileSaveClick(); });
  file->addAction(QStringLiteral("閉じる(&Q)"), this, [this] { mnuFileQuitClick(); });
  QMenu* edit = bar->addMenu(QStringLiteral("編集(&E)"));
  edit->addAction(QStringLiteral("全て選択(&A)"), QKeySequence(Qt::CTRL | Qt::Key_A), this,
                  [this] { mnuEditSelAllClick(); });
  QMenu* templates = edit->addMenu(QStringLiteral("定型文"));
  // Menu tag n uses names[n - 1] and loads macro/fixform<n>.kfx in mnuEditTempleRowClick.
  const char16_t* const names[5] = {u"行ループ", u"列ループ", u"範囲指定内", u"クリップボードコピー", u"クリップボード貼り付け"};
  for (int tag = 1; tag <= 5; ++tag)
    templates->addAction(plat::ToQString(names[tag - 1]), this, [this, tag] { mnuEditTempleRowClick(tag); });
  edit->addSeparator();
  // Tag 0 adds a tab and tag 1 removes one; mnu_EditTabAddClick treats any tag other than 0 as
  // removal.
  edit->addAction(QStringLiteral("選択行にタブ追加"), this, [this] { mnu_EditTabAddClick(0); });
  edit->addAction(QStringLiteral("選択行のタブ削除"), this, [this] { mnu_EditTabAddClick(1); });
  layout->setMenuBar(bar);
}

void TfrmBookMacroEdit::SetLines(CMyLine* lines) {
  m_lines = lines;
  QStringList text;
  // A null lines pointer leaves the memo empty, and Save then refuses to store anything.
  for (int i = 0; lines && i < lines->GetCount(); ++i) text << plat::ToQString(lines->GetString(i));
  // setPlainText emits textChanged; while m_loading is set, mem_MainChange ignores it, so loading
  // does not mark the text as changed.
  m_loading = true;
  mem_Main->setPlainText(text.join(u'\n'));
  m_loading = false;
  m_dirty = 0;
  cmd_Save->setEnabled(false);
}

void TfrmBookMacroEdit::FormCreate() {
  // Without a global object the dialog keeps its default size and position.
  if (!m_global) return;
  // The maximized flag wins: the stored rectangle is used only when the window was not left
  // maximized.
  if (m_global->GetWinMax(kEditorSlot)) {
    setWindowState(windowState() | Qt::WindowMaximized);
  } else {
    m_global->ApplyFormRect(kEditorSlot, [this](int32_t l, int32_t t, int32_t w, int32_t h) { setGeometry(l, t, w, h); });
  }
}

void TfrmBookMacroEdit::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormShow();
}

void TfrmBookMacroEdit::FormShow() {
  // A tab is set to the width of eight spaces in the memo's own font, and this is done again on
  // every show.
  mem_Main->setTabStopDistance(QFontMetricsF(mem_Main->font()).horizontalAdvance(u' ') * 8);
  UpdateLineNo();
  mem_Main->setFocus();
}

void TfrmBookMacroEdit::FormClose() {
  if (!m_global) return;
  // A maximized window records only the flag and keeps its earlier rectangle, and a minimized one
  // records nothing, so only a normal window's rectangle is stored.
  if (isMaximized()) {
    m_global->SetWinMax(kEditorSlot, true);
  } else if (!isMinimized()) {
    const QRect r = geometry();
    m_global->SetFormRect(kEditorSlot, r.left(), r.top(), r.width(), r.height());
  }
}

bool TfrmBookMacroEdit::FormCloseQuery() {
  if (!m_dirty) return true;
  // The default answer is No, so pressing Enter keeps the edits and the dialog open.
  return plat::ShowMessage(u"更新を破棄します。よろしいですか？", plat::kCaptionConfirm, plat::PromptIcon::Warning,
                           plat::PromptButtons::YesNo, plat::IDNO) == plat::IDYES;
}

void TfrmBookMacroEdit::closeEvent(QCloseEvent* e) {
  // A refused close returns before FormClose, so neither the placement nor the build files are
  // touched.
  if (!FormCloseQuery()) {
    e->ignore();
    return;
  }
  FormClose();
  // What the editor compiled is written and compiled again before every run.
  RemoveBookMacroFiles();
  QDialog::closeEvent(e);
}

void TfrmBookMacroEdit::mem_MainChange() {
  // Only the first change after a load or save does anything, because later ones find m_dirty
  // already set.
  if (m_loading || m_dirty) return;
  m_dirty = 1;
  cmd_Save->setEnabled(true);
}

void TfrmBookMacroEdit::mnuEditSelAllClick() { mem_Main->selectAll(); }

void TfrmBookMacroEdit::lst_CommandDblClick(int row) {
  const std::vector<std::u16string>& rows = CommandRows();
  // An out-of-range row, such as -1 from a missing item, inserts nothing.
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  // insertText replaces any selected text; a header row inserts its own text, and an empty row
  // inserts nothing.
  mem_Main->textCursor().insertText(plat::ToQString(rows[row]));
}

void TfrmBookMacroEdit::cmd_HelpClick() {
  plat::ShowHelp(plat::HelpTopic::BookMacro, u"ファイルが存在しません。");
}

// ---- storing and compiling ----

bool TfrmBookMacroEdit::Save(bool compile) {
  // An empty memo splits into one empty line, so the book then holds a single empty line rather
  // than none.
  const QStringList lines = mem_Main->toPlainText().split(u'\n');
  // With 10001 lines, for example, nothing is stored and the memo keeps its text and dirty state.
  if (lines.size() > kMaxLines) {
    Warn(u"10000行を超えました。");
    mem_Main->setFocus();
    return false;
  }
  for (const QString& line : lines) {
    // Lengths are counted in UTF-16 units. A line longer than 1000 gets this message; one of 500
    // to 1000 units, say 600, passes here and fails the kMaxLineChars check below.
    if (line.size() > 1000) {
      Warn(u"１行あたりの文字数が1000を超えました。");
      mem_Main->setFocus();
      return false;
    }
    // The book file keeps a line in 1000 bytes with its terminator; a longer one could be stored
    // here but never saved with the book.
    if (line.size() > kMaxLineChars) {
      Warn(u"ブックマクロの行サイズが大きいです。");
      mem_Main->setFocus();
      return false;
    }
  }
  // All limits are checked before this point, so a refused save never leaves the book's lines
  // partly rewritten.
  if (!m_lines) return false;
  // The lines are cleared and rebuilt from scratch, each appended at the current count, so lines
  // removed in the memo disappear from the book too.
  m_lines->Clear();
  for (const QString& line : lines) m_lines->SetString(m_lines->GetCount(), line.toStdU16String().c_str());
  // Compiling comes after the store because CompileBookMacro writes its source from m_lines.
  if (compile) {
    mem_Console->clear();
    Compile();
  }
  // m_updated is never reset, so GetUpdated reports whether any save happened while the dialog was
  // open. Save returns true even when the compile that follows fails.
  m_updated = 1;
  m_dirty = 0;
  cmd_Save->setEnabled(false);
  return true;
}

int TfrmBookMacroEdit::WriteSource(const std::u16string& path) {
  // Any nonzero result from WriteBookMacroFile is reported once here and returned to the caller as
  // -1.
  if (WriteBookMacroFile(path, m_lines) != 0) {
    Warn(u"書き込みに失敗しました。");
    return -1;
  }
  return 0;
}

int TfrmBookMacroEdit::Compile() {
  // The red text left by an earlier failed compile is cleared before this one starts.
  mem_Console->setStyleSheet(QString());
  int exitCode = -1;
  // When the tool could not be run or the wait was given up, CompileBookMacro has already shown
  // its warning; the console stays as Save left it, cleared, and no log is shown.
  if (CompileBookMacro(m_lines, &exitCode) != 0) return -1;
  // Any nonzero exit code turns the log red, including -1 from a tool that crashed.
  if (exitCode != 0) mem_Console->setStyleSheet(QStringLiteral("color: red"));
  ShowLog();
  return 0;
}

void TfrmBookMacroEdit::ShowLog() {
  mem_Console->clear();
  const std::u16string path = AppFilePath(u"build/KavMacroCMP.log");
  // When the tool wrote no log, the console stays empty instead of showing an old log.
  if (path.empty() || !plat::FileExists(path)) return;
  QString text;
  if (!LoadLog(path, &text)) text = QStringLiteral("ログデータの読み込みに失敗しました。");
  mem_Console->setPlainText(text);
}

// ---- line number, indentation, tabs and templates ----

void TfrmBookMacroEdit::UpdateLineNo() { lbl_Gyo->setText(QString::number(mem_Main->textCursor().blockNumber() + 1)); }

bool TfrmBookMacroEdit::eventFilter(QObject* watched, QEvent* e) {
  // Key events arrive here before the memo handles them, so KeyDown reads the caret's line before
  // Enter splits it and KeyUp runs after the new line exists.
  if (watched == mem_Main && e->type() == QEvent::KeyPress) {
    mem_MainKeyDown(static_cast<QKeyEvent*>(e)->key());
  } else if (watched == mem_Main && e->type() == QEvent::KeyRelease) {
    mem_MainKeyUp();
  } else if (watched == mem_Main->viewport() && e->type() == QEvent::MouseButtonRelease) {
    UpdateLineNo();
  }
  // The base result is returned, so no event is consumed and the memo still handles every key and
  // click.
  return QDialog::eventFilter(watched, e);
}

void TfrmBookMacroEdit::mem_MainKeyDown(int key) {
  // Clearing on every key press keeps a stale indentation from being inserted when some other key
  // is released.
  m_pendingIndent.clear();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
  const QTextCursor cursor = mem_Main->textCursor();
  // With a selection, the line containing its start is the one whose indentation is copied.
  const QTextBlock block = mem_Main->document()->findBlock(cursor.selectionStart());
  // With the caret at the start of a line, Enter pushes that whole line down with its own
  // indentation, so copying it again would double it.
  if (!block.isValid() || cursor.selectionStart() == block.position()) return;
  const QString line = block.text();
  // Lines longer than 99 units get no carried indentation.
  if (line.size() > 99) return;
  int n = 0;
  while (n < line.size() && (line[n] == u' ' || line[n] == u'\t')) ++n;
  m_pendingIndent = line.left(n).toStdU16String();
}

void TfrmBookMacroEdit::mem_MainKeyUp() {
  if (!m_pendingIndent.empty()) {
    // By the time the key is released the memo has already inserted the line break, so the
    // indentation goes at the start of the new line.
    mem_Main->textCursor().insertText(plat::ToQString(m_pendingIndent));
    m_pendingIndent.clear();
  }
  UpdateLineNo();
}

void TfrmBookMacroEdit::mnu_EditTabAddClick(int tag) {
  QTextCursor cursor = mem_Main->textCursor();
  // An empty selection or one of a single character changes nothing.
  if (cursor.selectionEnd() - cursor.selectionStart() <= 1) return;
  QTextDocument* doc = mem_Main->document();
  const int first = doc->findBlock(cursor.selectionStart()).blockNumber();
  // selectionEnd - 1 keeps a selection that ends at the very start of a line from including that
  // line.
  const QTextBlock lastBlock = doc->findBlock(cursor.selectionEnd() - 1);
  if (!lastBlock.isValid()) return;
  QTextCursor edit(doc);
  // The edit block makes the whole change a single undo step.
  edit.beginEditBlock();
  for (int n = lastBlock.blockNumber(); n >= first; --n) {
    const QTextBlock block = doc->findBlockByNumber(n);
    edit.setPosition(block.position());
    if (tag == 0) {
      edit.insertText(QStringLiteral("\t"));
    } else if (block.text().startsWith(u'\t')) {
      edit.deleteChar();
    }
  }
  edit.endEditBlock();
}

void TfrmBookMacroEdit::mnuEditTempleRowClick(int tag) {
  const int line = mem_Main->textCursor().blockNumber();
  // When the caret's line is out of range, the only response is a beep and nothing is inserted.
  if (line < 0 || line > mem_Main->document()->blockCount()) {
    plat::Beep();
    return;
  }
  // Tag 3, for example, reads macro/fixform3.kfx under the application folder.
  const std::u16string path = AppFilePath(u"macro/fixform" + plat::FromUtf8(std::to_string(tag)) + u".kfx");
  if (path.empty() || !plat::FileExists(path)) {
    Warn(u"ファイルが存在しません。");
    return;
  }
  CMyLine lines(2048);
  if (lines.LoadFromFile(path) < 0) {
    Warn(u"ファイルの読み込みに失敗しました。");
    return;
  }
  QString text;
  // Every template line, the last one included, ends in a line break, so the caret's line moves
  // down below the inserted block.
  for (int i = 0; i < lines.GetCount(); ++i) text += plat::ToQString(lines.GetString(i)) + u'\n';
  // The template goes in at the start of the caret's line, whatever the caret's column.
  QTextCursor cursor(mem_Main->document()->findBlockByNumber(line));
  cursor.movePosition(QTextCursor::StartOfBlock);
  cursor.insertText(text);
  UpdateLineNo();
}
