// The start form's side of a second start: the path another process hands over opens in a book
// window, or the user is told there why it cannot.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTimer>

#include "book/book_info.h"
#include "book/core_util.h"
#include "core/global.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/start/frm_main.h"

namespace {
// What the open commands say for a path that names no file.
constexpr const char16_t* kNoSuchFile = u"ファイルを指定してください。";
// What they say for a path longer than a book keeps.
constexpr const char16_t* kPathTooLong = u"パスが長すぎます。";

// Why a handed-over path cannot be opened; null when it can be tried.
const char16_t* Refusal(const std::u16string& path) {
  // No file name holds a zero (the system would read a shorter path), and a relative path meant
  // the sender's working folder, not this one's.
  if (path.find(u'\0') != std::u16string::npos || path[0] != u'/') return kNoSuchFile;
  if (path.size() > size_t(kBookPathChars)) return kPathTooLong;
  return nullptr;
}
}  // namespace

void TfrmMainKavEdit::OpenHandedOver(const QByteArray& name) {
  if (!m_global || m_closed || name.isEmpty()) return;
  const QString path = QFile::decodeName(name);
  // Bytes that are no text in the system's encoding name a file this program cannot reach: the
  // nearest text (with replacement characters) could name another file.
  if (QFile::encodeName(path) != name) {
    mainwin_core::Warn(kNoSuchFile);
    return;
  }
  OpenFromOtherInstance(path.toStdU16String());
}

void TfrmMainKavEdit::OpenFromOtherInstance(const std::u16string& path) {
  if (!m_global || m_closed || path.empty()) return;
  int slot = -1;
  if (m_global->GetFormBookNo(0) != -1 && Window(0)) {
    slot = 0;
  } else if (m_global->GetFormBookNo(1) != -1 && Window(1)) {
    slot = 1;
  }
  if (slot < 0) {
    mainwin_core::Warn(u"画面を開くことが出来ませんでした。");
    return;
  }
  for (TfrmData* form : m_forms) {
    if (form && form->HoldsForMacro(TfrmData::MacroHold::HandOver)) {
      m_heldHandOvers.push_back(path);
      return;
    }
  }
  if (const char16_t* refusal = Refusal(path)) {
    mainwin_core::Warn(refusal);
    return;
  }
  Window(slot)->OpenBookPath(path.c_str());
}

void TfrmMainKavEdit::OpenHeldHandOvers() {
  if (m_heldHandOvers.empty()) return;
  QTimer::singleShot(0, this, [this] {
    std::vector<std::u16string> paths;
    paths.swap(m_heldHandOvers);
    for (const std::u16string& path : paths) OpenFromOtherInstance(path);
  });
}
