// The clipboard as Qt-free code sees it: UTF-16 text in and out. The program installs the Qt
// implementation at start; by default (and in tests) an in-memory clipboard serves.
#pragma once
#include <string>
#include <string_view>

namespace plat {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Reads the clipboard's text: 0 done, -3 it holds no text, -2 the text could not be converted.
  virtual int GetText(std::u16string& text) = 0;
  // Replaces the clipboard's content by text: 0 done, -2 the text could not be put there.
  virtual int SetText(std::u16string_view text) = 0;
};

// Installs the clipboard that CurrentClipboard returns (null restores the in-memory default).
// Returns the previous one.
Clipboard* SetClipboard(Clipboard* clipboard);
Clipboard& CurrentClipboard();

// The default: a process-wide text held in memory, empty (no text) at start. Tests install their
// own instance to start from a known state.
class MemoryClipboard : public Clipboard {
 public:
  int GetText(std::u16string& text) override;
  int SetText(std::u16string_view text) override;
  // Leaves the clipboard without text (something that is not text was copied).
  void Clear();
  // Makes the next calls fail as a conversion error (-2) of the platform would.
  void SetFailure(bool fail) { m_fail = fail; }

 private:
  std::u16string m_text;
  bool m_hasText = false;
  bool m_fail = false;
};

}  // namespace plat
