// Word built-ins over the interpreter's one line splitter: splitting a line, reading, finding and
// replacing its tokens. Without a splitter (no line split yet) they give empty results.
#include <memory>
#include <new>
#include <string>

#include "macroruntime/builtins_text.h"
#include "macroruntime/macro.h"
#include "macroruntime/word.h"
#include "platform/base/text.h"

int MacroTextBuiltins::WordGet(CMyMacro& m, int funcId, MacroOperand dst, const uint16_t* args, int argc) {
  CMyWord* word = m.m_word.get();
  switch (funcId) {
    case 108: {  // init_array_word
      if (argc != 1) return Fail(m, -6568);
      const std::u16string text(plat::View(m.GetText(args[0])));
      if (Done(m) != 0) return Done(m);
      if (!word) {
        m.m_word.reset(new (std::nothrow) CMyWord());
        word = m.m_word.get();
        if (!word) return Fail(m, -6614);
      }
      const int count = word->Split(text.c_str());
      if (count < 0) return Fail(m, -6626);
      m.SetInt(dst, count);
      return Done(m);
    }
    case 109: {  // array_word
      if (argc < 1 || argc > 2) return Fail(m, -6569);
      const int index = m.GetInt(args[0]);
      const int strip = argc > 1 ? m.GetInt(args[1]) : 0;
      if (Done(m) != 0) return Done(m);
      m.SetText(dst, word ? word->GetWord(index, strip == 1 ? 1 : 0) : u"");
      return Done(m);
    }
    case 110: {  // get_word
      if (argc > 3) return Fail(m, -6570);
      int index = -1, count = -1, trim = 0;  // no arguments: the whole line as split
      if (argc > 0) {
        index = m.GetInt(args[0]);
        count = argc > 1 ? m.GetInt(args[1]) : 1;
        trim = argc > 2 ? m.GetInt(args[2]) : 1;
      }
      if (Done(m) != 0) return Done(m);
      m.SetText(dst, word ? word->GetWords(index, count, trim) : u"");
      return Done(m);
    }
    case 111:  // is_word_kakomi
      if (argc != 0) return Fail(m, -6508);
      m.SetInt(dst, !word || word->GetOpenQuote() == 0 ? 1 : 0);
      return Done(m);
    case 113: {  // array_word_find
      if (argc < 2 || argc > 3) return Fail(m, -6574);
      const int start = m.GetInt(args[0]);
      const std::u16string text(plat::View(m.GetText(args[1])));
      const int kind = argc > 2 ? m.GetInt(args[2]) : 0;
      if (Done(m) != 0) return Done(m);
      m.SetInt(dst, word ? word->FindWord(start, text.c_str(), kind == 1 ? 1 : 0) : -1);
      return Done(m);
    }
    case 114:  // get_word_max
      if (argc != 0) return Fail(m, -6508);
      m.SetInt(dst, word ? word->GetCount() : 0);
      return Done(m);
    default:
      return Fail(m, -9030);
  }
}

// array_word(index) = text: replaces the token in the line without splitting it again; an index
// out of range or a line that would grow past its limit changes nothing.
int MacroTextBuiltins::WordSet(CMyMacro& m, MacroOperand src, const uint16_t* args, int argc) {
  if (argc != 1) return Fail(m, -6508);
  const int index = m.GetInt(args[0]);
  const std::u16string text(plat::View(m.GetText(src)));
  if (Done(m) != 0) return Done(m);
  if (m.m_word) m.m_word->ReplaceWord(index, text.c_str());
  return 0;
}
