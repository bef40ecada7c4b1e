/*
 * Gives the built-in text for the prefix and line-break keyword kinds; the book path, the book
 * name and any other kind get null.
 */
#include "core/macro_keyword.h"

const char16_t* MacroKeywordBuiltIn(int32_t kind) {
  switch (kind) {
    case kKeywordSheet: return u"シート:";
    case kKeywordColumn: return u"列:";
    case kKeywordRow: return u"行:";
    case kKeywordSet: return u"SET:";
    case kKeywordCopy: return u"COPY:";
    case kKeywordLineBreak: return u"#RET#";
    default: return nullptr;
  }
}
