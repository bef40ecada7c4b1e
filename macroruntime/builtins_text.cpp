// Dispatch of the sheet-free built-ins, and the text built-ins: joining, splitting, finding,
// cutting, converting, measuring and replacing texts.
#include "macroruntime/builtins_text.h"

#include <string>

#include "core/global.h"
#include "macroruntime/macro.h"
#include "platform/base/text.h"

namespace {

// Capacity of ReplaceText's output buffer, which is one character longer for the terminator.
constexpr int kMaxReplaced = 2000;  // characters of a replace result

// A text argument, copied: number and date texts live in the interpreter's ring of buffers.
std::u16string TextArg(CMyMacro& m, MacroOperand op) { return std::u16string(plat::View(m.GetText(op))); }

// GetDiv and SubString can return null; it is stored as the empty text.
const char16_t* OrEmpty(const char16_t* text) { return text ? text : u""; }

}  // namespace

// The stored error code, 0 while the run has no error; each built-in returns it after its operand
// reads.
int MacroTextBuiltins::Done(CMyMacro& m) { return m.m_errorCode; }

// CMyMacro::Fail stores the code; its result becomes the built-in's result.
int MacroTextBuiltins::Fail(CMyMacro& m, int code) { return m.Fail(code); }

// Routes by call kind, then by id. On false, *result is left untouched. Ids 84, 87 and 109 appear
// for both getting and setting, and the kind decides which one runs.
bool MacroTextBuiltins::Dispatch(CMyMacro& m, int kind, int funcId, MacroOperand value, const uint16_t* args,
                                 int argc, int* result) {
  // Only the low 12 bits count. For example, 0x1064 gives 0x064 = 100 (union).
  funcId &= 0x0FFF;  // the low 12 bits select the function
  int r = 0;
  if (kind == kMacroCallGet) {
    switch (funcId) {
      case 100: case 101: case 102: case 103: case 104: case 105: case 106: case 112:
        r = Text(m, funcId, value, args, argc);
        break;
      case 35: case 36: case 85: case 96: case 107: case 115:
        r = Number(m, funcId, value, args, argc);
        break;
      case 200: case 201: case 210: case 211: case 220: case 221: case 222: case 223: case 224: case 225:
      case 226:
        r = Date(m, funcId, value, args, argc);
        break;
      case 108: case 109: case 110: case 111: case 113: case 114:
        r = WordGet(m, funcId, value, args, argc);
        break;
      case 84: case 87: case 159:
        r = ArrayGet(m, funcId, value, args, argc);
        break;
      default:
        return false;
    }
  } else if (kind == kMacroCallSet) {
    switch (funcId) {
      case 109:
        r = WordSet(m, value, args, argc);
        break;
      case 84: case 87:
        r = ArraySet(m, funcId, value, args, argc);
        break;
      default:
        return false;
    }
  } else {
    switch (funcId) {
      case 83: case 86: case 157: case 158: case 160:
        r = ArrayCommand(m, funcId, args, argc);
        break;
      default:
        return false;
    }
  }
  *result = r;
  return true;
}

// Each case first copies or reads all its operands, then checks Done once, and only then computes.
// An operand error therefore stops the call before any result is written.
int MacroTextBuiltins::Text(CMyMacro& m, int funcId, MacroOperand dst, const uint16_t* args, int argc) {
  CMyPublic& pub = m.m_public;
  switch (funcId) {
    case 100: {  // union
      if (argc < 2 || argc > 5) return Fail(m, -6508);
      std::u16string parts[5];
      for (int i = 0; i < argc; ++i) parts[i] = TextArg(m, args[i]);
      if (Done(m) != 0) return Done(m);
      // The first part is passed with 1 as the last argument and each later part with 0. SetText
      // takes the pointer returned by the last call.
      const char16_t* joined = pub.UnionStr(parts[0].c_str(), 0, 0, 1);
      for (int i = 1; i < argc; ++i) joined = pub.UnionStr(parts[i].c_str(), 0, 0, 0);
      m.SetText(dst, joined);
      return Done(m);
    }
    case 101: {  // div
      if (argc != 3) return Fail(m, -6508);
      const std::u16string text = TextArg(m, args[0]);
      const std::u16string separator = TextArg(m, args[1]);
      const int n = m.GetInt(args[2]);
      if (Done(m) != 0) return Done(m);
      // Only the separator's first character is used, so ", " splits at ','. An empty separator
      // passes 0.
      m.SetText(dst, OrEmpty(pub.GetDiv(n, text.c_str(), separator.empty() ? 0 : separator[0], 0)));
      return Done(m);
    }
    case 106: {  // count_div
      if (argc != 2) return Fail(m, -6508);
      const std::u16string text = TextArg(m, args[0]);
      const std::u16string separator = TextArg(m, args[1]);
      if (Done(m) != 0) return Done(m);
      m.SetInt(dst, pub.GetDivCount(text.c_str(), separator.empty() ? 0 : separator[0], 0));
      return Done(m);
    }
    case 102: {  // str_find
      if (argc < 3 || argc > 4) return Fail(m, -6508);
      const int start = m.GetInt(args[0]);
      const std::u16string text = TextArg(m, args[1]);
      const std::u16string find = TextArg(m, args[2]);
      // A kind of 1 selects the case-insensitive search; any other value, or none, selects the
      // exact one.
      const int kind = argc > 3 ? m.GetInt(args[3]) : 0;
      if (Done(m) != 0) return Done(m);
      const int at = kind == 1 ? CMyGlobal::FindTextNoCase(start, text.c_str(), find.c_str())
                               : CMyGlobal::FindText(start, text.c_str(), find.c_str());
      m.SetInt(dst, at);
      return Done(m);
    }
    case 103: {  // substr
      if (argc < 2 || argc > 3) return Fail(m, -6508);
      const std::u16string text = TextArg(m, args[0]);
      const int start = m.GetInt(args[1]);
      // An omitted length is passed as 999.
      const int length = argc > 2 ? m.GetInt(args[2]) : 999;
      if (Done(m) != 0) return Done(m);
      m.SetText(dst, OrEmpty(pub.SubString(text.c_str(), start, length)));
      return Done(m);
    }
    case 104: {  // chg_str
      if (argc != 2) return Fail(m, -6508);
      const std::u16string text = TextArg(m, args[0]);
      const int kind = m.GetInt(args[1]);
      if (Done(m) != 0) return Done(m);
      m.SetText(dst, pub.ChgStr(text.c_str(), kind));
      return Done(m);
    }
    case 105: {  // length
      if (argc != 1) return Fail(m, -6508);
      // Only the length is needed, so the text is measured in place instead of copied.
      const int length = static_cast<int>(plat::StrLen(m.GetText(args[0])));
      if (Done(m) != 0) return Done(m);
      m.SetInt(dst, length);
      return Done(m);
    }
    case 112: {  // replace
      if (argc < 3 || argc > 4) return Fail(m, -6572);
      const std::u16string text = TextArg(m, args[0]);
      const std::u16string find = TextArg(m, args[1]);
      const std::u16string replacement = TextArg(m, args[2]);
      const int kind = argc > 3 ? m.GetInt(args[3]) : 0;
      if (Done(m) != 0) return Done(m);
      // If ReplaceText fails and no error is stored yet, -6616 is set. An error already stored by
      // SetText is kept as it is.
      if (m.ReplaceText(dst, text.c_str(), find.c_str(), replacement.c_str(), kind) < 0 && Done(m) == 0)
        return Fail(m, -6616);
      return Done(m);
    }
    default:
      // Dispatch sends only ids 100–106 and 112 here.
      return Fail(m, -9030);
  }
}

int CMyMacro::ReplaceText(MacroOperand dst, const char16_t* text, const char16_t* find,
                          const char16_t* replacement, int mode) {
  std::u16string out(kMaxReplaced + 1, u'\0');
  // Mode 1 passes 0 as ReplaceAll's last argument, and every other mode passes 1. A negative count
  // leaves dst unchanged and gives -1.
  const int n = CMyGlobal::ReplaceAll(text, find, replacement, out.data(), kMaxReplaced, mode == 1 ? 0 : 1);
  if (n < 0) return -1;
  // The buffer was filled with zeros to its full size; cutting it to n leaves exactly the replaced
  // text.
  out.resize(static_cast<size_t>(n));
  SetText(dst, out.c_str());
  return 0;
}
