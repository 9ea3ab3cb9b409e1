// SDCARD's entry in the working folder, and the watch on the card folder held.
#include "host/CardWatch.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace {

// SDCARD's entry, no link followed: its kind, the file it is, and a link's text. A link made
// anew is a card put in anew, even with the text it had.
struct NameEntry {
  bool looked = false; // false: never looked at
  int error = 0;       // why it could not be looked at (ENOENT: there is no SDCARD)
  mode_t kind = 0;
  dev_t dev = 0;
  ino_t ino = 0;
  std::string text;
  bool operator==(const NameEntry&) const = default;
};
NameEntry LastSeen;

// The inotify instance, made at its first use and kept, so that its descriptor stays the
// one a window's event loop watches; -1 where none can be made.
int Instance = -1;
bool InstanceTried = false;
int Watched = -1;  // the watch on the folder held, -1 none
bool Gone = false; // the watch said the folder went since it was added

NameEntry LookAtName() {
  const int error = errno;
  NameEntry entry;
  entry.looked = true;
  struct statx st;
  // The kernel's own record of the entry: nothing is asked of a file system mounted on
  // SDCARD itself, whose root is the entry then.
  if (statx(AT_FDCWD, "SDCARD", AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC, STATX_TYPE | STATX_INO,
            &st) != 0) {
    entry.error = errno;
  } else {
    entry.kind = st.stx_mode & S_IFMT;
    entry.dev = makedev(st.stx_dev_major, st.stx_dev_minor);
    entry.ino = st.stx_ino;
  }
  if (entry.kind == S_IFLNK) {
    char text[PATH_MAX];
    const ssize_t n = readlink("SDCARD", text, sizeof text);
    if (n < 0)
      entry.error = errno;
    else
      entry.text.assign(text, static_cast<size_t>(n));
  }
  errno = error;
  return entry;
}

int Watch() {
  if (!InstanceTried) {
    InstanceTried = true;
    Instance = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  }
  return Instance;
}

} // namespace

void RememberCardName() {
  LastSeen = LookAtName();
}

bool CardNameChanged() {
  NameEntry now = LookAtName();
  const bool changed = !(now == LastSeen);
  LastSeen = std::move(now);
  return changed;
}

void ForgetCardName() {
  LastSeen = NameEntry{};
}

void WatchCardFolder(int folder) {
  UnwatchCardFolder();
  if (Watch() < 0) return;
  const int error = errno;
  // Through the descriptor: the folder held, not whatever its name names by now.
  const std::string held = "/proc/self/fd/" + std::to_string(folder);
  Watched = inotify_add_watch(Instance, held.c_str(), IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR);
  errno = error;
}

void UnwatchCardFolder() {
  if (Watched >= 0) {
    const int watched = std::exchange(Watched, -1);
    inotify_rm_watch(Instance, watched);
    ReadCardWatch(); // the end of the watch, which the removal itself says
  }
  Gone = false;
}

bool CardFolderGone() {
  ReadCardWatch();
  return Gone;
}

int CardWatchDescriptor() {
  return Watch();
}

void ReadCardWatch() {
  if (Instance < 0) return;
  const int error = errno;
  alignas(inotify_event) char events[4096];
  for (;;) {
    const ssize_t n = read(Instance, events, sizeof events);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    for (const char* at = events; at < events + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      // Only the folder's own move, removal, unmount and the watch's end are asked for
      // (IN_UNMOUNT and IN_IGNORED come unasked); events lost may have been those.
      if (Watched >= 0 && (event->wd == Watched || (event->mask & IN_Q_OVERFLOW))) Gone = true;
      at += sizeof(inotify_event) + event->len;
    }
  }
  errno = error;
}
