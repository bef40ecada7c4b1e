// TfrmObjSetup: the object's text in the memo. The object keeps CR LF line breaks (its line
// counting looks for CR) and at most 500 characters counted that way; the memo shows LF.
#include <QPlainTextEdit>
#include <algorithm>
#include <QSignalBlocker>
#include <QTextCursor>

#include "objects/obj_setup.h"
#include "platform/ui/qstring_text.h"

namespace {
constexpr int kMemoChars = 500;

// The length the text has in the object, where each line break is two characters.
int StoredLength(const QString& text) { return int(text.size() + text.count(QLatin1Char('\n'))); }
}  // namespace

void TfrmObjSetup::SetMemoText(std::u16string_view text) {
  QString shown = plat::ToQString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // A longer stored text is shown whole: the limit refuses typing, it never cuts what is there.
  const QSignalBlocker quiet(txt_Memo);
  txt_Memo->setPlainText(shown);
  m_memoLength = StoredLength(shown);
}

std::u16string TfrmObjSetup::MemoText() const {
  QString text = txt_Memo->toPlainText();
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  return text.toStdU16String();
}

void TfrmObjSetup::txt_MemoChange() {
  const QString text = txt_Memo->toPlainText();
  const int length = StoredLength(text);
  const int allowed = std::max(kMemoChars, m_memoLength);
  if (length > allowed) {
    // What was just typed or pasted ends at the caret: its end beyond the limit is taken back.
    QTextCursor c = txt_Memo->textCursor();
    const int end = c.position();
    int start = end, removed = 0;
    while (start > 0 && removed < length - allowed) {
      --start;
      removed += text[start] == QLatin1Char('\n') ? 2 : 1;
    }
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    const QSignalBlocker quiet(txt_Memo);
    c.removeSelectedText();
    txt_Memo->setTextCursor(c);
  }
  m_memoLength = StoredLength(txt_Memo->toPlainText());
}
