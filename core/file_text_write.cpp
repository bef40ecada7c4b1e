// CMyFile: text settings and the writing of fields, line ends, byte-order marks and plain text.
#include <new>

#include "core/file.h"
#include "core/file_limits.h"
#include "platform/base/text.h"

// Any code other than UTF-16LE, UTF-8 or ANSI falls back to ANSI, so the writers below only ever
// meet those three codes.
void CMyFile::SetCharCode(int code) {
  m_moziCode = (code == kMoziUtf16LE || code == kMoziUtf8 || code == kMoziAnsi) ? code : kMoziAnsi;
}

// A mode outside the range is ignored and the previous mode stays.
void CMyFile::SetQuoteMode(int mode) {
  if (mode >= kQuoteNever && mode <= kQuoteOnBreakOrQuote) m_quoteMode = mode;
}

// In UTF-16LE each unit becomes two bytes, low byte first. Otherwise a text of units below 0x80
// only is copied one byte per unit. Only a text with a unit of 0x80 or more reaches the UTF-8 or
// CP932 converter, and the CP932 conversion is the only path whose result can be false.
bool CMyFile::Encode(std::u16string_view text, std::string& out) {
  out.clear();
  if (m_moziCode == kMoziUtf16LE) {
    out.resize(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) le::PutU16(reinterpret_cast<uint8_t*>(out.data()) + 2 * i, text[i]);
    return true;
  }
  bool ascii = true;
  for (char16_t c : text) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  }
  // Plain ASCII is the same in both byte codes: the usual export needs no converter call.
  if (ascii) {
    out.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) out[i] = char(text[i]);
    return true;
  }
  if (m_moziCode == kMoziUtf8) {
    plat::AppendUtf8(text, out);
    return true;
  }
  return plat::ToCp932(text, out);
}

// False once a text write has failed, when the file is closed, or when the append runs out of
// memory. Once kWriteBuffer pending bytes are reached, the flush's result becomes the result.
bool CMyFile::QueueText(const char* data, size_t n) {
  if (m_textFailed || !m_file.IsOpen()) return false;
  try {
    m_out.append(data, n);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (m_out.size() >= filelimits::kWriteBuffer) return FlushText();
  return true;
}

uint32_t CMyFile::WriteBom() {
  // With the count at zero, the first field after the mark gets no separator in front of it.
  m_fieldsInLine = 0;
  static const char kUtf16[] = {char(0xFF), char(0xFE)};
  static const char kUtf8[] = {char(0xEF), char(0xBB), char(0xBF)};
  // Returns the bytes queued: 2 or 3, or 0 for ANSI or when queueing failed.
  if (m_moziCode == kMoziUtf16LE) return QueueText(kUtf16, 2) ? 2 : 0;
  if (m_moziCode == kMoziUtf8) return QueueText(kUtf8, 3) ? 3 : 0;
  return 0;
}

uint32_t CMyFile::WriteField(std::u16string_view text) {
  // A cell text may carry its formula's result after a TAB: only the part before it is the field.
  size_t tab = text.find(u'\t');
  if (tab != std::u16string_view::npos) text = text.substr(0, tab);
  m_textFailCode = -16;  // what a later failed hand-over of this text reports
  // The separator goes only before the second and later fields of a line. In UTF-16LE it is
  // written as two bytes, low first; in the byte codes only its low byte is written.
  if (m_fieldsInLine > 0) {
    bool ok;
    if (m_moziCode == kMoziUtf16LE) {
      char sep[2] = {char(m_separator & 0xFF), char(m_separator >> 8)};
      ok = QueueText(sep, 2);
    } else {
      char sep = char(m_separator & 0xFF);
      ok = QueueText(&sep, 1);
    }
    if (!ok) {
      Fail(-16);
      return 0;
    }
  }
  ++m_fieldsInLine;

  bool quote = false;
  bool sepNotTab = m_separator != u'\t';
  // kQuoteAlways always quotes. The break modes quote on a CR, on the separator when it is not
  // TAB, and on a quote when the separator is not TAB or the mode is kQuoteOnBreakOrQuote. So with
  // TAB and kQuoteOnBreak, a"b stays bare, and a lone LF never forces quotes.
  switch (m_quoteMode) {
    case kQuoteAlways: quote = true; break;
    case kQuoteOnBreak:
    case kQuoteOnBreakOrQuote:
      for (char16_t c : text) {
        if (c == u'\r' || (sepNotTab && c == m_separator) ||
            (c == u'"' && (sepNotTab || m_quoteMode == kQuoteOnBreakOrQuote))) {
          quote = true;
          break;
        }
      }
      break;
    default: break;
  }
  std::u16string_view field = text;
  if (quote) {
    m_quoted.clear();
    m_quoted += u'"';
    // Inside the quotes each CR or CR LF becomes CR LF, a lone LF stays as it is, and each quote
    // is doubled: a"b is written as "a""b".
    for (size_t i = 0; i < text.size(); ++i) {
      char16_t c = text[i];
      if (c == u'\r') {
        m_quoted += u"\r\n";
        if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      } else if (c == u'"') {
        m_quoted += u"\"\"";
      } else {
        m_quoted += c;
      }
    }
    m_quoted += u'"';
    field = m_quoted;
  }
  if (!Encode(field, m_conv) || !QueueText(m_conv.data(), m_conv.size())) {
    Fail(-16);
    return 0;
  }
  // The count covers the field's own bytes; the separator queued before it is not included.
  return uint32_t(m_conv.size());
}

// CR for kRetCr, LF for kRetLf, CR LF for any other kind. A failure returns 0 without calling
// Fail, unlike the field and text writers.
uint32_t CMyFile::WriteNewLine() {
  m_fieldsInLine = 0;
  std::u16string_view end = m_retKind == kRetCr ? u"\r" : m_retKind == kRetLf ? u"\n" : u"\r\n";
  std::string bytes;
  if (!Encode(end, bytes) || !QueueText(bytes.data(), bytes.size())) return 0;
  return uint32_t(bytes.size());
}

uint32_t CMyFile::WriteText(std::u16string_view text) {
  m_errorFlag = 0;
  m_errorCode = 0;
  m_textFailCode = -15;
  // The pending buffer is extended by the exact UTF-8 length and the text is encoded into that
  // room, skipping m_conv.
  if (m_moziCode == kMoziUtf8 && !m_textFailed && m_file.IsOpen()) {
    // UTF-8 text is encoded straight into the pending buffer (the XML export writes only this).
    const size_t bytes = plat::Utf8Length(text);
    try {
      plat::PutUtf8(text, m_out.Extend(bytes));
    } catch (const std::bad_alloc&) {
      Fail(-15);
      return 0;
    }
    // Reaching the buffer limit flushes here, just as QueueText does on the other paths.
    if (m_out.size() >= filelimits::kWriteBuffer && !FlushText()) {
      Fail(-15);
      return 0;
    }
    return uint32_t(bytes);
  }
  if (!Encode(text, m_conv) || !QueueText(m_conv.data(), m_conv.size())) {
    Fail(-15);
    return 0;
  }
  return uint32_t(m_conv.size());
}
