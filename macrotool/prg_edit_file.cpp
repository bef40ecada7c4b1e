// Loading a source into lines that keep their own line ends, and saving it back in the code it
// was read in.
#include <algorithm>

#include "core/file.h"
#include "macrocommon/text_bytes.h"
#include "macrotool/prg_edit.h"
#include "platform/base/files.h"
#include "platform/base/prompt.h"
#include "platform/base/text.h"

namespace {

constexpr size_t kPathMax = 260;

void Caution(const char16_t* text) { plat::ShowMessage(text, plat::kCaptionWarning, plat::PromptIcon::Warning); }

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
  CMyFile file(FileFlavor::KavMacro);
  if (file.Open(path, 0, moziCode) != 0) {
    Caution(u"読み込みに失敗しました。");
    return -1;
  }
  int code = moziCode;
  int guessed = 0;
  const int detected = file.DetectCharCode(&guessed);
  if (detected >= 0) {
    file.SetCharCode(detected);
    code = detected;
  }
  m_path = path;
  m_bom = file.BomDetected();
  m_moziCode = code;

  // Lines keep their line ends; a line is cut after 250 units and continues in the next one. A
  // piece of text never ends between a CR and its LF.
  m_lines.clear();
  std::u16string line;
  auto take = [&](const char16_t* p) {
    for (; *p; ++p) {
      line += *p;
      if (*p == u'\r' || *p == u'\n') {
        if (*p == u'\r' && p[1] == u'\n') line += *++p;
        m_lines.push_back(std::move(line));
        line.clear();
      } else if (static_cast<int>(line.size()) >= kLineMax) {
        m_lines.push_back(std::move(line));
        line.clear();
      }
    }
  };
  if (code == kMoziUtf16BE) {
    // The piece reader has no big-endian decoder; such a source is small enough to decode whole,
    // and is saved back in the code it came in.
    file.Close();
    std::string bytes;
    if (!plat::ReadWholeFile(path, bytes)) Caution(u"読み込みに失敗しました。");
    const size_t skip = m_bom ? std::min<size_t>(2, bytes.size()) : 0;
    const std::u16string text = DecodeUtf16Bytes(std::string_view(bytes).substr(skip), true);
    take(text.c_str());
  } else {
    for (;;) {
      const char16_t* piece = file.ReadTextChunk();
      if (!piece) {
        Caution(u"読み込みに失敗しました。");
        break;
      }
      if (!*piece) break;
      take(piece);
    }
    file.Close();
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
  std::string_view bom;
  if (writeBom) {
    if (moziCode == kMoziUtf8) bom = "\xEF\xBB\xBF";
    if (moziCode == kMoziUtf16LE) bom = "\xFF\xFE";
    if (moziCode == kMoziUtf16BE) bom = "\xFE\xFF";
  }
  std::string bytes(bom);
  const int count = GetLineCount();
  for (int i = 0; i < count; ++i) Encode(bytes, m_lines[i], moziCode);
  if (path.empty() || !plat::WriteFileAtomic(path, bytes.data(), bytes.size())) {
    Caution(u"書き込みに失敗しました。");
    return -1;
  }
  m_modified = false;
  return 0;
}
