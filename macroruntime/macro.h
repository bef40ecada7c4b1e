// CMyMacro: the interpreter of one compiled macro run inside KavEd. The book window creates one per
// run, binds the book's sheets, loads a compiled macro file, steps it and deletes it. This header
// holds the state, the loader and the operand layer through which statements and built-ins reach
// their variables. The interpreter shows no windows of its own: message boxes go through plat::Prompt.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "macrocommon/macro_code.h"
#include "core/public.h"
#include "macrocommon/macro_file_format.h"
#include "macroruntime/macro_types.h"

class CMyDB;
class CMyFile;
class CMyWord;
struct MacroTextBuiltins;
struct MacroMsgBuiltins;
class CMyClipBD;

// One of the interpreter's five text arrays: the size the macro declared (0 = not made yet) and the
// items stored so far, which can be fewer or, after inserting or loading, more.
struct MacroStringArray {
  int32_t size = 0;
  std::vector<std::u16string> items;
  void clear() {
    size = 0;
    items.clear();
  }
};

// A statement decoded before a run (see CMyMacro::DecodeStatements). Step runs every decoded
// kind through the same few instructions: dst = left + right, left - right or left * right (an
// assignment adds a zero; a statement that stores nothing has no dst), and then the
// statement that follows, or the target when the outcome of comparing left with right is not one
// of those accepted (a jump accepts none, a statement that does not branch all three). RunSteps
// goes by the kind instead, from one statement straight to the code of the next.
struct MacroFastStatement {
  enum Kind : uint8_t {
    kGeneral,  // the general path runs the statement
    kNothing, kGoto, kSetInt, kAddInt, kSubInt, kMulInt,
    kIfLt, kIfLe, kIfEq, kIfNe, kIfGe, kIfGt, kIfNever,
  };
  uint8_t kind = kGeneral;
  uint8_t accept = 7;    // outcomes that go on to the next statement: bit 0 below, 1 equal, 2 above
  uint8_t multiply = 0;  // 1: dst = left * right
  uint8_t subtract = 0;  // 1: dst = left - right (when not multiplying)
  uint16_t line = 0;     // source line
  uint16_t target = 0;   // the statement that follows when the outcome is not accepted
  int32_t* dst = nullptr;          // null: the statement stores nothing
  const int32_t* left = nullptr;
  const int32_t* right = nullptr;
};

class CMyMacro {
 public:
  static constexpr int kMessageSize = 136;  // 135 characters and the terminator
  static constexpr int kRingSize = 5;
  static constexpr int kRingText = 32;
  static constexpr int kSheetSlots = 5;
  static constexpr int kCallFrames = 12;

  CMyMacro();
  ~CMyMacro();
  CMyMacro(const CMyMacro&) = delete;
  CMyMacro& operator=(const CMyMacro&) = delete;

  // Loading a compiled macro file.
  int LoadFile(const std::u16string& path);  // 0, or the loader's negative code
  int ReadCompiled(CMyFile& file);           // reads an open file; 0 or a MacroErrorCode
  const char16_t* GetMessageText() const { return m_message; }
  int GetErrorCode() const { return m_errorCode; }

  // Run settings.
  void SetLoopMax(int n);
  int GetLoopMax() const { return m_loopMax; }
  void SetParam(int param) { m_param = param; }
  void SetOwnerWindow(void* window) { m_ownerWindow = window; }
  void SetThreadMode() { m_threadMode = 1; }

  // The book's sheets.
  void ClearSheets();
  void AddSheet(const MacroSheetEntry& entry);
  int GetSheetCount() const { return static_cast<int>(m_sheetTable.size()); }

  // Loaded code and counts.
  int GetStatementCount() const { return m_statementCount; }
  // Words of statement i (line number first) and their count; null when i is out of range.
  const uint16_t* GetStatement(int i, int* wordCount) const;
  int GetIntCount() const { return m_intCount; }
  int GetDoubleCount() const { return m_doubleCount; }
  int GetStringCount() const { return m_stringCount; }
  int GetDateCount() const { return m_dateCount; }
  int GetSheetVarCount() const { return m_sheetCount; }

  // Operand access: reads convert to the asked type; a failure sets the error code and returns
  // -1, -1.0, the empty text or a date of no meaning.
  int CheckSlot(MacroOperand op);
  int32_t GetInt(MacroOperand op);
  double GetDouble(MacroOperand op);
  const char16_t* GetText(MacroOperand op);  // valid until four more number texts are made
  MacroDate GetDate(MacroOperand op);
  int SetInt(MacroOperand op, int32_t value);
  int SetDouble(MacroOperand op, double value);
  int SetText(MacroOperand op, const char16_t* text);
  int SetDate(MacroOperand op, const MacroDate& date);
  int Assign(MacroOperand dst, MacroOperand src);
  int ShowMessage(int kind, const char16_t* text, const char16_t* caption);
  // ---- text and array services of the built-ins (builtins_text*.cpp) ----
  // Stores text with every occurrence of find replaced (mode 1 ignores ASCII case) into dst; -1,
  // storing nothing, when the result would exceed 2000 characters.
  int ReplaceText(MacroOperand dst, const char16_t* text, const char16_t* find, const char16_t* replacement,
                  int mode);
  // 0 when the text array slot exists; else stores and returns -6618 (outside 0..4) or -6610 (not made).
  int CheckListSlot(int slot);
  friend struct MacroTextBuiltins;
  // ---- end of text and array services ----
  // ---- messages, input, quit, clipboard and list files (builtins_msg*.cpp) ----
  friend struct MacroMsgBuiltins;
  // ---- end of messages ----

  // ---- Running: binding, stepping and error texts (macro_exec*.cpp; the built-in entry points
  // are in macro_builtins.cpp) ----
  // Binds sheet slot 0 to the current sheet and resets the run state; -1 when nothing is loaded.
  int BeginRun(CMyDB* sheet, int sheetIndex);
  // Executes one statement: 1 go on, 0 the run ended, negative the run stopped.
  int Step();
  // Steps up to count times and returns the last result, stopping at the first that is not 1:
  // exactly what as many Step calls do, without a call per statement.
  int RunSteps(int count);
  // Decoded statements (below) are used by default; off, every statement takes the general path,
  // which tests compare them with. Takes effect at the next BeginRun.
  void SetDecodedStatements(bool on) { m_decodeOn = on; }
  // Leaves the run: thread mode off, the book's undo recording back on when a built-in stopped it.
  void EndRun();
  int GetQuitKind() const { return m_quitKind; }
  int GetQuitSheet() const { return m_quitSheet; }
  int GetQuitCol() const { return m_quitCol; }
  int GetQuitRow() const { return m_quitRow; }
  int GetProgramCounter() const { return m_pc; }
  int GetCurrentLine() const { return m_currentLine; }
  // Builds the text the user sees for an error code raised at a source line.
  void SetErrorText(int code, int line);

  // ---- What the cell and sheet built-ins reach (builtins_cells*.cpp) ----
  // Stores an error code that stops the run after the statement; returns the code.
  int RaiseError(int code) { return Fail(code); }
  // The sheet bound to a sheet slot and its sheet-table index; null and -1 outside the slots.
  CMyDB* GetSlotSheet(int slot) const;
  int GetSlotSheetIndex(int slot) const;
  // The sheet-table entry, null outside the table.
  const MacroSheetEntry* GetSheetEntry(int index) const;
  // Table index of the first sheet whose name equals the text exactly: -1 for an empty name or an
  // unreadable entry, -2 when no entry has the name.
  int FindSheet(const char16_t* name) const;
  // A built-in switched the book's undo recording off: EndRun switches it on again.
  void MarkUndoSwitchedOff() { m_undoOff = 1; }
  // ---- end of the cell and sheet built-ins ----

 private:
  // Statement words from the opcode word on and their count n.
  int ExecStatement(const uint16_t* w, int n);
  int ExecCalc(const uint16_t* w, int n);
  uint8_t TestCondition(const uint16_t* w, int n);
  int CompareOperands(MacroOperand left, MacroOperand right, int* outcome);
  int StopWithError();
  // Built-in entry points; a negative result is an error, CallCommand's 1 ends the run.
  int CallGetter(MacroOperand dst, int funcId, int sheetSlot, const uint16_t* args, int argCount);
  int CallSetter(int funcId, MacroOperand src, int sheetSlot, const uint16_t* args, int argCount);
  int CallCommand(int funcId, int sheetSlot, const uint16_t* args, int argCount);
  int CheckSheetSlot(int sheetSlot, int beyondCode);

  // The statements that loops are made of (integer comparisons, integer arithmetic, integer
  // assignments, jumps and labels) are decoded once before a run, with their slots checked, so
  // that Step runs them without decoding the words again (macro_exec_fast.cpp). Every other
  // statement, and any whose operands would fail a check, takes the general path. The operands
  // point straight into m_ints, which keeps its storage from the load to the next load.
  void DecodeStatements();
  // Runs decoded statements from the program counter on, at most count; how many ran.
  int RunDecodedStretch(int count);
  // One statement through the general path: decodes its words, whatever its kind.
  int StepGeneral();
  std::vector<MacroFastStatement> m_fast;
  // m_fast's items and count (the statement count; one more item of the general kind ends the
  // table), kept beside the run state so that Step reaches them in one load.
  const MacroFastStatement* m_fastTable = nullptr;
  uint32_t m_fastCount = 0;
  bool m_decodeOn = true;
  const int32_t m_fastZero = 0;  // the operands a decoded statement does not have (an assignment's right)
  // ---- end of running ----

 private:
  void ResetLoaded();
  int ReadCounts(const uint8_t* body, uint32_t length);
  int ReadConstValue(const MacroConstSlot& slot, const char16_t* text);
  void SetMessage(const char16_t* text);
  void SetMessage(const std::u16string& text);
  char16_t* NextRingBuffer();
  const char16_t* IntText(int32_t v);
  const char16_t* DoubleText(double v);
  const char16_t* DateText(const MacroDate& d);
  int Fail(int code) { m_errorCode = code; return code; }
  int BindSheetByName(int slot, const char16_t* name);

  int32_t m_errorCode = 0;
  int32_t m_quitKind = kQuitEndOfCode;
  char16_t m_empty[1] = {0};
  int32_t m_ringIndex = 0;
  char16_t m_ring[kRingSize][kRingText] = {};
  int32_t m_loopMax = 100000;
  char16_t m_message[kMessageSize] = {};
  int32_t m_quitSheet = -1;
  int32_t m_quitCol = -1;
  int32_t m_quitRow = -1;
  int32_t m_currentLine = 0;
  uint8_t m_undoOff = 0;
  int32_t m_param = 0;
  int32_t m_pc = 0;
  int32_t m_callDepth = 0;
  int32_t m_returnPoints[kCallFrames] = {};
  MacroOperand m_resultTargets[kCallFrames] = {};
  std::vector<int32_t> m_intArray;                      // the array built-ins' int array
  MacroStringArray m_stringArrays[5];                   // the array built-ins' five text arrays
  int32_t m_randomSeeded = 0;
  CMyPublic m_public;                                   // number and date texts of this run
  std::unique_ptr<CMyWord> m_word;                      // made on the first split
  uint8_t m_keywordReload = 1;
  uint8_t m_threadMode = 0;
  // Statements stored back to back: statement i is m_code[m_lineStart[i] .. m_lineStart[i + 1]).
  int32_t m_statementCount = 0;
  std::vector<uint16_t> m_code;
  std::vector<uint32_t> m_lineStart;
  int32_t m_stringCount = 0;
  std::vector<std::u16string> m_strings;
  int32_t m_intCount = 0;
  std::vector<int32_t> m_ints;
  int32_t m_doubleCount = 0;
  std::vector<double> m_doubles;
  int32_t m_dateCount = 0;
  std::vector<MacroDate> m_dates;
  int32_t m_sheetCount = 0;
  CMyDB* m_sheets[kSheetSlots] = {};
  int32_t m_sheetIndex[kSheetSlots] = {-1, -1, -1, -1, -1};
  std::vector<MacroSheetEntry> m_sheetTable;
  void* m_ownerWindow = nullptr;
  std::shared_ptr<CMyClipBD> m_clip;  // made by the first clipboard built-in that may create it
};
