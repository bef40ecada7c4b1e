// Shared plumbing of the fuzz harnesses: the readers under test take paths, so each input is
// written to a file in a private folder of this process first. The program folder points there
// too, so nothing a harness triggers (list files, options, backups) leaves that folder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/base/files.h"
#include "platform/base/text.h"

namespace fuzz {

// The process's private folder, made on first use and set as the program folder.
inline const std::u16string& Folder() {
  static const std::u16string folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kavfuzz.XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    std::u16string f = plat::FromUtf8(pattern) + u"/";
    plat::SetProgramFolderForTests(f);
    // The per-user folder lies inside too: nothing may reach the real home.
    setenv("XDG_CONFIG_HOME", (pattern + "/config").c_str(), 1);
    setenv("HOME", pattern.c_str(), 1);
    return f;
  }();
  return folder;
}

inline std::u16string PathOf(const char16_t* name) { return Folder() + name; }

// Writes the input under name in the private folder; its path.
inline std::u16string WriteInput(const char16_t* name, const uint8_t* data, size_t size) {
  const std::u16string path = PathOf(name);
  std::string utf8 = plat::ToUtf8(path);
  FILE* f = std::fopen(utf8.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  return path;
}

// Reads bytes of a file written by the code under test.
inline std::string ReadBytes(const std::u16string& path) {
  std::string out;
  plat::ReadWholeFile(path, out);
  return out;
}

// Fails the run with a message libFuzzer keeps beside the crashing input.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "property failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz
