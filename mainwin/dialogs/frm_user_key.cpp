// The user-key dialog: the command table, the key list, the function lists and the apply.
#include "mainwin/dialogs/frm_user_key.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/global.h"
#include "macrocommon/macro_list.h"
#include "core/paths.h"
#include "platform/base/files.h"
#include "book/core_util.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"
#include "platform/ui/qstring_text.h"

namespace {

// Upper bound on m_commands; AddCommand drops every command past the 101st.
constexpr int kCommandRoom = 101;

// kind is the index in the kind box that lists the command, code is the value stored for a key,
// and caption is the text shown in the lists and matched on apply.
struct CommandRow {
  int32_t kind;
  int32_t code;
  const char16_t* caption;
};

// The commands in the order the lists show them.
const CommandRow kCommandRows[] = {
    {0, 0, u"（未定義）"}, {0, 100, u"書式：クリア"}, {0, 101, u"書式：金型"},
    {0, 102, u"書式：日付型"}, {0, 103, u"書式：時間型"},
    {1, 175, u"配置：横-クリア"}, {1, 177, u"配置：横-左詰"}, {1, 178, u"配置：横-中央"},
    {1, 179, u"配置：横-右詰"}, {1, 180, u"配置：縦-上詰"}, {1, 184, u"配置：縦-中央"},
    {1, 188, u"配置：縦-下詰"}, {1, 186, u"配置：横縦-中央"},
    {2, 192, u"罫線：全方向クリア"}, {2, 223, u"罫線：全方向細線"}, {2, 350, u"罫線枠：細線"},
    {2, 351, u"罫線枠：細線(内部クリア)"}, {2, 352, u"罫線枠：太線"},
    {2, 353, u"罫線枠：太線(内部クリア)"}, {2, 257, u"罫線：左クリア"}, {2, 258, u"罫線：上クリア"},
    {2, 260, u"罫線：右クリア"}, {2, 264, u"罫線：下クリア"}, {2, 273, u"罫線：左細線"},
    {2, 274, u"罫線：上細線"}, {2, 276, u"罫線：右細線"}, {2, 280, u"罫線：下細線"},
    {3, 320, u"背景色：クリア"}, {3, 321, u"背景色：白"}, {3, 322, u"背景色：明るい灰色"},
    {3, 323, u"背景色：暗い灰色"}, {3, 324, u"背景色：赤"}, {3, 325, u"背景色：橙色"},
    {3, 326, u"背景色：やわらかい黄緑"}, {3, 327, u"背景色：緑"}, {3, 328, u"背景色：ピンク"},
    {3, 329, u"背景色：やわらかい黄赤"}, {3, 330, u"背景色：黄"}, {3, 331, u"背景色：黄緑"},
    {3, 332, u"背景色：暗い青"}, {3, 333, u"背景色：明るい青"}, {3, 334, u"背景色：水色"},
    {3, 335, u"背景色：薄い緑"},
    {4, 340, u"文字色：クリア"}, {4, 341, u"文字色：茶色"}, {4, 342, u"文字色：赤"},
    {4, 343, u"文字色：緑"}, {4, 344, u"文字色：濃い青"}, {4, 345, u"文字色：黄"},
    {4, 346, u"文字色：黒"}, {4, 347, u"文字色：白"},
    {5, 53, u"文字変換：ﾊﾝｶｸ"}, {5, 52, u"文字変換：全角"}, {5, 54, u"文字変換：全角(カナ→ひらがな)"},
    {5, 55, u"文字変換：全角(ひらがな→カナ)"}, {5, 50, u"文字変換：大文字(UPPER CASE)"},
    {5, 51, u"文字変換：小文字(lower case)"},
    {6, 1, u"書式設定バー表示切替"}, {6, 2, u"ユーザー定義キーの割当を開く"},
    {6, 3, u"シート選択画面を開く"}, {6, 4, u"先頭シートへ"}, {6, 5, u"先頭シート選択前シートへ"},
    {6, 6, u"終端シートへ"}, {6, 7, u"セル内容のシートへ"}};

// Converts list texts to UTF-16 so they can be compared with captions and macro names.
std::u16string U16(const QString& s) { return s.toStdU16String(); }

}  // namespace

// Builds the widgets, wires them up and fills the lists last. The kind box, function list and
// apply button stay disabled until a key row is clicked.
TfrmUserKey::TfrmUserKey(CMyGlobal* global, QWidget* owner) : QDialog(owner), m_global(global) {
  setWindowTitle(QStringLiteral("ユーザー定義キー割当"));
  lst_UserKey = new QListWidget(this);
  cbo_Kind = new QComboBox(this);
  lst_Syori = new QListWidget(this);
  cmd_Ok = new QPushButton(QStringLiteral("適用(&S)"), this);
  cmd_Cancel = new QPushButton(QStringLiteral("閉じる(&C)"), this);
  // The box index is the kind number: items 0-6 match the kinds of kCommandRows and item 7 is
  // kMacroKind.
  for (const char* k : {"書式", "配置", "罫線", "背景色", "文字色", "文字変換", "その他", "マクロ"})
    cbo_Kind->addItem(QString::fromUtf8(k));
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("【設定キー】 :  【設定した機能】"), this));
  left->addWidget(lst_UserKey);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("機能"), this));
  right->addWidget(cbo_Kind);
  right->addWidget(lst_Syori);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmd_Ok);
  buttons->addWidget(cmd_Cancel);
  right->addLayout(buttons);
  auto* top = new QHBoxLayout(this);
  top->addLayout(left);
  top->addLayout(right);
  connect(lst_UserKey, &QListWidget::itemClicked, this, [this] { lst_UserKeyClick(); });
  // activated fires only on a user's choice, not on setCurrentIndex, so lst_UserKeyClick can
  // switch the kind without cbo_KindChange clearing its selection.
  connect(cbo_Kind, &QComboBox::activated, this, [this] { cbo_KindChange(); });
  connect(lst_Syori, &QListWidget::itemClicked, this, [this] { lst_SyoriClick(); });
  connect(lst_Syori, &QListWidget::itemDoubleClicked, this, [this] { lst_SyoriDblClick(); });
  connect(cmd_Ok, &QPushButton::clicked, this, [this] { cmd_OkClick(); });
  connect(cmd_Cancel, &QPushButton::clicked, this, [this] { cmd_CancelClick(); });
  EnableChoice(false);
  FormCreate();
}

TfrmUserKey::~TfrmUserKey() = default;

void TfrmUserKey::FormCreate() {
  // Table order becomes each kind's list order, which the row positions in lst_UserKeyClick depend
  // on.
  for (const CommandRow& row : kCommandRows) AddCommand(row.kind, row.code, row.caption);
  cbo_Kind->setCurrentIndex(0);
  FillFunctionList(0);
  FillKeyList();
}

void TfrmUserKey::AddCommand(int32_t kind, int32_t code, const char16_t* caption) {
  // The caption is copied into the fixed 32-unit buffer of UserKeyCommand.
  if (int(m_commands.size()) >= kCommandRoom) return;
  UserKeyCommand c;
  c.kind = kind;
  c.code = code;
  plat::StrCopy(c.caption, 32, caption);
  m_commands.push_back(c);
}

// Rows 0-8 are CTL+1..9 (settings index 0-8, unshifted) and rows 9-17 the same keys with SHIFT+,
// the layout KeyIndex and KeyShifted assume. Codes 1-999 show the first table caption with that
// code. Codes from 1000 show the macro's name, but only when it is at most 30 units long. Anything
// left unnamed (0, an unknown code, a name that is too long) shows the undefined text, and -1
// shows the unavailable text. Example: row 11 reads settings index 2, shifted, and shows
// "SHIFT+CTL+3： ...".
void TfrmUserKey::FillKeyList() {
  lst_UserKey->clear();
  for (int shifted = 0; shifted < 2; ++shifted) {
    const char16_t* prefix = shifted ? u"SHIFT+" : u"";
    for (int digit = 1; digit <= 9; ++digit) {
      const int32_t code = m_global->GetUserKey(digit - 1, shifted != 0);
      std::u16string what;
      if (code >= 1 && code <= 999) {
        for (const UserKeyCommand& c : m_commands) {
          if (c.code == code) {
            what = c.caption;
            break;
          }
        }
      } else if (code >= 1000) {
        const std::u16string name = m_global->GetUserKeyMacroName(code);
        if (name.size() <= size_t(kMaxNameLength)) what = u"マクロ(" + name + u")";
      }
      if (what.empty()) what = code == -1 ? u"（使用不可)" : u"（未定義)";
      const std::u16string line =
          std::u16string(prefix) + u"CTL+" + char16_t(u'0' + digit) + u"： " + what;
      lst_UserKey->addItem(plat::ToQString(line));
    }
  }
}

// Kind 7 lists the registered macros. Other kinds list the captions of that kind in table order,
// and a kind with no commands leaves the list empty.
void TfrmUserKey::FillFunctionList(int kind) {
  lst_Syori->clear();
  if (kind == kMacroKind) {
    LoadMacroNames();
    return;
  }
  for (const UserKeyCommand& c : m_commands) {
    if (c.kind == kind) lst_Syori->addItem(plat::ToQString(c.caption));
  }
}

// The macro list file is read once per showing and cached in m_macroNames. An empty path still
// caches an empty list.
void TfrmUserKey::LoadMacroNames() {
  if (!m_macroNames) {
    m_macroNames.emplace();
    const std::u16string path = AppFilePath(kMacroListFile);
    // A list that cannot be read lists no macro.
    if (!path.empty()) LoadMacroList(path, *m_macroNames);
  }
  for (const std::u16string& name : m_macroNames->names)
    lst_Syori->addItem(plat::ToQString(name));
}

void TfrmUserKey::EnableChoice(bool on) {
  cbo_Kind->setEnabled(on);
  lst_Syori->setEnabled(on);
  cmd_Ok->setEnabled(on);
}

// Selects in the right-hand lists what the clicked key carries. A key holding -1 cannot be
// assigned, so the choice is disabled again. For codes below 1000, position counts the earlier
// commands of each kind, giving the row of the match within its kind's list. Example: 178 is the
// third kind-1 command after 175 and 177, so row 2 is selected. When no command matches, the lists
// are left as they were. Macro codes select the name that matches under an ASCII case-insensitive
// compare, or warn when none does.
void TfrmUserKey::lst_UserKeyClick() {
  const int row = lst_UserKey->currentRow();
  if (row < 0) {
    EnableChoice(false);
    lst_Syori->setCurrentRow(-1);
    return;
  }
  EnableChoice(true);
  const int32_t code = m_global->GetUserKey(KeyIndex(row), KeyShifted(row));
  if (code == -1) {
    EnableChoice(false);
    return;
  }
  if (code < 1000) {
    // Holds one counter per table kind, 0-6; the kind range check guards the indexing.
    int position[kMacroKind] = {};
    for (const UserKeyCommand& c : m_commands) {
      if (c.code == code) {
        cbo_Kind->setCurrentIndex(c.kind);
        FillFunctionList(c.kind);
        lst_Syori->setCurrentRow(position[c.kind]);
        return;
      }
      if (c.kind >= 0 && c.kind < kMacroKind) ++position[c.kind];
    }
    return;
  }
  cbo_Kind->setCurrentIndex(kMacroKind);
  FillFunctionList(kMacroKind);
  const std::u16string name = m_global->GetUserKeyMacroName(code);
  for (int i = 0; i < lst_Syori->count(); ++i) {
    if (plat::StrICmpAscii(plat::View(U16(lst_Syori->item(i)->text()).c_str()), plat::View(name.c_str())) == 0) {
      lst_Syori->setCurrentRow(i);
      return;
    }
  }
  lst_Syori->setCurrentRow(-1);
  mainwin_core::Warn(u"対象マクロが存在しません。");
}

// A new kind clears the function selection, and apply stays off until a function row is clicked.
void TfrmUserKey::cbo_KindChange() {
  FillFunctionList(cbo_Kind->currentIndex());
  cmd_Ok->setEnabled(false);
  lst_Syori->setCurrentRow(-1);
}

void TfrmUserKey::lst_SyoriClick() {
  if (lst_Syori->currentRow() >= 0) cmd_Ok->setEnabled(true);
}

void TfrmUserKey::lst_SyoriDblClick() { Apply(); }
void TfrmUserKey::cmd_OkClick() { Apply(); }

void TfrmUserKey::cmd_CancelClick() {
  m_result = 0;
  reject();
}

// Dropping the cached names makes the next showing read the macro list file again. This runs for
// accept, reject and close alike.
void TfrmUserKey::done(int r) {
  m_macroNames.reset();
  QDialog::done(r);
}

// The checks run in order: a key is chosen, a function is chosen, and its text is at most 30 units
// long.
void TfrmUserKey::Apply() {
  const int row = lst_UserKey->currentRow();
  if (row < 0) {
    mainwin_core::Warn(u"設定キーを選択してください。");
    return;
  }
  const int choice = lst_Syori->currentRow();
  if (choice < 0) {
    mainwin_core::Warn(u"機能を選択してください。");
    return;
  }
  const std::u16string text = U16(lst_Syori->item(choice)->text());
  if (text.size() > size_t(kMaxNameLength)) {
    mainwin_core::Warn(u"名称が長すぎます。");
    return;
  }
  const int index = KeyIndex(row);
  const bool shifted = KeyShifted(row);
  // Only a key holding a positive code asks before being overwritten; the prompt defaults to No,
  // and only Yes goes on.
  if (m_global->GetUserKey(index, shifted) > 0 &&
      plat::ShowMessage(u"既に定義されています。上書きしてよろしいですか？", plat::kCaptionConfirm,
                        plat::PromptIcon::Warning, plat::PromptButtons::YesNo, plat::IDNO) != plat::IDYES)
    return;
  // If no caption matches the text, the key is set to 0.
  int32_t code = 0;
  if (cbo_Kind->currentIndex() == kMacroKind) {
    // Registering the macro name yields the code to store; -1 means the name was refused.
    code = m_global->RegisterUserKeyMacro(text.c_str(), nullptr);
    if (code == -1) {
      mainwin_core::Warn(u"不正なマクロ名です。");
      return;
    }
  } else {
    for (const UserKeyCommand& c : m_commands) {
      if (text == c.caption) {
        code = c.code;
        break;
      }
    }
  }
  m_global->SetUserKey(index, code, shifted);
  FillKeyList();
  // FillKeyList clears the list, so the row is selected again to keep the same key ready for
  // another apply.
  lst_UserKey->setCurrentRow(row);
}
