// SDCARD's entry in the working folder, and the watch on the card folder held.
#include "host/CardWatch.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <initializer_list>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

#include "host/Descriptor.h"

namespace {

// SDCARD's entry, no link followed: its kind, and the file it is or, for a link, its text.
// A link made anew with the text it had names what it named.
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
int Watched = -1;       // the watch on the folder held, -1 none
int ParentWatched = -1; // the watch on its parent, for its name there
std::string HeldName;   // the folder's name in its parent
bool Gone = false;      // the watches said the folder went since they were added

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
  } else if ((st.stx_mode & S_IFMT) != S_IFLNK) {
    entry.kind = st.stx_mode & S_IFMT;
    entry.dev = makedev(st.stx_dev_major, st.stx_dev_minor);
    entry.ino = st.stx_ino;
  } else {
    entry.kind = S_IFLNK;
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
  // A folder removed says nothing to its own watch while it is held open, since it goes
  // only with its last descriptor: its parent's watch hears its name go, or name another.
  char path[PATH_MAX];
  const ssize_t n = readlink(held.c_str(), path, sizeof path);
  const std::string named = n > 0 ? std::string(path, static_cast<size_t>(n)) : "";
  const size_t slash = named.rfind('/');
  const Descriptor parent(openat(folder, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (Watched >= 0 && parent.IsOpen() && slash != std::string::npos && slash + 1 < named.size()) {
    HeldName = named.substr(slash + 1);
    ParentWatched =
        inotify_add_watch(Instance, ("/proc/self/fd/" + std::to_string(parent.Get())).c_str(),
                          IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR);
  }
  errno = error;
}

void UnwatchCardFolder() {
  for (int* watch : {&Watched, &ParentWatched})
    if (*watch >= 0) inotify_rm_watch(Instance, std::exchange(*watch, -1));
  ReadCardWatch(); // the ends of the watches, which their removal itself says
  HeldName.clear();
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
      // Of the folder itself only its move, removal, unmount and the watch's end come
      // (IN_UNMOUNT and IN_IGNORED unasked); of its parent, what befalls every name there.
      // Events lost may have been those.
      const bool own = Watched >= 0 && event->wd == Watched;
      const bool name = ParentWatched >= 0 && event->wd == ParentWatched && event->len > 0 &&
                        HeldName == event->name;
      if (own || name || (Watched >= 0 && (event->mask & IN_Q_OVERFLOW))) Gone = true;
      at += sizeof(inotify_event) + event->len;
    }
  }
  errno = error;
}
