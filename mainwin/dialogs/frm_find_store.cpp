// Storing the find dialog's page into the settings object's find condition: the normal text
// find or replace, the special conditions, the options, and the text histories of the combos.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

#include "core/global.h"
#include "mainwin/dialogs/frm_find.h"
#include "platform/base/number.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

// A pattern longer than this is refused before its first character is examined.
constexpr int kNumericPatternMax = 15;
// Items of cbo_FindKind from this index on are numeric kinds, so their pattern must pass
// CheckNumericPattern.
constexpr int kFirstNumericItem = 7;

// Shows the warning, then returns focus to the control that holds the rejected value; a null focus
// skips that step.
void Caution(const char16_t* text, QWidget* focus) {
  plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning);
  if (focus) focus->setFocus();
}

std::u16string TextOf(const QComboBox* box) { return box->currentText().toStdU16String(); }

// The newest text goes on top; an equal item further down moves up.
void UpdateHistory(QComboBox* box, const QString& text) {
  if (text.isEmpty()) return;
  // The same text already on top leaves the list unchanged.
  if (box->count() > 0 && box->itemText(0) == text) return;
  // The search is exact and case-sensitive. Index 0 was handled above, so only a lower match is
  // removed. Example: [a, b, c] with text c becomes [c, a, b].
  const int old = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (old > 0) box->removeItem(old);
  box->insertItem(0, text);
  box->setCurrentIndex(0);
  box->setEditText(text);
}

// An integer made of an optional sign and digits only; false for anything else.
bool ReadInteger(const std::u16string& text, int32_t* value) {
  // An empty text or a lone sign returns false. "+12" gives 12, while "1.5" and "-" are rejected.
  size_t i = text.size() > 0 && (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
  if (i >= text.size()) return false;
  for (size_t k = i; k < text.size(); ++k) {
    if (text[k] < u'0' || text[k] > u'9') return false;
  }
  *value = plat::WToI(text.c_str());
  return true;
}

}  // namespace

int CheckNumericPattern(const char16_t* pattern) {
  // A null pattern is treated as empty, and an empty pattern fails the digit check because its
  // first character is the terminator.
  const char16_t* p = pattern ? pattern : u"";
  if (plat::StrLen(p) > kNumericPatternMax) {
    plat::ShowMessage(u"数値チェックでのサイズが大きすぎます。", plat::kCaptionWarning, plat::PromptIcon::Warning);
    return 0;
  }
  // After an optional minus sign, only the first character is tested. So "-" alone is refused, but
  // "-3.5" passes.
  const char16_t first = p[0] == u'-' ? p[1] : p[0];
  if (first < u'0' || first > u'9') {
    plat::ShowMessage(u"数字を入力してください。", plat::kCaptionWarning, plat::PromptIcon::Warning);
    return 0;
  }
  return 1;
}

// A negative item is treated as item 0. Example: item 3 gives 8 with case and 3 without; item 7
// gives 12 either way.
int32_t MatchKindOfItem(int item, bool withCase) {
  if (item < 0) item = 0;
  if (item >= 5) return item + 5;
  return withCase ? item + 5 : item;
}

// An index outside 0-13, such as -1 when nothing is selected, falls back to colour item 0.
uint32_t TfrmFind::PaletteColor(int item) const {
  return m_colors[item >= 0 && item < 14 ? item : 0];
}

uint8_t TfrmFind::StoreCondition() {
  // Page 1 is the special page. The options are stored only when the condition itself was
  // accepted.
  const uint8_t stored = PageControl1->currentIndex() == 1 ? StoreSpecialCondition() : StoreNormalCondition();
  if (stored) StoreOptions();
  return stored;
}

// The checks run in order: empty text, then (in find mode) the numeric pattern. Only after both
// pass do the settings and the histories change.
uint8_t TfrmFind::StoreNormalCondition() {
  const std::u16string text = TextOf(cbo_Data);
  if (text.empty()) {
    Caution(u"検索文字を入力してください。", cbo_Data);
    return 0;
  }
  if (m_replace != 1 && cbo_FindKind->currentIndex() >= kFirstNumericItem && !CheckNumericPattern(text.c_str())) {
    cbo_Data->setFocus();
    return 0;
  }
  uint8_t negate = 0;
  uint8_t replace = 0;
  int32_t confirm = kReplaceAtOnce;
  if (m_replace == 1) {
    // A refused replacement text leaves the old one; the find goes on with it, as the condition's
    // setter tells the user.
    m_global->SetReplaceText(TextOf(cbo_Rep).c_str());
    replace = 1;
    if (chk_RepChk->isChecked()) confirm = rdo_RepChkScr->isChecked() ? kReplaceOnScreen : kReplaceWithF1;
  } else {
    negate = chk_Other->isChecked() ? 1 : 0;
  }
  // The match kind given here is provisional; StoreMatchKind replaces it two steps later.
  m_global->SetFindCondition(text.c_str(), kMatchContainNoCase, negate, replace, confirm);
  StoreScopes();
  StoreMatchKind();
  UpdateHistory(cbo_Data, cbo_Data->currentText());
  if (m_replace == 1) UpdateHistory(cbo_Rep, cbo_Rep->currentText());
  return 1;
}

void TfrmFind::StoreScopes() {
  if (m_replace == 1) {
    // A replace always stores scope 1; a find stores 1 for the function option and 2 for the
    // result option.
    m_global->SetReplaceScope(1);
  } else {
    m_global->SetFindScope(opt_FindFunc->isChecked() ? 1 : 2);
  }
}

void TfrmFind::StoreMatchKind() {
  const QComboBox* kinds = m_replace == 1 ? cbo_FindKindRep : cbo_FindKind;
  m_global->SetMatchKind(MatchKindOfItem(kinds->currentIndex(), chk_Oomozi->isChecked()));
}

uint8_t TfrmFind::StoreSpecialCondition() {
  switch (cbo_SpeKind->currentIndex()) {
    case 0: {
      // Each checked option adds its fold bit. For example, only the width and case boxes checked
      // gives kFoldWidth | kFoldCase.
      int32_t flags = 0;
      const std::pair<QCheckBox*, int32_t> bits[] = {
          {chk_SpeZen, kFoldWidth}, {chk_SpeOomozi, kFoldCase}, {chk_SpeKana, kFoldKana},
          {chk_SpeSen, kFoldDash},  {chk_SpeSpc, kFoldSpaces},  {chk_SpeText2, kFoldIgnore},
          {chk_SpeZero, kFoldZero1},
      };
      for (const auto& [box, bit] : bits) {
        if (box->isChecked()) flags |= bit;
      }
      m_global->SetSpecialKind(kFindFuzzy);
      const std::u16string ignore = txt_SpeText2->text().toStdU16String();
      m_global->CompilePattern(TextOf(cbo_SpeText).c_str(), 3, flags, ignore.c_str(),
                               chk_SpeSpcOr->isChecked() ? 1 : 0);
      break;
    }
    case 1: {
      int32_t length = 0;
      // The length must be a plain integer; -1 is refused as well.
      if (!ReadInteger(txt_SpeLen->text().toStdU16String(), &length) || length == -1) {
        Caution(u"文字数に数字を入力してください。", txt_SpeLen);
        return 0;
      }
      if (cbo_SpeLenKind->currentIndex() < 0) {
        Caution(u"文字数の種類を選択してください。", cbo_SpeLenKind);
        return 0;
      }
      m_global->SetSpecialKind(kFindLength);
      m_global->SetLengthValue(length);
      m_global->SetLengthCompare(cbo_SpeLenKind->currentIndex());
      break;
    }
    case 2: m_global->SetSpecialKind(kFindHalfWidth); break;
    case 3: m_global->SetSpecialKind(kFindNotHalfWidth); break;
    case 4: m_global->SetSpecialKind(kFindLineBreak); break;
    case 5: m_global->SetSpecialKind(kFindSurrogate); break;
    case 6: m_global->SetSpecialKind(kFindHalfNumber); break;
    case 7: m_global->SetSpecialKind(kFindNotHalfNumber); break;
    default:
      Caution(u"検索種類を選択してください。", cbo_SpeKind);
      return 0;
  }
  // This runs for every special kind, but UpdateHistory skips empty text, so kinds without text
  // input add nothing.
  UpdateHistory(cbo_SpeText, cbo_SpeText->currentText());
  return 1;
}

void TfrmFind::StoreOptions() {
  // Both options are read from the controls as they are at call time, whichever page is showing.
  m_global->SetFindNextSheet(chk_NextSheet->isChecked() ? 1 : 0);
  m_global->SetFindMark(chk_ColorFlag->isChecked() ? 1 : 0, PaletteColor(cbo_Color->currentIndex()));
}
