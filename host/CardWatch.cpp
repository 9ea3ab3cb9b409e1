// The road from SDCARD to the card folder held, and the watch that says when to walk it again.
#include "host/CardWatch.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "host/Descriptor.h"

namespace {

// A file as the kernel records it, and the mount it is reached through (its device where
// the kernel says no mount's number).
struct Identity {
  dev_t dev = 0;
  ino_t ino = 0;
  uint64_t mount = 0;
  bool operator==(const Identity&) const = default;
};

// Where a walk from SDCARD ended.
struct Road {
  enum class End { Folder, Card, Failed };
  End end = End::Failed;
  int error = 0;    // Failed: why; 0 where it met something that is not a folder
  std::string path; // Folder, Card: the card folder's path as the names give it
  Identity at;      // Folder: that folder; Card: the card's folder where the walk stopped
  std::vector<std::string> looked; // the folders whose names it looked up, to be watched
  bool operator==(const Road& other) const {
    return end == other.end && error == other.error && path == other.path && at == other.at;
  }
};

// A path in a system of this many links or more names nothing (ELOOP), as the kernel counts.
constexpr int LinksAtMost = 40;

// The folder held and its road, as they were at the take.
int HeldFd = -1;
Identity HeldCard; // the folder held
std::string HeldPath;
Road Taken;
bool Stale = false; // the road already named another folder when it was taken

// The watch: an inotify instance, made at its first use and kept, and the mount table.
int Instance = -1;
bool InstanceTried = false;
Descriptor MountTable; // of the mount namespace numbered TableSpace
ino_t TableSpace = 0;
Descriptor Events; // both at once, for a window's event loop
std::vector<int> Watches;
// SDCARD's own entry, no link followed, as last seen: while no folder is held, a change of
// it is what the look asks after.
struct NameEntry {
  bool looked = false;
  int error = 0;
  Identity id;
  mode_t kind = 0;
  std::string text; // a link's
  bool operator==(const NameEntry&) const = default;
};
NameEntry LastName;
uint64_t LastCard = 0; // the mount of the card last held

bool Hinted = false;  // the watch said something since the last look
bool Partial = false; // a part of the road could not be watched: the look runs every time

bool Look(const std::string& path, Identity& id, mode_t& kind) {
  struct statx st;
  // The kernel's own record: nothing is asked of a file system whose root this is.
  if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC,
            STATX_TYPE | STATX_INO | STATX_MNT_ID, &st) != 0)
    return false;
  kind = st.stx_mode & S_IFMT;
  id.dev = makedev(st.stx_dev_major, st.stx_dev_minor);
  id.ino = st.stx_ino;
  id.mount = (st.stx_mask & STATX_MNT_ID) ? st.stx_mnt_id : (uint64_t{1} << 63) | id.dev;
  return true;
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ParentOf(const std::string& folder) {
  const size_t slash = folder.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

// Pushes the components of `path` so that the first is taken next.
void PushComponents(const std::string& path, std::vector<std::string>& pending) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= path.size()) {
    const size_t slash = std::min(path.find('/', at), path.size());
    if (slash > at) parts.push_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) pending.push_back(*part);
}

// Walks SDCARD's names from the working folder, links followed, as the kernel would,
// asking only the names it may: none inside a folder on the card's file system (`card`,
// 0: none known), unless the working folder is on it too.
Road Walk(uint64_t card) {
  const int error = errno;
  Road road;
  const auto failed = [&](int why) {
    road.end = Road::End::Failed;
    road.error = why;
    errno = error;
    return road;
  };
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return failed(errno);
  std::string folder = cwd;
  Identity here;
  mode_t kind = 0;
  if (!Look(folder, here, kind)) return failed(errno);
  const bool cardIsHere = card != 0 && here.mount == card;
  std::vector<std::string> pending{"SDCARD"};
  int links = 0;
  while (!pending.empty()) {
    std::string name = std::move(pending.back());
    pending.pop_back();
    if (name == ".") continue;
    if (name == "..") {
      folder = ParentOf(folder);
      if (!Look(folder, here, kind)) return failed(errno);
      continue;
    }
    if (card != 0 && here.mount == card && !cardIsHere) {
      // The rest of the road is the card's own names.
      road.end = Road::End::Card;
      road.at = here;
      road.path = Join(folder, name);
      for (auto rest = pending.rbegin(); rest != pending.rend(); ++rest)
        if (*rest != ".") road.path = Join(road.path, *rest);
      errno = error;
      return road;
    }
    road.looked.push_back(folder);
    const std::string path = Join(folder, name);
    Identity id;
    if (!Look(path, id, kind)) return failed(errno);
    if (kind == S_IFLNK) {
      if (++links >= LinksAtMost) return failed(ELOOP);
      char text[PATH_MAX];
      const ssize_t n = readlink(path.c_str(), text, sizeof text);
      if (n < 0) return failed(errno);
      const std::string target(text, static_cast<size_t>(n));
      if (target.starts_with('/')) {
        folder = "/";
        if (!Look(folder, here, kind)) return failed(errno);
      }
      PushComponents(target, pending);
    } else if (kind == S_IFDIR) {
      folder = path;
      here = id;
    } else {
      return failed(pending.empty() ? 0 : ENOTDIR);
    }
  }
  road.end = Road::End::Folder;
  road.path = folder;
  road.at = here;
  errno = error;
  return road;
}

NameEntry LookAtName() {
  const int error = errno;
  NameEntry entry;
  entry.looked = true;
  if (!Look("SDCARD", entry.id, entry.kind)) {
    entry.error = errno;
  } else if (entry.kind == S_IFLNK) {
    entry.id = Identity{};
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

// Where the folder held stands now, by the kernel's own record of its path (which says
// " (deleted)" of a folder removed, and names a lazily unmounted card from its own root).
std::string PathHeld() {
  char path[PATH_MAX];
  const ssize_t n =
      readlink(("/proc/self/fd/" + std::to_string(HeldFd)).c_str(), path, sizeof path);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

int Instantiate() {
  if (!InstanceTried) {
    InstanceTried = true;
    const int error = errno;
    Instance = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    errno = error;
  }
  return Instance;
}

// The mount table of the namespace the process is in now: one that entered another since
// the table was opened hears that one's mounts.
void OpenMountTable() {
  const int error = errno;
  struct stat space;
  if (stat("/proc/self/ns/mnt", &space) != 0) space.st_ino = 0;
  if (!MountTable.IsOpen() || space.st_ino != TableSpace) {
    if (Events.IsOpen() && MountTable.IsOpen())
      epoll_ctl(Events.Get(), EPOLL_CTL_DEL, MountTable.Get(), nullptr);
    MountTable = Descriptor(open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
    TableSpace = space.st_ino;
    epoll_event table = {EPOLLPRI, {}};
    if (Events.IsOpen() && MountTable.IsOpen())
      epoll_ctl(Events.Get(), EPOLL_CTL_ADD, MountTable.Get(), &table);
  }
  errno = error;
}

void Watch(const std::string& path, uint32_t mask) {
  const int watch = inotify_add_watch(Instance, path.c_str(), mask | IN_MASK_ADD);
  if (watch < 0)
    Partial = true;
  else if (std::find(Watches.begin(), Watches.end(), watch) == Watches.end())
    Watches.push_back(watch);
}

// Every folder on the road, for a name made, removed or moved there, or the folder itself
// moved or removed. Outside the card only: a watch added through a path looks it up.
void WatchRoad(const Road& road) {
  if (Instance < 0) return;
  const int error = errno;
  for (const std::string& folder : road.looked)
    Watch(folder, IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF |
                      IN_MOVE_SELF | IN_ONLYDIR);
  errno = error;
}

// What the watch said since it was last read, each a hint.
void Hear() {
  if (Instance < 0) return;
  const int error = errno;
  alignas(inotify_event) char events[4096];
  for (;;) {
    const ssize_t n = read(Instance, events, sizeof events);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (!Watches.empty()) Hinted = true;
  }
  // The mount table says a change once to each reader that polls it.
  pollfd table = {MountTable.Get(), POLLPRI, 0};
  if (MountTable.IsOpen() && poll(&table, 1, 0) > 0 && (table.revents & (POLLPRI | POLLERR)))
    Hinted = true;
  errno = error;
}

} // namespace

void WatchCardRoad(int folder) {
  UnwatchCardRoad();
  const int error = errno;
  struct statx st;
  if (statx(folder, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_TYPE | STATX_INO | STATX_MNT_ID,
            &st) != 0) {
    errno = error;
    return;
  }
  HeldFd = folder;
  HeldCard.dev = makedev(st.stx_dev_major, st.stx_dev_minor);
  HeldCard.ino = st.stx_ino;
  HeldCard.mount =
      (st.stx_mask & STATX_MNT_ID) ? st.stx_mnt_id : (uint64_t{1} << 63) | HeldCard.dev;
  HeldPath = PathHeld();
  Instantiate();
  OpenMountTable(); // before the walk: a mount after it is heard
  LastName = LookAtName();
  Taken = Walk(HeldCard.mount);
  // Named anew between the open and this walk: the first look lets it go.
  Stale =
      Taken.end == Road::End::Failed || (Taken.end == Road::End::Folder && !(Taken.at == HeldCard));
  if (Instantiate() >= 0) {
    WatchRoad(Taken);
    // The folder held itself, through its descriptor, whatever its names do; and its
    // parent, since a folder held open says nothing to its own watch when it is removed
    // (that comes with its last descriptor). Added here, at the take, which reaches the card.
    const std::string held = "/proc/self/fd/" + std::to_string(folder);
    Watch(held, IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR);
    const Descriptor parent(openat(folder, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (parent.IsOpen())
      Watch("/proc/self/fd/" + std::to_string(parent.Get()),
            IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR);
  }
  Hinted = Stale;
  errno = error;
}

void UnwatchCardRoad() {
  const int error = errno;
  for (int watch : Watches) inotify_rm_watch(Instance, watch);
  Watches.clear();
  Hear(); // the ends of the watches, which their removal itself says
  if (HeldFd >= 0) LastCard = HeldCard.mount;
  HeldFd = -1;
  HeldCard = Identity{};
  HeldPath.clear();
  Taken = Road{};
  Stale = Hinted = Partial = false;
  errno = error;
}

CardRoadLook LookAtCardRoad() {
  if (HeldFd < 0) {
    // No folder held: only whether SDCARD now names none, for the line, and only once its
    // own entry changed. The names of the card last held are not asked.
    NameEntry now = LookAtName();
    const bool changed = !(now == LastName);
    LastName = std::move(now);
    if (!changed) return {true, false, 0, false};
    const Road road = Walk(LastCard);
    return {false, road.end == Road::End::Failed, road.error, false};
  }
  Hear();
  // A watch that cannot hear every road (no instance, a folder it may not watch, no mount
  // table) is no reason to wait for it: the look runs every time then.
  const bool hears = Instance >= 0 && !Partial && MountTable.IsOpen();
  if (!Hinted && hears) return {true, false, 0, false};
  Hinted = false;
  const Road now = Walk(HeldCard.mount);
  const bool kept = !Stale && now == Taken && PathHeld() == HeldPath;
  if (kept) WatchRoad(now); // a link made anew is another file to watch
  return {kept, !kept && now.end == Road::End::Failed, now.error,
          !kept && now.end == Road::End::Card};
}

void ForgetCardName() {
  LastName = NameEntry{};
  LastCard = 0;
}

int CardWatchDescriptor() {
  if (Instantiate() < 0) return -1;
  OpenMountTable();
  if (!Events.IsOpen()) {
    const int error = errno;
    Events = Descriptor(epoll_create1(EPOLL_CLOEXEC));
    epoll_event inotify = {EPOLLIN, {}};
    epoll_event table = {EPOLLPRI, {}};
    if (Events.IsOpen() && (epoll_ctl(Events.Get(), EPOLL_CTL_ADD, Instance, &inotify) != 0 ||
                            (MountTable.IsOpen() && epoll_ctl(Events.Get(), EPOLL_CTL_ADD,
                                                              MountTable.Get(), &table) != 0)))
      Events.Close();
    errno = error;
  }
  return Events.IsOpen() ? Events.Get() : -1;
}

void ReadCardWatch() {
  Hear();
  // The window's loop asked the mount table on its own as it found this readable, which
  // took the table's notice: being asked to read is itself the hint.
  if (HeldFd >= 0) Hinted = true;
}
