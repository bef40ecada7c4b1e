#include "platform/base/instance_channel.h"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace plat {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// A folder of this user, not a link, that nobody else may read, enter or write.
bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

std::string FallbackFolder() {
  std::string base = Env("TMPDIR");
  if (base.empty() || base[0] != '/') base = "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  const std::string folder = base + "/kaved-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  // A folder this user made earlier with a looser mode is closed again; one of another user, or
  // a link someone placed there, is never used.
  struct stat st {};
  if (::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077)) {
    ::chmod(folder.c_str(), 0700);
  }
  return IsPrivateFolder(folder) ? folder : std::string();
}

// The prefix, then the text with every character but a plain one made '_'.
std::string SafeName(std::string_view prefix, std::string_view text) {
  std::string out(prefix);
  for (char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.';
    out += plain ? c : '_';
  }
  return out;
}

}  // namespace

std::string InstanceChannelFolder() {
  const std::string runtime = Env("XDG_RUNTIME_DIR");
  if (!runtime.empty() && runtime[0] == '/' && IsPrivateFolder(runtime)) return runtime;
  return FallbackFolder();
}

std::string InstanceSessionKey() {
  const std::string wayland = Env("WAYLAND_DISPLAY");
  if (!wayland.empty()) return SafeName("wl-", wayland);
  std::string x = Env("DISPLAY");
  if (!x.empty()) {
    // ":0.0" is screen 0 of display ":0".
    const size_t colon = x.rfind(':');
    const size_t dot = x.find('.', colon == std::string::npos ? 0 : colon);
    if (colon != std::string::npos && dot != std::string::npos) x.erase(dot);
    return SafeName("x", x);
  }
  const std::string session = Env("XDG_SESSION_ID");
  if (!session.empty()) return SafeName("s", session);
  return "nodisplay";
}

std::string InstanceChannelPath(std::string_view name) {
  const std::string key = InstanceSessionKey();
  constexpr size_t kRoom = sizeof(sockaddr_un{}.sun_path) - 1;
  auto fit = [&](const std::string& folder) -> std::string {
    if (folder.empty()) return {};
    std::string path = SafeName(folder + "/", name) + "-" + key;
    if (path.size() > kRoom) {
      // A long display name is shortened to a digest of itself.
      char digest[17];
      std::snprintf(digest, sizeof digest, "%016zx", std::hash<std::string>{}(key));
      path = SafeName(folder + "/", name) + "-h" + digest;
    }
    return path.size() <= kRoom ? path : std::string();
  };
  std::string path = fit(InstanceChannelFolder());
  // A runtime folder too deep for a socket address: the private temporary one instead.
  if (path.empty()) path = fit(FallbackFolder());
  return path;
}

}  // namespace plat
