// Where a program's single-instance socket lives. The socket marks the running copy and carries
// the hand-over, so it belongs to one user and one desktop session: it lies in a folder only this
// user may enter, and its name carries the display (or the login session) beside the instance
// name, so that two sessions of the same user never hand books to each other's windows.
#pragma once
#include <string>
#include <string_view>

namespace plat {

// $XDG_RUNTIME_DIR when it is an absolute path to a folder of this user that nobody else may enter;
// otherwise "kaved-<uid>" in the temporary folder ($TMPDIR or /tmp), made with mode 0700 when
// missing. Empty when neither can be trusted (someone else's folder, a link, a file).
std::string InstanceChannelFolder();

// The session part of the socket name: the Wayland display, else the X display without its screen
// number (":0" and ":0.0" are one display), else the login session; only characters that are safe
// in a file name.
std::string InstanceSessionKey();

// The full socket path for an instance name ("KavED1"); empty when there is no folder to trust or
// the path would not fit a local socket address.
std::string InstanceChannelPath(std::string_view name);

}  // namespace plat
