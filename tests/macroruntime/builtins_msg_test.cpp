// The message, input, quit, clipboard and list-file built-ins, run as compiled programs against a
// scripted prompt, an in-memory clipboard, fake dialogs and a temporary program folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "builtins_text_fixture.h"
#include "core/paths.h"
#include "macroruntime/builtins_msg.h"
#include "platform/base/clipboard.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"

namespace {

using namespace textbi;

// Identifiers of the built-ins under test, passed as the id to Script::Cmd, Get and Put. Each
// value has to match the id the interpreter dispatches on, or the test exercises a different
// built-in.
constexpr int kGetPara = 82, kMsg = 90, kMsgErr = 91, kMsgYesNo = 92, kMsgRun = 93, kQuit = 94, kUndoOff = 95,
              kInput = 97, kQuitMsgFn = 98, kQuitMsgErrFn = 99, kInputArray = 150, kQuitMacroFn = 151, kQuitListFn = 152,
              kSave = 153, kLoad = 154, kKeyword = 155, kSelect = 156;
// Clipboard built-ins: whole-text transfer, block copies between cells and clipboard, a read
// stream (open, read, eof, next line, separator check, size, close), a write stream (create,
// write, write with line end, commit) and the separator options.
constexpr int kClip = 230, kCbToCell = 231, kCellToCb = 232, kCbOpen = 240, kCbClose = 241, kCbRead = 242,
              kCbEof = 243, kCbNextLine = 244, kCbChkSep = 245, kCbSize = 246, kCbCreate = 260, kCbCommit = 261,
              kCbWrite = 262, kCbWriteRet = 263, kCbOptRead = 280, kCbOptWrite = 281, kCbOpt = 282;
// These text-array built-ins are used here only to fill or inspect the slots that the list dialogs
// and list files work on.
constexpr int kCreateStr = 86, kArrayStr = 87, kStrMax = 159;

// Stands in for the user dialogs. Each call is recorded in calls or reloads, and each answer comes
// from the public fields, so a test sets ok, answer or row before a run and inspects what was
// shown afterwards.
class FakeDialogs : public MacroUserDialogs {
 public:
  int Input(const std::u16string& title, int maxLength, const std::u16string& initial,
            std::u16string* typed) override {
    // Only the last decimal digit of maxLength goes into the record, so 10 and 50 both record as
    // "0". The tests here only count input records and never compare their text.
    calls.push_back(u"input:" + title + u":" + initial + u":" + std::u16string(1, char16_t(u'0' + maxLength % 10)));
    // On the cancel path the function returns 0 and leaves *typed untouched; the built-in then
    // gives the empty text, as the case with ok false expects.
    if (!ok) return 0;
    *typed = answer;
    return 1;
  }
  int SelectItem(const std::u16string& title, const std::u16string& message,
                 const std::vector<std::u16string>& items) override {
    calls.push_back(u"select:" + title + u":" + message);
    shown = items;
    // The row is returned unchecked against items, so a test can hand back -1 or 9 and see how the
    // built-in treats a row the list does not have.
    return row;
  }
  // Keeps the limit it was given and appends one item, so a test can check both the maximum passed
  // in and that the edit lands in the script's array.
  void EditItems(const std::u16string& title, const std::u16string&, int maxItems,
                 std::vector<std::u16string>* items) override {
    calls.push_back(u"edit:" + title);
    editMax = maxItems;
    items->push_back(u"added");
  }
  // Each reload flag is recorded in order. Only kind 2 yields a non-empty keyword.
  std::u16string Keyword(int kind, int reload) override {
    reloads.push_back(reload);
    return kind == 2 ? u"kw2" : u"";
  }
  bool ok = true;
  std::u16string answer = u"typed";
  int row = 1;
  // Stays -1 until EditItems runs, which marks that the edit dialog was never reached.
  int editMax = -1;
  std::vector<std::u16string> calls, shown;
  std::vector<int> reloads;
};

// Holds the run outcome together with the quit target. Go reads the target before EndRun and
// before the interpreter is destroyed.
struct RunResult {
  Outcome o;
  int quitKind = 0, quitSheet = 0, quitRow = 0, quitCol = 0;
};

// The fixture installs the in-memory clipboard and fake dialogs and points the program folder at
// the temporary m_dir. The destructor puts the previous hooks back, so later tests see what was
// installed before.
class MsgBuiltins : public TextBuiltins {
 protected:
  MsgBuiltins() {
    m_previousClip = plat::SetClipboard(&clip);
    m_previousDialogs = SetMacroUserDialogs(&dialogs);
    plat::SetProgramFolderForTests(m_dir);
    // Called after the folder is set. The list-file test finds list_data under m_dir, so the paths
    // follow the test folder.
    InitAppPath(AppKind::KavEd);
  }
  ~MsgBuiltins() override {
    plat::SetClipboard(m_previousClip);
    SetMacroUserDialogs(m_previousDialogs);
    plat::SetProgramFolderForTests(u"");
    InitAppPath(AppKind::KavEd);
  }
  // Runs the script in one interpreter and keeps what the book window would read after it.
  RunResult Go(Script& script, bool threadMode = false) {
    // Each Go call uses a fresh interpreter. The fixture's prompt, clipboard, dialogs and sheet
    // are shared by every Go call within one test.
    auto x = std::make_unique<CMyMacro>();
    RunResult r;
    Start(*x, script.p);
    // Start reports loading problems through gtest assertions. After a fatal failure, r keeps its
    // defaults instead of a half-loaded program being run.
    if (::testing::Test::HasFatalFailure()) return r;
    // This parameter is the 7 that kGetPara gives back when MsgRun is answered Yes.
    x->SetParam(7);
    // In thread mode the dialog built-ins refuse with -17, which the worker-thread test checks.
    if (threadMode) x->SetThreadMode();
    r.o.rc = TextBuiltins::Run(*x);
    r.o.code = x->GetErrorCode();
    r.o.line = x->GetProgramCounter();
    r.o.message = x->GetMessageText();
    // S(0..9) and I(0..9) are captured as display text, which is why integer results are compared
    // as strings such as u"0".
    for (int k = 0; k < 10; ++k) r.o.s.emplace_back(x->GetText(S(k)));
    for (int k = 0; k < 10; ++k) r.o.i.emplace_back(x->GetText(I(k)));
    r.quitKind = x->GetQuitKind();
    r.quitSheet = x->GetQuitSheet();
    r.quitRow = x->GetQuitRow();
    r.quitCol = x->GetQuitCol();
    // EndRun runs after every Go call. The undo test relies on it to switch recording back on.
    x->EndRun();
    return r;
  }
  std::u16string ClipText() {
    std::u16string t;
    clip.GetText(t);
    return t;
  }
  std::u16string Cell(int col, int row) {
    // A cell that cannot be opened for reading gives the same empty text as an empty cell.
    if (!m_sheet1.BeginRead(col, row, 0)) return u"";
    return std::u16string(plat::View(m_sheet1.ReadDisplayText(1)));
  }

  plat::ScriptedPrompt prompt;
  plat::MemoryClipboard clip;
  FakeDialogs dialogs;

 private:
  plat::Clipboard* m_previousClip = nullptr;
  MacroUserDialogs* m_previousDialogs = nullptr;
};

// ---- messages ----

TEST_F(MsgBuiltins, MessageBoxesShowTheTextVerbatimWithTheirCaptionAndButtons) {
  Script s;
  s.Cmd(kMsg, {Tx(u"処理が終わりました。")});
  s.Cmd(kMsgErr, {Tx(u"a\r\nb")});
  s.Get(I(0), kMsgYesNo, {Tx(u"続けますか")});
  s.Get(I(1), kMsgYesNo, {Tx(u"もう一度")});
  // Answers are consumed in the order the script asks: OK for each of the two plain messages, then
  // No and Yes for the two yes/no questions.
  prompt.Push(plat::IDOK);
  prompt.Push(plat::IDOK);
  prompt.Push(plat::IDNO);
  prompt.Push(plat::IDYES);
  const RunResult r = Go(s);
  ASSERT_EQ(r.o.rc, 0) << r.o.code;
  const auto& q = prompt.Requests();
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(q[0].text, u"処理が終わりました。");
  EXPECT_EQ(q[0].caption, u"確認");
  EXPECT_EQ(q[0].icon, plat::PromptIcon::Information);
  EXPECT_EQ(q[0].buttons, plat::PromptButtons::Ok);
  EXPECT_EQ(q[1].text, u"a\r\nb");
  EXPECT_EQ(q[1].caption, u"注意");
  EXPECT_EQ(q[1].icon, plat::PromptIcon::Warning);
  EXPECT_EQ(q[2].caption, u"確認");
  EXPECT_EQ(q[2].buttons, plat::PromptButtons::YesNo);
  EXPECT_EQ(r.o.i[0], u"0");  // No
  EXPECT_EQ(r.o.i[1], u"1");  // Yes
  // Running off the end of the script counts as a quit of kind kQuitEndOfCode.
  EXPECT_EQ(r.quitKind, kQuitEndOfCode);
}

TEST_F(MsgBuiltins, MsgRunAnsweredNoEndsTheRunWithoutAnError) {
  // Both answers end with rc 0 and code 0. No stops the run before kGetPara, so I(0) stays 0; Yes
  // lets it run and read the parameter 7.
  for (const int answer : {plat::IDNO, plat::IDYES}) {
    Script s;
    s.Cmd(kMsgRun, {Tx(u"実行しますか")});
    s.Get(I(0), kGetPara, {});
    prompt.Push(answer);
    const RunResult r = Go(s);
    EXPECT_EQ(r.o.rc, 0);
    EXPECT_EQ(r.o.code, 0);
    EXPECT_EQ(r.o.i[0], answer == plat::IDNO ? u"0" : u"7") << answer;  // the parameter set before the run
  }
}

// Each built-in is called once with a wrong number of arguments. Refusal is rc -1 with a code per
// built-in, and that code is the same whether there are too few (kMsg with none) or too many
// (kMsgErr with two).
TEST_F(MsgBuiltins, WrongArgumentCountsAreRefusedWithTheirCodes) {
  struct Case {
    int id;
    bool get;
    std::vector<Arg> args;
    int code;
  } cases[] = {
      {kMsg, false, {}, -6538},
      {kMsgErr, false, {Tx(u"a"), Tx(u"b")}, -6538},
      {kMsgRun, false, {}, -6538},
      {kMsgYesNo, true, {}, -6508},
      {kGetPara, true, {Ni(1)}, -6508},
      {kKeyword, true, {}, -6508},
      {kInput, true, {Tx(u"a"), Ni(5)}, -6508},
      {kSelect, true, {Tx(u"a")}, -6508},
      {kQuit, false, {Tx(u""), Ni(1), Ni(1), Ni(1)}, -6576},
      {kQuitMsgFn, false, {}, -6553},
      {kQuitMacroFn, false, {Tx(u"m"), Tx(u""), Ni(1), Ni(1), Ni(1)}, -6553},
      {kQuitListFn, false, {Tx(u"a"), Tx(u"b")}, -6553},
      {kClip, true, {Ni(1)}, -6580},
      {kCbRead, true, {Ni(1)}, -6508},
      {kCbOpen, false, {Ni(1)}, -6580},
      {kCbWrite, false, {}, -6580},
      {kCbOpt, false, {}, -6580},
      {kCbToCell, false, {Ni(1)}, -6580},
      {kCellToCb, false, {Ni(1), Ni(1), Ni(1), Ni(1), Ni(1)}, -6580},
      {kSave, false, {}, -6508},
      {kLoad, false, {Tx(u"a"), Ni(0), Ni(0)}, -6508},
  };
  for (const Case& c : cases) {
    Script s;
    // Built-ins that give text are read into S(0) and the others into I(0).
    if (c.get) s.Get(c.id == kKeyword || c.id == kInput || c.id == kCbRead ? S(0) : I(0), c.id, c.args);
    else s.Cmd(c.id, c.args);
    const RunResult r = Go(s);
    EXPECT_EQ(r.o.rc, -1) << c.id;
    EXPECT_EQ(r.o.code, c.code) << c.id;
  }
}

// ---- input and list dialogs ----

TEST_F(MsgBuiltins, InputChecksItsArgumentsAndGivesTheTypedOrEmptyText) {
  struct Case {
    std::u16string title;
    int max;
    std::u16string initial;
    bool ok;
    int code;
    std::u16string result;
  } cases[] = {
      {u"名前", 10, u"abc", true, 0, u"typed"},
      {u"名前", 10, u"abc", false, 0, u""},
      {std::u16string(50, u'x'), 50, std::u16string(50, u'y'), true, 0, u"typed"},
      {std::u16string(51, u'x'), 10, u"", true, -6601, u""},
      {u"t", 51, u"", true, -6602, u""},
      {u"t", 0, u"", true, -6602, u""},
      {u"t", 3, u"abcd", true, -6603, u""},
  };
  for (const Case& c : cases) {
    dialogs.ok = c.ok;
    dialogs.calls.clear();
    Script s;
    s.Get(S(0), kInput, {Tx(c.title), Ni(c.max), Tx(c.initial)});
    const RunResult r = Go(s);
    EXPECT_EQ(r.o.code, c.code) << c.max;
    EXPECT_EQ(r.o.s[0], c.result) << c.max;
    // Every refusal comes before the dialog opens, so no call is recorded.
    EXPECT_EQ(dialogs.calls.size(), c.code == 0 ? 1u : 0u);
  }
}

TEST_F(MsgBuiltins, InputAnswerLongerThanTheMaximumIsCut) {
  dialogs.answer = u"abcdefgh";
  Script s;
  s.Get(S(0), kInput, {Tx(u"t"), Ni(3), Tx(u"")});
  // The eight typed characters are cut to the maximum of 3, giving "abc".
  EXPECT_EQ(Go(s).o.s[0], u"abc");
}

// kInput and kSelect get no arguments here, yet they give -17 rather than -6508, so the thread
// check comes before the count check. A plain message still runs, and no dialog is ever called.
TEST_F(MsgBuiltins, DialogsAreRefusedInTheWorkerThreadBeforeTheCountButMessagesAreNot) {
  for (const int id : {kInput, kSelect}) {
    Script s;
    s.Get(id == kInput ? S(0) : I(0), id, {});
    EXPECT_EQ(Go(s, true).o.code, -17) << id;
  }
  Script e;
  e.Cmd(kInputArray, {Tx(u"a"), Tx(u"b")});
  EXPECT_EQ(Go(e, true).o.code, -17);
  Script m;
  m.Cmd(kMsg, {Tx(u"hi")});
  EXPECT_EQ(Go(m, true).o.rc, 0);
  EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(MsgBuiltins, SelectArrayStrShowsTheSlotAndGivesTheRowOrMinusOne) {
  for (const int row : {1, -1, 9}) {
    dialogs.row = row;
    Script s;
    // Slot 2 is declared with three entries, but only 0 and 1 are stored, and the dialog is handed
    // just those two items.
    s.Cmd(kCreateStr, {Ni(3), Ni(2)});
    s.Put(Tx(u"a"), kArrayStr, {Ni(0), Ni(2)});
    s.Put(Tx(u"b"), kArrayStr, {Ni(1), Ni(2)});
    s.Get(I(0), kSelect, {Tx(u"題"), Tx(u"選んで"), Ni(2)});
    const RunResult r = Go(s);
    ASSERT_EQ(r.o.code, 0);
    EXPECT_EQ(r.o.i[0], row == 1 ? u"1" : u"-1") << row;  // a row the list does not have counts as none
    EXPECT_EQ(dialogs.shown, (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(dialogs.calls.back(), u"select:題:選んで");
  }
}

// The 31-character title and the 51-character message are each one over their limit. Slot 1 and
// slot 3 were never created (-6610) and slot 5 is outside the slot range (-6618), the same codes
// the array built-ins give.
TEST_F(MsgBuiltins, ListDialogRefusals) {
  struct Case {
    int id;
    std::vector<Arg> args;
    int code;
  } cases[] = {
      {kSelect, {Tx(std::u16string(31, u't')), Tx(u"m")}, -6546},
      {kSelect, {Tx(u"t"), Tx(std::u16string(51, u'm'))}, -6547},
      {kSelect, {Tx(u"t"), Tx(u"m"), Ni(1)}, -6610},
      {kSelect, {Tx(u"t"), Tx(u"m"), Ni(5)}, -6618},
      {kInputArray, {Tx(std::u16string(31, u't')), Tx(u"m")}, -6621},
      {kInputArray, {Tx(u"t"), Tx(std::u16string(51, u'm'))}, -6622},
      {kInputArray, {Tx(u"t"), Tx(u"m"), Ni(3)}, -6610},
  };
  for (const Case& c : cases) {
    Script s;
    if (c.id == kSelect) s.Get(I(0), c.id, c.args);
    else s.Cmd(c.id, c.args);
    EXPECT_EQ(Go(s).o.code, c.code) << c.id;
  }
}

// Slot 0 is declared with 4 entries and only index 0 is stored. The dialog sees the declared size
// 4 as its limit, and the item it appends becomes index 1.
TEST_F(MsgBuiltins, InputArrayStrChangesGoStraightIntoTheArray) {
  Script s;
  s.Cmd(kCreateStr, {Ni(4)});
  s.Put(Tx(u"x"), kArrayStr, {Ni(0)});
  s.Cmd(kInputArray, {Tx(u"編集"), Tx(u"m")});
  s.Get(S(0), kArrayStr, {Ni(1)});
  const RunResult r = Go(s);
  ASSERT_EQ(r.o.code, 0);
  EXPECT_EQ(r.o.s[0], u"added");
  EXPECT_EQ(dialogs.editMax, 4);
}

// The first call gets reload flag 1 and the second gets 0, even though they ask for different
// kinds.
TEST_F(MsgBuiltins, KeywordAsksForAReloadOnlyOnTheFirstCall) {
  Script s;
  s.Get(S(0), kKeyword, {Ni(2)});
  s.Get(S(1), kKeyword, {Ni(3)});
  const RunResult r = Go(s);
  EXPECT_EQ(r.o.s[0], u"kw2");
  EXPECT_EQ(r.o.s[1], u"");
  EXPECT_EQ(dialogs.reloads, (std::vector<int>{1, 0}));
}

// The check after the run is that an ordinary cell edit still works and shows its new text.
TEST_F(MsgBuiltins, UndoOffEmptiesTheHistoryAndEndRunSwitchesRecordingOn) {
  m_sheet1.SetCellText(0, 0, u"a", 0);
  Script s;
  s.Cmd(kUndoOff, {});
  Go(s);  // ends with EndRun
  m_sheet1.SetCellText(0, 0, u"b", 0);
  EXPECT_EQ(Cell(0, 0), u"b");
}

// ---- the quit family ----

TEST_F(MsgBuiltins, QuitKindsAndTargets) {
  struct Case {
    int id;
    std::vector<Arg> args;
    int kind, sheet, row, col;
    std::u16string message;
  } cases[] = {
      {kQuit, {}, kQuitQuit, -1, -1, -1, u""},
      {kQuit, {Tx(u"無い")}, kQuitQuit, -2, -1, -1, u""},
      {kQuit, {Tx(u"売上"), Ni(5)}, kQuitQuit, 1, 4, 0, u""},
      {kQuit, {Tx(u""), Ni(0), Ni(3)}, kQuitQuit, -1, -1, 2, u""},
      {kQuitMsgFn, {Tx(u"完了")}, kQuitMsg, -1, -1, -1, u"完了"},
      {kQuitMsgErrFn, {Tx(u"失敗"), Tx(u"Sheet1"), Ni(2), Ni(3)}, kQuitMsgErr, 0, 1, 2, u"失敗"},
      {kQuitMacroFn, {Tx(u"next")}, kQuitMacro, -1, -1, -1, u"next"},
      {kQuitListFn, {Tx(u"list"), Tx(u"題"), Tx(u"msg")}, kQuitList, -1, -1, -1, u"list\\題\\msg"},
  };
  for (const Case& c : cases) {
    Script s;
    s.Cmd(c.id, c.args);
    s.Get(I(0), kGetPara, {});  // never reached
    const RunResult r = Go(s);
    EXPECT_EQ(r.o.rc, 0) << c.id;
    EXPECT_EQ(r.o.code, 0);
    // I(0) still reading 0 shows that the quit stopped the script before kGetPara.
    EXPECT_EQ(r.o.i[0], u"0") << c.id;
    EXPECT_EQ(r.quitKind, c.kind) << c.id;
    EXPECT_EQ(r.quitSheet, c.sheet) << c.id;
    EXPECT_EQ(r.quitRow, c.row) << c.id;
    EXPECT_EQ(r.quitCol, c.col) << c.id;
    EXPECT_EQ(r.o.message, c.message) << c.id;
  }
}

// At 51 characters the run fails with rc -1 and leaves the error code at 0; 50 characters is
// accepted.
TEST_F(MsgBuiltins, QuitMessageOverFiftyCharactersEndsWithAnErrorOfCodeZero) {
  Script s;
  s.Cmd(kQuitMsgFn, {Tx(std::u16string(51, u'a'))});
  const RunResult r = Go(s);
  EXPECT_EQ(r.o.rc, -1);
  EXPECT_EQ(r.o.code, 0);
  Script ok;
  ok.Cmd(kQuitMsgFn, {Tx(std::u16string(50, u'a'))});
  EXPECT_EQ(Go(ok).o.rc, 0);
}

// A name is refused with -6309 if it holds a dot, a slash, a backslash, a colon, or more than 30
// characters. A title with a backslash or over 30 gives -6319, and a message with a backslash or
// over 50 gives -6320. Backslash is the joining character of the kQuitList message.
TEST_F(MsgBuiltins, QuitListRefusesNamesThatCouldLeaveTheListFolder) {
  struct Case {
    std::u16string name, title, message;
    int code;
  } cases[] = {
      {u"a.b", u"t", u"m", -6309},
      {u"..", u"t", u"m", -6309},
      {u"a\\b", u"t", u"m", -6309},
      {u"a/b", u"t", u"m", -6309},
      {u"c:x", u"t", u"m", -6309},
      {std::u16string(31, u'n'), u"t", u"m", -6309},
      {u"n", u"t\\", u"m", -6319},
      {u"n", std::u16string(31, u't'), u"m", -6319},
      {u"n", u"t", u"m\\", -6320},
      {u"n", u"t", std::u16string(51, u'm'), -6320},
  };
  for (const Case& c : cases) {
    Script s;
    s.Cmd(kQuitListFn, {Tx(c.name), Tx(c.title), Tx(c.message)});
    const RunResult r = Go(s);
    EXPECT_EQ(r.o.code, c.code) << std::string(c.name.begin(), c.name.end());
    // A refused call records no list quit.
    EXPECT_NE(r.quitKind, kQuitList);
  }
}

// ---- clipboard ----

TEST_F(MsgBuiltins, ClipBoardReadsAndWritesWholeTexts) {
  // A whole-text read turns the tab into a space and the control character into '?'.
  clip.SetText(u"a\tb\x01" u"c");
  Script s;
  s.Get(S(0), kClip, {});
  s.Put(Tx(u"new text"), kClip, {});
  const RunResult r = Go(s);
  ASSERT_EQ(r.o.code, 0);
  EXPECT_EQ(r.o.s[0], u"a b?c");
  EXPECT_EQ(ClipText(), u"new text");
}

TEST_F(MsgBuiltins, ClipboardFailuresGiveTheirCodes) {
  clip.Clear();
  Script notText;
  notText.Get(S(0), kClip, {});
  // An empty clipboard has no text to read.
  EXPECT_EQ(Go(notText).o.code, -13);

  // 2,000,001 characters is refused with -14 when the read stream opens.
  clip.SetText(std::u16string(2000001, u'x'));
  Script tooBig;
  tooBig.Cmd(kCbOpt, {Tx(u""), Ni(2), Tx(u""), Ni(2)});
  tooBig.Cmd(kCbOpen, {});
  EXPECT_EQ(Go(tooBig).o.code, -14);

  clip.SetText(u"x");
  // While failure is switched on, opening the stream gives -1010 and a whole-text write gives
  // -6317. The flag is reset at the end so later tests get a working clipboard.
  clip.SetFailure(true);
  Script broken;
  broken.Cmd(kCbOpen, {});
  EXPECT_EQ(Go(broken).o.code, -1010);
  Script refused;
  refused.Put(Tx(u"a"), kClip, {});
  EXPECT_EQ(Go(refused).o.code, -6317);
  clip.SetFailure(false);
}

TEST_F(MsgBuiltins, StreamBuiltInsNeedTheBuffer) {
  const struct {
    int id;
    bool get;
  } cases[] = {{kCbRead, true},      {kCbEof, true},     {kCbNextLine, true}, {kCbChkSep, true},
               {kCbSize, true},      {kCbClose, false},  {kCbWrite, false},   {kCbWriteRet, false},
               {kCbCommit, false}};
  // Run with nothing before them, each stream built-in gives -16. kCbWrite gets its one argument
  // so that the count check is passed.
  for (const auto& c : cases) {
    Script s;
    if (c.get) s.Get(c.id == kCbRead ? S(0) : I(0), c.id, {});
    else s.Cmd(c.id, c.id == kCbWrite ? std::vector<Arg>{Tx(u"a")} : std::vector<Arg>{});
    EXPECT_EQ(Go(s).o.code, -16) << c.id;
  }
}

TEST_F(MsgBuiltins, ReadingStreamWalksFieldsAndLines) {
  // Size counts the 11 raw characters, quotes and CRLFs included. The quoted field keeps its inner
  // CRLF, so the second read gives "b\r\nc". After close, reads give empty text, eof reports 1 and
  // size 0.
  clip.SetText(u"a\t\"b\r\nc\"\r\nd");
  Script s;
  s.Cmd(kCbOpen, {});
  s.Get(I(0), kCbSize, {});
  s.Get(S(0), kCbRead, {});
  s.Get(I(1), kCbChkSep, {});
  s.Get(I(2), kCbNextLine, {});
  s.Get(S(1), kCbRead, {});
  s.Get(I(3), kCbNextLine, {});
  s.Get(S(2), kCbRead, {});
  s.Get(I(4), kCbEof, {});
  s.Get(I(5), kCbChkSep, {});
  s.Cmd(kCbClose, {});
  s.Get(S(3), kCbRead, {});  // nothing loaded: the empty text, nothing read beyond
  s.Get(I(6), kCbEof, {});
  s.Get(I(7), kCbSize, {});
  const RunResult r = Go(s);
  ASSERT_EQ(r.o.code, 0);
  EXPECT_EQ(r.o.i[0], u"11");
  EXPECT_EQ(r.o.s[0], u"a");
  EXPECT_EQ(r.o.i[1], u"3");
  EXPECT_EQ(r.o.i[2], u"0");
  EXPECT_EQ(r.o.s[1], u"b\r\nc");
  EXPECT_EQ(r.o.i[3], u"1");
  EXPECT_EQ(r.o.s[2], u"d");
  EXPECT_EQ(r.o.i[4], u"1");
  EXPECT_EQ(r.o.i[5], u"1");
  EXPECT_EQ(r.o.s[3], u"");
  EXPECT_EQ(r.o.i[6], u"1");
  EXPECT_EQ(r.o.i[7], u"0");
}

// An empty text is already at its end straight after opening.
TEST_F(MsgBuiltins, EofRightAfterOpeningAnEmptyText) {
  clip.SetText(u"");
  Script s;
  s.Cmd(kCbOpen, {});
  s.Get(I(0), kCbEof, {});
  const RunResult r = Go(s);
  ASSERT_EQ(r.o.code, 0);
  EXPECT_EQ(r.o.i[0], u"1");
}

// Fields are joined by TAB and every line ends with CRLF. A field holding CRLF is wrapped in
// quotes. kCbWriteRet with an argument writes it as the last field before the line end.
TEST_F(MsgBuiltins, WritingStreamBuildsSeparatedText) {
  Script s;
  s.Cmd(kCbCreate, {});
  s.Cmd(kCbWrite, {Tx(u"a")});
  s.Cmd(kCbWrite, {Tx(u"b")});
  s.Cmd(kCbWriteRet, {});
  s.Cmd(kCbWrite, {Tx(u"x\r\ny")});
  s.Cmd(kCbWriteRet, {Tx(u"last")});
  s.Cmd(kCbCommit, {});
  ASSERT_EQ(Go(s).o.code, 0);
  EXPECT_EQ(ClipText(), u"a\tb\r\n\"x\r\ny\"\tlast\r\n");
}

// After the separator option, a write with no create starts a text, and "b,c" is quoted because it
// holds the comma. A commit with nothing written gives -6702 and a line end with nothing written
// gives -6703.
TEST_F(MsgBuiltins, WriteBeginsATextWhenNoneWasCreatedButCommitNeedsOne) {
  Script s;
  s.Cmd(kCbOpt, {Tx(u",")});
  s.Cmd(kCbWrite, {Tx(u"a")});
  s.Cmd(kCbWrite, {Tx(u"b,c")});
  s.Cmd(kCbCommit, {});
  ASSERT_EQ(Go(s).o.code, 0);
  EXPECT_EQ(ClipText(), u"a,\"b,c\"");
  Script empty;
  empty.Cmd(kCbOpt, {Tx(u",")});
  empty.Cmd(kCbCommit, {});
  EXPECT_EQ(Go(empty).o.code, -6702);
  Script ret;
  ret.Cmd(kCbOpt, {Tx(u",")});
  ret.Cmd(kCbWriteRet, {});
  EXPECT_EQ(Go(ret).o.code, -6703);
}

TEST_F(MsgBuiltins, OptionBuiltInsSetTheirSide) {
  // The settings show in what is written and read afterwards.
  clip.SetText(u"p;q,r");
  Script s;
  s.Cmd(kCbOptWrite, {Tx(u";")});
  s.Cmd(kCbCreate, {});
  s.Cmd(kCbWrite, {Tx(u"a")});
  s.Cmd(kCbWrite, {Tx(u"b;c")});
  s.Cmd(kCbCommit, {});
  // These option calls come after the commit, so only the semicolon from kCbOptWrite shows in the
  // written text.
  s.Cmd(kCbOpt, {Tx(u",")});
  s.Cmd(kCbOptRead, {Tx(u"")});  // reading back to TAB
  const RunResult r = Go(s);
  ASSERT_EQ(r.o.code, 0);
  EXPECT_EQ(ClipText(), u"a;\"b;c\"");  // mode 3 quotes a field holding the separator
  clip.SetText(u"p,q\tr");
  Script read;
  // Reading "p,q\tr" with a comma gives "p". Switching the read separator back to TAB mid-stream
  // makes the next read stop at the tab and give "q".
  read.Cmd(kCbOpt, {Tx(u",")});
  read.Cmd(kCbOpen, {});
  read.Get(S(0), kCbRead, {});
  read.Cmd(kCbOptRead, {Tx(u"")});
  read.Get(S(1), kCbRead, {});
  const RunResult rr = Go(read);
  ASSERT_EQ(rr.o.code, 0);
  EXPECT_EQ(rr.o.s[0], u"p");
  EXPECT_EQ(rr.o.s[1], u"q");
}

TEST_F(MsgBuiltins, CellToCbCopiesABlockAsLines) {
  m_sheet1.SetCellText(0, 0, u"a", 0);
  m_sheet1.SetCellText(1, 0, u"b", 0);
  m_sheet1.SetCellText(0, 1, u"c", 0);
  m_sheet1.SetCellText(1, 1, u"d\r\ne", 0);
  Script s;
  // A block of 2 by 2 starting at 1,1 reads cells (0,0) to (1,1). Every row ends with CRLF,
  // including the last, and the cell holding CRLF is quoted.
  s.Cmd(kCellToCb, {Ni(1), Ni(1), Ni(2), Ni(2)});
  ASSERT_EQ(Go(s).o.code, 0);
  EXPECT_EQ(ClipText(), u"a\tb\r\nc\t\"d\r\ne\"\r\n");
  EXPECT_EQ(m_sheet1.GetCursorColumn(), 1);
  EXPECT_EQ(m_sheet1.GetCursorRow(), 1);
  Script outside;
  // A block reaching row 100000 is refused with -6405.
  outside.Cmd(kCellToCb, {Ni(1), Ni(1), Ni(1), Ni(100000)});
  EXPECT_EQ(Go(outside).o.code, -6405);
}

TEST_F(MsgBuiltins, CbToCellPastesIntoTheBlock) {
  // The first clipboard line has five fields, but only two land, so Cell(2,1) stays empty. With
  // the bottom absent, pasting continues down for as many lines as the clipboard has, rows 1 to 3.
  clip.SetText(u"1\t2\t3\t4\t5\r\nx\ty\r\nz");
  Script s;
  s.Cmd(kCbToCell, {Ni(2), Ni(1), Ni(0), Ni(2)});  // bottom 0 counts as absent
  ASSERT_EQ(Go(s).o.code, 0);
  EXPECT_EQ(Cell(0, 1), u"1");
  EXPECT_EQ(Cell(1, 1), u"2");
  EXPECT_EQ(Cell(2, 1), u"");
  EXPECT_EQ(Cell(0, 2), u"x");
  EXPECT_EQ(Cell(1, 2), u"y");
  EXPECT_EQ(Cell(0, 3), u"z");
  clip.SetText(u"p\r\nq");
  Script one;
  // This block is one row high, so only "p" is pasted and "q" is dropped.
  one.Cmd(kCbToCell, {Ni(1), Ni(3), Ni(1)});
  ASSERT_EQ(Go(one).o.code, 0);
  EXPECT_EQ(Cell(2, 0), u"p");
  EXPECT_EQ(Cell(2, 1), u"");
}

// ---- list files ----

TEST_F(MsgBuiltins, ListFilesRoundTripAndMissingFilesEmpty) {
  Script s;
  s.Cmd(kCreateStr, {Ni(3)});
  s.Put(Tx(u"一"), kArrayStr, {Ni(0)});
  s.Put(Tx(u"b\tc"), kArrayStr, {Ni(1)});
  // Saves slot 0 to "mylist", and the file is then loaded into slot 1. The tab stored in item 1
  // comes back as a space. Loading a missing file raises no error.
  s.Cmd(kSave, {Tx(u"mylist")});
  s.Cmd(kCreateStr, {Ni(2), Ni(1)});
  s.Cmd(kLoad, {Tx(u"mylist"), Ni(1)});
  s.Get(S(0), kArrayStr, {Ni(0), Ni(1)});
  s.Get(S(1), kArrayStr, {Ni(1), Ni(1)});
  s.Get(I(0), kStrMax, {Ni(1)});
  s.Cmd(kLoad, {Tx(u"none")});
  s.Get(I(1), kStrMax, {});
  const RunResult r = Go(s);
  ASSERT_EQ(r.o.code, 0);
  EXPECT_EQ(r.o.s[0], u"一");
  EXPECT_EQ(r.o.s[1], u"b c");
  EXPECT_TRUE(plat::FolderExists(m_dir + u"list_data"));
}

TEST_F(MsgBuiltins, ListFileNamesMayNotLeaveTheFolder) {
  // Save and load each refuse every one of these names with -6509, including the empty name and a
  // 31-character name.
  for (const std::u16string& name : std::vector<std::u16string>{u"a.b", u"../x", u"a/b", u"a\\b", u"c:x", u"", std::u16string(31, u'n')}) {
    for (const int id : {kSave, kLoad}) {
      Script s;
      s.Cmd(kCreateStr, {Ni(1)});
      s.Cmd(id, {Tx(name)});
      EXPECT_EQ(Go(s).o.code, -6509) << id;
    }
  }
  Script slot;
  // Slot 2 was never created, so the save is refused with -6610.
  slot.Cmd(kSave, {Tx(u"a"), Ni(2)});
  EXPECT_EQ(Go(slot).o.code, -6610);
}

TEST_F(MsgBuiltins, TruncatedOrOddListFilesLoadWithoutCrashing) {
  plat::MakeFolders(m_dir + u"list_data");
  const std::u16string path = m_dir + u"list_data/odd.lst";
  // "a", CR LF, "b" with a control character, then one dangling byte of a cut character.
  const std::string bytes("a\0\r\0\n\0b\0\x02\0\x41", 11);
  ASSERT_TRUE(plat::WriteFileAtomic(path, bytes.data(), bytes.size()));
  Script s;
  s.Cmd(kCreateStr, {Ni(3)});
  s.Cmd(kLoad, {Tx(u"odd")});
  s.Get(S(0), kArrayStr, {Ni(0)});
  s.Get(S(1), kArrayStr, {Ni(1)});
  const RunResult r = Go(s);
  ASSERT_EQ(r.o.code, 0);
  EXPECT_EQ(r.o.s[0], u"a");
  // Only the start of item 1 is checked: "b" followed by its control character shown as '?'. The
  // cut character at the end does not stop the load.
  EXPECT_EQ(r.o.s[1].substr(0, 2), u"b?");
  Script folder;
  // A folder carrying a list file's name cannot be loaded and gives -6702.
  plat::MakeFolders(m_dir + u"list_data/dir.lst");
  folder.Cmd(kCreateStr, {Ni(1)});
  folder.Cmd(kLoad, {Tx(u"dir")});
  EXPECT_EQ(Go(folder).o.code, -6702);
}

}  // namespace
