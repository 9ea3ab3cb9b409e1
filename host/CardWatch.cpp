// The road from SDCARD to the card folder held, and the watch that says when to walk it again.
#include "host/CardWatch.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <linux/capability.h>
#include <linux/openat2.h>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "host/Descriptor.h"

namespace {

// A file as the kernel records it, and the mount it is reached through (its device where
// the kernel says no mount's number).
// A mount as the kernel numbers it, with the device it mounts: a number freed by an unmount
// is given to the next mount, of whatever file system.
struct Mount {
  uint64_t id = 0;
  dev_t dev = 0;
  bool operator==(const Mount&) const = default;
  bool Known() const { return id != 0; }
};

struct Identity {
  dev_t dev = 0;
  ino_t ino = 0;
  uint64_t mount = 0;
  bool operator==(const Identity&) const = default;
  Mount Where() const { return {mount, dev}; }
};

// What a look at an open file tells without asking its file system: the kernel's own record.
struct Record {
  Identity id;
  mode_t mode = 0; // type and permission bits
  uid_t owner = 0;
  gid_t group = 0;
  bool mountRoot = false; // the root of its mount, whose ".." the mount table alone decides
  mode_t Kind() const { return mode & S_IFMT; }
};

bool Look(int fd, Record& record) {
  struct statx st;
  if (statx(fd, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC,
            STATX_TYPE | STATX_MODE | STATX_UID | STATX_GID | STATX_INO | STATX_MNT_ID, &st) != 0)
    return false;
  record.mode = st.stx_mode;
  record.owner = st.stx_uid;
  record.group = st.stx_gid;
  record.mountRoot = (st.stx_attributes_mask & st.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  record.id.dev = makedev(st.stx_dev_major, st.stx_dev_minor);
  record.id.ino = st.stx_ino;
  record.id.mount =
      (st.stx_mask & STATX_MNT_ID) ? st.stx_mnt_id : (uint64_t{1} << 63) | record.id.dev;
  return true;
}

// A path in a lookup that follows more links than this names nothing (ELOOP): the 41st
// fails, as the kernel counts.
constexpr int LinksAtMost = 40;

std::string FdPath(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

// Where the folder open at `fd` stands by the kernel's own record of its path: from the
// process's root, " (deleted)" after a folder removed, from its own root on a card unmounted
// lazily. Asks its file system nothing. "" where the kernel cannot say (a path longer than
// a page).
std::string PathOf(int fd) {
  char path[PATH_MAX];
  const ssize_t n = readlink(FdPath(fd).c_str(), path, sizeof path);
  return n > 0 && n < static_cast<ssize_t>(sizeof path) ? std::string(path, static_cast<size_t>(n))
                                                        : std::string();
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ParentOf(const std::string& folder) {
  const size_t slash = folder.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

// Pushes the components of `path` so that the first is taken next; "." and empty ones name
// the folder they stand in.
void PushComponents(const std::string& path, std::vector<std::string>& pending) {
  std::vector<std::string> parts;
  size_t at = 0;
  while (at <= path.size()) {
    const size_t slash = std::min(path.find('/', at), path.size());
    if (slash > at && path.compare(at, slash - at, ".") != 0)
      parts.push_back(path.substr(at, slash - at));
    at = slash + 1;
  }
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) pending.push_back(*part);
}

// Whether the kernel refuses to follow the link `link` in folder `folder` (fs.protected_symlinks:
// a link in a sticky folder that anyone may write is followed only by its owner, or where the
// folder's owner owns it too). The setting is read as the kernel reads it, each time such a
// link is met: it may be changed while the process runs.
bool LinkRefused(const Record& folder, const Record& link) {
  if (link.owner == geteuid() || !(folder.mode & S_ISVTX) || !(folder.mode & S_IWOTH) ||
      link.owner == folder.owner)
    return false;
  const int error = errno;
  const Descriptor fd(open("/proc/sys/fs/protected_symlinks", O_RDONLY | O_CLOEXEC));
  char value = '0';
  const bool protects = fd.IsOpen() && read(fd.Get(), &value, 1) == 1 && value != '0';
  errno = error;
  return protects;
}

// Whether this user may look a name up in `folder`, by its mode, owner and group as the
// kernel records them: the owner's bits for its owner, the group's for a member, the others'
// else, and any folder for a process that may read and search every folder. (A folder's
// access list, which only its file system can tell, is not asked: where these bits say no,
// the look asks the card, which answers.)
bool MaySearch(const Record& folder) {
  __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct caps[_LINUX_CAPABILITY_U32S_3] = {};
  const int error = errno;
  const bool capable =
      syscall(SYS_capget, &header, caps) == 0 &&
      (caps[0].effective & (1u << CAP_DAC_READ_SEARCH | 1u << CAP_DAC_OVERRIDE)) != 0;
  errno = error;
  if (capable) return true;
  if (folder.owner == geteuid()) return folder.mode & S_IXUSR;
  bool member = folder.group == getegid();
  if (!member) {
    gid_t groups[NGROUPS_MAX];
    const int n = getgroups(NGROUPS_MAX, groups);
    member = n > 0 && std::find(groups, groups + n, folder.group) != groups + n;
    errno = error;
  }
  return folder.mode & (member ? S_IXGRP : S_IXOTH);
}

// Whether lookups may ask the kernel's caches alone (RESOLVE_CACHED, Linux 5.12 and later).
// Where they cannot, every lookup asks the file system, as on the kernels before.
bool CachedLookups() {
  static const bool Known = [] {
    const int error = errno;
    open_how how = {};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_CACHED;
    const Descriptor root(static_cast<int>(syscall(SYS_openat2, AT_FDCWD, "/", &how, sizeof how)));
    errno = error;
    return root.IsOpen();
  }();
  return Known;
}

// The one name `name` looked up in the folder open at `folder` (O_NOFOLLOW or O_DIRECTORY in
// `flags`), opened to read nothing: asking its file system, or where `ask` is false the
// kernel's caches alone, which fail with EAGAIN where the file system would have to be asked
// (a name not cached, a record to refresh, a right to be checked by the file system itself).
// A lookup from the caches alone also fails so while any process mounts or renames, on any
// file system (the walk cannot know that what it read stood still): asked again, it answers.
// A name the caches do not hold fails every time.
int LookUp(int folder, const char* name, int flags, bool ask) {
  if (ask || !CachedLookups()) return openat(folder, name, flags | O_PATH | O_CLOEXEC);
  open_how how = {};
  how.flags = static_cast<uint64_t>(flags | O_PATH | O_CLOEXEC);
  how.resolve = RESOLVE_CACHED;
  int fd = -1;
  for (int tries = 0; tries < 32; ++tries) {
    fd = static_cast<int>(syscall(SYS_openat2, folder, name, &how, sizeof how));
    if (fd >= 0 || errno != EAGAIN) break;
  }
  return fd;
}

// The working folder; where `ask` is false, opened without a lookup in it, so that its file
// system is not asked (a lookup of "." checks the right to search it, which a FUSE file
// system may have to ask its driver for).
Descriptor OpenWorkingFolder(bool ask) {
  Descriptor fd;
  if (!ask) fd = Descriptor(open("/proc/thread-self/cwd", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!fd.IsOpen()) fd = Descriptor(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  return fd;
}

// A stretch of the road on the card's own file system, as the take walked it: entered at a
// card folder with these names still to take, and left at the folder held, at the root
// after an absolute link, or out of the card's root through "..". Each folder of it is held
// by a descriptor that reads nothing (O_PATH), so that the look can tell from the kernel's
// records of their paths alone, never asking the card, that its names still lead the same
// way: each folder still stands under its name in the one before, no link of it was touched
// and nothing is mounted over any of them.
struct CardStep {
  Descriptor folder; // where the name was looked up
  Identity id;       // that folder
  std::string name;
  enum class Kind { Down, Up, Link } kind;
  Descriptor link; // a link's own, whose owner the kernel weighs (fs.protected_symlinks)
};
struct CardStretch {
  Identity entry;
  std::vector<std::string> pendingAtEntry;
  std::vector<CardStep> steps;
  // Left at the folder held; at the root after an absolute link; or through the last step's
  // name into `exitFolder`, a folder off the card (above its root, or a mount on it).
  enum class Exit { Held, Root, Off } exit = Exit::Held;
  Descriptor exitFolder;
  Identity exitId;
  std::vector<std::string> pendingAtExit;
  int links = 0; // the links it follows, which count towards the lookup's 40
};

// SDCARD's own entry, no link followed, as a walk met it: with no folder held, a line why
// there is no card is said only once it changed.
struct NameEntry {
  bool looked = false;
  int error = 0; // EAGAIN: the kernel's caches could not say
  Identity id;
  mode_t kind = 0;
  std::string text; // a link's
  bool operator==(const NameEntry&) const = default;
};

// Where a walk from SDCARD ended.
struct Road {
  // Unknown: at a name that only a file system the look may not ask could answer.
  enum class End { Folder, Card, Failed, Unknown };
  End end = End::Failed;
  int error = 0;                      // Failed: why; 0 where it met something that is not a folder
  Identity at;                        // Folder: that folder
  std::vector<CardStretch> stretches; // a take's: the road's stretches on the card
  std::vector<Mount> asked;           // a take's: the mounts whose names it asked, off the card
  NameEntry name;                     // SDCARD's own entry
  // A look that met the card's names where the take's stretch from there no longer leads
  // (the card changed them itself, which it answered), or where no stretch of the take
  // starts (`anotherWay`: the card answered nothing, so only the kernel's caches are asked).
  bool askedCard = false;
  bool anotherWay = false;
};

// The watch: an inotify instance, made at its first use and kept, and the mount table, of
// which the window's loop polls one descriptor and the look another: each descriptor is
// told a change once.
int Instance = -1;
bool InstanceTried = false;
Descriptor MountTable; // heard by the look
Descriptor LoopTable;  // in Events, for a window's loop
ino_t TableSpace = 0;  // the mount namespace both were opened in
Descriptor Events;     // the instance and LoopTable at once, for a window's event loop

// One folder watched, and what of it concerns the road: the names looked up in it (a name
// made, removed, moved there or changed may lead elsewhere) and the folder itself. An entry
// lives as long as the kernel's watch: one the kernel ended (the folder removed or unmounted)
// goes, so that a folder made again under the same inode number is watched anew.
struct Watched {
  int wd = -1;
  Identity id;
  uint32_t mask = 0;
  std::vector<std::string> names; // by the last walk of the road outside the card
  std::vector<std::string> card;  // by the take's stretches on the card: kept until let go
  std::vector<std::string> links; // the card's links on the road, which the card only can read
  bool road = false;              // on the road as last walked
  bool held = false;              // the folder held
  bool touched = false;           // a link of `links` made, removed or moved since the take
  // Not known to stand since the queue overflowed, which may have lost the kernel's word
  // that it ended: the next walk that may watch the folder asks for it again.
  bool doubted = false;
};
std::vector<Watched> Watches;
std::vector<Identity> Unwatchable; // folders the watch may not hear, noted once
bool RoadPartial = false;          // a folder of the road as last walked cannot be watched
bool CardPartial = false; // nor one of the take's stretches on the card, or the folder held
bool Hinted = false;      // the watch heard something that may change the road
bool TableHinted = false; // the mount table changed
// Of the hints, a change that a file system of the road made itself (a name of it made,
// removed, moved or changed): that file system answers.
bool Answered = false;

// The folder held and its road, as they were at the take.
int HeldFd = -1;
Identity HeldCard;
Road Taken;
bool Stale = false; // the road already named another folder when it was taken
// With no folder held: the road is to be walked, and so watched, before the watch can say
// anything of it (at start, and after a let-go).
bool Rewalk = true;
Mount LastCard; // the card last held
// The mounts whose names the last take asked, off the card: a look asks those file systems
// and the working folder's own; any other only through the kernel's caches.
std::vector<Mount> AskedMounts;
NameEntry LastName;
// Where the road led when the line why there is no card was said: the line goes between
// card accesses only once the road leads to another folder.
struct RoadEnd {
  Road::End end = Road::End::Unknown;
  Identity at;
};
RoadEnd SaidAt;

int Instantiate() {
  if (!InstanceTried) {
    InstanceTried = true;
    const int error = errno;
    Instance = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    errno = error;
  }
  return Instance;
}

constexpr uint32_t FolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                  IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr uint32_t SelfEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

Watched* WatchOf(const Identity& id) {
  for (Watched& w : Watches)
    if (w.id.dev == id.dev && w.id.ino == id.ino) return &w;
  return nullptr;
}

// The folder open at `fd` watched for `mask`, through its descriptor; nullptr where it
// cannot be. A folder watched for it already, or that this user may not watch (noted once),
// is not asked again; nor, where `ask` is false, one not watched yet: adding a watch checks
// the right to read the folder, which a FUSE file system may have to ask its driver for.
Watched* Watch(int fd, const Identity& id, uint32_t mask, bool ask = true) {
  Watched* w = WatchOf(id);
  if (w && (w->mask & mask) == mask && (!w->doubted || !ask)) return w;
  if (!ask || Instance < 0 ||
      std::find(Unwatchable.begin(), Unwatchable.end(), id) != Unwatchable.end())
    return nullptr;
  const int error = errno;
  const int wd = inotify_add_watch(Instance, FdPath(fd).c_str(), mask | IN_MASK_ADD);
  errno = error;
  if (wd < 0) {
    Unwatchable.push_back(id);
    return nullptr;
  }
  if (w && w->wd != wd) {
    // The watch doubted had ended: this is a new one, of the folder standing now.
    w->wd = wd;
    w->mask = 0;
  }
  if (!w)
    for (Watched& each : Watches)
      if (each.wd == wd) w = &each; // the same folder through another mount
  if (!w) {
    Watches.push_back(Watched{});
    w = &Watches.back();
    w->wd = wd;
    w->id = id;
  }
  w->mask |= mask;
  w->doubted = false;
  return w;
}

// A folder of the road outside the card, open at `fd`, where the walk looks up `name`;
// `ask`: its file system may be asked, a watch added.
void OnTheRoad(int fd, const Identity& id, const std::string& name, bool ask) {
  Watched* w = Watch(fd, id, FolderEvents, ask);
  if (!w) {
    RoadPartial = true;
    return;
  }
  w->road = true;
  if (std::find(w->names.begin(), w->names.end(), name) == w->names.end()) w->names.push_back(name);
}

// A folder of a stretch on the card, as the take walks it: heard until the card is let go.
Watched* OnTheCard(int fd, const Identity& id, const std::string& name) {
  Watched* w = Watch(fd, id, FolderEvents);
  if (!w) {
    CardPartial = true;
    return nullptr;
  }
  w->card.push_back(name);
  return w;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// What the watch said since it was last read: only what could change the road is a hint
// (a name of the road made, removed, moved or changed, a folder of it moved, removed or
// changed itself, a watch the kernel ended, an overflow, the mount table).
void Hear() {
  const int error = errno;
  // Only what stood in the queue as the look began: names churned meanwhile, faster than
  // they can be read, are the next look's, and hold up none.
  int queued = 0;
  if (Instance >= 0 && ioctl(Instance, FIONREAD, &queued) != 0) queued = 1;
  if (queued > 0) {
    alignas(inotify_event) static char events[65536];
    for (ssize_t left = queued; left > 0;) {
      const ssize_t n = read(Instance, events, sizeof events);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      left -= n;
      for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        if (event->mask & IN_Q_OVERFLOW) {
          Hinted = true;
          for (Watched& w : Watches) w.doubted = true;
          continue;
        }
        const auto w = std::find_if(Watches.begin(), Watches.end(),
                                    [&](const Watched& each) { return each.wd == event->wd; });
        if (w == Watches.end()) continue; // a watch given up since
        if (event->mask & IN_IGNORED) {
          // The kernel ended the watch: its folder is heard no more, and the next walk
          // watches whatever folder stands on the road then.
          Hinted = true;
          if (w->held || !w->card.empty()) CardPartial = true;
          Watches.erase(w);
          continue;
        }
        if (event->len == 0 || (event->mask & IN_UNMOUNT)) {
          Hinted = true; // the folder itself
          if (!(event->mask & IN_UNMOUNT)) Answered = true;
          continue;
        }
        const std::string name(event->name, strnlen(event->name, event->len));
        if (Has(w->links, name)) w->touched = true;
        if (Has(w->names, name) || Has(w->card, name)) Hinted = Answered = true;
      }
    }
  }
  // The mount table says a change once to each descriptor that polls it.
  pollfd table = {MountTable.Get(), POLLPRI, 0};
  if (MountTable.IsOpen() && poll(&table, 1, 0) > 0 && (table.revents & (POLLPRI | POLLERR)))
    TableHinted = true;
  errno = error;
}

// Whether the watch hears every change of the road: else the look walks every time.
bool HearsAll() {
  return Instance >= 0 && !RoadPartial && !CardPartial && MountTable.IsOpen();
}

// The mount table of the namespace the process is in now: one that entered another since
// the table was opened hears that one's mounts.
void OpenMountTable() {
  const int error = errno;
  struct stat space;
  if (stat("/proc/self/ns/mnt", &space) != 0) space.st_ino = 0;
  if (!MountTable.IsOpen() || space.st_ino != TableSpace) {
    if (Events.IsOpen() && LoopTable.IsOpen())
      epoll_ctl(Events.Get(), EPOLL_CTL_DEL, LoopTable.Get(), nullptr);
    MountTable = Descriptor(open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
    LoopTable = Descriptor(open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
    TableSpace = space.st_ino;
    epoll_event table = {EPOLLPRI, {}};
    if (Events.IsOpen() && LoopTable.IsOpen())
      epoll_ctl(Events.Get(), EPOLL_CTL_ADD, LoopTable.Get(), &table);
  }
  errno = error;
}

// One mount of the table: its number, its parent's, and where it stands.
struct MountLine {
  uint64_t id = 0, parent = 0;
  std::string point;
  std::string type; // the file system's
};

// A field of the mount table with its escapes (\040 for a blank, ...) undone.
std::string Unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    const auto octal = [&](size_t at) { return field[at] >= '0' && field[at] <= '7'; };
    if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                               (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// The mounts of the namespace as the kernel lists them; false where it cannot be read.
bool ReadMounts(std::vector<MountLine>& mounts) {
  const Descriptor fd(open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
  if (!fd.IsOpen()) return false;
  std::string text;
  char bytes[16384];
  for (;;) {
    const ssize_t n = read(fd.Get(), bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    text.append(bytes, static_cast<size_t>(n));
  }
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    std::vector<std::string> fields;
    for (size_t f = at; f < end && fields.size() < 5;) {
      const size_t blank = std::min(text.find(' ', f), end);
      fields.push_back(text.substr(f, blank - f));
      f = blank + 1;
    }
    // The file system's type follows the optional fields, after " - ".
    const size_t dash = text.find(" - ", at);
    std::string type;
    if (dash < end) {
      const size_t from = dash + 3;
      type = text.substr(from, std::min(text.find(' ', from), end) - from);
    }
    if (fields.size() == 5)
      mounts.push_back({std::strtoull(fields[0].c_str(), nullptr, 10),
                        std::strtoull(fields[1].c_str(), nullptr, 10), Unescape(fields[4]),
                        std::move(type)});
    at = end + 1;
  }
  return true;
}

// Whether the file system mounted as `mount` keeps its links' texts with a driver of its
// own, which reading one asks: a FUSE driver, a server. Where the table cannot say, it may.
bool LinksAskTheDriver(uint64_t mount) {
  std::vector<MountLine> mounts;
  if (!ReadMounts(mounts)) return true;
  for (const MountLine& m : mounts) {
    if (m.id != mount) continue;
    const std::string_view type = m.type;
    static constexpr std::string_view Served[] = {"nfs", "nfs4", "cifs", "smb3",
                                                  "9p",  "ceph", "afs",  "virtiofs"};
    return type == "fuse" || type == "fuseblk" || type.starts_with("fuse.") ||
           std::find(std::begin(Served), std::end(Served), type) != std::end(Served);
  }
  return true;
}

// Whether the stretch `s` still leads as it did at the take, for this user, by the kernel's
// records alone: each folder under its name in the one before (or above it, for ".."), where
// it leaves the card too, no link of it touched, nothing mounted over any folder of it, each
// folder one this user may still search, and no link of it one the kernel now refuses.
bool StillLeads(const CardStretch& s, const std::vector<MountLine>& mounts) {
  std::vector<std::pair<Identity, std::string>> folders; // each folder and where it stands
  for (size_t i = 0; i < s.steps.size(); ++i) {
    const CardStep& step = s.steps[i];
    const std::string at = PathOf(step.folder.Get());
    if (at.empty()) return false;
    Record folder;
    if (!Look(step.folder.Get(), folder) || !MaySearch(folder)) return false;
    folders.emplace_back(step.id, at);
    if (step.kind == CardStep::Kind::Link) {
      const Watched* w = WatchOf(step.id);
      // The link still under its name there, as the kernel records it, whatever the watch
      // heard (a queue that overflowed lost what it said).
      Record link;
      if (!w || w->touched || PathOf(step.link.Get()) != Join(at, step.name) ||
          !Look(step.link.Get(), link) || LinkRefused(folder, link))
        return false;
      continue;
    }
    const bool last = i + 1 == s.steps.size();
    int next = -1;
    Identity nextId;
    if (!last) {
      next = s.steps[i + 1].folder.Get();
      nextId = s.steps[i + 1].id;
    } else if (s.exit == CardStretch::Exit::Held) {
      next = HeldFd;
      nextId = HeldCard;
    } else if (s.exit == CardStretch::Exit::Off) {
      next = s.exitFolder.Get();
      nextId = s.exitId;
    }
    if (next < 0) return false;
    const std::string nextAt = PathOf(next);
    if (nextAt.empty() ||
        nextAt != (step.kind == CardStep::Kind::Down ? Join(at, step.name) : ParentOf(at)))
      return false;
    if (last) folders.emplace_back(nextId, nextAt);
  }
  for (const auto& [id, at] : folders)
    for (const MountLine& m : mounts)
      if (m.parent == id.mount && m.point == at) return false;
  return true;
}

// A take asks every name, and keeps the road's stretches on the card; a count asks them too,
// for the links alone. A look takes each stretch as the take kept it; elsewhere it asks the
// file systems the take asked and the working folder's own, and any other only through the
// kernel's caches, never the file system: a road now into another card, or into the card's
// names by a way that no stretch of the take starts from (a link outside made to lead into
// another folder of the card). With no card held, a look stops at the card last held.
enum class Mode { Take, Look, LookOutside, Count };

// Walks SDCARD's names from the working folder, links followed, as the kernel does: each
// name looked up in the folder before through its descriptor, so that the working folder's
// own path, and the folders above it, are never asked. Each folder of the road outside the
// card is heard (OnTheRoad). `card`: the mount of the card, whose own names the walk does
// not ask unless the working folder is on it too (none known: no number); where it is, and
// no card is held, the look asks them only where `answered` (the watch heard that file
// system make a change of the road). A take asks them all, and keeps the road's stretches on the
// card; a look takes each stretch as the take kept it, where the kernel's records say that it still
// leads as it did, and else ends at it.
Road Walk(const Mount& card, Mode mode, bool answered) {
  const int error = errno;
  Road road;
  const auto failed = [&](int why) {
    road.end = Road::End::Failed;
    road.error = why;
    errno = error;
    return std::move(road);
  };
  // A lookup that failed: where only the kernel's caches were asked, EAGAIN says that they
  // could not answer, and the road is not known.
  const auto lost = [&](bool ask) {
    if (ask || errno != EAGAIN) return failed(errno);
    road.end = Road::End::Unknown;
    road.error = EAGAIN;
    errno = error;
    return std::move(road);
  };
  Record at;
  if (!Look(AT_FDCWD, at)) return failed(errno);
  const Mount working = at.id.Where();
  const bool cardIsHere = card.Known() && working == card;
  Descriptor here = OpenWorkingFolder(!cardIsHere || mode != Mode::LookOutside || answered);
  if (!here.IsOpen()) return failed(errno);
  const auto onCard = [&] { return card.Known() && !cardIsHere && at.id.Where() == card; };
  // Whether the walk may ask the file system of the folder it stands in.
  const auto mayAsk = [&] {
    if (mode == Mode::Take || mode == Mode::Count) return true;
    if (card.Known() && at.id.Where() == card)
      return cardIsHere ? mode == Mode::Look || answered : road.askedCard && !road.anotherWay;
    return at.id.Where() == working ||
           std::find(AskedMounts.begin(), AskedMounts.end(), at.id.Where()) != AskedMounts.end();
  };
  // A take notes the file systems off the card whose names it asks.
  const auto asking = [&] {
    if (mode == Mode::Take &&
        std::find(road.asked.begin(), road.asked.end(), at.id.Where()) == road.asked.end())
      road.asked.push_back(at.id.Where());
  };
  const auto enter = [&](int fd) {
    here = Descriptor(fd);
    return here.IsOpen() && Look(here.Get(), at);
  };
  std::vector<std::string> pending{"SDCARD"};
  std::vector<MountLine> mounts;
  bool mountsRead = false;
  CardStretch* taking = nullptr;
  int links = 0;
  while (!pending.empty()) {
    if (pending.back() == ".." && at.mountRoot) {
      // Above the root of a mount: where that leads is the mount table's, which the kernel
      // answers itself (a card's own file system is not asked, nor can its names change it).
      if (taking) {
        taking->exit = CardStretch::Exit::Off;
        taking->exitFolder = Descriptor(fcntl(here.Get(), F_DUPFD_CLOEXEC, 0));
        taking->exitId = at.id;
        taking->pendingAtExit = pending;
        taking = nullptr;
      }
      pending.pop_back();
      const bool ask = mayAsk();
      // The right to search this folder decides the lookup all the same: it is heard as any
      // folder of the road is (a card's by the take's watch).
      if (mode == Mode::Take && onCard()) {
        OnTheCard(here.Get(), at.id, "..");
      } else if (mode != Mode::Count && !onCard()) {
        OnTheRoad(here.Get(), at.id, "..", ask);
        asking();
      }
      const int up = LookUp(here.Get(), "..", O_DIRECTORY, ask);
      if (up < 0) return lost(ask);
      if (!enter(up)) return failed(errno);
      continue;
    }
    if ((mode == Mode::Look || mode == Mode::LookOutside) && onCard() && !road.askedCard) {
      // The card's own names: the take's stretch from here, where it still leads. A stretch
      // leads from where it is entered, with the names still to take, the same way every
      // time: the road may reach it by another way than at the take.
      if (!mountsRead && !ReadMounts(mounts)) break;
      mountsRead = true;
      const auto s =
          std::find_if(Taken.stretches.begin(), Taken.stretches.end(), [&](const CardStretch& s) {
            return s.entry == at.id && s.pendingAtEntry == pending;
          });
      if (s == Taken.stretches.end() || !StillLeads(*s, mounts)) {
        // Another way into the card's names, or the card changed them itself (which it
        // answered): from here on they are asked, as a take asks them, or by another way only
        // of the kernel's caches.
        if (mode == Mode::LookOutside) break;
        road.askedCard = true;
        road.anotherWay = s == Taken.stretches.end();
      } else {
        links += s->links;
        if (links > LinksAtMost) return failed(ELOOP);
        if (s->exit == CardStretch::Exit::Held) {
          road.end = Road::End::Folder;
          road.at = HeldCard;
          errno = error;
          return road;
        }
        pending = s->pendingAtExit;
        if (!enter(s->exit == CardStretch::Exit::Root
                       ? open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                       : fcntl(s->exitFolder.Get(), F_DUPFD_CLOEXEC, 0)))
          return failed(errno);
        continue;
      }
    }
    if (mode == Mode::Take && onCard() && !taking) {
      road.stretches.push_back(
          CardStretch{at.id, pending, {}, CardStretch::Exit::Held, {}, {}, {}, 0});
      taking = &road.stretches.back();
    }
    const bool first = road.name.looked == false; // SDCARD's own entry
    std::string name = std::move(pending.back());
    pending.pop_back();
    const bool ask = mayAsk();
    Watched* cardFolder = nullptr;
    if (taking) {
      Descriptor copy(fcntl(here.Get(), F_DUPFD_CLOEXEC, 0));
      if (!copy.IsOpen()) return failed(errno);
      taking->steps.push_back(CardStep{std::move(copy), at.id, name, CardStep::Kind::Down, {}});
      cardFolder = OnTheCard(here.Get(), at.id, name);
    } else if (mode != Mode::Count) {
      OnTheRoad(here.Get(), at.id, name, ask);
      asking();
    }
    road.name.looked = true;
    Descriptor next;
    if (name == "..") {
      if (taking) taking->steps.back().kind = CardStep::Kind::Up;
      next = Descriptor(LookUp(here.Get(), "..", O_DIRECTORY, ask));
      if (!next.IsOpen()) return lost(ask);
      if (!enter(next.Release())) return failed(errno);
    } else {
      next = Descriptor(LookUp(here.Get(), name.c_str(), O_NOFOLLOW, ask));
      Record found;
      if (!next.IsOpen()) {
        if (first) road.name.error = errno;
        return lost(ask);
      }
      if (!Look(next.Get(), found)) return failed(errno);
      if (first) {
        road.name.kind = found.Kind();
        if (found.Kind() != S_IFLNK) road.name.id = found.id; // a link is known by its text
      }
      if (found.Kind() == S_IFLNK) {
        if (++links > LinksAtMost) return failed(ELOOP);
        if (LinkRefused(at, found)) return failed(EACCES);
        if (!ask && LinksAskTheDriver(at.id.mount)) {
          errno = EAGAIN;
          return lost(ask);
        }
        char text[PATH_MAX];
        const ssize_t n = readlinkat(next.Get(), "", text, sizeof text);
        if (n < 0) return failed(errno);
        if (n == 0) return failed(ENOENT);
        const std::string target(text, static_cast<size_t>(n));
        if (first) road.name.text = target;
        if (taking) {
          ++taking->links;
          taking->steps.back().kind = CardStep::Kind::Link;
          taking->steps.back().link = std::move(next);
          if (cardFolder) cardFolder->links.push_back(name);
        }
        PushComponents(target, pending);
        if (target.starts_with('/') && !enter(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)))
          return failed(errno);
      } else if (found.Kind() == S_IFDIR) {
        here = std::move(next);
        at = found;
      } else {
        return failed(pending.empty() ? 0 : ENOTDIR);
      }
    }
    if (taking && !onCard()) {
      // Off the card again: at the root after an absolute link, or through a name into a
      // folder off it.
      if (taking->steps.back().kind == CardStep::Kind::Link) {
        taking->exit = CardStretch::Exit::Root;
      } else {
        taking->exit = CardStretch::Exit::Off;
        taking->exitFolder = Descriptor(fcntl(here.Get(), F_DUPFD_CLOEXEC, 0));
        taking->exitId = at.id;
        if (!taking->exitFolder.IsOpen()) return failed(errno);
      }
      taking->pendingAtExit = pending;
      taking = nullptr;
    }
  }
  if (!pending.empty()) {
    road.end = Road::End::Card; // the card's own names: what they name is the card's to say
    errno = error;
    return road;
  }
  road.end = Road::End::Folder;
  road.at = at.id;
  errno = error;
  return road;
}

// A walk that rebuilds what the watch hears of the road outside the card: the names of each
// folder as this walk looked them up; a folder it no longer passes is heard no more.
Road WalkAndHear(const Mount& card, Mode mode, bool answered) {
  for (Watched& w : Watches) {
    w.names.clear();
    w.road = false;
  }
  RoadPartial = false;
  Instantiate();
  Road road = Walk(card, mode, answered);
  for (Watched& w : Watches)
    if (!w.road && !w.held && w.card.empty()) {
      inotify_rm_watch(Instance, w.wd);
      w.wd = -1;
    }
  std::erase_if(Watches, [](const Watched& w) { return w.wd < 0; });
  return road;
}

// The road walked whole, the card's names too, and its stretches on the card kept and heard.
void TakeRoad() {
  for (Watched& w : Watches) {
    w.card.clear();
    w.links.clear();
    w.touched = false;
  }
  CardPartial = false;
  Taken = WalkAndHear(HeldCard.Where(), Mode::Take, true);
  AskedMounts = Taken.asked;
  // Named anew between the open and this walk: the first look lets it go.
  Stale = Taken.end != Road::End::Folder || !(Taken.at == HeldCard);
  if (Stale) Hinted = true;
  Watched* held = WatchOf(HeldCard);
  if (!held || !held->held) CardPartial = true;
}

// Whether the road now leads to a folder other than where it led when the line why there is
// no card was said.
bool LeadsElsewhere(const Road& road) {
  return road.end == Road::End::Folder &&
         (SaidAt.end != Road::End::Folder || !(SaidAt.at == road.at));
}

// Stops watching every folder: the watch as a process that never watched.
void UnwatchAll() {
  for (const Watched& w : Watches) inotify_rm_watch(Instance, w.wd);
  Watches.clear();
  Unwatchable.clear();
  Hear(); // the ends of the watches, which their removal itself says
  Hinted = TableHinted = Answered = RoadPartial = CardPartial = false;
}

} // namespace

void WatchCardRoad(int folder) {
  UnwatchCardRoad();
  const int error = errno;
  Record held;
  if (!Look(folder, held)) {
    errno = error;
    return;
  }
  HeldFd = folder;
  HeldCard = held.id;
  Rewalk = false;
  Instantiate();
  OpenMountTable(); // before the walk: a mount after it is heard
  // The folder held itself, through its descriptor, whatever its names do.
  if (Watched* w = Watch(folder, HeldCard, SelfEvents)) w->held = true;
  TakeRoad();
  LastName = Taken.name;
  TableHinted = false;
  errno = error;
}

void UnwatchCardRoad() {
  const int error = errno;
  // The watches of the road's folders stay, as the road does: the card's own and the
  // folder's go with the folder.
  for (Watched& w : Watches) {
    w.card.clear();
    w.links.clear();
    w.touched = w.held = false;
    if (!w.road) {
      inotify_rm_watch(Instance, w.wd);
      w.wd = -1;
    }
  }
  std::erase_if(Watches, [](const Watched& w) { return w.wd < 0; });
  Unwatchable.clear();
  Hear(); // the ends of the watches, which their removal itself says
  Taken = Road{};
  Stale = Hinted = TableHinted = Answered = CardPartial = false;
  if (HeldFd >= 0) LastCard = HeldCard.Where();
  HeldFd = -1;
  HeldCard = Identity{};
  Rewalk = true;
  errno = error;
}

CardRoadLook LookAtCardRoad() {
  Hear();
  const bool answered = Answered;
  if (HeldFd < 0) {
    // No folder held: only whether SDCARD now names a folder, for the line. The card last
    // held is asked nothing, nor the working folder where that is on it (but where the watch
    // heard that file system change a name of the road, which it answered): there only the
    // kernel's caches are.
    const bool walk = Hinted || TableHinted || Rewalk || !HearsAll();
    Hinted = TableHinted = Answered = false;
    if (!walk) return {true, false, 0, false, false};
    Rewalk = false;
    const Road road = WalkAndHear(LastCard, Mode::LookOutside, answered);
    const bool changed = LastName.looked && !(road.name == LastName);
    LastName = road.name;
    return {false, changed && road.end == Road::End::Failed, road.error, false,
            LeadsElsewhere(road)};
  }
  if (!Hinted && !TableHinted && HearsAll()) return {true, false, 0, false, false};
  Hinted = TableHinted = Answered = false;
  const Road now = WalkAndHear(HeldCard.Where(), Mode::Look, answered);
  const bool kept = !Stale && now.end == Road::End::Folder && now.at == HeldCard;
  // Kept by a way into the card's names that the take did not walk: that way is the one to
  // hear from now on.
  if (kept && now.askedCard) TakeRoad();
  return {kept, !kept && now.end == Road::End::Failed, now.error,
          !kept && now.end == Road::End::Card, !kept && now.end == Road::End::Folder};
}

void NoteRoadWhereNoCardIsSaid(bool answers) {
  if (HeldFd >= 0) return;
  const Road road = WalkAndHear(LastCard, Mode::LookOutside, answers);
  SaidAt = {road.end, road.at};
  LastName = road.name;
  Rewalk = false;
}

bool CardRoadHasTooManyLinks() {
  const Road road = Walk(Mount{}, Mode::Count, true);
  return road.end == Road::End::Failed && road.error == ELOOP;
}

void ForgetCardName() {
  UnwatchAll();
  LastName = NameEntry{};
  LastCard = Mount{};
  AskedMounts.clear();
  SaidAt = RoadEnd{};
  Rewalk = true;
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
                            (LoopTable.IsOpen() &&
                             epoll_ctl(Events.Get(), EPOLL_CTL_ADD, LoopTable.Get(), &table) != 0)))
      Events.Close();
    errno = error;
  }
  return Events.IsOpen() ? Events.Get() : -1;
}

void ReadCardWatch() {
  // The loop's poll took the notice of its own descriptor of the mount table, and one more
  // poll takes what came since, so that it is quiet: the look hears the table on its own.
  const int error = errno;
  pollfd table = {LoopTable.Get(), POLLPRI, 0};
  if (LoopTable.IsOpen()) poll(&table, 1, 0);
  errno = error;
  Hear();
}
