// CMyCompile: KavMacro's macro compiler. It resolves names through one symbol table (fixed rows,
// predefined constants, declarations, temporaries and literals), compiles the token list of a
// loaded source statement by statement straight into code lines (no syntax tree), and keeps the
// constant pool, slot counts and the single error report that the compiled file and the windows use.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "macrocommon/macro_code.h"
#include "macrocommon/macro_file_writer.h"
#include "macrotool/core/postcheck.h"
#include "macrotool/core/source_loader.h"
#include "macrotool/core/symbols.h"

// One pending arithmetic operator of the statement being compiled.
struct MacroExprEntry {
  const MacroSymbol* dest = nullptr;    // the temporary its CALC line fills; cleared on early close
  const MacroSymbol* result = nullptr;  // the temporary of the operator that closed it early
  int parent = 0;
  int precedence = 0;                   // 1 for + -, 2 for * / %
  int depth = 0;                        // parenthesis depth at the push
  std::vector<uint16_t> words;          // the CALC line so far
};

class CMyCompile {
 public:
  CMyCompile();

  // --- source and compiled file (compile_file.cpp) ---
  // Reads the source, resets the tables, tokenizes and adds the predefined constants it names;
  // 0, or -1 with the error text set.
  int LoadSource(const std::u16string& path);
  // Writes the compiled file for the current state; 0 or the writer's negative step code.
  int SaveMacroFile(const std::u16string& path) const;

  // --- tokens (filled by the source loader) ---
  // Replaces the token list: each token is its kind letter followed by its text; lines holds the
  // source line of each token.
  void SetTokens(std::vector<std::u16string> tokens, std::vector<int> lines);
  int GetTokenCount() const { return static_cast<int>(m_tokens.size()); }
  // The token with its kind letter; empty past the end.
  const std::u16string& GetToken(int index) const;
  // The source line of a token; 0 past the end.
  int GetTokenLine(int index) const;

  // --- symbol table (compile_symbols.cpp) ---
  void Reset();
  const MacroSymbol* AddSymbol(const std::u16string& name, int kind, uint16_t type, int funcId = 0,
                               int access = 0, int sheet = 0, int argCount = 0);
  int AddConst(const std::u16string& name, const std::u16string& value, char16_t kindLetter);
  const MacroSymbol* AddLiteral(const std::u16string& text, char16_t kindLetter);
  void AddPredefinedConsts();
  int FindSymbolIndex(std::u16string_view name, int sheetQualified, int globalFallback) const;
  const MacroSymbol* FindSymbol(std::u16string_view name, int sheetQualified);
  const MacroSymbol& GetSymbol(int index) const { return m_symbols[index]; }
  int GetSymbolCount() const { return static_cast<int>(m_symbols.size()); }
  const std::vector<MacroConstant>& GetConstPool() const { return m_pool; }
  // Slot count of a type (INT, DBL, STR, DATE, SHEET); 0 for other codes.
  int GetSlotCount(uint16_t type) const;

  // --- expressions, calls and conditions (compile_expr.cpp, compile_call.cpp, compile_cond.cpp) ---
  const MacroSymbol* CompileExpression(int& t, int parent);
  const MacroSymbol* CompileArithmetic(int& t, const MacroSymbol* left, int parent);
  const MacroSymbol* CompileParenthesis(int& t);
  const MacroSymbol* CompileFuncValue(int& t, const MacroSymbol* func, int sheetSlot);
  int CompileFuncArgs(int& t, const MacroSymbol* func, int sheetSlot, std::vector<uint16_t>& out);
  const MacroSymbol* CompileUserCall(int& t, const MacroSymbol* func, int inExpression);
  int CompileArgAssign(int t, uint16_t paramType, int paramSlot);
  int CompileCondition(int t, int blockKind);
  static uint16_t GetCalcCode(char16_t op, uint16_t type);
  void ClearExprStack();

  // --- statements and the compile pass (compile_stmt.cpp, compile_block.cpp, compile_pass.cpp) ---
  int Compile();
  int CompileStatement(int t);
  int EmitCodeLine(const std::vector<uint16_t>& words);
  void SetError(int code, std::u16string_view message, std::u16string_view name = {});
  static std::u16string CutName(std::u16string_view name);
  int SetSourcePath(const std::u16string& path);
  void SetSetumei(const std::u16string& text);
  void SetHeaderFlag1(int on) { m_headerFlag1 = on; }
  void SetHeaderFlag2(int on) { m_headerFlag2 = on; }

  // --- post-check of finished code lines (postcheck*.cpp) ---
  // words: a code line from its opcode word on, n of them. 0, or -1 with the message in the error
  // text (empty for a line too short for its opcode).
  int CheckCodeLine(const uint16_t* words, int n);
  // block: a MacroFuncBlock of n words; valueWord the operand of entry 0 (unused in FUNC mode).
  int CheckFuncArgs(const uint16_t* block, int n, int mode, uint16_t valueWord);
  int CheckArgOperand(int mode, uint16_t expected, const MacroCheckEntry& entry, int range, int min, int max);
  // The value text of the pool constant with this type and slot; empty when there is none.
  std::u16string FindConstText(uint16_t type, int slot) const;

  int GetErrorCode() const { return m_errorCode; }
  void SetErrorCode(int code) { m_errorCode = code; }
  int GetErrorLine() const { return m_errorLine; }
  const std::u16string& GetErrorText() const { return m_errorText; }
  const std::u16string& GetCodePageText() const { return m_codePageText; }
  const std::vector<MacroCodeLine>& GetCodeLines() const { return m_lines; }
  const std::u16string& GetSourcePath() const { return m_sourcePath; }
  const std::u16string& GetSourceTimeText() const { return m_sourceTime; }
  const std::u16string& GetSetumei() const { return m_setumei; }
  int GetHeaderFlag1() const { return m_headerFlag1; }
  int GetHeaderFlag2() const { return m_headerFlag2; }

 private:
  struct Block {
    int kind;
    uint16_t label;
  };

  // Symbol helpers.
  int* SlotCounter(uint16_t type);
  MacroSymbol& AppendRow(MacroSymbol row);
  const MacroSymbol* NewTemp(uint16_t type);
  std::u16string NextTempName();
  int AddPoolConst(uint16_t type, const std::u16string& text);
  // Value head shared by expressions and arguments: a name, literal or parenthesis, no arithmetic.
  const MacroSymbol* CompileOperand(int& t, bool inArgs);
  // Resolves "sheetvar . name" at t; sets sheetSlot and leaves t on the built-in's name.
  const MacroSymbol* ResolveSheetQualified(int& t, const MacroSymbol* row, int& sheetSlot, int code);

  // Statement helpers.
  int CompileCloseBrace(int t);
  int CompileDeclaration(int t, const MacroSymbol* typeRow);
  int CompileFunctionDef(int t, const MacroSymbol* typeRow);
  int CompileBuiltinStatement(int t, const MacroSymbol* func, int sheetSlot);
  int CompileAssignment(int t, const MacroSymbol* var);
  int CompileReturn(int t);
  int CompileBreak(int t);
  int PushBlock(int kind, uint16_t label, int code);
  uint16_t TakeLabel() { return m_labelCounter++; }
  int CheckLoaderLimits();
  int ResolveLabels();
  void SetDirectError(int code);

  // Token tests.
  char16_t Kind(int t) const;
  std::u16string_view Text(int t) const;
  bool IsSymbol(int t, std::u16string_view s) const;
  bool IsWord(int t, std::u16string_view s) const;

  kavmacro::MacroSourceLoader m_loader;
  std::vector<std::u16string> m_tokens;
  std::vector<int> m_tokenLines;

  std::deque<MacroSymbol> m_symbols;  // a deque: rows handed out stay valid while rows are added
  std::unordered_map<std::u16string, std::vector<int>> m_byName;
  std::vector<MacroConstant> m_pool;
  int m_slots[5] = {};  // INT, DBL, STR, DATE, SHEET
  int m_tempCounter = 1;
  uint16_t m_labelCounter = kMacroFirstLabel;
  int m_funcCount = 0;
  int m_curFunc = 0;
  uint16_t m_curFuncType = 0;

  MacroExprEntry m_expr[33];  // entry 0 is never used
  int m_exprCount = 0;
  int m_parenDepth = 0;

  std::vector<MacroCodeLine> m_lines;
  std::vector<Block> m_blocks;
  int m_currentLine = 1;
  int m_firstErrorLine = 0;

  int m_errorCode = 0;
  int m_errorLine = 0;
  std::u16string m_errorText;
  std::u16string m_codePageText;
  std::u16string m_sourcePath;
  std::u16string m_sourceTime;
  std::u16string m_setumei;
  MacroCheckEntry m_check[kMacroCheckEntries];
  int m_checkCount = 0;
  int m_headerFlag1 = 0;
  int m_headerFlag2 = 1;
};
