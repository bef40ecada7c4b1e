// Loading a source into lines that keep their own line ends, and saving it back in the code it
// was read in.
#include "core/file.h"
#include "macrocommon/text_bytes.h"
#include "macrotool/prg_edit.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

constexpr size_t kPathMax = 260;

void Caution(const char16_t* text) { plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning); }

size_t BomLength(int code) {
  if (code == kMoziUtf8) return 3;
  if (code == kMoziUtf16LE || code == kMoziUtf16BE) return 2;
  return 0;
}

std::u16string Decode(std::string_view bytes, int code) {
  std::u16string text;
  switch (code) {
    case kMoziUtf16LE: return DecodeUtf16Bytes(bytes, false);
    case kMoziUtf16BE: return DecodeUtf16Bytes(bytes, true);
    case kMoziUtf8: return plat::FromUtf8(bytes);
    default: plat::FromCp932(bytes, text); return text;
  }
}

void Encode(std::string& out, std::u16string_view text, int code) {
  switch (code) {
    case kMoziUtf16LE: AppendUtf16Bytes(out, text, false); return;
    case kMoziUtf16BE: AppendUtf16Bytes(out, text, true); return;
    case kMoziUtf8: out += plat::ToUtf8(text); return;
    default: {
      std::string ansi;
      plat::ToCp932(text, ansi);
      out += ansi;
    }
  }
}

}  // namespace

int CMyPrgEdit::LoadFile(const std::u16string& path, int moziCode) {
  if (path.size() > kPathMax) {
    Caution(u"ファイル名が長いです。");
    return -1;
  }
  int code = moziCode;
  bool bom = false;
  {
    CMyFile file(FileFlavor::KavMacro);
    if (file.Open(path, 0, moziCode) != 0) {
      Caution(u"読み込みに失敗しました。");
      return -1;
    }
    int guessed = 0;
    const int detected = file.DetectCharCode(&guessed);
    if (detected >= 0) code = detected;
    bom = file.BomDetected();
  }
  m_path = path;
  m_bom = bom;
  m_moziCode = code;

  std::string bytes;
  if (!plat::ReadWholeFile(path, bytes)) {
    Caution(u"読み込みに失敗しました。");
    bytes.clear();
  }
  const std::u16string text = Decode(std::string_view(bytes).substr(bom ? std::min(BomLength(code), bytes.size()) : 0), code);

  // Lines keep their line ends; a line is cut after 250 units and continues in the next one.
  m_lines.clear();
  std::u16string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    line += c;
    if (c == u'\r' || c == u'\n') {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') line += text[++i];
      m_lines.push_back(std::move(line));
      line.clear();
    } else if (static_cast<int>(line.size()) >= kLineMax) {
      m_lines.push_back(std::move(line));
      line.clear();
    }
  }
  m_lines.push_back(std::move(line));
  m_cur = 0;
  m_top = 0;
  m_caretRow = 0;
  ClearSelection();
  ReloadBuffer();
  SetCaretColumn(m_caret);
  Redraw();
  m_modified = false;
  return 0;
}

int CMyPrgEdit::SaveFile(const std::u16string& path, int moziCode, bool writeBom) {
  CommitLine();
  std::string bytes;
  if (writeBom) {
    if (moziCode == kMoziUtf8) bytes = "\xEF\xBB\xBF";
    if (moziCode == kMoziUtf16LE) bytes = "\xFF\xFE";
    if (moziCode == kMoziUtf16BE) bytes = "\xFE\xFF";
  }
  const int count = GetLineCount();
  for (int i = 0; i < count; ++i) Encode(bytes, m_lines[i], moziCode);
  if (path.empty() || !plat::WriteFileAtomic(path, bytes.data(), bytes.size())) {
    Caution(u"書き込みに失敗しました。");
    return -1;
  }
  m_modified = false;
  return 0;
}
