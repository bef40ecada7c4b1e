/*
 * Holds the fixed tables of the macro language's built-in functions and named INT constants, and
 * gives read-only access to them. Both arrays are constexpr with static storage, so every span and
 * pointer handed out stays valid for the whole program and nothing here is ever written. Each
 * lookup walks its table from the first row and returns the first match or nullptr, so calls need
 * no particular order. The code view in code_view.cpp resolves call ids to names through
 * FindMacroBuiltin.
 */
#include "macrotool/core/builtins.h"

#include "macrocommon/macro_code.h"

namespace {

// The aliases only shorten the rows below; each one is the macro_code.h type code itself, so a
// row's type field holds that code unchanged. A row reads as name, id, result type, access, sheet
// flag, then minimum and maximum argument count. For example, get_cell_text has id 6, gives STR,
// may only stand inside an expression, may follow a sheet variable and takes 2 or 3 arguments,
// while quit is a statement taking 0 to 3.
constexpr uint16_t kInt = kMacroInt;
constexpr uint16_t kDbl = kMacroDbl;
constexpr uint16_t kStr = kMacroStr;
// kDate is the result type only of inc_day, inc_month, get_now and get_today, and kDbl appears
// only on round. The rows run in increasing id order, but the lookups scan linearly and do not
// rely on that.
constexpr uint16_t kDate = kMacroDate;

// The result type of a command is never used; it is INT throughout.
constexpr MacroBuiltin kBuiltins[] = {
    {u"cell", 3, kStr, MacroFuncAccess_GetSet, 1, 2, 2},
    {u"cell_back_color", 4, kInt, MacroFuncAccess_GetSet, 1, 2, 2},
    {u"cell_font_color", 5, kInt, MacroFuncAccess_GetSet, 1, 2, 2},
    {u"get_cell_text", 6, kStr, MacroFuncAccess_Get, 1, 2, 3},
    {u"ins_col", 20, kInt, MacroFuncAccess_Command, 1, 1, 1},
    {u"del_col", 21, kInt, MacroFuncAccess_Command, 1, 1, 1},
    {u"ins_row", 22, kInt, MacroFuncAccess_Command, 1, 1, 1},
    {u"del_row", 23, kInt, MacroFuncAccess_Command, 1, 1, 1},
    {u"is_row_view", 24, kInt, MacroFuncAccess_Get, 1, 1, 1},
    {u"get_cur_col", 30, kInt, MacroFuncAccess_Get, 1, 0, 0},
    {u"get_cur_row", 31, kInt, MacroFuncAccess_Get, 1, 0, 0},
    {u"get_col_max", 32, kInt, MacroFuncAccess_Get, 1, 0, 0},
    {u"get_row_max", 33, kInt, MacroFuncAccess_Get, 1, 0, 0},
    {u"get_col_su", 34, kInt, MacroFuncAccess_Get, 1, 1, 1},
    {u"is_num", 35, kInt, MacroFuncAccess_Get, 0, 1, 1},
    {u"is_date", 36, kInt, MacroFuncAccess_Get, 0, 1, 1},
    {u"get_sheet_max", 37, kInt, MacroFuncAccess_Get, 0, 0, 0},
    {u"get_sheet_name", 38, kStr, MacroFuncAccess_Get, 0, 1, 1},
    {u"get_sel_sheet_idx", 39, kInt, MacroFuncAccess_Get, 0, 0, 0},
    {u"cell_keisen", 40, kInt, MacroFuncAccess_GetSet, 1, 2, 2},
    {u"cell_keisen_left", 41, kInt, MacroFuncAccess_GetSet, 1, 2, 2},
    {u"cell_keisen_top", 42, kInt, MacroFuncAccess_GetSet, 1, 2, 2},
    {u"cell_keisen_right", 43, kInt, MacroFuncAccess_GetSet, 1, 2, 2},
    {u"cell_keisen_bottom", 44, kInt, MacroFuncAccess_GetSet, 1, 2, 2},
    {u"cell_align", 45, kInt, MacroFuncAccess_GetSet, 1, 2, 2},
    {u"cell_valign", 46, kInt, MacroFuncAccess_GetSet, 1, 2, 2},
    {u"col_width", 50, kInt, MacroFuncAccess_GetSet, 1, 1, 1},
    {u"row_height", 70, kInt, MacroFuncAccess_GetSet, 1, 1, 1},
    {u"get_def_row_height", 71, kInt, MacroFuncAccess_Get, 1, 0, 0},
    {u"clear_all", 80, kInt, MacroFuncAccess_Command, 1, 0, 0},
    {u"clear_row", 81, kInt, MacroFuncAccess_Command, 1, 1, 1},
    {u"get_para", 82, kInt, MacroFuncAccess_Get, 0, 0, 0},
    {u"create_array", 83, kInt, MacroFuncAccess_Command, 0, 1, 1},
    {u"array", 84, kInt, MacroFuncAccess_GetSet, 0, 1, 1},
    {u"get_random", 85, kInt, MacroFuncAccess_Get, 0, 1, 1},
    {u"create_array_str", 86, kInt, MacroFuncAccess_Command, 0, 1, 2},
    {u"array_str", 87, kStr, MacroFuncAccess_GetSet, 0, 1, 2},
    {u"msg", 90, kInt, MacroFuncAccess_Command, 0, 1, 1},
    {u"msg_err", 91, kInt, MacroFuncAccess_Command, 0, 1, 1},
    {u"msg_yesno", 92, kInt, MacroFuncAccess_Get, 0, 1, 1},
    {u"msg_run", 93, kInt, MacroFuncAccess_Command, 0, 1, 1},
    {u"quit", 94, kInt, MacroFuncAccess_Command, 0, 0, 3},
    {u"undo_off", 95, kInt, MacroFuncAccess_Command, 0, 0, 0},
    {u"RGB", 96, kInt, MacroFuncAccess_Get, 0, 3, 3},
    {u"input", 97, kStr, MacroFuncAccess_Get, 0, 3, 3},
    {u"quit_msg", 98, kInt, MacroFuncAccess_Command, 0, 1, 4},
    {u"quit_msg_err", 99, kInt, MacroFuncAccess_Command, 0, 1, 4},
    {u"union", 100, kStr, MacroFuncAccess_Get, 0, 2, 5},
    {u"div", 101, kStr, MacroFuncAccess_Get, 0, 3, 3},
    {u"str_find", 102, kInt, MacroFuncAccess_Get, 0, 3, 4},
    {u"substr", 103, kStr, MacroFuncAccess_Get, 0, 2, 3},
    {u"chg_str", 104, kStr, MacroFuncAccess_Get, 0, 2, 2},
    {u"length", 105, kInt, MacroFuncAccess_Get, 0, 1, 1},
    {u"count_div", 106, kInt, MacroFuncAccess_Get, 0, 2, 2},
    {u"round", 107, kDbl, MacroFuncAccess_Get, 0, 3, 3},
    {u"init_array_word", 108, kInt, MacroFuncAccess_Get, 0, 1, 1},
    {u"array_word", 109, kStr, MacroFuncAccess_GetSet, 0, 1, 2},
    {u"get_word", 110, kStr, MacroFuncAccess_Get, 0, 0, 3},
    {u"is_word_kakomi", 111, kInt, MacroFuncAccess_Get, 0, 0, 0},
    {u"replace", 112, kStr, MacroFuncAccess_Get, 0, 3, 4},
    {u"array_word_find", 113, kInt, MacroFuncAccess_Get, 0, 2, 3},
    {u"get_word_max", 114, kInt, MacroFuncAccess_Get, 0, 0, 0},
    {u"hex", 115, kStr, MacroFuncAccess_Get, 0, 1, 2},
    {u"cell_format_comma", 116, kInt, MacroFuncAccess_GetSet, 1, 2, 2},
    {u"cell_format_date", 117, kInt, MacroFuncAccess_GetSet, 1, 2, 2},
    {u"cell_format_time", 118, kInt, MacroFuncAccess_GetSet, 1, 2, 2},
    {u"cell_format_decimal", 120, kInt, MacroFuncAccess_GetSet, 1, 2, 2},
    {u"sel_sortcol", 121, kInt, MacroFuncAccess_Command, 1, 1, 3},
    {u"sort", 122, kInt, MacroFuncAccess_Command, 1, 0, 2},
    {u"get_db_para", 123, kInt, MacroFuncAccess_Get, 1, 1, 1},
    {u"input_array_str", 150, kInt, MacroFuncAccess_Command, 0, 2, 3},
    {u"quit_macro", 151, kInt, MacroFuncAccess_Command, 0, 1, 4},
    {u"quit_list", 152, kInt, MacroFuncAccess_Command, 0, 3, 3},
    {u"array_str_save", 153, kInt, MacroFuncAccess_Command, 0, 1, 2},
    {u"array_str_load", 154, kInt, MacroFuncAccess_Command, 0, 1, 2},
    {u"get_keyword", 155, kStr, MacroFuncAccess_Get, 0, 1, 1},
    {u"select_array_str", 156, kInt, MacroFuncAccess_Get, 0, 2, 3},
    {u"array_str_ins", 157, kInt, MacroFuncAccess_Command, 0, 1, 2},
    {u"array_str_del", 158, kInt, MacroFuncAccess_Command, 0, 1, 2},
    {u"get_array_str_max", 159, kInt, MacroFuncAccess_Get, 0, 0, 1},
    {u"array_str_rota", 160, kInt, MacroFuncAccess_Command, 0, 2, 3},
    {u"inc_day", 200, kDate, MacroFuncAccess_Get, 0, 2, 2},
    {u"inc_month", 201, kDate, MacroFuncAccess_Get, 0, 2, 2},
    {u"get_now", 210, kDate, MacroFuncAccess_Get, 0, 0, 0},
    {u"get_today", 211, kDate, MacroFuncAccess_Get, 0, 0, 0},
    {u"get_year", 220, kInt, MacroFuncAccess_Get, 0, 1, 1},
    {u"get_month", 221, kInt, MacroFuncAccess_Get, 0, 1, 1},
    {u"get_day", 222, kInt, MacroFuncAccess_Get, 0, 1, 1},
    {u"get_hour", 223, kInt, MacroFuncAccess_Get, 0, 1, 1},
    {u"get_minute", 224, kInt, MacroFuncAccess_Get, 0, 1, 1},
    {u"get_second", 225, kInt, MacroFuncAccess_Get, 0, 1, 1},
    {u"get_week", 226, kInt, MacroFuncAccess_Get, 0, 1, 1},
    {u"clip_board", 230, kStr, MacroFuncAccess_GetSet, 0, 0, 0},
    {u"cb_to_cell", 231, kInt, MacroFuncAccess_Command, 1, 2, 4},
    {u"cell_to_cb", 232, kInt, MacroFuncAccess_Command, 1, 2, 4},
    {u"cb_open", 240, kInt, MacroFuncAccess_Command, 0, 0, 0},
    {u"cb_close", 241, kInt, MacroFuncAccess_Command, 0, 0, 0},
    {u"cb_read", 242, kStr, MacroFuncAccess_Get, 0, 0, 0},
    {u"cb_is_eof", 243, kInt, MacroFuncAccess_Get, 0, 0, 0},
    {u"cb_is_next_line", 244, kInt, MacroFuncAccess_Get, 0, 0, 0},
    {u"cb_chk_sep", 245, kInt, MacroFuncAccess_Get, 0, 0, 0},
    {u"cb_paste_size", 246, kInt, MacroFuncAccess_Get, 0, 0, 0},
    {u"cb_create", 260, kInt, MacroFuncAccess_Command, 0, 0, 0},
    {u"cb_commit", 261, kInt, MacroFuncAccess_Command, 0, 0, 0},
    {u"cb_write", 262, kInt, MacroFuncAccess_Command, 0, 1, 1},
    {u"cb_write_ret", 263, kInt, MacroFuncAccess_Command, 0, 0, 1},
    {u"cb_opt_read", 280, kInt, MacroFuncAccess_Command, 0, 1, 4},
    {u"cb_opt_write", 281, kInt, MacroFuncAccess_Command, 0, 1, 4},
    {u"cb_opt", 282, kInt, MacroFuncAccess_Command, 0, 1, 4},
    {u"get_sel_left", 300, kInt, MacroFuncAccess_Get, 1, 0, 0},
    {u"get_sel_top", 301, kInt, MacroFuncAccess_Get, 1, 0, 0},
    {u"get_sel_right", 302, kInt, MacroFuncAccess_Get, 1, 0, 0},
    {u"get_sel_bottom", 303, kInt, MacroFuncAccess_Get, 1, 0, 0},
};

// Colours are COLORREF values (0x00BBGGRR).
constexpr MacroNamedConst kPredefined[] = {
    {u"COLOR_BLACK", u"0"},
    {u"COLOR_WHITE", u"16777215"},
    {u"COLOR_GRAY", u"8355711"},
    {u"COLOR_RED", u"3750399"},
    {u"COLOR_BLUE", u"15556683"},
    {u"COLOR_GREEN", u"5299016"},
    {u"COLOR_YELLOW", u"3145727"},
    {u"AS0", u"0"},
    {u"AS1", u"1"},
    {u"AS2", u"2"},
    {u"AS3", u"3"},
    {u"AS4", u"4"},
    {u"KW_SHEET", u"0"},
    {u"KW_COL", u"1"},
    {u"KW_ROW", u"2"},
    {u"KW_SET", u"3"},
    {u"KW_COPY", u"4"},
    {u"KW_BOOK_PATH", u"5"},
    {u"KW_BOOK_FILE", u"6"},
    {u"KW_RET", u"7"},
    {u"NON", u"0"},
    {u"LEFT", u"1"},
    {u"CENTER", u"2"},
    {u"RIGHT", u"3"},
    {u"TOP", u"1"},
    {u"BOTTOM", u"3"},
    {u"UPPER", u"1"},
    {u"LOWER", u"2"},
    {u"FULL_WIDTH_CHAR", u"3"},
    {u"HALF_WIDTH_CHAR", u"4"},
    {u"HIRAGANA", u"5"},
    {u"KANA", u"6"},
    {u"SORT_ASC", u"0"},
    {u"SORT_DESC", u"1"},
    {u"SORT_TYPE_TEXT", u"0"},
    {u"SORT_TYPE_NUM", u"1"},
    {u"DB_PARA_CARD", u"0"},
    {u"DB_PARA_CARD_REC", u"1"},
    {u"DB_PARA_CARD_PAGERECSU", u"2"},
    {u"DB_PARA_CARD_RECMAX", u"3"},
    {u"DB_PARA_CARD_LINKSHEET_IDX", u"5"},
    {u"DB_PARA_TG_REC_GYO", u"10"},
    {u"DB_PARA_TG_FIELD_ROW", u"11"},
    {u"DB_PARA_TG_DATATOP_ROW", u"12"},
    {u"DB_PARA_TG_AUTOCOPY", u"15"},
    {u"DB_PARA_TG_AUTOCOPY_KIND", u"16"},
    {u"CELL_TEXT_INPUT", u"0"},
    {u"CELL_TEXT_VIEW", u"1"},
    {u"CELL_TEXT_COMMA", u"2"},
    {u"CELL_TEXT_CARD", u"9"},
};

}  // namespace

// The span's length comes from the array itself, so a row added to kBuiltins is returned here and
// found by both lookups with no other change; callers see the rows in table order.
std::span<const MacroBuiltin> MacroBuiltins() { return kBuiltins; }

// The int16_t id is promoted to int for the comparison, so an id outside the int16_t range never
// matches. With no matching row the result is nullptr, which the code view prints as #ETC#.
const MacroBuiltin* FindMacroBuiltin(int id) {
  for (const MacroBuiltin& b : kBuiltins)
    if (b.id == id) return &b;
  return nullptr;
}

// The name must match exactly, case included: "RGB" finds id 96, but "rgb" returns nullptr.
const MacroBuiltin* FindMacroBuiltin(std::u16string_view name) {
  for (const MacroBuiltin& b : kBuiltins)
    if (b.name == name) return &b;
  return nullptr;
}

// The values are decimal text rather than numbers, so a caller gets the exact string a constant's
// pool entry begins with.
std::span<const MacroNamedConst> MacroPredefinedConsts() { return kPredefined; }

// The match is exact and case-sensitive on the name. Values repeat across names (LEFT and TOP are
// both "1", RIGHT and BOTTOM both "3"), so a value cannot be mapped back to one name; only
// name-to-value lookup is offered.
const MacroNamedConst* FindMacroPredefinedConst(std::u16string_view name) {
  for (const MacroNamedConst& c : kPredefined)
    if (c.name == name) return &c;
  return nullptr;
}
