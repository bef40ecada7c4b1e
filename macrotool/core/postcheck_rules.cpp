// The argument rules of the built-ins, by function: the value and argument types, the accepted
// ranges of constants and the few sets of allowed codes. Functions are named here and resolved to
// their ids through the built-in table, so the rules follow that one table.
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "macrocommon/macro_code.h"
#include "macrotool/core/builtins.h"
#include "macrotool/core/compile.h"
#include "platform/base/number.h"

namespace {

// Operand rules check the type and, when range is set, a constant's integer part; one-of rules
// also need that integer to be in a listed set; the input-text rule checks only a constant text's
// length against max.
enum RuleKind { kRuleOperand, kRuleOneOf, kRuleInputText };

// One check on one entry of m_check. A default-built rule has target -1, so a group's unused rule
// places end the rule loop in CheckFuncArgs.
struct Rule {
  int target;      // 0 the value, 1..9 an argument, -1 no rule
  bool ifPresent;  // applies only when the call has that many arguments
  uint16_t type;   // the type expected
  bool range;      // constants must lie in min..max
  int min;
  int max;
  int kind;
  std::span<const int> oneOf;  // kRuleOneOf: the values allowed
  constexpr Rule(int target = -1, bool ifPresent = false, uint16_t type = kMacroInt, bool range = false, int min = 0,
                 int max = 0, int kind = kRuleOperand, std::span<const int> oneOf = {})
      : target(target), ifPresent(ifPresent), type(type), range(range), min(min), max(max), kind(kind), oneOf(oneOf) {}
};

// V types the value, and VR also ranges an integer value. A ranges an integer argument, and AP
// does so only when the call has that many arguments. AT and APT type an argument in the same two
// ways.
constexpr Rule V(uint16_t type) { return {0, false, type}; }
constexpr Rule VR(int min, int max) { return {0, false, kMacroInt, true, min, max}; }
constexpr Rule A(int n, int min, int max) { return {n, false, kMacroInt, true, min, max}; }
constexpr Rule AP(int n, int min, int max) { return {n, true, kMacroInt, true, min, max}; }
constexpr Rule AT(int n, uint16_t type) { return {n, false, type}; }
constexpr Rule APT(int n, uint16_t type) { return {n, true, type}; }

// get_cell_text's argument 3 must lie in 0..9 and also be one of these, so a constant 5 passes the
// range test but is refused.
constexpr int kCellTextKinds[] = {0, 1, 2, 9};
constexpr int kDbParaKinds[] = {0, 1, 2, 3, 5, 10, 11, 12, 15, 16};
// For input's first argument, a constant text longer than 50 characters is refused.
constexpr int kInputTextMax = 50;

// The row and column rules shared by the cell built-ins: argument 1 in 1..500000, argument 2 in
// 1..1000.
constexpr Rule kRow = A(1, 1, 500000);
constexpr Rule kCol = A(2, 1, 1000);

struct RuleGroup {
  std::u16string_view names;  // the built-ins that share the rules, separated by ","
  Rule rules[5];
};

// A name missing from the built-in table is dropped without notice; a name listed in two groups
// would map to the later group.
const RuleGroup kGroups[] = {
    {u"cell", {V(kMacroStr), kRow, kCol}},
    {u"cell_back_color,cell_font_color", {V(kMacroInt), kRow, kCol}},
    {u"get_cell_text",
     {kRow, kCol, {3, true, kMacroInt, true, 0, 9, kRuleOneOf, kCellTextKinds}}},
    {u"ins_col,del_col", {A(1, 1, 1000)}},
    {u"ins_row,del_row,is_row_view", {A(1, 1, 500000)}},
    {u"get_cur_col,get_cur_row,get_col_max,get_row_max,get_col_su,is_num,is_date", {V(kMacroInt)}},
    {u"cell_keisen,cell_keisen_left,cell_keisen_top,cell_keisen_right,cell_keisen_bottom,cell_align,cell_valign",
     {VR(0, 3), kRow, kCol}},
    {u"col_width", {V(kMacroInt), A(1, 1, 1000)}},
    {u"row_height", {V(kMacroInt), A(1, 1, 500000)}},
    {u"clear_row", {A(1, 1, 500000)}},
    {u"create_array", {A(1, 1, 10000)}},
    {u"array", {V(kMacroInt), A(1, 0, 9999)}},
    {u"get_random", {A(1, 1, 1000000)}},
    {u"create_array_str", {A(1, 1, 50000), AP(2, 0, 4)}},
    {u"array_str,array_str_ins,array_str_del", {A(1, 0, 49999), AP(2, 0, 4)}},
    {u"quit", {AP(2, 1, 500000), AP(3, 1, 1000)}},
    {u"RGB", {V(kMacroInt), A(1, 0, 255), A(2, 0, 255), A(3, 0, 255)}},
    {u"input", {{1, false, kMacroStr, false, 0, kInputTextMax, kRuleInputText}, A(2, 1, 50)}},
    {u"quit_msg,quit_msg_err,quit_macro", {AP(3, 1, 500000), AP(4, 1, 1000)}},
    {u"div", {A(3, 0, 9999)}},
    {u"str_find", {V(kMacroInt), A(1, 0, 9999), AP(4, 0, 1)}},
    {u"substr", {A(2, 0, 1000), AP(3, 0, 1000)}},
    {u"chg_str", {A(2, 0, 6)}},
    {u"round", {A(2, 0, 4), A(3, -1, 1)}},
    {u"array_word", {A(1, 0, 99999), AP(2, 0, 1)}},
    {u"get_word", {AP(1, -1, 99999), AP(2, -1, 2000), AP(3, 0, 1)}},
    {u"array_word_find", {A(1, 0, 99999)}},
    {u"hex", {AP(2, -1, 8)}},
    {u"cell_format_comma,cell_format_date,cell_format_time", {VR(0, 1), kRow, kCol}},
    {u"cell_format_decimal", {VR(0, 5), kRow, kCol}},
    {u"sel_sortcol", {A(1, 1, 1000), AP(2, 0, 1), AP(3, 0, 1)}},
    {u"sort", {AP(1, 1, 500000), AP(2, 1, 500000)}},
    {u"get_db_para", {{1, true, kMacroInt, true, 0, 16, kRuleOneOf, kDbParaKinds}}},
    {u"input_array_str,select_array_str", {AP(3, 0, 4)}},
    {u"array_str_save,array_str_load", {AP(2, 0, 4)}},
    {u"get_array_str_max", {AP(1, 0, 4)}},
    {u"array_str_rota", {A(1, 0, 49999), A(2, 0, 49999), AP(3, 0, 4)}},
    {u"inc_day,inc_month", {V(kMacroDate), AT(1, kMacroDate), A(2, -999, 999)}},
    {u"get_year,get_month,get_day,get_hour,get_minute,get_second,get_week", {V(kMacroInt), AT(1, kMacroDate)}},
    {u"cb_to_cell,cell_to_cb", {kRow, kCol, AP(3, 0, 500000), AP(4, 0, 1000)}},
    {u"cb_opt_read,cb_opt_write,cb_opt", {APT(2, kMacroInt), AP(4, 0, 10)}},
};

// The rule group of a function id, or null for a function without rules.
const RuleGroup* FindGroup(int id) {
  // Built once, on the first call. Each names text is cut at commas: "ins_col,del_col" gives
  // "ins_col", then "del_col" with the comma at npos, after which rest is emptied.
  static const std::unordered_map<int, const RuleGroup*> byId = [] {
    std::unordered_map<int, const RuleGroup*> map;
    for (const RuleGroup& g : kGroups) {
      std::u16string_view rest = g.names;
      while (!rest.empty()) {
        size_t comma = rest.find(u',');
        std::u16string_view name = rest.substr(0, comma);
        if (const MacroBuiltin* b = FindMacroBuiltin(name)) map[b->id] = &g;
        rest = comma == std::u16string_view::npos ? std::u16string_view() : rest.substr(comma + 1);
      }
    }
    return map;
  }();
  auto it = byId.find(id);
  return it == byId.end() ? nullptr : it->second;
}

}  // namespace

// Fills m_check from one call block, then applies its function's rules. A count of 10 or more
// cannot fit entries 1..9 and gets a message; a block shorter than its head's word count fails
// with no text.
int CMyCompile::CheckFuncArgs(const uint16_t* block, int n, int mode, uint16_t valueWord) {
  if (!block || n < 2) return -1;
  MacroFuncBlock head{block[0], block[1]};
  int count = head.ArgCount();
  if (count >= kMacroCheckEntries) {
    m_errorText = u"引数の指定が多すぎます。";
    return -1;
  }
  if (n < head.WordCount()) return -1;

  // Each entry is cleared to STR with no operand, so a non-optional rule on an argument past count
  // gets the program-fault text.
  for (MacroCheckEntry& e : m_check) e = MacroCheckEntry();
  MacroCheckEntry& value = m_check[0];
  value.hasText = true;
  // In FUNC mode the value entry keeps the cleared STR type and no text, which the INT, STR and
  // DATE value rules here all accept.
  if (mode != MacroCheckMode_Func) {
    value.type = OperandType(valueWord);
    value.slot = static_cast<int16_t>(OperandSlot(valueWord));
    value.text = FindConstText(value.type, value.slot);
  }
  for (int i = 1; i <= count; ++i) {
    MacroCheckEntry& e = m_check[i];
    e.type = OperandType(block[1 + i]);
    e.slot = static_cast<int16_t>(OperandSlot(block[1 + i]));
    e.hasText = true;
    e.text = FindConstText(e.type, e.slot);
  }
  m_checkCount = count;

  const RuleGroup* group = FindGroup(static_cast<int16_t>(head.funcId));
  if (!group) return 0;
  for (const Rule& r : group->rules) {
    if (r.target < 0) break;
    if (r.ifPresent && count < r.target) continue;
    const MacroCheckEntry& e = m_check[r.target];
    // The value entry is checked in the line's mode, so of the value entries only a SET /3
    // constant is range-checked; arguments always are.
    int entryMode = r.target == 0 ? mode : MacroCheckMode_Arg;
    // A missing operand gets the no-text fault; otherwise the type goes unchecked and a variable's
    // empty text always passes.
    if (r.kind == kRuleInputText) {
      if (!e.hasText) return CheckArgOperand(entryMode, r.type, e, 0, 0, 0);
      if (static_cast<int>(e.text.size()) > r.max) {
        m_errorText = u"コンストの指定が不正です。";
        return -1;
      }
      continue;
    }
    if (CheckArgOperand(entryMode, r.type, e, r.range, r.min, r.max) != 0) return -1;
    // The range-checked integer is looked up: get_db_para with 4 lies in 0..16 but is not listed.
    if (r.kind == kRuleOneOf) {
      int v = plat::WToI(std::u16string_view(e.text));
      bool found = false;
      for (int allowed : r.oneOf) found = found || allowed == v;
      if (!found) {
        m_errorText = u"範囲外の値が指定されています。";
        return -1;
      }
    }
  }
  return 0;
}
