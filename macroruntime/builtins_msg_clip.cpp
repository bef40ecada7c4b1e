// The clipboard built-ins: whole texts, the reading stream, the writing stream and the settings.
#include <cstdint>
#include <memory>
#include <string>

#include "core/clipbd.h"
#include "macroruntime/builtins_msg.h"
#include "macroruntime/macro.h"
#include "platform/base/text.h"

namespace {

constexpr int kNoBuffer = -16;       // a stream built-in before any clipboard built-in made the buffer
constexpr int kDefaultCreate = 2000;  // characters a new written text starts with

}  // namespace

CMyClipBD* MacroMsgBuiltins::Clip(CMyMacro& m, bool create) {
  if (!m.m_clip && create) m.m_clip = std::make_shared<CMyClipBD>();
  return m.m_clip.get();
}

// The interpreter's code for a failed load of the clipboard text (loaded is LoadFromClipboard's
// result); 0 when it succeeded.
int MacroMsgBuiltins::LoadCode(CMyClipBD& clip, int loaded) {
  if (loaded >= 0) return 0;
  switch (clip.GetError()) {
    case -3:
      return -13;  // not text
    case -1:
      return -15;  // no memory
    case -2:
      // Over the size limit leaves its message; a conversion failure leaves none.
      return clip.GetMessage()[0] != 0 ? -14 : -1010;
    default:
      return -1010;
  }
}

int MacroMsgBuiltins::ClipGet(CMyMacro& m, int funcId, MacroOperand dst, int argc) {
  if (argc != 0) return Fail(m, funcId == 242 ? -6508 : -6580);
  CMyClipBD* clip = Clip(m, funcId == 230);
  if (!clip) return Fail(m, funcId == 230 ? -1011 : kNoBuffer);
  switch (funcId) {
    case 230: {  // clip_board
      const std::u16string text(plat::View(clip->GetClipText()));
      if (const int code = clip->GetError() != 0 ? LoadCode(*clip, -1) : 0; code != 0) return Fail(m, code);
      m.SetText(dst, text.c_str());
      break;
    }
    case 242:  // cb_read: never past the loaded text; nothing loaded reads as the empty text
      m.SetText(dst, clip->NextField());
      break;
    case 243:  // cb_is_eof
      m.SetInt(dst, clip->IsEnd() || clip->GetClipTextLength() == 0 ? 1 : 0);
      break;
    case 244:  // cb_is_next_line
      m.SetInt(dst, clip->IsLineEnd() ? 1 : 0);
      break;
    case 245:  // cb_chk_sep
      m.SetInt(dst, clip->GetDelimiterKind());
      break;
    default:  // cb_paste_size
      m.SetInt(dst, clip->GetClipTextLength());
      break;
  }
  return Done(m);
}

int MacroMsgBuiltins::ClipSet(CMyMacro& m, MacroOperand src, int argc) {
  if (argc != 0) return Fail(m, -6580);
  const std::u16string text(plat::View(m.GetText(src)));
  if (Done(m) != 0) return Done(m);
  CMyClipBD* clip = Clip(m, true);
  if (!clip) return Fail(m, -1011);
  if (clip->SetText(text.c_str()) < 0) return Fail(m, -6317);
  return 0;
}

int MacroMsgBuiltins::ClipCommand(CMyMacro& m, int funcId, const uint16_t* args, int argc) {
  const bool creates = funcId == 240 || funcId == 260;
  const bool argsOk = funcId == 260 || funcId == 263 ? argc <= 1 : funcId == 262 ? argc == 1 : argc == 0;
  if (!argsOk) return Fail(m, -6580);
  std::u16string text;
  int size = kDefaultCreate;
  if (funcId == 262 || (funcId == 263 && argc == 1)) text = std::u16string(plat::View(m.GetText(args[0])));
  if (funcId == 260 && argc == 1) size = m.GetInt(args[0]);
  if (Done(m) != 0) return Done(m);
  CMyClipBD* clip = Clip(m, creates);
  if (!clip) return Fail(m, creates ? -1011 : kNoBuffer);
  switch (funcId) {
    case 240:  // cb_open
      if (const int code = LoadCode(*clip, clip->LoadFromClipboard(0)); code != 0) return Fail(m, code);
      return 0;
    case 241:  // cb_close
      clip->FreeClipText();
      return 0;
    case 260:  // cb_create
      if (clip->BeginText(size < 1 ? kDefaultCreate : size) < 0) return Fail(m, -6578);
      return 0;
    case 262:  // cb_write: a text is begun when none is
      if (!clip->HasBuiltText() && clip->BeginText(kDefaultCreate) < 0) return Fail(m, -6703);
      if (clip->AddField(text.c_str()) < 0) return Fail(m, -6703);
      return 0;
    case 263:  // cb_write_ret
      if (clip->EndLine(text.c_str()) < 0) return Fail(m, -6703);
      return 0;
    default:  // cb_commit
      if (clip->SetToClipboard() < 0) return Fail(m, -6702);
      return 0;
  }
}

// cb_opt_read (280), cb_opt_write (281), cb_opt (282): every setting is applied before an
// operand error stops the run.
int MacroMsgBuiltins::ClipOptions(CMyMacro& m, int funcId, const uint16_t* args, int argc) {
  if (argc < 1 || argc > 4) return Fail(m, -6580);
  CMyClipBD* clip = Clip(m, true);
  if (!clip) return Fail(m, -1011);
  const int selector = funcId == 280 ? 0 : funcId == 281 ? 1 : -1;
  const std::u16string separator(plat::View(m.GetText(args[0])));
  clip->SetSeparator(selector, separator.c_str());
  if (argc > 1) {
    clip->SetQuoteMode(selector, m.GetInt(args[1]));
  } else {
    clip->SetQuoteMode(selector, clip->GetSeparator(selector) == u'\t' ? 2 : 3);
  }
  const std::u16string quote = argc > 2 ? std::u16string(plat::View(m.GetText(args[2]))) : std::u16string();
  clip->SetQuoteChar(selector, quote.c_str());
  int64_t limit = CMyClipBD::kDefaultSizeLimit;
  if (argc > 3) limit = static_cast<int64_t>(m.GetInt(args[3])) * 1000000;
  if (limit > INT32_MAX) limit = INT32_MAX;  // a huge count of millions means as good as no limit
  clip->SetSizeLimit(selector, static_cast<int32_t>(limit));
  return Done(m);
}
