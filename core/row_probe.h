// RowTextProbe: the byte forms in which a text stands in a packed row when a cell of the row
// shows it: its UTF-16LE units and, when every character fits a single-byte item, its bytes. A
// walk over many rows prepares the probe once and asks it of each row's stored bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class RowTextProbe {
 public:
  explicit RowTextProbe(std::u16string_view text);
  bool Empty() const { return m_wide.bytes.empty(); }
  // True when the bytes hold the text in one of its forms, at any offset.
  bool FoundIn(const uint8_t* bytes, size_t n) const;
  // The same for a row's compact bytes (row_compact.h).
  bool FoundInCompact(const uint8_t* bytes, size_t n) const;

 private:
  struct Form {
    std::string bytes;
    size_t key = 0;  // the byte least likely to occur in a row: the one looked for first
  };
  static void PickKey(Form& form);
  static bool Holds(const Form& form, const uint8_t* bytes, size_t n);

  Form m_wide;
  Form m_narrow;  // empty when some character has no single-byte form
  Form m_compact;  // the text as a compact row's UTF-16 cell holds it
  Form m_kana;     // as a kana cell holds it; empty when some unit has no kana-cell form
  // As a digit cell holds it, from a byte's high nibble and from its low one (the whole bytes
  // only); used when m_digits is set.
  Form m_pairs[2];
  bool m_digits = false;
  std::string m_digitText;  // its characters, for a text too short to have both pair forms
};
