// Which glyphs of a face the shaper may put another glyph in place of when Qt draws a line of a
// sheet's ordinary characters with it. Qt shapes with HarfBuzz, whose plan of lookups depends on
// the script of the text and the process's language (a Chinese language gives ideographs their
// Chinese forms, a Latin word gives digits other glyphs in some CJK faces): only the plan says.
#pragma once
#include <QRawFont>
#include <cstdint>
#include <memory>
#include <vector>

struct hb_face_t;
struct hb_set_t;

namespace printtext {

class FaceSubstitutions {
 public:
  // Reads the plans for left-to-right text of the common, Han, hiragana and katakana scripts, and
  // apart from them the plans with the Latin one too, in the process's language.
  explicit FaceSubstitutions(const QRawFont& font);
  ~FaceSubstitutions();
  FaceSubstitutions(const FaceSubstitutions&) = delete;
  FaceSubstitutions& operator=(const FaceSubstitutions&) = delete;

  // False where the face could not be read: every glyph may then be substituted.
  bool Known() const { return m_known; }
  // Whether a lookup of the plans may take the glyph in, alone or with others (a ligature's
  // letters, a context's input); latin: with the Latin plan too.
  bool Touches(uint32_t glyph, bool latin) const;
  // Whether a lookup of the plans without the Latin one substitutes the glyph on its own, in any
  // context (a language's own forms): what a glyph of a text of digits, kana and ideographs needs
  // to know, whose characters join no other in a ligature.
  bool SubstitutesAlone(uint32_t glyph) const;

 private:
  struct Freed {
    void operator()(hb_face_t* p) const;
    void operator()(hb_set_t* p) const;
  };
  QRawFont m_font;  // the face reads its tables from it
  std::unique_ptr<hb_face_t, Freed> m_face;
  std::unique_ptr<hb_set_t, Freed> m_lookups;  // of the plans without the Latin one
  std::vector<bool> m_input, m_inputWithLatin;
  bool m_known = false;
};

}  // namespace printtext
