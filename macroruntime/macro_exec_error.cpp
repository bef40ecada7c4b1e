// The text a stopped run shows: the source line, then a text chosen by the error code's hundreds
// (with the rest of the code after it), a text of its own for the small codes, or the system-error
// text with the whole code for everything else.
#include <string>

#include "macroruntime/macro.h"
#include "platform/base/number.h"
#include "platform/base/text.h"

namespace {

constexpr char16_t kLineTail[] = u"行目：";
constexpr char16_t kSystemError[] = u"システムエラーです。(";

struct HundredText {
  int hundred;
  const char16_t* text;
};
constexpr HundredText kHundredTexts[] = {
    {-1000, u"不正なデータです。"},
    {-6000, u"型が不正です。"},
    {-6100, u"型が不正です。"},
    {-6200, u"日付が不正です。"},
    {-6300, u"関数に指定できない値が設定されました。"},
    {-6400, u"関数から値を取得出来ませんでした。"},
    {-6500, u"関数の指定が不正です。"},
    {-6600, u"指定をオーバーしました。"},
    {-6700, u"処理に失敗しました。"},
};

// Codes -10 .. -18; -10 adds nothing because the built-in already wrote its whole text.
constexpr const char16_t* kSmallTexts[] = {
    u"",
    u"シートの指定がありません。",
    u"未定義の関数です。",
    u"クリップボードの型がテキストでありません。",
    u"クリップボードで扱う最大サイズを超えました。",
    u"領域確保に失敗しました。",
    u"処理がオープンされていません。",
    u"スレッド処理中のため入力系の処理できません。",
    u"ソート列の指定がありません。sel_sortcol()で指定します。",
};

}  // namespace

void CMyMacro::SetErrorText(int code, int line) {
  std::u16string text(plat::View(m_message));
  if (text.empty() && line > 0) text = plat::IntToText(line) + kLineTail;
  const int hundred = code / 100 * 100;
  const int rest = code % 100;
  for (const HundredText& h : kHundredTexts) {
    if (h.hundred != hundred) continue;
    SetMessage(text + h.text + u"(" + plat::IntToText(rest) + u")");
    return;
  }
  if (hundred == 0 && rest <= -10 && rest >= -18) {
    SetMessage(text + kSmallTexts[-10 - rest]);
    return;
  }
  SetMessage(plat::IntToText(line) + kLineTail + kSystemError + plat::IntToText(code) + u")");
}
