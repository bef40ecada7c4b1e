// Which character a glyph of a printed CJK text stands for.
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "objects/core/pdf_text_layer.h"

namespace pdftext {
namespace {

// The ideograph c is compatible with (c itself when there is none). Only a character below its
// ideograph can take the ideograph's glyph name, so only those are folded: a compatibility
// ideograph (U+F900...) printed for its own glyph keeps its own name.
char32_t Ideograph(char32_t c) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
  if (U_FAILURE(status) || !nfkc) return c;
  icu::UnicodeString folded;
  if (!nfkc->getDecomposition(static_cast<UChar32>(c), folded)) return c;
  folded = nfkc->normalize(folded, status);
  if (U_FAILURE(status) || folded.countChar32() != 1) return c;
  char32_t ideograph = static_cast<char32_t>(folded.char32At(0));
  if (ideograph <= c || !u_hasBinaryProperty(static_cast<UChar32>(ideograph), UCHAR_UNIFIED_IDEOGRAPH)) return c;
  return ideograph;
}

}  // namespace

char32_t PrintedCharacter(char32_t c, const std::unordered_set<char32_t>* printed) {
  char32_t ideograph = Ideograph(c);
  if (ideograph == c) return c;
  // The look-alike itself was printed and its ideograph was not: the name is right.
  if (printed && printed->count(c) && !printed->count(ideograph)) return c;
  return ideograph;
}

}  // namespace pdftext
