// The characters a macro or sheet name may hold, as the one-line input's key filter and the
// registration tool's name edit test them while typing.
#pragma once

// False for the ASCII symbols a name may not hold (space to "/", ":" to "?", "[" to "^", "{" to
// "~"); true for everything else, and always for backspace and Enter so that editing keeps working.
inline bool IsNameKeyChar(char16_t c) {
  if (c == 8 || c == 13) return true;
  if (c >= 32 && c <= 47) return false;
  if (c >= 58 && c <= 63) return false;
  if (c >= 91 && c <= 94) return false;
  if (c >= 123 && c <= 126) return false;
  return true;
}
