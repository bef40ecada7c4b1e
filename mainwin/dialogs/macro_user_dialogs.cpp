/*
 * Serves a macro's input and list built-ins for one book window by running the one-line input and
 * list dialogs through the window's RunMacroDialog. The constructor installs the object with
 * SetMacroUserDialogs and keeps what that returned, and the destructor puts it back, so nested
 * instances have to be destroyed in the reverse order of their creation. Item lists move between
 * std::vector and CMyLine through ToLines, which appends each item at the line object's current
 * count.
 */
#include "mainwin/dialogs/macro_user_dialogs.h"

#include "core/global.h"
#include "core/line.h"
#include "dialogs/input_dialog.h"
#include "mainwin/book_window/frm_data.h"
#include "mainwin/dialogs/frm_list.h"
#include "mainwin/start/frm_main.h"
#include "platform/base/text.h"

namespace {

void ToLines(const std::vector<std::u16string>& items, CMyLine* lines) {
  for (const std::u16string& item : items) lines->SetString(lines->GetCount(), item.c_str());
}

}  // namespace

BookMacroUserDialogs::BookMacroUserDialogs(TfrmData* window)
    : m_window(window), m_previous(SetMacroUserDialogs(this)) {}

BookMacroUserDialogs::~BookMacroUserDialogs() { SetMacroUserDialogs(m_previous); }

int BookMacroUserDialogs::Input(const std::u16string& title, int maxLength, const std::u16string& initial,
                                std::u16string* typed) {
  TfrmInput input(m_window);
  input.Setup(TfrmInput::ModeAny, title, maxLength, initial.c_str());
  m_window->RunMacroDialog(input);
  // Any result other than 1 counts as a cancel: 0 is returned and *typed is left untouched.
  if (input.GetResult() != 1) return 0;
  *typed = input.GetText();
  return 1;
}

int BookMacroUserDialogs::SelectItem(const std::u16string& title, const std::u16string& message,
                                     const std::vector<std::u16string>& items) {
  CMyLine lines(2048);
  ToLines(items, &lines);
  TfrmList list(m_window);
  list.SetTexts(title.c_str(), message.c_str(), u"");
  list.SetLines(&lines);
  m_window->RunMacroDialog(list);
  return list.GetSelectedIndex();
}

void BookMacroUserDialogs::EditItems(const std::u16string& title, const std::u16string& message, int maxItems,
                                     std::vector<std::u16string>* items) {
  CMyLine lines(2048);
  ToLines(*items, &lines);
  TfrmList list(m_window);
  list.SetTexts(title.c_str(), message.c_str(), u"");
  list.SetLines(&lines);
  list.SetButtonMode(1, 1, 0);
  list.EnableEdit(u"項目追加", 50, maxItems, 1);
  m_window->RunMacroDialog(list);
  items->clear();
  // The vector is rebuilt from the edited lines however the dialog was closed, so a cancel also
  // hands back whatever the lines then hold.
  for (int i = 0; i < lines.GetCount(); ++i) items->emplace_back(plat::View(lines.GetString(i)));
}

std::u16string BookMacroUserDialogs::Keyword(int kind, int reload) {
  // Without a main form or its global object the keyword is an empty string.
  CMyGlobal* g = m_window->MainForm() ? m_window->MainForm()->Global() : nullptr;
  return g ? std::u16string(plat::View(g->GetMacroKeyword(kind, reload))) : std::u16string();
}
