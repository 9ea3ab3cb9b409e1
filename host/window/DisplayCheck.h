// Whether a display server is there for the window, decided before Qt starts: without
// one Qt aborts with a message that only suggests reinstalling it.
#pragma once

// From the environment: true when QT_QPA_PLATFORM names a platform that needs no display
// server, or when the X display of DISPLAY or the Wayland display of WAYLAND_DISPLAY
// accepts a connection.
bool DisplayReachable();
// An X display name ("[host]:N[.S]"): a local display is reachable when its socket accepts
// a connection; a display on another host is left to Qt.
bool XDisplayReachable(const char* display);
// A Wayland display name (a socket in runtimeDir, or an absolute path).
bool WaylandDisplayReachable(const char* display, const char* runtimeDir);

// The one line printed when no display is reachable.
extern const char* const NoDisplayMessage;
