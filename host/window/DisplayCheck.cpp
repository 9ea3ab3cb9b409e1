#include "host/window/DisplayCheck.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

const char* const NoDisplayMessage =
    "pelora: no display: run it under a virtual one with 'xvfb-run -a scripts/run', or use "
    "the headless driver (build/tools/headless/pelora-headless)";

namespace {

// A stream socket at path (abstract when it starts with a NUL) that accepts a connection.
bool SocketAccepts(const std::string& path) {
  sockaddr_un address{};
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
  const bool accepted = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
  close(fd);
  return accepted;
}

bool StartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

bool XDisplayReachable(const char* display) {
  if (display == nullptr || *display == '\0') return false;
  const char* colon = std::strrchr(display, ':');
  if (colon == nullptr) return false;
  const std::string host(display, colon);
  if (!host.empty() && host != "unix") return true; // over the network: Qt finds out
  std::string number;
  for (const char* p = colon + 1; *p >= '0' && *p <= '9'; ++p) number += *p;
  if (number.empty() || number.size() > 6) return false;
  const std::string path = "/tmp/.X11-unix/X" + number;
  return SocketAccepts(path) || SocketAccepts(std::string(1, '\0') + path);
}

bool WaylandDisplayReachable(const char* display, const char* runtimeDir) {
  if (display == nullptr || *display == '\0') return false;
  if (display[0] == '/') return SocketAccepts(display);
  if (runtimeDir == nullptr || *runtimeDir == '\0') return false;
  return SocketAccepts(std::string(runtimeDir) + "/" + display);
}

bool DisplayReachable() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  const bool x = platform == nullptr || *platform == '\0' || StartsWith(platform, "xcb");
  const bool wayland = platform == nullptr || *platform == '\0' || StartsWith(platform, "wayland");
  if (!x && !wayland) return true; // offscreen, minimal, vnc, ...: no display server needed
  return (x && XDisplayReachable(std::getenv("DISPLAY"))) ||
         (wayland &&
          WaylandDisplayReachable(std::getenv("WAYLAND_DISPLAY"), std::getenv("XDG_RUNTIME_DIR")));
}
