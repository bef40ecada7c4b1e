// TfrmCal: building the function text of each kind from the argument boxes.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "mainwin/dialogs/frm_func.h"
#include "platform/base/number.h"
#include "platform/base/prompt.h"

namespace {

std::u16string Text(const QLineEdit* box) { return box->text().toStdU16String(); }
std::u16string Text(const QLabel* label) { return label->text().toStdU16String(); }

// The number at the start of a list item such as " 1:総合計" or "115:始業", leading blanks skipped.
int LeadingNumber(const QString& item, int width) {
  // Takes the first width characters of the item, trims the blanks and converts what is left. For
  // example, " 1:総合計" with width 2 gives " 1", then "1", then 1, and "115:始業" with width 3 gives
  // 115.
  return plat::WToI(item.left(width).trimmed().toStdU16String());
}

}  // namespace

// An empty box counts as success, with empty text and number 0. A known field name or an all-digit
// string is kept exactly as typed, with its column number. Anything else is converted with WToI
// and must give at least 1, and is then written back as that plain decimal number.
int TfrmCal::ReadColumnArg(QLineEdit* box, std::u16string* text, int* number) {
  text->clear();
  *number = 0;
  const std::u16string typed = Text(box);
  if (typed.empty()) return 0;
  // A field name or a digit string stands in the text as typed.
  const int column = ColumnNumberOf(typed);
  if (column != 0) {
    *text = typed;
    *number = column;
    return 0;
  }
  // This is reached for text that is neither a field name nor a digit string that gives a column,
  // such as "0": ColumnNumberOf gives 0, this conversion gives 0, and the box is rejected.
  const int value = plat::WToI(typed);
  if (value < 1) return -1;
  *text = plat::Format("%d", value);
  *number = value;
  return 0;
}

std::u16string TfrmCal::DecimalsArg() const {
  // Index 0 of cbo_Val3 means no decimals were chosen. Any other entry is passed on as its shown
  // text.
  return cbo_Val3->currentIndex() > 0 ? cbo_Val3->currentText().toStdU16String() : std::u16string();
}

int TfrmCal::BuildSumFormula() {
  std::u16string first, second;
  int n1 = 0, n2 = 0;
  if (ReadColumnArg(txt_Val[1], &first, &n1) < 0) {
    Caution(Text(lbl_Val1) + u"が不正です。");
    return -1;
  }
  if (ReadColumnArg(txt_Val[2], &second, &n2) < 0) {
    Caution(Text(lbl_Val2) + u"が不正です。");
    return -1;
  }
  // The order is checked only when both columns were given, and equal columns are allowed. For
  // example, 5 and 3 are refused, while 3 and 3 pass.
  if (n1 >= 1 && n2 >= 1 && n2 < n1) {
    Caution(Text(lbl_Val1) + u"と" + Text(lbl_Val2) + u"の大小関係が不正です。");
    return -1;
  }
  const std::u16string decimals = DecimalsArg();
  std::u16string mode;
  // The mode is the number found in the first two characters of the chosen cbo_Val4 item.
  if (cbo_Val4->currentIndex() > 0) mode = plat::Format("%d", LeadingNumber(cbo_Val4->currentText(), 2));
  // The arguments end after the last one given; those before it stay empty between the commas.
  const std::u16string args[4] = {first, second, decimals, mode};
  // Example: args {"2", "", "1", ""} sets count to 1 and then to 3, which gives "=C:SUM(2,,1)".
  // With nothing given at all the result is "=C:SUM()".
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    if (!args[i].empty()) count = i + 1;
  }
  // Only kSumR gets the R: prefix. Every other kind that reaches this builder gets C:.
  std::u16string text = m_kind == kSumR ? u"=R:SUM(" : u"=C:SUM(";
  for (int i = 0; i < count; ++i) text += (i ? u"," : u"") + args[i];
  m_formula = text + u")";
  return 0;
}

int TfrmCal::BuildCalcFormula() {
  const std::u16string expression = Text(txt_Val1Text);
  if (expression.empty()) {
    Caution(u"計算式が未入力です。");
    txt_Val1Text->setFocus();
    return -1;
  }
  const std::u16string decimals = DecimalsArg();
  // The expression goes inside single quotes as typed, and the decimals follow only when chosen.
  // For example, a+b with decimals 2 gives =C:CALC('a+b',2).
  m_formula = u"=C:CALC('" + expression + u"'" + (decimals.empty() ? u"" : u"," + decimals) + u")";
  return 0;
}

// Only the form is checked: two digits, a colon, a minute tens digit from 0 to 5 and a last digit.
bool TfrmCal::IsTimeText(const std::u16string& t) {
  auto digit = [](char16_t c, char16_t last) { return c >= u'0' && c <= last; };
  return t.size() == 5 && digit(t[0], u'9') && digit(t[1], u'9') && t[2] == u':' && digit(t[3], u'5') &&
         digit(t[4], u'9');
}

// The checks run in order and the first failure picks the message. Comparing the strings with <
// works as a time comparison because both have the fixed HH:MM form, so "09:00" < "12:00". Equal
// times are refused.
int TfrmCal::CheckBreak(const char16_t* n, const std::u16string& from, const std::u16string& to) {
  if (from.empty() && to.empty()) return 0;
  const std::u16string number(n);
  const char16_t* fault = nullptr;
  if (from.empty()) fault = u"(自)が未入力です。";
  else if (to.empty()) fault = u"(至)が未入力です。";
  else if (!IsTimeText(from)) fault = u"(自)は時間形式(HH:MM)で入力してださい。";
  else if (!IsTimeText(to)) fault = u"(至)は時間形式(HH:MM)で入力してださい。";
  else if (!(from < to)) fault = u"の自至が不正です。";
  if (!fault) return 1;
  // The message is the break's shown number placed between "休憩時間" and the fault, for example
  // "休憩時間１(自)が未入力です。".
  plat::ShowMessage((u"休憩時間" + number + fault).c_str(), plat::kCaptionWarning, plat::PromptIcon::Warning);
  return -1;
}

int TfrmCal::BuildTimeFormula() {
  // The slots are: 0 and 1 the start and end columns, 2 the decimals, 3 the rounding, and 4 to 7
  // breaks 1 to 4.
  std::u16string args[8];
  int number = 0;
  const struct {
    const char16_t* missing;
    const char16_t* wrong;
  } kColumns[2] = {{u"開始時間指定列を指定してください。", u"開始時間指定列が不正です。"},
                   {u"終了時間指定列を指定してください。", u"終了時間指定列が不正です。"}};
  for (int i = 0; i < 2; ++i) {
    // Emptiness is tested here first because ReadColumnArg treats an empty box as success.
    if (Text(txt_Val[i + 1]).empty()) {
      Caution(kColumns[i].missing);
      return -1;
    }
    if (ReadColumnArg(txt_Val[i + 1], &args[i], &number) < 0) {
      Caution(kColumns[i].wrong);
      return -1;
    }
  }
  args[2] = DecimalsArg();
  if (cbo_Val4TmMaru->currentIndex() > 0) {
    // The rounding is read from the item's first three characters. A leading number of 0 leaves
    // slot 3 empty.
    const int rounding = LeadingNumber(cbo_Val4TmMaru->currentText(), 3);
    if (rounding != 0) args[3] = plat::Format("%d", rounding);
  }
  static const char16_t* const kNumbers[4] = {u"１", u"２", u"３", u"４"};
  for (int i = 0; i < 4; ++i) {
    const std::u16string from = Text(txt_BreakFrom[i]), to = Text(txt_BreakTo[i]);
    const int r = CheckBreak(kNumbers[i], from, to);
    // The first faulty break stops the build. CheckBreak has already shown its message.
    if (r < 0) return -1;
    if (r == 1) args[4 + i] = from + u"-" + to;
  }
  // count starts at 2, so both columns are always written. Trailing empty slots are dropped and
  // empty slots in the middle stay empty. Example: columns 3 and 4 with only break 1 as
  // 12:00-13:00 gives =C:TIME(3,4,,,'12:00-13:00').
  int count = 2;
  for (int i = 2; i < 8; ++i) {
    if (!args[i].empty()) count = i + 1;
  }
  std::u16string text = u"=C:TIME(";
  for (int i = 0; i < count; ++i) {
    if (i) text += u",";
    text += i >= 4 ? u"'" + args[i] + u"'" : args[i];
  }
  m_formula = text + u")";
  return 0;
}

int TfrmCal::BuildUnionFormula() {
  std::u16string text = u"=C:UNION(";
  // The separator comes from the combo box text. Empty text gives 0, text starting with a digit
  // from 0 to 3 gives that converted number, and any other text is quoted.
  const std::u16string separator = cbo_UnionKind->currentText().toStdU16String();
  if (separator.empty()) {
    text += u"0";
  } else if (separator[0] >= u'0' && separator[0] <= u'3') {
    text += plat::Format("%d", plat::WToI(separator));
  } else {
    text += u"'" + separator + u"'";
  }
  bool any = false;
  // Only boxes 2 to 8 are read. Empty boxes are skipped without leaving an empty slot. A field
  // name or a digit string that gives a column goes in bare, and everything else is quoted.
  for (int i = 2; i <= 8; ++i) {
    const std::u16string typed = Text(txt_Val[i]);
    if (typed.empty()) continue;
    any = true;
    text += u",";
    text += ColumnNumberOf(typed) != 0 ? typed : u"'" + typed + u"'";
  }
  // At least one string to join is required.
  if (!any) {
    Caution(u"結合文字列を指定してください。");
    return -1;
  }
  m_formula = text + u")";
  return 0;
}
