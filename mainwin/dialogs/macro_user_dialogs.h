// The book window's answers to a macro's input and list built-ins: the one-line input and the
// list dialog, owned by the window. Installed for the time of one run.
#pragma once
#include "macroruntime/builtins_msg.h"

class TfrmData;

class BookMacroUserDialogs : public MacroUserDialogs {
 public:
  explicit BookMacroUserDialogs(TfrmData* window);
  ~BookMacroUserDialogs() override;
  int Input(const std::u16string& title, int maxLength, const std::u16string& initial, std::u16string* typed) override;
  int SelectItem(const std::u16string& title, const std::u16string& message,
                 const std::vector<std::u16string>& items) override;
  void EditItems(const std::u16string& title, const std::u16string& message, int maxItems,
                 std::vector<std::u16string>* items) override;
  std::u16string Keyword(int kind, int reload) override;

 private:
  TfrmData* m_window;
  MacroUserDialogs* m_previous;
};
