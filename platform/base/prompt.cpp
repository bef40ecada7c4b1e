/*
 * One process-wide prompt pointer, swapped atomically, serves every ShowMessage; with none
 * installed the default answer returns and nothing is shown. ScriptedPrompt installs itself when
 * made and puts back the previous prompt when destroyed, so nested ones end in reverse order. Beep
 * goes through a plain function pointer.
 */
#include "platform/base/prompt.h"

#include <atomic>

namespace plat {

namespace {
std::atomic<Prompt*> g_prompt{nullptr};
}

Prompt* SetPrompt(Prompt* prompt) { return g_prompt.exchange(prompt); }
Prompt* CurrentPrompt() { return g_prompt.load(); }

int ShowMessage(const std::u16string& text, const std::u16string& caption, PromptIcon icon,
                PromptButtons buttons, int defaultAnswer) {
  PromptRequest r{text, caption, icon, buttons, defaultAnswer};
  Prompt* p = g_prompt.load();
  if (!p) return defaultAnswer;
  return p->Ask(r);
}

ScriptedPrompt::ScriptedPrompt() : m_previous(SetPrompt(this)) {}
ScriptedPrompt::~ScriptedPrompt() { SetPrompt(m_previous); }

int ScriptedPrompt::Ask(const PromptRequest& request) {
  m_requests.push_back(request);
  // Each request is recorded first; once the script is used up, the default button answers.
  if (m_answers.empty()) return request.defaultAnswer;
  int a = m_answers.front();
  m_answers.pop_front();
  return a;
}

namespace {
void (*g_beep)() = nullptr;
}
void Beep() {
  if (g_beep) g_beep();
}
void SetBeepHandler(void (*handler)()) { g_beep = handler; }

}  // namespace plat
