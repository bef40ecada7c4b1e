// The process-wide find condition: what the find dialog stored and how it is compared.
#include "core/global.h"

#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

// Warns and returns true when the text is longer than kFindTextMax characters; a text of exactly
// that length passes.
bool TooLong(const char16_t* text, const char16_t* message) {
  if (plat::StrLen(text) <= static_cast<size_t>(CMyGlobal::kFindTextMax)) return false;
  plat::ShowMessage(message, plat::kCaptionWarning, plat::PromptIcon::Warning);
  return true;
}

}  // namespace

int CMyGlobal::SetFindCondition(const char16_t* text, int32_t kind, uint8_t negate,
                                uint8_t replace, int32_t confirm) {
  if (TooLong(text, u"検索文字が長すぎます。")) return -1;
  m_findText = plat::View(text);
  m_matchKind = kind;
  m_findNegate = negate;
  m_replaceMode = replace;
  // Each new condition resets any special kind to a normal find.
  m_specialKind = kFindNormal;
  // The confirm flag changes only in replace mode 1; otherwise the earlier value stays.
  if (replace == 1) m_replaceConfirm = confirm;
  return 0;
}

int CMyGlobal::SetReplaceText(const char16_t* text) {
  if (TooLong(text, u"置換文字が長すぎます。")) return -1;
  m_replaceText = plat::View(text);
  return 0;
}

void CMyGlobal::SetFindMark(uint8_t on, uint32_t colour) {
  m_findMark = on;
  if (on == 1) m_findMarkColor = colour;
}

void CMyGlobal::SetFindIgnoreChars(const char16_t* chars) {
  std::u16string_view g = plat::View(chars);
  // A set of kIgnoreCharsMax or more characters is dropped without warning, and the earlier set
  // stays.
  if (static_cast<int>(g.size()) < kIgnoreCharsMax) m_ignoreChars.assign(g);
}
