// The built-ins through which a macro talks to the user and the book window: message boxes, a
// one-line input, list dialogs, the quit family, the clipboard (whole texts, cell blocks and a
// field stream), list files of the text arrays, the run's parameter, keywords and undo_off.
// The dialogs are reached through MacroUserDialogs, which the book window installs; the
// interpreter itself shows only message boxes (plat::ShowMessage).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "macrocommon/macro_code.h"

class CMyMacro;
class CMyClipBD;

// What the window side gives the interpreter: the input and list dialogs and the keyword table.
// Called on the UI thread only (the built-ins refuse them in the worker thread).
class MacroUserDialogs {
 public:
  virtual ~MacroUserDialogs() = default;
  // One-line input with the title and the initial text: 1 after OK with *typed set, else 0.
  virtual int Input(const std::u16string& title, int maxLength, const std::u16string& initial,
                    std::u16string* typed) = 0;
  // Lets the user choose one of the items: the row chosen, -1 after Cancel or with no row chosen.
  virtual int SelectItem(const std::u16string& title, const std::u16string& message,
                         const std::vector<std::u16string>& items) = 0;
  // Lets the user add, delete and reorder the items (each at most 50 characters, at most
  // maxItems of them); the changes go straight into *items.
  virtual void EditItems(const std::u16string& title, const std::u16string& message, int maxItems,
                         std::vector<std::u16string>* items) = 0;
  // Keyword text of a keyword kind; reload 1 reads the keyword file again.
  virtual std::u16string Keyword(int kind, int reload) = 0;
};

// Installs the dialogs the built-ins use (null: none, the input is then cancelled, the list
// choice is -1 and keywords are empty). Returns the previous one.
MacroUserDialogs* SetMacroUserDialogs(MacroUserDialogs* dialogs);

struct MacroMsgBuiltins {
  // true when funcId is one of these built-ins for that kind of call (MacroCallKind); *result
  // then holds the entry point's result: 0, 1 for a command that ends the run, or a negative code.
  static bool Dispatch(CMyMacro& m, int kind, int funcId, int sheetSlot, MacroOperand value,
                       const uint16_t* args, int argc, int* result);

 private:
  static int Message(CMyMacro& m, int funcId, MacroOperand dst, const uint16_t* args, int argc);
  static int Input(CMyMacro& m, MacroOperand dst, const uint16_t* args, int argc);
  static int ListDialog(CMyMacro& m, int funcId, MacroOperand dst, const uint16_t* args, int argc);
  static int Quit(CMyMacro& m, int funcId, const uint16_t* args, int argc);
  static int QuitTarget(CMyMacro& m, const uint16_t* args, int argc);
  static int QuitList(CMyMacro& m, const uint16_t* args, int argc);
  static int RunInfo(CMyMacro& m, int funcId, int sheetSlot, MacroOperand dst, const uint16_t* args, int argc);
  static int ClipGet(CMyMacro& m, int funcId, MacroOperand dst, int argc);
  static int ClipSet(CMyMacro& m, MacroOperand src, int argc);
  static int ClipCommand(CMyMacro& m, int funcId, const uint16_t* args, int argc);
  static int ClipOptions(CMyMacro& m, int funcId, const uint16_t* args, int argc);
  static int ClipToCells(CMyMacro& m, int sheetSlot, const uint16_t* args, int argc);
  static int CellsToClip(CMyMacro& m, int sheetSlot, const uint16_t* args, int argc);
  static int ListFile(CMyMacro& m, int funcId, const uint16_t* args, int argc);
  static CMyClipBD* Clip(CMyMacro& m, bool create);
  static int LoadCode(CMyClipBD& clip, int loaded);
  static int Done(CMyMacro& m);
  static int Fail(CMyMacro& m, int code);
};
