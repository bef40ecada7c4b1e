// Cell functions: evaluating the function cells of the open record.
#include "core/db.h"
#include "core/db_func_texts.h"
#include "platform/base/number.h"

namespace {

// Treatment of function cells inside a SUM range (the mode argument's last digit).
enum SumMode { kSumAdd = 0, kSumSkip = 1, kSumRestart = 2 };

struct SumOptions {
  int decimals = funclimit::kSumDecimals;
  int treat = kSumAdd;
  bool blank = false;  // nothing is shown when every cell of the range is empty
};

SumOptions ReadSumOptions(const FuncArg* args, int count) {
  SumOptions o;
  // The third argument sets decimals, the fourth the mode; e.g. mode 12 gives blank true and treat
  // 2 (restart), and mode 7 falls back to add.
  if (count >= 3 && args[2].kind == kFuncArgNumber) o.decimals = args[2].number;
  if (count >= 4 && args[3].kind == kFuncArgNumber) {
    const int mode = args[3].number;
    o.blank = mode > 9;
    o.treat = mode % 10;
    if (o.treat != kSumSkip && o.treat != kSumRestart) o.treat = kSumAdd;
  }
  return o;
}

// Adds a function cell's value by the mode.
void AddFunctionValue(const SumOptions& o, const char16_t* value, double* sum) {
  // Add takes the function's value, skip ignores it, and restart drops everything summed so far;
  // e.g. 5, a function cell, then 3 with restart gives 3.
  if (o.treat == kSumAdd) *sum += plat::WcsToD(value);
  if (o.treat == kSumRestart) *sum = 0;
}

bool IsNumberArg(const FuncArg& a) { return a.kind == kFuncArgNumber; }

int RoundUnit(int code) {
  // Codes 15 and 30 round the total down to that many minutes; 115 and 130 use the same unit but
  // round the start and end times. Any other code gives 0, meaning no rounding.
  if (code == 15 || code == 115) return 15;
  if (code == 30 || code == 130) return 30;
  return 0;
}

struct Clock {
  int h = 0;
  int m = 0;
};

int Compare(const Clock& a, const Clock& b) { return CMyDB::CompareTime(a.h, a.m, b.h, b.m); }

}  // namespace

// Evaluates the open record's function cells; cells of the row-based kinds are evaluated only at
// column, unless column is -1. Only the call that found m_evalState at 0 resets it, so nested
// calls leave it set.
int CMyDB::EvalFunctions(int column) {
  if (GetOpenRow() < 0) return -1;
  const bool entered = m_evalState == 0;
  if (entered) m_evalState = 1;
  const int row = m_rec.row;
  for (int c = 0; c < m_rec.cellCount; ++c) {
    const uint8_t* item = m_rec.cells.GetData(c);
    const int length = m_rec.cells.GetLineLen(c);
    if (!item || length < funclimit::kMinItemBytes || length > funclimit::kMaxItemBytes) continue;
    const int kind = GetCellCalcKind(item);
    if (kind == kFuncNone) continue;
    if (kind > kFuncRowBase && column != -1 && column != c) continue;
    std::u16string formula = OpenCellText(c);
    // Cutting at the first tab drops the previously stored result, keeping only the formula.
    formula.resize(std::min(formula.find(u'\t'), formula.size()));
    std::u16string result;
    // An over-long formula is cut to kFormulaCut and stored with the overflow error text.
    if (int(formula.size()) > funclimit::kMaxFormula) {
      formula.resize(funclimit::kFormulaCut);
      result = functext::kErrorOver;
    } else {
      if (kind > kFuncRowBase) RegisterRFunc(c, row, item);
      switch (kind) {
        case kFuncSum:
          EvalSumC(c, formula.c_str(), &result);
          break;
        case kFuncCalc:
          EvalCalc(c, formula.c_str(), &result);
          break;
        case kFuncTime:
          EvalTime(c, formula.c_str(), &result);
          break;
        case kFuncUnion:
          EvalUnion(formula.c_str(), &result);
          break;
        case kFuncRSum:
          EvalSumR(c, formula.c_str(), &result);
          break;
        default:
          result = functext::kNoFunc;
          break;
      }
    }
    // The result is empty when the blank option applies or a time endpoint is missing.
    const std::u16string stored = formula + u'\t' + result;
    StoreCellText(c, stored.c_str(), 1);
  }
  if (entered) m_evalState = 0;
  return 0;
}

void CMyDB::FormatFuncNumber(int column, double value, int decimals, std::u16string* out) {
  const char16_t* text = NumberToText(value, decimals);
  const CellFormat& format = GetOpenCellFormat(column);
  if (format.displayType == kDisplayFixedDecimals) {
    const char16_t* converted = ConvertDecimalInput(text, format.displayParam);
    // When the conversion fails, the plain number text is kept.
    if (converted) text = converted;
  }
  *out = text;
}

void CMyDB::EvalSumC(int column, const char16_t* formula, std::u16string* out) {
  const int count = ParseFuncArgs(formula);
  if (count < 0) {
    *out = functext::kError;
    return;
  }
  int first = IsNumberArg(m_funcArgs[0]) ? m_funcArgs[0].number - 1 : 0;
  int last = IsNumberArg(m_funcArgs[1]) ? m_funcArgs[1].number - 1 : m_rec.cellCount - 1;
  // Arguments are 1-based columns; a range holding the function cell ends just before it. E.g.
  // SUM(2,5) at index 3 sums indices 1 and 2.
  if (column >= first && column <= last) last = column - 1;
  if (first < 0) first = 0;
  if (last < 0) last = 0;
  last = std::min(last, m_rec.cellCount - 1);
  const SumOptions o = ReadSumOptions(m_funcArgs, count);
  double sum = 0;
  bool nonEmpty = false;
  for (int c = first; c <= last; ++c) {
    if (c == column) continue;  // a cell never sums itself
    const std::u16string text = OpenCellText(c);
    if (text.empty()) continue;
    const int kind = GetCalcKind(text.c_str());
    const char16_t* value = SkipToValue(text.c_str());
    if (*value) nonEmpty = true;
    // Plain cells and row-based function cells add their number; column function cells go by the
    // mode.
    if (kind == kFuncNone || kind > kFuncRowBase) {
      sum += plat::WcsToD(value);
    } else {
      AddFunctionValue(o, value, &sum);
    }
  }
  // With the blank option and no value in the range, out stays empty.
  if (o.blank && !nonEmpty) return;
  FormatFuncNumber(column, sum, o.decimals, out);
}

void CMyDB::EvalSumR(int column, const char16_t* formula, std::u16string* out) {
  const int count = ParseFuncArgs(formula);
  if (count < 0) {
    *out = functext::kError;
    return;
  }
  const int row = m_rec.row;
  int first = IsNumberArg(m_funcArgs[0]) ? m_funcArgs[0].number - 1 : 0;
  // An open range runs to the last row of the sheet.
  int last = IsNumberArg(m_funcArgs[1]) ? m_funcArgs[1].number - 1 : funclimit::kOpenRangeLastRow;
  last = std::min(last, GetRowCount() - 1);
  if (row >= first && row <= last) last = row - 1;
  if (first < 0) first = 0;
  if (last < 0) last = 0;
  const SumOptions o = ReadSumOptions(m_funcArgs, count);
  double sum = 0;
  bool nonEmpty = false;
  for (int r = first; r <= last; ++r) {
    if (r == row || !BeginRead(column, r, 0)) continue;
    const char16_t* value = ReadDisplayText(1);
    if (*value) nonEmpty = true;
    // When GetLastCalcKind reports 2 after the read, the value is added by the mode.
    if (GetLastCalcKind() == 2) {
      AddFunctionValue(o, value, &sum);
    } else {
      sum += plat::WcsToD(value);
    }
  }
  if (o.blank && !nonEmpty) return;
  FormatFuncNumber(column, sum, o.decimals, out);
}

void CMyDB::EvalCalc(int column, const char16_t* formula, std::u16string* out) {
  const int count = ParseFuncArgs(formula);
  if (count < 0) {
    *out = functext::kError;
    return;
  }
  const int decimals =
      count >= 2 && IsNumberArg(m_funcArgs[1]) ? m_funcArgs[1].number : funclimit::kSumDecimals;
  std::u16string expression = formula;
  // Field references are expanded only when a field row is configured; ${name} becomes $n with n
  // the 1-based column.
  if (m_rowsPerRecord > 0 && m_fieldRow >= 0 && ExpandFieldRefs(&expression, formula) < 0) {
    *out = functext::kError;
    return;
  }
  // The calculator is created on the first CALC and then kept for later ones.
  if (!m_cal) m_cal = std::make_unique<CMyCal>();
  const int tokens = m_cal->Parse(column, expression.c_str());
  if (tokens < 0) {
    *out = tokens == -100 ? functext::kErrorOver : functext::kError;
    return;
  }
  int refColumn = 0;
  // Each column reference in the parsed expression gets the referenced cell's value text, the part
  // after any function's tab.
  for (int index; (index = m_cal->NextColumnRef(&refColumn)) >= 0;) {
    m_cal->SetRefValue(index, GetCellValueText(refColumn));
  }
  const CalResult result = m_cal->Calculate(column, nullptr);
  if (result.status == 0) {
    FormatFuncNumber(column, result.value, decimals, out);
  } else {
    *out = int(result.value) == 1 ? functext::kDivZero : functext::kError;
  }
}

void CMyDB::EvalTime(int column, const char16_t* formula, std::u16string* out) {
  const int count = ParseFuncArgs(formula);
  if (count < 0) {
    *out = functext::kError;
    return;
  }
  auto cellColumn = [&](const FuncArg& a) {
    const int c = IsNumberArg(a) ? a.number - 1 : -1;
    // Non-number arguments and columns outside the record give -1, and the endpoints are then not
    // read.
    return c >= 0 && c < m_rec.cellCount ? c : -1;
  };
  const int startColumn = cellColumn(m_funcArgs[0]);
  const int endColumn = cellColumn(m_funcArgs[1]);
  const int code = IsNumberArg(m_funcArgs[3]) ? m_funcArgs[3].number : 0;
  const int unit = RoundUnit(code);
  // E.g. code 115 rounds both times to 15 minutes, and code 30 rounds only the total to 30
  // minutes.
  const bool roundTimes = unit > 0 && code >= 100;
  const bool roundTotal = unit > 0 && code < 100;

  Clock start, end;
  bool haveStart = false, haveEnd = false;
  if (startColumn >= 0 && endColumn >= 0) {
    const int s = ParseTime(GetCellValueText(startColumn), &start.h, &start.m);
    const int e = ParseTime(GetCellValueText(endColumn), &end.h, &end.m);
    if (s < 0 || e < 0) {
      *out = functext::kError;
      return;
    }
    haveStart = s == 1;
    haveEnd = e == 1;
    if (roundTimes) {
      // Start rounds up and end rounds down; e.g. start 8:50 with unit 15 gives 9:00, and end
      // 17:20 gives 17:15.
      if (start.m % unit != 0) start.m = (start.m / unit + 1) * unit;
      if (start.m >= 60) {
        start.m -= 60;
        ++start.h;
      }
      end.m -= end.m % unit;
    }
  }
  const int decimals = IsNumberArg(m_funcArgs[2]) ? m_funcArgs[2].number : funclimit::kTimeDecimals;

  Clock breaks[3][2];
  int breakCount = 0;
  int error = 0;
  for (int i = 4; i <= 6 && error == 0; ++i) {
    const FuncArg& a = m_funcArgs[i];
    if (a.kind == kFuncArgEmpty) continue;
    Clock from, to;
    const char16_t* t = a.text;
    // A break reads "hh:mm-hh:mm": 11 characters with '-' at position 5.
    const bool shape = a.kind == kFuncArgText && t[11] == 0 && t[5] == u'-' && IsTimeText(t) &&
                       IsTimeText(t + 6);
    if (shape) {
      ParseTime(t, &from.h, &from.m);
      ParseTime(t + 6, &to.h, &to.m);
    }
    // A break must start before it ends and after the previous break ends; the error names the
    // argument's index, 4 to 6.
    if (!shape || Compare(from, to) >= 0 ||
        (breakCount > 0 && Compare(from, breaks[breakCount - 1][1]) <= 0)) {
      error = i;
      break;
    }
    breaks[breakCount][0] = from;
    breaks[breakCount][1] = to;
    ++breakCount;
  }
  if (error != 0) {
    *out = plat::Format(functext::kBadParam, error);
    return;
  }
  // Breaks are checked first, so a bad break is reported even when a time is missing; a missing
  // time then gives an empty result.
  if (!haveStart || !haveEnd) return;

  int sign = 1;
  // An end before the start is swapped, and the hours come out negative.
  if (Compare(start, end) > 0) {
    std::swap(start, end);
    sign = -1;
  }
  int hours = 0, minutes = 0;
  auto add = [&](const Clock& a, const Clock& b) {
    int h = 0, m = 0;
    TimeDiff(a.h, a.m, b.h, b.m, &h, &m);
    hours += h;
    minutes += m;
  };
  Clock cursor = start;
  // Work before each break is added, and the cursor jumps to the break's end; a break starting
  // past the end stops the walk. E.g. 9:00 to 18:00 with 12:00-13:00 gives 3 h plus 5 h, which is
  // 8.0.
  for (int k = 0; k < breakCount; ++k) {
    if (Compare(breaks[k][0], cursor) > 0) {
      if (Compare(breaks[k][0], end) > 0) break;
      add(cursor, breaks[k][0]);
      cursor = breaks[k][1];
    } else if (Compare(breaks[k][1], cursor) > 0) {
      cursor = breaks[k][1];
    }
  }
  if (Compare(cursor, end) < 0) add(cursor, end);
  // Minutes may exceed 60 here, since they are turned into hours only by the division below.
  if (roundTotal) minutes -= minutes % unit;
  FormatFuncNumber(column, sign * (hours + minutes / 60.0), decimals, out);
}

void CMyDB::EvalUnion(const char16_t* formula, std::u16string* out) {
  // The count starts with the formula and its tab, so the stored formula, tab and result together
  // stay within kMaxUnion.
  size_t counted = std::u16string_view(formula).size() + 1;
  const int count = ParseFuncArgs(formula);
  if (count < 0) {
    *out = functext::kError;
    return;
  }
  std::u16string separator;
  const FuncArg& s = m_funcArgs[0];
  if (s.kind == kFuncArgNumber) {
    // Number 1 gives a space, 2 an ideographic space and 3 a line break; any other number gives no
    // separator.
    if (s.number == 1) separator = u" ";
    if (s.number == 2) separator = u"\u3000";
    if (s.number == 3) separator = u"\r\n";
  } else if (s.kind == kFuncArgText) {
    separator = s.text;
    if (int(separator.size()) > funclimit::kMaxUnionSeparator) {
      *out = functext::kError;
      return;
    }
  }
  bool first = true;
  // Argument 0 is the separator; the rest are text literals or 1-based columns, and empty pieces
  // are skipped without a separator.
  for (int i = 1; i < count; ++i) {
    const FuncArg& a = m_funcArgs[i];
    std::u16string piece;
    if (a.kind == kFuncArgText) {
      piece = a.text;
    } else if (a.kind == kFuncArgNumber && a.number >= 1 && a.number <= m_rec.cellCount) {
      piece = GetCellValueText(a.number - 1);
    }
    if (piece.empty()) continue;
    if (!first) {
      *out += separator;
      counted += separator.size();
    }
    if (counted + piece.size() > size_t(funclimit::kMaxUnion)) {
      *out += functext::kOver;
      return;
    }
    *out += piece;
    counted += piece.size();
    first = false;
  }
}
