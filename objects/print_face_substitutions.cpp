/*
 * Builds a HarfBuzz face over a Qt raw font, whose tables are read through a callback. It collects
 * the GSUB lookups that shape plans for the common, Han, hiragana and katakana scripts would use,
 * and a second set that adds Latin. Each set is turned into a bitmap of the glyph indices those
 * lookups may take as input. Touches answers from the bitmaps. SubstitutesAlone also asks each
 * lookup about the glyph alone, so the face and lookups are kept, and m_font must outlive the
 * face. If any step fails, both queries answer true for every glyph.
 */
#include "objects/print_face_substitutions.h"

#include <hb-ot.h>
#include <hb.h>

namespace printtext {
namespace {

// The face's tables, read from the raw font, as HarfBuzz asks for them.
hb_blob_t* TableOf(hb_face_t*, hb_tag_t tag, void* user) {
  // HarfBuzz tags pack four characters high byte first; Qt asks for the table by that name.
  const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
  // The bytes are heap-held and given to the blob with a deleter, so they live as long as HarfBuzz
  // keeps the table.
  auto* bytes = new QByteArray(static_cast<const QRawFont*>(user)->fontTable(name));
  return hb_blob_create(bytes->constData(), static_cast<unsigned>(bytes->size()), HB_MEMORY_MODE_READONLY, bytes,
                        [](void* held) { delete static_cast<QByteArray*>(held); });
}

// Adds the lookups of the glyph substitution table that the plan for the script takes.
void AddPlan(hb_face_t* face, hb_script_t script, hb_set_t* lookups) {
  hb_segment_properties_t props = HB_SEGMENT_PROPERTIES_DEFAULT;
  props.direction = HB_DIRECTION_LTR;
  props.script = script;
  props.language = hb_language_get_default();  // as Qt shapes
  // No user features, so only the plan's default lookups are collected, added to any already in
  // the set.
  hb_shape_plan_t* plan = hb_shape_plan_create(face, &props, nullptr, 0, nullptr);
  hb_ot_shape_plan_collect_lookups(plan, HB_OT_TAG_GSUB, lookups);
  hb_shape_plan_destroy(plan);
}

// The glyphs the lookups may take in, by glyph index; false when a set could not be made.
bool InputOf(hb_face_t* face, const hb_set_t* lookups, std::vector<bool>& out) {
  // The calls fill before, input, after and output sets; only the input set is read.
  hb_set_t* sets[4] = {hb_set_create(), hb_set_create(), hb_set_create(), hb_set_create()};
  for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; hb_set_next(lookups, &lookup);)
    hb_ot_layout_lookup_collect_glyphs(face, HB_OT_TAG_GSUB, lookup, sets[0], sets[1], sets[2], sets[3]);
  const hb_set_t* input = sets[1];
  bool made = hb_set_allocation_successful(input) != 0;
  const hb_codepoint_t last = hb_set_get_max(input);
  // An empty input set has no maximum and leaves out empty. A maximum of 500 gives 501 entries.
  if (made && last != HB_SET_VALUE_INVALID) {
    out.assign(last + 1, false);
    for (hb_codepoint_t glyph = HB_SET_VALUE_INVALID; hb_set_next(input, &glyph);) out[glyph] = true;
  }
  for (hb_set_t* set : sets) hb_set_destroy(set);
  return made;
}

}  // namespace

void FaceSubstitutions::Freed::operator()(hb_face_t* p) const { hb_face_destroy(p); }
void FaceSubstitutions::Freed::operator()(hb_set_t* p) const { hb_set_destroy(p); }

FaceSubstitutions::FaceSubstitutions(const QRawFont& font) : m_font(font) {
  // An invalid font leaves m_known false, so every glyph counts as possibly substituted.
  if (!m_font.isValid()) return;
  m_face.reset(hb_face_create_for_tables(TableOf, &m_font, nullptr));
  m_lookups.reset(hb_set_create());
  for (hb_script_t script : {HB_SCRIPT_COMMON, HB_SCRIPT_HAN, HB_SCRIPT_HIRAGANA, HB_SCRIPT_KATAKANA})
    AddPlan(m_face.get(), script, m_lookups.get());
  // Copied first, so the Latin set always holds every lookup of the other set.
  const std::unique_ptr<hb_set_t, Freed> withLatin(hb_set_copy(m_lookups.get()));
  AddPlan(m_face.get(), HB_SCRIPT_LATIN, withLatin.get());
  m_known = hb_set_allocation_successful(m_lookups.get()) != 0 && hb_set_allocation_successful(withLatin.get()) != 0 &&
            InputOf(m_face.get(), m_lookups.get(), m_input) && InputOf(m_face.get(), withLatin.get(), m_inputWithLatin);
}

FaceSubstitutions::~FaceSubstitutions() = default;

// Glyphs past the bitmap were never input to any lookup.
bool FaceSubstitutions::Touches(uint32_t glyph, bool latin) const {
  const std::vector<bool>& input = latin ? m_inputWithLatin : m_input;
  return !m_known || (glyph < input.size() && input[glyph]);
}

bool FaceSubstitutions::SubstitutesAlone(uint32_t glyph) const {
  if (!m_known) return true;
  if (glyph >= m_input.size() || !m_input[glyph]) return false;
  // Asked of each non-Latin lookup in turn, with the glyph on its own and zero_context false.
  const hb_codepoint_t glyphs[1] = {glyph};
  for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; hb_set_next(m_lookups.get(), &lookup);)
    if (hb_ot_layout_lookup_would_substitute(m_face.get(), lookup, glyphs, 1, false)) return true;
  return false;
}

}  // namespace printtext
