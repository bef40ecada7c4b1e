// The one way Qt-free code asks the user something: a task-modal message box (text, caption,
// icon, buttons, default button) answered with the button pressed. The program installs a Qt
// implementation at start; tests install a ScriptedPrompt.
#pragma once
#include <deque>
#include <string>
#include <vector>

namespace plat {

enum class PromptIcon { None, Information, Warning, Question, Error };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
// Answers carry the platform's button ids so that code written against them keeps its values.
enum PromptAnswer { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };

struct PromptRequest {
  std::u16string text;
  std::u16string caption;
  PromptIcon icon = PromptIcon::None;
  PromptButtons buttons = PromptButtons::Ok;
  int defaultAnswer = IDOK;  // the button that Enter presses
};

class Prompt {
 public:
  virtual ~Prompt() = default;
  // Shows the request and returns the pressed button (IDCANCEL when the box is closed).
  virtual int Ask(const PromptRequest& request) = 0;
};

// Installs the prompt used by ShowMessage (null restores the default, which answers the default
// button without showing anything). Returns the previous one.
Prompt* SetPrompt(Prompt* prompt);
Prompt* CurrentPrompt();

// Shows a message box through the installed prompt.
int ShowMessage(const std::u16string& text, const std::u16string& caption, PromptIcon icon,
                PromptButtons buttons = PromptButtons::Ok, int defaultAnswer = IDOK);

// The system's usual captions.
inline const char16_t* kCaptionWarning = u"注意";
inline const char16_t* kCaptionConfirm = u"確認";
inline const char16_t* kCaptionStop = u"停止";
inline const char16_t* kCaptionError = u"エラー";

// Test double: records every request and answers from a script (the default button once the
// script is empty). Installs itself for its lifetime.
class ScriptedPrompt : public Prompt {
 public:
  ScriptedPrompt();
  ~ScriptedPrompt() override;
  int Ask(const PromptRequest& request) override;
  void Push(int answer) { m_answers.push_back(answer); }
  const std::vector<PromptRequest>& Requests() const { return m_requests; }
  void ClearRequests() { m_requests.clear(); }

 private:
  Prompt* m_previous;
  std::deque<int> m_answers;
  std::vector<PromptRequest> m_requests;
};

// Beep with which commands refuse without a message; the Qt layer installs the handler.
void Beep();
void SetBeepHandler(void (*handler)());

}  // namespace plat
