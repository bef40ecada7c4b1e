// Dispatch of the message, input, quit, clipboard and list-file built-ins, and the message boxes,
// the input and list dialogs, the run's parameter, keywords and undo_off.
#include "macroruntime/builtins_msg.h"

#include <string>

#include "core/db.h"
#include "macroruntime/builtins_text.h"
#include "macroruntime/macro.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

// The dialogs used by input, the list dialogs and get_keyword. While this is null, input gives an
// empty text, the select dialog gives -1, the edit dialog does nothing and the keyword is empty.
MacroUserDialogs* g_dialogs = nullptr;

// Copies the operand's text into an owned string, so the text is held by value across the reads
// and stores that follow.
std::u16string TextArg(CMyMacro& m, MacroOperand op) { return std::u16string(plat::View(m.GetText(op))); }

bool Has(const std::u16string& text, char16_t c) { return text.find(c) != std::u16string::npos; }

}  // namespace

// Installs the dialogs and returns the ones installed before, so a caller can put them back
// afterwards.
MacroUserDialogs* SetMacroUserDialogs(MacroUserDialogs* dialogs) {
  MacroUserDialogs* previous = g_dialogs;
  g_dialogs = dialogs;
  return previous;
}

// The interpreter's stored error code; it stays 0 while every read and store so far has succeeded.
int MacroMsgBuiltins::Done(CMyMacro& m) { return m.m_errorCode; }

int MacroMsgBuiltins::Fail(CMyMacro& m, int code) { return m.Fail(code); }

// Returns false, leaving *result untouched, for an id this family does not serve under the given
// kind. Otherwise *result holds the handler's result. The value operand is the getter's
// destination or the setter's source; commands pass 0 for it.
bool MacroMsgBuiltins::Dispatch(CMyMacro& m, int kind, int funcId, int sheetSlot, MacroOperand value,
                                const uint16_t* args, int argc, int* result) {
  // Because of the mask, 0x105C and 0x005C both select 92.
  funcId &= 0x0FFF;  // the low 12 bits select the function
  int r = 0;
  if (kind == kMacroCallGet) {
    switch (funcId) {
      case 92:
        r = Message(m, funcId, value, args, argc);
        break;
      case 97:
        r = Input(m, value, args, argc);
        break;
      case 156:
        r = ListDialog(m, funcId, value, args, argc);
        break;
      case 82: case 155:
        r = RunInfo(m, funcId, sheetSlot, value, args, argc);
        break;
      case 230: case 242: case 243: case 244: case 245: case 246:
        r = ClipGet(m, funcId, value, argc);
        break;
      default:
        return false;
    }
  } else if (kind == kMacroCallSet) {
    // Only 230 takes an assignment here; any other id returns false.
    if (funcId != 230) return false;
    r = ClipSet(m, value, argc);
  } else {
    switch (funcId) {
      case 90: case 91: case 93:
        r = Message(m, funcId, 0, args, argc);
        break;
      case 150:
        r = ListDialog(m, funcId, 0, args, argc);
        break;
      case 94: case 98: case 99: case 151:
        r = Quit(m, funcId, args, argc);
        break;
      case 152:
        r = QuitList(m, args, argc);
        break;
      case 95:
        r = RunInfo(m, funcId, sheetSlot, 0, args, argc);
        break;
      case 231:
        r = ClipToCells(m, sheetSlot, args, argc);
        break;
      case 232:
        r = CellsToClip(m, sheetSlot, args, argc);
        break;
      case 240: case 241: case 260: case 261: case 262: case 263:
        r = ClipCommand(m, funcId, args, argc);
        break;
      case 280: case 281: case 282:
        r = ClipOptions(m, funcId, args, argc);
        break;
      case 153: case 154:
        r = ListFile(m, funcId, args, argc);
        break;
      default:
        return false;
    }
  }
  *result = r;
  return true;
}

int MacroMsgBuiltins::Message(CMyMacro& m, int funcId, MacroOperand dst, const uint16_t* args, int argc) {
  // msg_yesno reports a wrong argument count with a different code from the command forms.
  if (argc != 1) return Fail(m, funcId == 92 ? -6508 : -6538);
  const std::u16string text = TextArg(m, args[0]);
  // Reading the text may have stored an error; that error ends the call before any box is shown.
  if (Done(m) != 0) return Done(m);
  switch (funcId) {
    case 90:  // msg
      m.ShowMessage(1, text.c_str(), plat::kCaptionConfirm);
      return 0;
    case 91:  // msg_err
      m.ShowMessage(0, text.c_str(), plat::kCaptionWarning);
      return 0;
    case 92: {  // msg_yesno
      const int answer = m.ShowMessage(11, text.c_str(), plat::kCaptionConfirm);
      // Any answer other than No stores 1.
      m.SetInt(dst, answer == plat::IDNO ? 0 : 1);
      return Done(m);
    }
    default:  // msg_run: No ends the run as finished
      return m.ShowMessage(11, text.c_str(), plat::kCaptionConfirm) == plat::IDNO ? 1 : 0;
  }
}

int MacroMsgBuiltins::Input(CMyMacro& m, MacroOperand dst, const uint16_t* args, int argc) {
  // Thread mode refuses this dialog with -17, as it refuses the list dialogs.
  if (m.m_threadMode) return Fail(m, -17);
  if (argc != 3) return Fail(m, -6508);
  const std::u16string title = TextArg(m, args[0]);
  const int maxLength = m.GetInt(args[1]);
  const std::u16string initial = TextArg(m, args[2]);
  if (Done(m) != 0) return Done(m);
  // The checks run in this order: a title of at most 50 code units, a maximum of 1..50, then an
  // initial text no longer than the maximum. A maximum of 10 with a 12-unit initial text fails
  // with -6603.
  if (title.size() > 50) return Fail(m, -6601);
  if (maxLength < 1 || maxLength > 50) return Fail(m, -6602);
  if (initial.size() > static_cast<size_t>(maxLength)) return Fail(m, -6603);
  std::u16string typed;
  // If there is no dialog, or the dialog reports anything but 1, the answer is empty.
  if (!g_dialogs || g_dialogs->Input(title, maxLength, initial, &typed) != 1) typed.clear();
  // The dialog keeps the maximum; a longer answer from it is cut rather than trusted.
  if (typed.size() > static_cast<size_t>(maxLength)) typed.resize(maxLength);
  m.SetText(dst, typed.c_str());
  return Done(m);
}

// select_array_str (get, 156) and input_array_str (command, 150).
int MacroMsgBuiltins::ListDialog(CMyMacro& m, int funcId, MacroOperand dst, const uint16_t* args, int argc) {
  if (m.m_threadMode) return Fail(m, -17);
  if (argc < 2 || argc > 3) return Fail(m, -6508);
  const std::u16string title = TextArg(m, args[0]);
  const std::u16string message = TextArg(m, args[1]);
  // Without a third argument the list in slot 0 is used.
  const int slot = argc > 2 ? m.GetInt(args[2]) : 0;
  if (Done(m) != 0) return Done(m);
  const bool select = funcId == 156;
  // Each limit has one code for the select dialog and another for the edit dialog.
  if (title.size() > 30) return Fail(m, select ? -6546 : -6621);
  if (message.size() > 50) return Fail(m, select ? -6547 : -6622);
  // A refused slot returns the code that the check left stored.
  if (m.CheckListSlot(slot) != 0) return Done(m);
  MacroStringArray& array = m.m_stringArrays[slot];
  if (!select) {
    // The edit dialog changes the slot's items in place, bounded by the array's size field; its
    // answer is not checked, and the call returns 0.
    if (g_dialogs) g_dialogs->EditItems(title, message, array.size, &array.items);
    return 0;
  }
  int row = g_dialogs ? g_dialogs->SelectItem(title, message, array.items) : -1;
  // An index outside the items, including -1 when there is no dialog, becomes -1, so the stored
  // value is -1 or a valid 0-based item index.
  if (row < 0 || row >= static_cast<int>(array.items.size())) row = -1;
  m.SetInt(dst, row);
  return Done(m);
}

// get_para (82), get_keyword (155), undo_off (95).
int MacroMsgBuiltins::RunInfo(CMyMacro& m, int funcId, int sheetSlot, MacroOperand dst, const uint16_t* args,
                              int argc) {
  if (funcId == 95) {
    // undo_off marks the run and stops undo recording on the slot's sheet when the slot has one.
    m.m_undoOff = 1;
    if (CMyDB* sheet = m.GetSlotSheet(sheetSlot)) {
      sheet->ClearUndo();
      sheet->SetUndoRecording(0);
    }
    return 0;
  }
  if (funcId == 82) {
    if (argc != 0) return Fail(m, -6508);
    m.SetInt(dst, m.m_param);
    return Done(m);
  }
  if (argc != 1) return Fail(m, -6508);
  const int kind = m.GetInt(args[0]);
  if (Done(m) != 0) return Done(m);
  // The reload flag is passed once and then cleared, so only the next get_keyword call sees it
  // set.
  const std::u16string keyword = g_dialogs ? g_dialogs->Keyword(kind, m.m_keywordReload) : std::u16string();
  m.m_keywordReload = 0;
  m.SetText(dst, keyword.c_str());
  return Done(m);
}

// quit (94), quit_msg (98), quit_msg_err (99), quit_macro (151).
int MacroMsgBuiltins::Quit(CMyMacro& m, int funcId, const uint16_t* args, int argc) {
  if (funcId == 94) {
    if (argc > 3) return Fail(m, -6576);
    // quit takes no message, so all of its arguments, up to three, go to QuitTarget.
    m.m_quitKind = kQuitQuit;
    return QuitTarget(m, args, argc);
  }
  if (argc < 1 || argc > 4) return Fail(m, -6553);
  const std::u16string text = TextArg(m, args[0]);
  if (Done(m) != 0) return Done(m);
  // This check comes before SetMessage, so an over-long text leaves no message stored.
  if (text.size() > 50) return -1;  // ends the run as an error without a code
  m.SetMessage(text);
  m.m_quitKind = funcId == 98 ? kQuitMsg : funcId == 99 ? kQuitMsgErr : kQuitMacro;
  // The arguments after the text form the target; quit_msg with 4 arguments passes 3 to
  // QuitTarget.
  return QuitTarget(m, args + 1, argc - 1);
}

// The optional sheet name, row and column after the quit family's first argument.
int MacroMsgBuiltins::QuitTarget(CMyMacro& m, const uint16_t* args, int argc) {
  if (argc >= 1) {
    const std::u16string name = TextArg(m, args[0]);
    if (Done(m) != 0) {
      // A failed read clears the message that quit_msg or its kin already stored, so no message
      // outlives the error.
      m.m_message[0] = 0;
      return Done(m);
    }
    // An empty name gives -1. Otherwise the value is FindSheet's result: the index, -1 when an
    // unnamed entry is reached first, or -2 when no entry matches.
    m.m_quitSheet = name.empty() ? -1 : m.FindSheet(name.c_str());
  }
  if (argc >= 2) {
    const int row = m.GetInt(args[1]);
    if (Done(m) != 0) return Done(m);
    // A row below 1 keeps the earlier row, but giving any row resets the column to 0; row 5 alone
    // sets row 4 and column 0.
    if (row >= 1) m.m_quitRow = row - 1;
    m.m_quitCol = 0;
  }
  if (argc >= 3) {
    const int col = m.GetInt(args[2]);
    if (Done(m) != 0) return Done(m);
    if (col >= 1) m.m_quitCol = col - 1;
  }
  // 1 ends the run, just as msg_run's No does.
  return 1;
}

int MacroMsgBuiltins::QuitList(CMyMacro& m, const uint16_t* args, int argc) {
  // quit_list needs exactly three arguments: the name, the title and the message.
  if (argc != 3) return Fail(m, -6553);
  const std::u16string name = TextArg(m, args[0]);
  const std::u16string title = TextArg(m, args[1]);
  const std::u16string message = TextArg(m, args[2]);
  if (Done(m) != 0) return Done(m);
  // The name becomes a file name in the folder list_data: no separator of either kind may lead
  // the window out of that folder.
  if (name.size() > 30 || Has(name, u'\\') || Has(name, u'.') || Has(name, u':') || Has(name, u'/')) {
    // Each refusal clears the stored message before storing its own code, as a failed read in
    // QuitTarget does.
    m.m_message[0] = 0;
    return Fail(m, -6309);
  }
  if (title.size() > 30 || Has(title, u'\\')) {
    m.m_message[0] = 0;
    return Fail(m, -6319);
  }
  if (message.size() > 50 || Has(message, u'\\')) {
    m.m_message[0] = 0;
    return Fail(m, -6320);
  }
  // The three parts are joined with backslashes, which is why none of them may contain one; name
  // a, title b and message c become a\b\c.
  m.SetMessage(name + u"\\" + title + u"\\" + message);
  m.m_quitKind = kQuitList;
  return 1;
}
