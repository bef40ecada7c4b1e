// TScaleSpin: a typed scale outside the range is corrected with a message.
#include "objects/scale_spin.h"

#include "platform/base/prompt.h"

namespace {
constexpr int kMaxDigits = 3;

bool AllDigits(const QString& text) {
  if (text.isEmpty() || text.size() > kMaxDigits) return false;
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}
}  // namespace

bool TScaleSpin::TakeCorrected() {
  bool corrected = m_corrected;
  m_corrected = false;
  return corrected;
}

QValidator::State TScaleSpin::validate(QString& text, int& pos) const {
  QValidator::State state = QSpinBox::validate(text, pos);
  // "150" must reach fixup whole, not lose its last digit at the keyboard.
  if (state == QValidator::Invalid && AllDigits(text)) return QValidator::Intermediate;
  return state;
}

void TScaleSpin::fixup(QString& text) const {
  if (!AllDigits(text)) return;  // empty: the value before stays
  int n = text.toInt();
  if (n >= minimum() && n <= maximum()) return;
  plat::Beep();
  plat::ShowMessage(n > maximum() ? u"サイズがオーバーしました。" : u"不正な数字です。", plat::kCaptionWarning,
                    plat::PromptIcon::Warning);
  text = QString::number(n > maximum() ? maximum() : minimum());
  m_corrected = true;
}
