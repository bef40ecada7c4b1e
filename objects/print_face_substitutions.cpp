#include "objects/print_face_substitutions.h"

#include <hb-ot.h>
#include <hb.h>

#include <memory>

namespace printtext {
namespace {

// The face's tables, read from the raw font, as HarfBuzz asks for them.
hb_blob_t* TableOf(hb_face_t*, hb_tag_t tag, void* user) {
  const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
  auto* bytes = new QByteArray(static_cast<const QRawFont*>(user)->fontTable(name));
  return hb_blob_create(bytes->constData(), static_cast<unsigned>(bytes->size()), HB_MEMORY_MODE_READONLY, bytes,
                        [](void* held) { delete static_cast<QByteArray*>(held); });
}

template <typename T, void (*Free)(T*)>
struct Freed {
  void operator()(T* p) const { Free(p); }
};
using Face = std::unique_ptr<hb_face_t, Freed<hb_face_t, hb_face_destroy>>;
using Set = std::unique_ptr<hb_set_t, Freed<hb_set_t, hb_set_destroy>>;
using Plan = std::unique_ptr<hb_shape_plan_t, Freed<hb_shape_plan_t, hb_shape_plan_destroy>>;

}  // namespace

Substituted SubstitutedGlyphs(const QRawFont& font, bool latin) {
  Substituted out;
  if (!font.isValid()) return out;
  // The face is read while this function runs: the font outlives it.
  const Face face(hb_face_create_for_tables(TableOf, const_cast<QRawFont*>(&font), nullptr));
  const Set lookups(hb_set_create());
  for (hb_script_t script : {HB_SCRIPT_COMMON, HB_SCRIPT_HAN, HB_SCRIPT_HIRAGANA, HB_SCRIPT_KATAKANA, HB_SCRIPT_LATIN}) {
    if (script == HB_SCRIPT_LATIN && !latin) break;
    hb_segment_properties_t props = HB_SEGMENT_PROPERTIES_DEFAULT;
    props.direction = HB_DIRECTION_LTR;
    props.script = script;
    props.language = hb_language_get_default();  // as Qt shapes
    const Plan plan(hb_shape_plan_create(face.get(), &props, nullptr, 0, nullptr));
    hb_ot_shape_plan_collect_lookups(plan.get(), HB_OT_TAG_GSUB, lookups.get());
  }
  const Set before(hb_set_create()), input(hb_set_create()), after(hb_set_create()), output(hb_set_create());
  for (hb_codepoint_t lookup = HB_SET_VALUE_INVALID; hb_set_next(lookups.get(), &lookup);)
    hb_ot_layout_lookup_collect_glyphs(face.get(), HB_OT_TAG_GSUB, lookup, before.get(), input.get(), after.get(),
                                       output.get());
  if (hb_set_allocation_successful(lookups.get()) == 0 || hb_set_allocation_successful(input.get()) == 0) return out;
  out.known = true;
  const hb_codepoint_t last = hb_set_get_max(input.get());
  if (last != HB_SET_VALUE_INVALID) out.glyphs.assign(last + 1, false);
  for (hb_codepoint_t glyph = HB_SET_VALUE_INVALID; hb_set_next(input.get(), &glyph);) out.glyphs[glyph] = true;
  return out;
}

}  // namespace printtext
