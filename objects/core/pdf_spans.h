// Marked content around the showings of glyphs drawn for characters other than the ones their
// code is named after: a glyph one face shares between a radical and its ideograph reads, where
// it was drawn for the other one, as what was drawn; the glyphs of a cluster drawn out of its
// characters' order (a vowel sign before its consonant) read together as the cluster.
#pragma once
#include "objects/core/qpdf_compat.h"  // before the library's headers

#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "objects/core/pdf_objects.h"
#include "objects/core/pdf_text_layer.h"

namespace pdftext {

// A code drawn for nothing at all (a glyph 0 the printer never drew).
inline constexpr uint32_t kNoText = UINT32_MAX;
// A code that keeps the name the file's own map gives it (in SharedGlyphs::kept).
inline constexpr uint32_t kKeptName = UINT32_MAX - 1;

// A font whose glyphs were not always drawn for the same characters, or that drew clusters out of
// their characters' order: for each of its codes, the characters its map names it after, and for
// the codes drawn for more than one text or that begin such clusters, their runs in the order
// drawn.
struct SharedGlyphs {
  const PrintedFace* face = nullptr;
  std::vector<uint32_t> named;                      // the text each code is named after
  std::map<uint16_t, const DrawnGlyph*> shared;     // the codes followed showing by showing
  std::map<uint16_t, std::u16string> kept;          // the names of the codes named kKeptName
  // Of the shared codes whose glyph was drawn both with and without an advance (the space a
  // shaper hides a format mark behind), for each text it was drawn for without one (see
  // PrintedFace::unadvancing), a code past the font's own that shows the same glyph with no width
  // and is named after that text: each showing of the code drawn for the text shows that code
  // instead, so that a reader placing characters by their widths does not see the mark reach over
  // the next glyph, and one that ignores actual text still reads the mark.
  std::map<std::pair<uint16_t, uint32_t>, uint16_t> hidden;
};

// A page's font resources: the font of each resource name, slash included.
using FontResources = std::map<std::string, QPDFObjGen>;

// A page of the file: its content streams (the numbers its /Contents gives: a stream, or an array
// object of them, each read when its showings are) and its font resources, held once for all the
// pages that name the same fonts (a printed page has resources of its own, most naming the fonts
// the page before named).
struct PdfPage {
  uint32_t firstContent = 0;  // in PdfPages::contents
  uint32_t contents = 0;      // how many
  const FontResources* fonts = nullptr;
};
// The pages in order, and the numbers of their contents one after the other: a few bytes a page.
struct PdfPages {
  std::vector<PdfPage> pages;
  std::vector<QPDFObjGen> contents;  // a content that is no object of its own is (0, 0)
};

// Receives a content stream and its new data, as soon as it is wrapped (the stream's handle is
// good for the call).
using WrappedContent = std::function<void(QPDFObjectHandle stream, std::string_view data)>;

// Counts each shared code's showings across the pages and gives the codes whose showings do not
// add up to the glyphs drawn (a showing Qt wrote again in marked content of its own actual text,
// the second stroke of a bold it makes up, is not counted): nothing tells which of their showings
// was drawn for which text. So are the codes that begin a cluster whose glyphs the stream does
// not show one after the other in the cluster's font, without a text object, a saved state or
// marked content closing between them. False when a content stream cannot be read or is shown
// twice.
bool UncountedGlyphs(PdfObjects& objects, const PdfPages& pages, const std::map<QPDFObjGen, SharedGlyphs>& fonts,
                     std::map<QPDFObjGen, std::vector<uint16_t>>& uncounted);

// Walks the pages in order, counts each shared code's showings and wraps every showing drawn
// for another text in a span whose actual text is what was drawn (a showing of one string alone
// shows a hidden code instead where it has one), and the showings of each cluster drawn out of
// its characters' order in one span of the cluster's text (with what else its first and last
// showings show); each stream that has such showings goes to wrapped, and the file's own stays as
// it is. False when a content stream cannot be read, or its showings do not add up to the glyphs
// drawn (wrapped may have had some streams by then).
bool WrapSharedGlyphs(PdfObjects& objects, const PdfPages& pages, const std::map<QPDFObjGen, SharedGlyphs>& fonts,
                      const WrappedContent& wrapped);

// A span of marked content that reads as the units wherever text extractors meet it.
std::string ActualTextBegin(std::u16string_view units);
inline constexpr std::string_view kActualTextEnd = "\nEMC\n";

}  // namespace pdftext
