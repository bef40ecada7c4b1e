// Programs that call the sheet-free built-ins: arguments are constants (or date variables filled
// from texts), results land in the low slots of each type, and every case runs in an interpreter
// of its own.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "macroruntime/macro.h"
#include "macroruntime/macro_exec_program.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace textbi {

using namespace exectest;

// An argument value: its type and its text as a constant.
struct Arg {
  uint16_t type;
  std::u16string text;
};
inline Arg Ni(int v) { return {kMacroInt, plat::IntToText(v)}; }
inline Arg Tx(std::u16string v) { return {kMacroStr, std::move(v)}; }
inline Arg Dv(std::u16string v) { return {kMacroDbl, std::move(v)}; }
inline Arg Dt(std::u16string v) { return {kMacroDate, std::move(v)}; }  // a date variable set from a text

// Result slots: I(0..9), S(0..9), D(0..1), T(0..1); constants and date arguments come after them.
struct Script {
  Program p;
  int nextInt = 10, nextDbl = 2, nextStr = 10, nextDate = 2;

  Script() { p.ints = 200, p.dbls = 20, p.strs = 200, p.dates = 10, p.sheets = 1; }

  MacroOperand Value(const Arg& a) {
    switch (a.type) {
      case kMacroInt: {
        const MacroOperand op = I(nextInt++);
        p.Init(op, a.text);
        return op;
      }
      case kMacroDbl: {
        const MacroOperand op = D(nextDbl++);
        p.Init(op, a.text);
        return op;
      }
      case kMacroDate: {
        const MacroOperand op = T(nextDate++);
        p.Add({kOpWordSetVar, op, Value(Tx(a.text))});
        return op;
      }
      default: {
        const MacroOperand op = S(nextStr++);
        p.Init(op, a.text);
        return op;
      }
    }
  }
  std::vector<uint16_t> Block(int id, const std::vector<MacroOperand>& args) {
    std::vector<uint16_t> w{static_cast<uint16_t>(id), MacroFuncBlock::Pack(0, static_cast<int>(args.size()))};
    w.insert(w.end(), args.begin(), args.end());
    return w;
  }
  std::vector<MacroOperand> Values(const std::vector<Arg>& args) {
    std::vector<MacroOperand> ops;
    for (const Arg& a : args) ops.push_back(Value(a));
    return ops;
  }
  // dst = id(args)
  void Get(MacroOperand dst, int id, const std::vector<Arg>& args) { GetOps(dst, id, Values(args)); }
  void GetOps(MacroOperand dst, int id, const std::vector<MacroOperand>& args) {
    std::vector<uint16_t> w{kOpWordSetGet, dst};
    const auto b = Block(id, args);
    w.insert(w.end(), b.begin(), b.end());
    p.Add(w);
  }
  // id(args) = value
  void Put(const Arg& value, int id, const std::vector<Arg>& args) { PutOp(Value(value), id, args); }
  void PutOp(MacroOperand src, int id, const std::vector<Arg>& args) {
    std::vector<uint16_t> w{kOpWordSetPut, src};
    const auto b = Block(id, Values(args));
    w.insert(w.end(), b.begin(), b.end());
    p.Add(w);
  }
  // id(args) as a statement
  void Cmd(int id, const std::vector<Arg>& args) {
    std::vector<uint16_t> w{kOpWordFunc, 0};
    const auto b = Block(id, Values(args));
    w.insert(w.end(), b.begin(), b.end());
    p.Add(w);
  }
};

// How a run ended, and the texts of the result slots read afterwards.
struct Outcome {
  int rc = 0;        // the last Step result: 0 ended, -1 stopped with an error
  int code = 0;      // the interpreter's error code
  int line = 0;      // the statement the run stopped on
  std::u16string message;
  std::vector<std::u16string> s;  // texts of S(0..9)
  std::vector<std::u16string> i;  // texts of I(0..9)
};

class TextBuiltins : public ExecTest {
 public:
  Outcome Exec(Script& script) {
    auto x = std::make_unique<CMyMacro>();
    Outcome o;
    Start(*x, script.p);
    if (::testing::Test::HasFatalFailure()) return o;
    o.rc = Run(*x);
    o.code = x->GetErrorCode();
    o.line = x->GetProgramCounter();
    o.message = x->GetMessageText();
    for (int k = 0; k < 10; ++k) o.s.emplace_back(x->GetText(S(k)));
    for (int k = 0; k < 10; ++k) o.i.emplace_back(x->GetText(I(k)));
    return o;
  }
  // One getter call into S(0); the outcome.
  Outcome Call(int id, const std::vector<Arg>& args) {
    Script s;
    s.Get(S(0), id, args);
    return Exec(s);
  }
};

}  // namespace textbi
