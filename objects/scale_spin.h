// The page set-up's scale field: a spin box of percentages in which a number outside its range
// can still be typed whole, and is brought into the range with a message when the field is left
// or confirmed, rather than being cut to the digits that fit or dropped without a word.
#pragma once
#include <QSpinBox>

class TScaleSpin : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;
  // True once after the typed number was corrected (so the Ok that left the field is refused
  // and the user sees the corrected value first).
  bool TakeCorrected();

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  void fixup(QString& text) const override;

 private:
  mutable bool m_corrected = false;
};
