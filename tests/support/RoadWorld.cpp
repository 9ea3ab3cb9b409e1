// The world of roads to cards in readers, and the changes made to it.
#include "support/RoadWorld.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/openat2.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

#include "support/AnotherUser.h"
#include "support/ReaderRoads.h"

namespace fs = std::filesystem;

namespace {

// A card's size: room for two copies of the sample card's files.
constexpr const char* CardSize = "size=2m";
// Mounts standing at once, at most: the world stays small.
constexpr size_t MountsAtMost = 12;
// More links than the kernel follows in one walk: the world's own walk stops there too.
constexpr int WalkLinksAtMost = 41;
// The files of the sample card that GOTO/NEAREST holds open.
const char* const CardFiles[] = {"NAVIDATA.NVB", "WAYPOINT.NVB"};
// The disk: ext4 of one block group (8,192 blocks of 1 KiB), whose folders are given the
// lowest inode number free, so that a folder removed and made again gets its own back.
const CardFileSystem DiskFileSystem = {.name = "ext4",
                                       .mkfs = {"mkfs.ext4", "-q", "-b", "1024"},
                                       .megabytes = 8,
                                       .kernelType = "ext4"};
// A user that is neither root nor the driver's, and the group the driver's user is in
// besides its own: ids with no names.
constexpr uid_t Stranger = 4242;
constexpr gid_t OtherGroupId = 4243;
// Names in a folder removed and made again, at most: the world's folders hold a few.
constexpr int RemadeAtMost = 64;

// How a call went, for the log: at once after it, while errno is its own.
std::string Outcome(bool done) {
  return done ? "done" : std::string("refused (") + std::strerror(errno) + ")";
}

std::string FdPath(int fd) {
  return "/proc/self/fd/" + std::to_string(fd);
}

// Where a descriptor stands, by the kernel's record of its path.
std::string PathOf(int fd) {
  char path[PATH_MAX];
  const ssize_t n = readlink(FdPath(fd).c_str(), path, sizeof path);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

Descriptor OpenFolder(int folder, const std::string& name) {
  return Descriptor(openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

Descriptor Duplicate(int fd) {
  return Descriptor(fcntl(fd, F_DUPFD_CLOEXEC, 0));
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The mount a descriptor is reached through, and its device; 0 where the kernel says none.
uint64_t MountOf(int fd, dev_t& dev) {
  struct statx st;
  if (statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_MNT_ID, &st) != 0) return 0;
  dev = makedev(st.stx_dev_major, st.stx_dev_minor);
  return (st.stx_mask & STATX_MNT_ID) ? st.stx_mnt_id : 0;
}

// Whether a file system is mounted on `name` in `folder`: a folder that cannot be moved.
bool MountedOn(int folder, const std::string& name) {
  const Descriptor at(openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  dev_t dev = 0;
  return at.IsOpen() && MountOf(at.Get(), dev) != MountOf(folder, dev);
}

// The names in `folder` that are folders themselves, sorted: a listing's own order is the
// file system's, and a round must make the same changes on every machine.
std::vector<std::string> FoldersIn(int folder) {
  std::vector<std::string> names;
  const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return names;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat st;
    // Names with a leading dot are the world's own (the disk's numbers), off every road.
    if (!name.starts_with('.') &&
        fstatat(dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode))
      names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::istringstream in(path);
  for (std::string part; std::getline(in, part, '/');)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// A mount of this namespace, as /proc/self/mountinfo lists it.
struct MountLine {
  uint64_t id, parent;
  dev_t dev;
  std::string point;
};

std::vector<MountLine> MountTable() {
  std::vector<MountLine> table;
  std::ifstream in("/proc/self/mountinfo");
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    MountLine mount{};
    std::string devices, root, point;
    if (!(fields >> mount.id >> mount.parent >> devices >> root >> point)) continue;
    unsigned major = 0, minor = 0;
    if (std::sscanf(devices.c_str(), "%u:%u", &major, &minor) == 2)
      mount.dev = makedev(major, minor);
    // Blanks and backslashes stand as octal escapes.
    for (size_t i = 0; i < point.size(); ++i) {
      if (point[i] == '\\' && i + 3 < point.size()) {
        mount.point += static_cast<char>(std::stoi(point.substr(i + 1, 3), nullptr, 8));
        i += 3;
      } else {
        mount.point += point[i];
      }
    }
    table.push_back(std::move(mount));
  }
  return table;
}

// One of `count` things, by the generator.
size_t Pick(std::mt19937& random, size_t count) {
  return static_cast<size_t>(random() % count);
}

// `path` with "." or an empty component put in after one of its slashes.
std::string WithDots(const std::string& path, std::mt19937& random, const char* put) {
  std::vector<size_t> slashes;
  for (size_t i = 0; i < path.size(); ++i)
    if (path[i] == '/') slashes.push_back(i);
  if (slashes.empty()) return std::string(put) + "/" + path;
  const size_t at = slashes[Pick(random, slashes.size())];
  return path.substr(0, at + 1) + put + "/" + path.substr(at + 1);
}

// `path` with a walk into one of its folders and back out by ".." put in before it goes on
// into that folder again ("a/B/CARD" as "a/B/../B/CARD"): never its last name, which may be
// a link, whose ".." is the folder above the link's target.
std::string WithDotDot(const std::string& path, std::mt19937& random) {
  const std::vector<std::string> parts = Components(path);
  std::vector<size_t> names;
  for (size_t i = 0; i + 1 < parts.size(); ++i)
    if (parts[i] != "." && parts[i] != "..") names.push_back(i);
  if (names.empty()) return path;
  const size_t at = names[Pick(random, names.size())];
  std::string walked = path.starts_with('/') ? "" : ".";
  for (size_t i = 0; i < parts.size(); ++i) {
    walked += "/" + parts[i];
    if (i == at) walked += "/../" + parts[i];
  }
  return path.starts_with('/') ? walked : walked.substr(2);
}

// The text of a link standing in `folder` that names `target` (an absolute path), in one
// of the forms a user types: absolute or relative, with a trailing slash, "./", "//" or a
// walk out of a folder and back by "..".
std::string TextFor(const std::string& target, const std::string& folder, std::mt19937& random) {
  std::string relative = fs::path(target).lexically_relative(folder).string();
  if (relative.empty()) relative = target;
  switch (random() % 10) {
  case 8:
    return WithDotDot(target, random);
  case 9:
    return WithDotDot(relative, random);
  case 0:
    return target;
  case 1:
    return target + "/";
  case 2:
    return WithDots(target, random, ".");
  case 3:
    return WithDots(target, random, "");
  case 4:
    return relative;
  case 5:
    return relative + "/";
  case 6:
    return "./" + relative;
  default:
    return WithDots(relative, random, ".");
  }
}

// How many links to make SDCARD's road of: mostly a few; now and then about as many as the
// kernel follows in one walk (40), that many, or one more.
int LinksToMake(std::mt19937& random) {
  if (random() % 8 == 0) return 39 + static_cast<int>(random() % 3);
  return 1 + static_cast<int>(random() % 3);
}

// Where a folder's files are, as RoadWorld::Mount counts them.
int FilesAt(const std::string& folder) {
  struct stat st;
  return (lstat((folder + "/WAYPOINT.NVB").c_str(), &st) == 0 ? 1 : 0) |
         (lstat((folder + "/CARD").c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 2 : 0);
}

// A name in a folder as it stood, to be made again: a link with its text, a file with its
// bytes, a folder with what it holds, each with its rights.
struct Entry {
  std::string name;
  struct stat st;
  std::string text; // a link's target, a file's bytes
  std::vector<Entry> held;
};

// What `folder` holds, each name found through its descriptor; false where it holds more
// than `left` names, or something else than links, files and folders.
bool Describe(int folder, std::vector<Entry>& entries, int& left) {
  const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!dir) {
    if (fd >= 0) close(fd);
    return false;
  }
  bool whole = true;
  while (const dirent* each = readdir(dir)) {
    Entry entry;
    entry.name = each->d_name;
    if (entry.name == "." || entry.name == "..") continue;
    if (--left < 0 || fstatat(dirfd(dir), each->d_name, &entry.st, AT_SYMLINK_NOFOLLOW) != 0) {
      whole = false;
      break;
    }
    if (S_ISLNK(entry.st.st_mode)) {
      char text[PATH_MAX];
      const ssize_t n = readlinkat(dirfd(dir), each->d_name, text, sizeof text);
      whole = n >= 0;
      if (whole) entry.text.assign(text, static_cast<size_t>(n));
    } else if (S_ISREG(entry.st.st_mode)) {
      const int file = openat(dirfd(dir), each->d_name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      char bytes[65536];
      for (ssize_t n; file >= 0 && (n = read(file, bytes, sizeof bytes)) > 0;)
        entry.text.append(bytes, static_cast<size_t>(n));
      whole = file >= 0;
      if (file >= 0) close(file);
    } else if (S_ISDIR(entry.st.st_mode)) {
      const Descriptor inside(
          openat(dirfd(dir), each->d_name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      whole = inside.IsOpen() && Describe(inside.Get(), entry.held, left);
    } else {
      whole = false;
    }
    if (!whole) break;
    entries.push_back(std::move(entry));
  }
  closedir(dir);
  return whole;
}

// What `folder` holds, removed (rm -r's order: what a folder holds before the folder).
void RemoveAll(int folder, const std::vector<Entry>& entries) {
  for (const Entry& entry : entries) {
    if (S_ISDIR(entry.st.st_mode)) {
      const Descriptor inside(
          openat(folder, entry.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (inside.IsOpen()) RemoveAll(inside.Get(), entry.held);
      unlinkat(folder, entry.name.c_str(), AT_REMOVEDIR);
    } else {
      unlinkat(folder, entry.name.c_str(), 0);
    }
  }
}

// `entries` made again in `folder` as they stood; how many names were made.
int MakeAgain(int folder, const std::vector<Entry>& entries) {
  int made = 0;
  for (const Entry& entry : entries) {
    const char* name = entry.name.c_str();
    bool done = false;
    if (S_ISLNK(entry.st.st_mode)) {
      done = symlinkat(entry.text.c_str(), folder, name) == 0;
    } else if (S_ISREG(entry.st.st_mode)) {
      const int file = openat(folder, name, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
      done = file >= 0 && write(file, entry.text.data(), entry.text.size()) ==
                              static_cast<ssize_t>(entry.text.size());
      if (file >= 0) close(file);
    } else if (mkdirat(folder, name, 0700) == 0) {
      const Descriptor inside(openat(folder, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      done = inside.IsOpen();
      if (done) made += MakeAgain(inside.Get(), entry.held);
    }
    if (!done) continue;
    ++made;
    fchownat(folder, name, entry.st.st_uid, entry.st.st_gid, AT_SYMLINK_NOFOLLOW);
    if (!S_ISLNK(entry.st.st_mode))
      chmod((FdPath(folder) + "/" + entry.name).c_str(), entry.st.st_mode & 07777);
  }
  return made;
}

std::string RightsWord(mode_t mode, uid_t uid, gid_t gid) {
  char word[64];
  std::snprintf(word, sizeof word, "%04o %u:%u", static_cast<unsigned>(mode & 07777),
                static_cast<unsigned>(uid), static_cast<unsigned>(gid));
  return word;
}

// The events the watch's queue holds, at most.
int QueuedEventsAtMost() {
  std::ifstream in("/proc/sys/fs/inotify/max_queued_events");
  int events = 0;
  return in >> events && events > 0 ? events : 16384;
}

} // namespace

RoadUser::RoadUser(bool another) : another_(another && geteuid() == 0) {
  rootGroups_.resize(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
  if (getgroups(static_cast<int>(rootGroups_.size()), rootGroups_.data()) < 0) rootGroups_.clear();
}

RoadUser::~RoadUser() {
  Root();
}

uid_t RoadUser::Uid() const {
  return another_ ? another_user_detail::NobodyUid() : 0;
}

gid_t RoadUser::Gid() const {
  return another_ ? another_user_detail::NobodyGid() : 0;
}

gid_t RoadUser::OtherGroup() const {
  return another_ ? OtherGroupId : 0;
}

bool RoadUser::Act() {
  if (!another_ || acting_) return true;
  const gid_t other = OtherGroup();
  if (setgroups(1, &other) != 0) return false;
  if (setegid(Gid()) != 0 || seteuid(Uid()) != 0) {
    setegid(0);
    setgroups(rootGroups_.size(), rootGroups_.data());
    return false;
  }
  // The process's own records (/proc/self) its own again, as for a process the user started:
  // a change of the effective user hands them to root.
  prctl(PR_SET_DUMPABLE, 1);
  acting_ = true;
  return true;
}

void RoadUser::Root() {
  if (!acting_) return;
  const int error = errno;
  seteuid(0);
  setegid(0);
  setgroups(rootGroups_.size(), rootGroups_.data());
  errno = error;
  acting_ = false;
}

RoadWorld::RoadWorld(const ScratchCard& card, const std::string& sample, const RoadUser& user,
                     std::mt19937& random)
    : root_(card.Root()), sample_(sample), user_(user) {
  // The first card is the reader that tells whether mounts can be made here at all.
  reader_.emplace(root_ + "/m/r1");
  if (!reader_->Error().empty()) return;
  // Another user enters every folder of the tree (mkdtemp made the root for root alone).
  if (user_.Another()) chmod(root_.c_str(), 0755);
  struct stat st;
  if (stat(root_.c_str(), &st) != 0) {
    error_ = std::string("the scratch root: ") + std::strerror(errno);
    return;
  }
  rootDev_ = st.st_dev;
  rootIno_ = st.st_ino;
  fs::remove_all(root_ + "/SDCARD");
  {
    const Descriptor r1(open((root_ + "/m/r1").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    Mount first{};
    first.id = MountOf(r1.Get(), first.dev);
    first.number = 1;
    first.files = 2;
    mounts_.push_back(first);
  }
  fs::create_directory(root_ + "/m/r1/CARD");
  for (const char* file : CardFiles)
    fs::copy_file(sample_ + "/" + file, root_ + "/m/r1/CARD/" + file);
  GiveToUser(root_ + "/m/r1");
  // The disk, made in a scratch folder of its own (which it enters) and bound into the tree.
  std::string disk;
  disk_.emplace(DiskFileSystem);
  fs::current_path(root_);
  const std::string top = fs::path(disk_->Card()).parent_path().string();
  if (!disk_->Error().empty()) {
    disk = "no disk (" + disk_->Error() + ")";
  } else {
    // Its root holds no SDCARD/, and a folder of the world's own for numbers taken.
    rmdir(disk_->Card().c_str());
    mkdir((top + "/.numbers").c_str(), 0700);
    const std::string at = root_ + "/e";
    if (mkdir(at.c_str(), 0755) != 0 ||
        mount(top.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        stat(at.c_str(), &st) != 0) {
      disk = std::string("no disk (bound into the tree: ") + std::strerror(errno) + ")";
    } else {
      diskDev_ = st.st_dev;
      fs::create_directories(at + "/links");
      disk = "the disk (ext4) at R/e";
    }
  }
  if (diskDev_ == 0) {
    disk_.reset();
    fs::current_path(root_);
  }
  // The working folder on the scratch file system, on the first card's own, or on the disk.
  const unsigned on = static_cast<unsigned>(random() % 3);
  const bool onCard = on == 1, onDisk = on == 2 && diskDev_ != 0;
  const std::string base = onCard ? root_ + "/m/r1" : onDisk ? root_ + "/e" : root_;
  const std::string work = base + "/s/a/work";
  fs::create_directories(work + "/media/C");
  fs::create_directories(base + "/s/a/B");
  fs::create_directories(root_ + "/links");
  {
    const Descriptor a(open((base + "/s/a").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const Descriptor media(open((work + "/media").c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!MountCard(a.Get(), "B", random, 2) || !MountCard(media.Get(), "C", random, 1)) {
      error_ = std::string("mounting a card's tmpfs: ") + std::strerror(errno);
      return;
    }
  }
  fs::current_path(work);
  layout_ = std::string(user_.Another() ? "as nobody, " : "as root, ") + "the working folder " +
            Short(work) + " on " +
            (onCard   ? "card 1's file system"
             : onDisk ? "the disk"
                      : "the scratch file system") +
            "; " + disk + "; card 1 at R/m/r1 (its files in CARD/), card 2 at " + Short(base) +
            "/s/a/B (in CARD/), card 3 at " + Short(work) + "/media/C (at its root); " +
            LinkSdcard(base + "/s/a/B/CARD", LinksToMake(random), random);
}

RoadWorld::~RoadWorld() {
  std::error_code ec;
  fs::current_path(root_, ec);
  // Each round unmounts what stands on top under the root; what it hid comes to light for
  // the next round.
  for (int round = 0; round < 32; ++round) {
    std::vector<std::string> points;
    for (const MountLine& line : MountTable())
      if (line.point == root_ || line.point.starts_with(root_ + "/")) points.push_back(line.point);
    if (points.empty()) break;
    std::sort(points.begin(), points.end(),
              [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    for (const std::string& point : points) umount2(point.c_str(), MNT_DETACH | UMOUNT_NOFOLLOW);
  }
}

std::string RoadWorld::Error() const {
  if (!reader_) return "no card reader";
  return reader_->Error().empty() ? error_ : reader_->Error();
}

std::string RoadWorld::Layout() const {
  return layout_;
}

std::vector<dev_t> RoadWorld::Devices() const {
  std::vector<dev_t> devices;
  for (const Mount& mount : mounts_) devices.push_back(mount.dev);
  return devices;
}

std::string RoadWorld::Short(const std::string& path) const {
  if (path == root_) return "R";
  return path.starts_with(root_ + "/") ? "R" + path.substr(root_.size()) : path;
}

std::vector<std::string> RoadWorld::CardFolders() const {
  std::vector<std::string> folders;
  for (const auto& live : LiveMounts()) {
    for (const std::string& folder : {live.second, live.second + "/CARD"}) {
      struct stat st;
      if (lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
          std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(folder);
    }
  }
  return folders;
}

std::string RoadWorld::Change(std::mt19937& random) {
  return ChangeOnce(random, true);
}

std::string RoadWorld::ChangeOnce(std::mt19937& random, bool overflow) {
  using Make = std::optional<std::string> (RoadWorld::*)(Road&, std::mt19937&);
  static const struct {
    Make make;
    unsigned weight;
  } changes[] = {
      {&RoadWorld::RenameFolder, 14},    {&RoadWorld::MoveFolder, 6},
      {&RoadWorld::SwapFolder, 5},       {&RoadWorld::PointSdcard, 12},
      {&RoadWorld::RetextSdcard, 9},     {&RoadWorld::ChangeChainLink, 9},
      {&RoadWorld::RemoveSdcard, 3},     {&RoadWorld::MountOverRoad, 7},
      {&RoadWorld::PutCardIn, 4},        {&RoadWorld::UnmountLazily, 8},
      {&RoadWorld::ChurnNames, 9},       {&RoadWorld::MoveCardAndFollow, 3},
      {&RoadWorld::MountOnSdcard, 2},    {&RoadWorld::LinkOnCard, 8},
      {&RoadWorld::RemountCard, 5},      {&RoadWorld::BindCard, 3},
      {&RoadWorld::RemakeFolder, 9},     {&RoadWorld::ChangeRights, 9},
      {&RoadWorld::ChangeInOverflow, 2},
  };
  unsigned total = 0;
  for (const auto& change : changes) total += change.weight;
  // A change that finds nothing to act on here gives way to another.
  for (int tries = 0; tries < 20; ++tries) {
    unsigned drawn = static_cast<unsigned>(random() % total);
    Make make = changes[0].make;
    for (const auto& change : changes) {
      if (drawn < change.weight) {
        make = change.make;
        break;
      }
      drawn -= change.weight;
    }
    if (!overflow && make == &RoadWorld::ChangeInOverflow) continue;
    Road road = FindRoad();
    if (std::optional<std::string> said = (this->*make)(road, random)) return *said;
  }
  return "nothing changed";
}

RoadWorld::Road RoadWorld::FindRoad() const {
  Road road;
  // The working folder and the folders above it, named as the kernel records the working
  // folder's path, each found by ".." from the one below, as the kernel walks up.
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) && std::string(cwd).starts_with(root_ + "/")) {
    const std::vector<std::string> names = Components(std::string(cwd).substr(root_.size()));
    Descriptor here(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (auto name = names.rbegin(); name != names.rend() && here.IsOpen(); ++name) {
      Descriptor up(openat(here.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (!up.IsOpen()) break;
      // A file system mounted over the folder above is where ".." leads, as the kernel
      // walks: the name is not there, and that folder cannot be changed from here.
      struct stat st;
      if (fstatat(up.Get(), name->c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
        Part part;
        part.folder = Duplicate(up.Get());
        part.name = *name;
        part.ours = true;
        road.above.push_back(std::move(part));
      }
      here = std::move(up);
    }
  }
  // SDCARD's names, links followed, from the working folder.
  Descriptor at(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  std::vector<std::string> pending{"SDCARD"};
  int links = 0;
  while (!pending.empty() && at.IsOpen()) {
    const std::string name = pending.back();
    pending.pop_back();
    if (name == ".") continue;
    if (name == "..") {
      at = Descriptor(openat(at.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
      continue;
    }
    struct stat st;
    if (fstatat(at.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return road;
    Part part;
    part.folder = Duplicate(at.Get());
    part.name = name;
    part.ours = Ours(at.Get());
    if (S_ISLNK(st.st_mode)) {
      char text[PATH_MAX];
      const ssize_t n = readlinkat(at.Get(), name.c_str(), text, sizeof text);
      if (n < 0) return road;
      part.link = true;
      part.text.assign(text, static_cast<size_t>(n));
      if (part.text.starts_with('/')) at = Descriptor(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
      const std::vector<std::string> parts = Components(part.text);
      pending.insert(pending.end(), parts.rbegin(), parts.rend());
      road.names.push_back(std::move(part));
      if (++links >= WalkLinksAtMost) return road;
    } else if (S_ISDIR(st.st_mode)) {
      at = OpenFolder(at.Get(), name);
      road.names.push_back(std::move(part));
    } else {
      road.names.push_back(std::move(part));
      return road;
    }
  }
  road.end = std::move(at);
  return road;
}

bool RoadWorld::CachesAnswer(dev_t walked) const {
  // `name` in `folder`, followed where a link: asked of the caches alone, on another file
  // system than `walked`.
  auto cached = [walked](int folder, const std::string& name) {
    struct stat st;
    if (fstat(folder, &st) != 0 || st.st_dev == walked) return true;
    open_how how{};
    how.flags = O_PATH | O_CLOEXEC;
    how.resolve = RESOLVE_CACHED;
    const Descriptor found(
        static_cast<int>(syscall(SYS_openat2, folder, name.c_str(), &how, sizeof how)));
    return found.IsOpen() || errno != EAGAIN;
  };
  Descriptor at(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  std::vector<std::string> pending{"SDCARD"};
  for (int links = 0; !pending.empty() && at.IsOpen() && links < WalkLinksAtMost;) {
    const std::string name = pending.back();
    pending.pop_back();
    if (name == ".") continue;
    if (!cached(at.Get(), name)) return false;
    if (name == "..") {
      at = Descriptor(openat(at.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
      continue;
    }
    struct stat st;
    if (fstatat(at.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return true;
    if (S_ISLNK(st.st_mode)) {
      char text[PATH_MAX];
      const ssize_t n = readlinkat(at.Get(), name.c_str(), text, sizeof text);
      if (n < 0) return true;
      const std::string read(text, static_cast<size_t>(n));
      if (read.starts_with('/')) at = Descriptor(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
      const std::vector<std::string> parts = Components(read);
      pending.insert(pending.end(), parts.rbegin(), parts.rend());
      ++links;
    } else if (S_ISDIR(st.st_mode)) {
      at = OpenFolder(at.Get(), name);
    } else {
      return true;
    }
  }
  return true;
}

bool RoadWorld::Ours(int folder) const {
  Descriptor at = Duplicate(folder);
  for (int depth = 0; depth < 64 && at.IsOpen(); ++depth) {
    struct stat here, above;
    if (fstat(at.Get(), &here) != 0) return false;
    if (here.st_dev == rootDev_ && here.st_ino == rootIno_) return true;
    Descriptor up(openat(at.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    // The top of the tree, or of a tree unmounted lazily.
    if (!up.IsOpen() || fstat(up.Get(), &above) != 0 || SameFile(here, above)) return false;
    at = std::move(up);
  }
  return false;
}

std::string RoadWorld::PartPath(const Part& part) const {
  return Short(PathOf(part.folder.Get()) + "/" + part.name);
}

bool RoadWorld::MountCard(int folder, const std::string& name, std::mt19937& random, int files) {
  // Through the folder's descriptor, the last name looked up as any: the mount goes on top
  // of whatever stands there already.
  const std::string target = FdPath(folder) + "/" + name;
  if (mount("pelora-road", target.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, CardSize) != 0)
    return false;
  const Descriptor root(openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  Mount card{};
  card.id = MountOf(root.Get(), card.dev);
  card.number = static_cast<int>(mounts_.size()) + 1;
  card.files = files < 0 ? static_cast<int>(random() % 4) : files;
  files = card.files;
  mounts_.push_back(card);
  std::error_code ec;
  const std::string top = FdPath(root.Get());
  if (files & 2) fs::create_directory(top + "/CARD", ec);
  for (const char* file : CardFiles) {
    if (files & 1) fs::copy_file(sample_ + "/" + file, top + "/" + file, ec);
    if (files & 2) fs::copy_file(sample_ + "/" + file, top + "/CARD/" + file, ec);
  }
  GiveToUser(top);
  return true;
}

void RoadWorld::GiveToUser(const std::string& top) const {
  if (!user_.Another()) return;
  // The card's root stays as tmpfs makes it, open to all and sticky: the user's own files
  // may be replaced there, and a TEMP file made.
  for (const std::string& folder : {top, top + "/CARD"}) {
    struct stat st;
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
    if (folder != top) lchown(folder.c_str(), user_.Uid(), user_.Gid());
    for (const char* file : CardFiles)
      lchown((folder + "/" + file).c_str(), user_.Uid(), user_.Gid());
  }
}

std::string RoadWorld::CardWord(int files) {
  switch (files) {
  case 0:
    return "empty";
  case 1:
    return "its files at its root";
  case 2:
    return "its files in CARD/";
  default:
    return "its files at its root and in CARD/";
  }
}

std::string RoadWorld::FileSystemWord(dev_t dev) const {
  for (const Mount& mount : mounts_)
    if (mount.dev == dev) return "card " + std::to_string(mount.number);
  if (dev == diskDev_) return "the disk";
  return dev == rootDev_ ? "the scratch file system" : "another file system";
}

std::vector<std::pair<RoadWorld::Mount, std::string>> RoadWorld::LiveMounts() const {
  // The kernel gives a new mount the lowest number free, one that a mount of any process
  // may have let go of: a mount is known by its number and its device, as the world's last
  // mount of them.
  std::vector<std::pair<Mount, std::string>> live;
  const std::vector<MountLine> table = MountTable();
  for (auto mount = mounts_.begin(); mount != mounts_.end(); ++mount) {
    auto same = [&](const Mount& other) {
      return other.id == mount->id && other.dev == mount->dev;
    };
    if (std::find_if(mount + 1, mounts_.end(), same) != mounts_.end()) continue;
    for (const MountLine& line : table)
      if (line.id == mount->id && line.dev == mount->dev) live.emplace_back(*mount, line.point);
  }
  return live;
}

std::string RoadWorld::CardFolder(std::mt19937& random, bool plain) const {
  std::vector<std::string> folders;
  for (const auto& live : LiveMounts()) {
    const std::string& point = live.second;
    folders.push_back(point);
    struct stat st;
    if (lstat((point + "/CARD").c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      folders.push_back(point + "/CARD");
  }
  // Now and then a plain folder of the scratch tree: an empty card, or none in the reader.
  if (folders.empty() || (plain && random() % 8 == 0)) folders.push_back(RandomFolder(random));
  return folders[Pick(random, folders.size())];
}

std::string RoadWorld::RandomFolder(std::mt19937& random) const {
  std::string path = root_;
  for (int depth = static_cast<int>(random() % 4); depth > 0; --depth) {
    const Descriptor at(open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const std::vector<std::string> names = FoldersIn(at.Get());
    if (names.empty()) break;
    path += "/" + names[Pick(random, names.size())];
  }
  return path;
}

std::string RoadWorld::LinkFolder(std::mt19937& random) const {
  char cwd[PATH_MAX];
  const unsigned where = static_cast<unsigned>(random() % 6);
  if (where <= 1 && getcwd(cwd, sizeof cwd)) return cwd;
  // A folder of its own in the working folder: SDCARD -> D/L..., as a user keeps links.
  if (where == 2 && getcwd(cwd, sizeof cwd)) {
    const std::string folder = std::string(cwd) + "/D";
    struct stat st;
    if (lstat("D", &st) == 0 ? S_ISDIR(st.st_mode) : mkdir("D", 0755) == 0) return folder;
  }
  std::vector<std::string> tops = {root_};
  if (where == 3 && diskDev_ != 0) tops.insert(tops.begin(), root_ + "/e");
  for (const std::string& top : tops) {
    for (const char* name : {"/links", "/links2"}) {
      struct stat st;
      if (lstat((top + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return top + name;
    }
  }
  std::error_code ec;
  fs::create_directory(root_ + "/links", ec);
  return root_ + "/links";
}

std::string RoadWorld::Link(int folder, const std::string& name, const std::string& text,
                            std::mt19937& random) const {
  if (random() % 2 == 0) {
    // As ln -sfn makes it: a new link renamed over the old.
    const std::string made = name + ".new";
    unlinkat(folder, made.c_str(), 0);
    if (symlinkat(text.c_str(), folder, made.c_str()) != 0) return Outcome(false);
    const bool done = renameat(folder, made.c_str(), folder, name.c_str()) == 0;
    const std::string said = Outcome(done);
    unlinkat(folder, made.c_str(), 0);
    return "renamed over: " + said;
  }
  unlinkat(folder, name.c_str(), 0);
  return "removed and made: " + Outcome(symlinkat(text.c_str(), folder, name.c_str()) == 0);
}

std::string RoadWorld::LinkSdcard(const std::string& target, int links, std::mt19937& random) {
  ClearSdcard(true);
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return "SDCARD not linked: no working folder";
  std::string first = target, chain;
  if (links > 1) {
    // Links of a chain of their own, each naming the next, the last the target.
    const std::string folder = LinkFolder(random);
    // The working folder by itself: its path may lead elsewhere, a file system mounted over
    // a folder above it.
    const Descriptor at(open(folder == cwd                       ? "."
                             : folder == std::string(cwd) + "/D" ? "D"
                                                                 : folder.c_str(),
                             O_PATH | O_DIRECTORY | O_CLOEXEC));
    const std::string prefix = "L" + std::to_string(++chains_) + "_";
    std::string last;
    for (int i = links - 1; i >= 1; --i) {
      const std::string name = prefix + std::to_string(i);
      const std::string text = TextFor(first, folder, random);
      if (symlinkat(text.c_str(), at.Get(), name.c_str()) != 0)
        return "a chain of links in " + Short(folder) + " not made: " + Outcome(false);
      if (last.empty()) last = text;
      first = folder + "/" + name;
    }
    chain = " and on through " + std::to_string(links - 1) + " more links in " + Short(folder) +
            " (the last '" + last + "')";
  }
  const Descriptor here(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  const std::string text = TextFor(first, cwd, random);
  const std::string how = Link(here.Get(), "SDCARD", text, random);
  // The links of earlier chains are off the road now: names that go.
  for (const std::string& folder : {std::string("."), std::string("D"), root_ + "/links",
                                    root_ + "/links2", root_ + "/e/links", root_ + "/e/links2"}) {
    const Descriptor at(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    Descriptor listed(at.IsOpen() ? fcntl(at.Get(), F_DUPFD_CLOEXEC, 0) : -1);
    DIR* dir = listed.HandTo([](int fd) { return fd >= 0 ? fdopendir(fd) : nullptr; });
    if (!dir) continue;
    std::vector<std::string> old;
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.starts_with("L") && name.find('_') != std::string::npos &&
          !name.starts_with("L" + std::to_string(chains_) + "_"))
        old.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : old) unlinkat(at.Get(), name.c_str(), 0);
  }
  return "SDCARD -> '" + text + "'" + chain + ", to " + Short(target) + ", " + how;
}

void RoadWorld::ClearSdcard(bool folderOnly) {
  struct stat st;
  if (lstat("SDCARD", &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    if (!folderOnly) unlink("SDCARD");
    return;
  }
  while (umount2("SDCARD", MNT_DETACH | UMOUNT_NOFOLLOW) == 0) {
  }
  if (rmdir("SDCARD") != 0)
    renameat2(AT_FDCWD, "SDCARD", AT_FDCWD, ("SDCARD." + std::to_string(++churned_)).c_str(),
              RENAME_NOREPLACE);
}

std::vector<RoadWorld::Part*> RoadWorld::FoldersOf(Road& road, bool movable) {
  std::vector<Part*> folders;
  for (Part& part : road.above) folders.push_back(&part);
  for (Part& part : road.names)
    if (!part.link && part.ours) folders.push_back(&part);
  if (movable)
    std::erase_if(folders,
                  [](const Part* part) { return MountedOn(part->folder.Get(), part->name); });
  return folders;
}

std::optional<std::string> RoadWorld::RenameFolder(Road& road, std::mt19937& random) {
  const std::vector<Part*> folders = FoldersOf(road, true);
  if (folders.empty()) return std::nullopt;
  const Part& part = *folders[Pick(random, folders.size())];
  // Renamed and, by a later step, back.
  const std::string to = part.name.ends_with("2") && part.name.size() > 1
                             ? part.name.substr(0, part.name.size() - 1)
                             : part.name + "2";
  const bool done = renameat2(part.folder.Get(), part.name.c_str(), part.folder.Get(), to.c_str(),
                              RENAME_NOREPLACE) == 0;
  return "folder " + PartPath(part) + " renamed " + to + ": " + Outcome(done);
}

std::optional<std::string> RoadWorld::MoveFolder(Road& road, std::mt19937& random) {
  const std::vector<Part*> folders = FoldersOf(road, true);
  if (folders.empty()) return std::nullopt;
  const Part& part = *folders[Pick(random, folders.size())];
  const std::string what = "folder " + PartPath(part) + " moved ";
  dev_t dev = 0;
  const uint64_t mount = MountOf(part.folder.Get(), dev);
  if (random() % 2 == 0) {
    // Up, into the folder above its own, where that is still under the root and on the
    // same file system.
    const Descriptor up(openat(part.folder.Get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (up.IsOpen() && MountOf(up.Get(), dev) == mount && Ours(up.Get())) {
      const bool done = renameat2(part.folder.Get(), part.name.c_str(), up.Get(), part.name.c_str(),
                                  RENAME_NOREPLACE) == 0;
      return what + "up into " + Short(PathOf(up.Get())) + ": " + Outcome(done);
    }
  }
  // Down, into a folder beside it.
  std::vector<std::string> beside = FoldersIn(part.folder.Get());
  std::erase_if(beside, [&](const std::string& name) {
    return name == part.name || MountedOn(part.folder.Get(), name);
  });
  if (beside.empty()) return std::nullopt;
  const std::string into = beside[Pick(random, beside.size())];
  const Descriptor down = OpenFolder(part.folder.Get(), into);
  const bool done = renameat2(part.folder.Get(), part.name.c_str(), down.Get(), part.name.c_str(),
                              RENAME_NOREPLACE) == 0;
  return what + "into " + into + " beside it: " + Outcome(done);
}

std::optional<std::string> RoadWorld::SwapFolder(Road& road, std::mt19937& random) {
  const std::vector<Part*> folders = FoldersOf(road, true);
  if (folders.empty()) return std::nullopt;
  const Part& part = *folders[Pick(random, folders.size())];
  // Moved away and another folder made in its place in one step; by a later one, back.
  const std::string other =
      part.name.ends_with(".old") ? part.name.substr(0, part.name.size() - 4) : part.name + ".old";
  struct stat st;
  const bool made = fstatat(part.folder.Get(), other.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 &&
                    mkdirat(part.folder.Get(), other.c_str(), 0755) == 0;
  const bool done = renameat2(part.folder.Get(), part.name.c_str(), part.folder.Get(),
                              other.c_str(), RENAME_EXCHANGE) == 0;
  return "folder " + PartPath(part) + " swapped with " + (made ? "a new " : "") + other + ": " +
         Outcome(done);
}

std::string RoadWorld::Relink(std::mt19937& random) {
  const std::string target = CardFolder(random, false);
  return LinkSdcard(target, LinksToMake(random), random);
}

std::optional<std::string> RoadWorld::PointSdcard(Road&, std::mt19937& random) {
  const std::string target = CardFolder(random, true);
  return LinkSdcard(target, LinksToMake(random), random);
}

std::optional<std::string> RoadWorld::RetextSdcard(Road& road, std::mt19937& random) {
  if (!road.end.IsOpen()) return std::nullopt;
  const std::string target = PathOf(road.end.Get());
  if (!target.starts_with('/') || target.ends_with(" (deleted)")) return std::nullopt;
  return "the same folder again: " + LinkSdcard(target, LinksToMake(random), random);
}

std::optional<std::string> RoadWorld::ChangeChainLink(Road& road, std::mt19937& random) {
  std::vector<const Part*> links;
  for (size_t i = 1; i < road.names.size(); ++i)
    if (road.names[i].link && road.names[i].ours) links.push_back(&road.names[i]);
  if (links.empty()) return std::nullopt;
  const Part& part = *links[Pick(random, links.size())];
  const std::string folder = PathOf(part.folder.Get());
  const std::string what = "link " + PartPath(part) + " (was '" + part.text + "') ";
  switch (random() % 3) {
  case 0: {
    // The same target in other words.
    std::string target = fs::path(part.text.starts_with('/') ? part.text : folder + "/" + part.text)
                             .lexically_normal()
                             .string();
    while (target.size() > 1 && target.ends_with('/')) target.pop_back();
    const std::string text = TextFor(target, folder, random);
    return what + "made again as '" + text + "', " +
           Link(part.folder.Get(), part.name, text, random);
  }
  case 1: {
    const std::string target = CardFolder(random, true);
    const std::string text = TextFor(target, folder, random);
    return what + "pointed at " + Short(target) + " as '" + text + "', " +
           Link(part.folder.Get(), part.name, text, random);
  }
  default:
    return what + "removed: " + Outcome(unlinkat(part.folder.Get(), part.name.c_str(), 0) == 0);
  }
}

std::optional<std::string> RoadWorld::RemoveSdcard(Road&, std::mt19937&) {
  struct stat st;
  if (lstat("SDCARD", &st) != 0) return std::nullopt;
  ClearSdcard(false);
  return std::string("SDCARD removed: ") + (lstat("SDCARD", &st) != 0 ? "done" : "refused");
}

std::optional<std::string> RoadWorld::MountOverRoad(Road& road, std::mt19937& random) {
  if (LiveMounts().size() >= MountsAtMost) return std::nullopt;
  const std::vector<Part*> folders = FoldersOf(road, false);
  if (folders.empty()) return std::nullopt;
  const Part& part = *folders[Pick(random, folders.size())];
  const int files = random() % 2 == 0 ? 0 : -1;
  const std::string where = PartPath(part);
  if (!MountCard(part.folder.Get(), part.name, random, files))
    return "a tmpfs mounted over folder " + where + ": " + Outcome(false);
  return "card " + std::to_string(mounts_.back().number) + " (a tmpfs, " +
         CardWord(mounts_.back().files) + ") mounted over folder " + where;
}

std::optional<std::string> RoadWorld::PutCardIn(Road&, std::mt19937& random) {
  if (LiveMounts().size() >= MountsAtMost) return std::nullopt;
  const fs::path where = RandomFolder(random);
  if (where == root_) return std::nullopt;
  const Descriptor folder(open(where.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!MountCard(folder.Get(), where.filename(), random, -1))
    return "a card put in at " + Short(where) + ": " + Outcome(false);
  return "card " + std::to_string(mounts_.back().number) + " (" + CardWord(mounts_.back().files) +
         ") put in at " + Short(where);
}

std::vector<std::pair<RoadWorld::Mount, std::string>> RoadWorld::MountsOffTheWorkingFolder() const {
  // Not the working folder's own file system, nor one it stands in: the world would be
  // left without a road of its own.
  const std::vector<MountLine> table = MountTable();
  std::vector<uint64_t> under;
  dev_t dev = 0;
  const Descriptor here(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  for (uint64_t id = MountOf(here.Get(), dev); id != 0 && under.size() < 64;) {
    under.push_back(id);
    const auto line =
        std::find_if(table.begin(), table.end(), [&](const MountLine& l) { return l.id == id; });
    id = line == table.end() || line->parent == id ? 0 : line->parent;
  }
  std::vector<std::pair<Mount, std::string>> live = LiveMounts();
  std::erase_if(live, [&](const std::pair<Mount, std::string>& mount) {
    return std::find(under.begin(), under.end(), mount.first.id) != under.end();
  });
  return live;
}

std::optional<std::string> RoadWorld::UnmountLazily(Road&, std::mt19937& random) {
  std::vector<std::pair<Mount, std::string>> live = MountsOffTheWorkingFolder();
  std::shuffle(live.begin(), live.end(), random);
  for (const auto& [card, point] : live) {
    // Only a mount its path reaches, as a desktop's eject names it.
    const Descriptor at(open(point.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    dev_t dev = 0;
    if (!at.IsOpen() || MountOf(at.Get(), dev) != card.id) continue;
    const bool done = umount2(point.c_str(), MNT_DETACH | UMOUNT_NOFOLLOW) == 0;
    return "card " + std::to_string(card.number) + " at " + Short(point) +
           " unmounted lazily: " + Outcome(done);
  }
  return std::nullopt;
}

std::optional<std::string> RoadWorld::ChurnNames(Road& road, std::mt19937& random) {
  std::vector<const Part*> parts;
  for (const Part& part : road.above) parts.push_back(&part);
  for (const Part& part : road.names)
    if (part.ours) parts.push_back(&part);
  if (parts.empty()) return std::nullopt;
  const Part& part = *parts[Pick(random, parts.size())];
  const int folder = part.folder.Get();
  const std::string where = "beside " + PartPath(part);
  const std::string name = "N" + std::to_string(++churned_);
  switch (random() % 8) {
  case 0: {
    // More events than the watch's queue keeps: two a file.
    const int files = QueuedEventsAtMost() / 2 + 1000;
    MakeAndRemoveFiles(FdPath(folder), files);
    return std::to_string(files) + " files made and removed " + where;
  }
  case 1:
  case 2:
    close(openat(folder, name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    return "a file " + name + " made " + where;
  case 3:
    mkdirat(folder, name.c_str(), 0755);
    unlinkat(folder, name.c_str(), AT_REMOVEDIR);
    return "a folder " + name + " made and removed " + where;
  case 4:
    symlinkat(part.name.c_str(), folder, name.c_str());
    unlinkat(folder, name.c_str(), 0);
    return "a link " + name + " to " + part.name + " made and removed " + where;
  default:
    close(openat(folder, name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    renameat(folder, name.c_str(), folder, (name + "x").c_str());
    unlinkat(folder, (name + "x").c_str(), 0);
    return "a file " + name + " made, renamed and removed " + where;
  }
}

std::optional<std::string> RoadWorld::MoveCardAndFollow(Road& road, std::mt19937& random) {
  std::vector<std::pair<Mount, std::string>> live = LiveMounts();
  if (live.empty()) return std::nullopt;
  const auto& [card, point] = live[Pick(random, live.size())];
  const std::string to = RandomFolder(random);
  if (to == root_ || to == point || to.starts_with(point + "/")) return std::nullopt;
  // Where SDCARD led into this card, it is followed to where the card goes.
  std::string rest;
  if (road.end.IsOpen()) {
    dev_t dev = 0;
    const std::string end = PathOf(road.end.Get());
    if (MountOf(road.end.Get(), dev) == card.id && end.starts_with(point))
      rest = end.substr(point.size());
  }
  road.end.Close();
  const bool done = mount(point.c_str(), to.c_str(), nullptr, MS_MOVE, nullptr) == 0;
  const std::string what = "card " + std::to_string(card.number) + " moved from " + Short(point) +
                           " to " + Short(to) + ": " + Outcome(done);
  if (!done) return what;
  return what + "; " + LinkSdcard(to + rest, 1 + static_cast<int>(random() % 2), random);
}

std::optional<std::string> RoadWorld::MountOnSdcard(Road&, std::mt19937& random) {
  if (LiveMounts().size() >= MountsAtMost) return std::nullopt;
  ClearSdcard(false);
  if (mkdir("SDCARD", 0755) != 0) return "SDCARD made a folder: " + Outcome(false);
  const Descriptor here(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!MountCard(here.Get(), "SDCARD", random, -1))
    return "a card mounted on SDCARD: " + Outcome(false);
  return "SDCARD made a folder, card " + std::to_string(mounts_.back().number) + " (" +
         CardWord(mounts_.back().files) + ") mounted on it";
}

std::optional<std::string> RoadWorld::LinkOnCard(Road&, std::mt19937& random) {
  const std::vector<std::pair<Mount, std::string>> live = LiveMounts();
  if (live.empty()) return std::nullopt;
  const auto& [card, point] = live[Pick(random, live.size())];
  // Only a card its path reaches: not one with another mounted over it.
  {
    const Descriptor at(open(point.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    dev_t dev = 0;
    if (!at.IsOpen() || MountOf(at.Get(), dev) != card.id) return std::nullopt;
  }
  // At the card's root or in a folder on it; mostly leading on into the same card, now and
  // then out of it, into another.
  std::string folder = point;
  if (random() % 2 == 0) {
    folder = point + "/sub";
    mkdir(folder.c_str(), 0755);
  }
  std::string target = point;
  struct stat st;
  if (random() % 4 == 0)
    target = CardFolder(random, false);
  else if (lstat((point + "/CARD").c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    target = point + "/CARD";
  const Descriptor at(open(folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  const std::string where =
      "a link " + Short(folder) + "/CARDLINK on card " + std::to_string(card.number);
  if (!at.IsOpen()) return where + ": " + Outcome(false);
  const std::string text = TextFor(target, folder, random);
  const std::string how = Link(at.Get(), "CARDLINK", text, random);
  return where + " -> '" + text + "', to " + Short(target) + ", " + how + "; " +
         LinkSdcard(folder + "/CARDLINK", LinksToMake(random), random);
}

std::optional<std::string> RoadWorld::RemountCard(Road& road, std::mt19937& random) {
  std::vector<std::pair<Mount, std::string>> live = MountsOffTheWorkingFolder();
  std::shuffle(live.begin(), live.end(), random);
  for (const auto& [card, point] : live) {
    const Descriptor at(open(point.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    dev_t dev = 0;
    if (!at.IsOpen() || MountOf(at.Get(), dev) != card.id) continue;
    // Mostly again where it was, as a reader gives the same card back; now and then
    // elsewhere, and SDCARD follows.
    std::string to = point;
    if (random() % 3 == 0) {
      const std::string other = RandomFolder(random);
      if (other != root_ && other != point && !other.starts_with(point + "/")) to = other;
    }
    std::string rest;
    if (road.end.IsOpen()) {
      const std::string end = PathOf(road.end.Get());
      if (MountOf(road.end.Get(), dev) == card.id && end.starts_with(point))
        rest = end.substr(point.size());
    }
    road.end.Close();
    const std::string what = "card " + std::to_string(card.number) + " at " + Short(point) +
                             " unmounted lazily and mounted again at " + Short(to) +
                             " (the same file system through another mount): ";
    // The same file system again: a copy of its mount, taken before the unmount.
    const Descriptor copy(open_tree(AT_FDCWD, point.c_str(), OPEN_TREE_CLONE | OPEN_TREE_CLOEXEC));
    if (!copy.IsOpen()) return what + Outcome(false);
    if (umount2(point.c_str(), MNT_DETACH | UMOUNT_NOFOLLOW) != 0) return what + Outcome(false);
    if (move_mount(copy.Get(), "", AT_FDCWD, to.c_str(), MOVE_MOUNT_F_EMPTY_PATH) != 0)
      return what + Outcome(false);
    const Descriptor again(open(to.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    Mount mount = card;
    mount.id = MountOf(again.Get(), mount.dev);
    mounts_.push_back(mount);
    if (to == point || random() % 2 == 0) return what + "done";
    return what + "done; " + LinkSdcard(to + rest, 1 + static_cast<int>(random() % 2), random);
  }
  return std::nullopt;
}

std::optional<std::string> RoadWorld::BindCard(Road&, std::mt19937& random) {
  if (LiveMounts().size() >= MountsAtMost) return std::nullopt;
  const std::string from = CardFolder(random, false);
  struct stat st;
  if (stat(from.c_str(), &st) != 0) return std::nullopt;
  const auto card = std::find_if(mounts_.begin(), mounts_.end(),
                                 [&](const Mount& mount) { return mount.dev == st.st_dev; });
  if (card == mounts_.end()) return std::nullopt;
  const std::string in = RandomFolder(random);
  if (in == from || in.starts_with(from + "/")) return std::nullopt;
  const std::string to = in + "/bound" + std::to_string(++churned_);
  const std::string what = "card " + std::to_string(card->number) + "'s " + Short(from) +
                           " bound at " + Short(to) + " (the same folder through another mount)";
  if (mkdir(to.c_str(), 0755) != 0 ||
      mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) != 0)
    return what + ": " + Outcome(false);
  const Descriptor bound(open(to.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  Mount mount = *card;
  mount.id = MountOf(bound.Get(), mount.dev);
  mount.files = FilesAt(to);
  mounts_.push_back(mount);
  if (random() % 2 == 0) return what;
  return what + "; " + LinkSdcard(to, LinksToMake(random), random);
}

void RoadWorld::TakeNumbersBelow(ino_t ino, std::vector<std::string>& filled) const {
  if (!disk_) return;
  const std::string folder = fs::path(disk_->Card()).parent_path().string() + "/.numbers";
  for (int i = 0; i < 4096; ++i) {
    const std::string name = folder + "/" + std::to_string(i);
    const int fd = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return;
    struct stat st;
    const bool below = fstat(fd, &st) == 0 && st.st_ino < ino;
    close(fd);
    if (!below) {
      unlink(name.c_str());
      return;
    }
    filled.push_back(name);
  }
}

std::optional<std::string> RoadWorld::RemakeFolder(Road& road, std::mt19937& random) {
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return std::nullopt;
  const std::string here = cwd;
  const std::vector<MountLine> table = MountTable();
  // A folder of the road after the working folder, not one the working folder stands in,
  // with no file system mounted on it or on a folder it holds. Not one of the scratch file
  // system, whose numbers other processes take and free: whether a folder there got its own
  // back would change the round's course from one run to the next.
  std::vector<Part*> folders, onDisk;
  for (Part& part : road.names) {
    if (part.link || !part.ours) continue;
    const std::string path = PathOf(part.folder.Get()) + "/" + part.name;
    if (!path.starts_with('/') || path.find(" (deleted)") != std::string::npos || here == path ||
        here.starts_with(path + "/"))
      continue;
    if (std::any_of(table.begin(), table.end(), [&](const MountLine& line) {
          return line.point == path || line.point.starts_with(path + "/");
        }))
      continue;
    struct stat st;
    if (fstatat(part.folder.Get(), part.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        st.st_dev == rootDev_)
      continue;
    folders.push_back(&part);
    if (st.st_dev == diskDev_) onDisk.push_back(&part);
  }
  // Mostly one on the disk, where the folder made again has its old number.
  if (!onDisk.empty() && random() % 4 != 0) folders = onDisk;
  if (folders.empty()) return std::nullopt;
  const Part& part = *folders[Pick(random, folders.size())];
  const Descriptor parent = Duplicate(part.folder.Get());
  const int folder = parent.Get();
  const std::string named = part.name;
  const char* name = named.c_str();
  const std::string where = "folder " + PartPath(part);
  // The road's descriptors let go: one on the folder would keep its number from being freed.
  road = Road{};
  struct stat before, after;
  std::vector<Entry> held;
  int left = RemadeAtMost;
  {
    const Descriptor inside(openat(folder, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!inside.IsOpen() || fstat(inside.Get(), &before) != 0 ||
        !Describe(inside.Get(), held, left))
      return std::nullopt;
    RemoveAll(inside.Get(), held);
  }
  const std::string what = where + " (on " + FileSystemWord(before.st_dev) + ", inode " +
                           std::to_string(before.st_ino) + ") removed and made again";
  // Every number below its own taken meanwhile, the disk gives the new folder the old.
  std::vector<std::string> filled;
  if (before.st_dev == diskDev_) TakeNumbersBelow(before.st_ino, filled);
  const bool made = unlinkat(folder, name, AT_REMOVEDIR) == 0 && mkdirat(folder, name, 0700) == 0;
  for (const std::string& file : filled) unlink(file.c_str());
  if (!made) return what + ": " + Outcome(false);
  fchownat(folder, name, before.st_uid, before.st_gid, 0);
  chmod((FdPath(folder) + "/" + named).c_str(), before.st_mode & 07777);
  if (fstatat(folder, name, &after, AT_SYMLINK_NOFOLLOW) != 0) after.st_ino = 0;
  const std::string number =
      after.st_ino == before.st_ino ? "the same inode" : "inode " + std::to_string(after.st_ino);
  // Now and then left empty; mostly with what it held, as it was.
  if (random() % 5 == 0) return what + " (" + number + "), empty";
  const Descriptor inside(openat(folder, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  const int names = inside.IsOpen() ? MakeAgain(inside.Get(), held) : 0;
  return what + " (" + number + "), its " + std::to_string(names) +
         " names made again as they were";
}

std::optional<std::string> RoadWorld::ChangeRights(Road& road, std::mt19937& random) {
  // Rights given back: those of one changed before, wherever it stands now, or of the
  // folder picked below where they were changed.
  auto giveBack = [this](std::vector<Rights>::iterator changed) {
    const Rights was = *changed;
    rights_.erase(changed);
    const int flags = was.link ? AT_SYMLINK_NOFOLLOW : 0;
    const std::string what = std::string(was.link ? "link " : "folder ") + Short(was.path);
    struct stat st;
    if (fstatat(AT_FDCWD, was.path.c_str(), &st, flags) != 0 || st.st_dev != was.dev ||
        st.st_ino != was.ino)
      return what + " gone from where its rights were changed: they stay";
    const bool done = fchownat(AT_FDCWD, was.path.c_str(), was.uid, was.gid, flags) == 0 &&
                      (was.link || chmod(was.path.c_str(), was.mode) == 0);
    return what + " given its rights back (" + RightsWord(was.mode, was.uid, was.gid) +
           "): " + Outcome(done);
  };
  auto changedOf = [this](const struct stat& st) {
    return std::find_if(rights_.begin(), rights_.end(), [&](const Rights& rights) {
      return rights.dev == st.st_dev && rights.ino == st.st_ino;
    });
  };
  auto remember = [&](const struct stat& st, const std::string& path, bool link) {
    if (changedOf(st) == rights_.end())
      rights_.push_back(
          Rights{st.st_dev, st.st_ino, path, st.st_mode & 07777, st.st_uid, st.st_gid, link});
  };
  if (!rights_.empty() && random() % 3 == 0)
    return giveBack(std::next(rights_.begin(), static_cast<long>(Pick(random, rights_.size()))));
  // A folder of the road (a card's root too, through its mount point), not the folder
  // SDCARD ends in: the card's own.
  struct stat end {};
  if (road.end.IsOpen() && fstat(road.end.Get(), &end) != 0) end = {};
  std::vector<const Part*> folders, links;
  for (const std::vector<Part>* parts : {&road.above, &road.names}) {
    for (const Part& part : *parts) {
      if (!part.ours) continue;
      if (part.link) {
        links.push_back(&part);
        continue;
      }
      struct stat st;
      if (fstatat(part.folder.Get(), part.name.c_str(), &st, 0) == 0 && !SameFile(st, end))
        folders.push_back(&part);
    }
  }
  // Now and then a link of the road in a folder made sticky and open to all, owned by a
  // stranger: under fs.protected_symlinks the kernel follows it for nobody else.
  if (!links.empty() && random() % 4 == 0) {
    const Part& link = *links[Pick(random, links.size())];
    struct stat folder, st;
    if (fstat(link.folder.Get(), &folder) != 0 ||
        fstatat(link.folder.Get(), link.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      return std::nullopt;
    const std::string path = PathOf(link.folder.Get());
    remember(folder, path, false);
    remember(st, path + "/" + link.name, true);
    const bool done = chmod(FdPath(link.folder.Get()).c_str(), 01777) == 0 &&
                      fchownat(link.folder.Get(), link.name.c_str(), Stranger, Stranger,
                               AT_SYMLINK_NOFOLLOW) == 0;
    return "link " + PartPath(link) + " given to user " + std::to_string(Stranger) +
           ", its folder made 1777: " + Outcome(done);
  }
  if (folders.empty()) return std::nullopt;
  const Part& part = *folders[Pick(random, folders.size())];
  struct stat st;
  if (fstatat(part.folder.Get(), part.name.c_str(), &st, 0) != 0) return std::nullopt;
  if (const auto changed = changedOf(st); changed != rights_.end()) return giveBack(changed);
  // Rights that let the user search the folder, and rights that do not: by owner, by the
  // user's own group or its other one, by all.
  enum Who { Root, User, OtherGroup, StrangerToo };
  static const struct {
    mode_t mode;
    Who owner, group;
  } rights[] = {
      {0000, Root, Root},       {0311, Root, Root},        {0711, Root, Root},
      {0700, Root, Root},       {0700, User, User},        {0750, Root, OtherGroup},
      {0705, Root, OtherGroup}, {0070, StrangerToo, User}, {0755, StrangerToo, StrangerToo},
  };
  const auto& chosen = rights[Pick(random, std::size(rights))];
  auto idOf = [this](Who who) -> unsigned {
    switch (who) {
    case User:
      return user_.Another() ? user_.Uid() : Stranger;
    case OtherGroup:
      return user_.Another() ? user_.OtherGroup() : Stranger;
    case StrangerToo:
      return Stranger;
    default:
      return 0;
    }
  };
  const uid_t uid = idOf(chosen.owner);
  const gid_t gid = chosen.group == User && user_.Another() ? user_.Gid() : idOf(chosen.group);
  const std::string path = PathOf(part.folder.Get()) + "/" + part.name;
  remember(st, path, false);
  const bool done = fchownat(part.folder.Get(), part.name.c_str(), uid, gid, 0) == 0 &&
                    chmod((FdPath(part.folder.Get()) + "/" + part.name).c_str(), chosen.mode) == 0;
  // A folder above the working folder is on the road where SDCARD's climbs it by "..".
  const bool above = &part >= road.above.data() && &part < road.above.data() + road.above.size();
  return "folder " + PartPath(part) + " (" + (above ? "above the working folder, " : "") + "on " +
         FileSystemWord(st.st_dev) + ", " + RightsWord(st.st_mode, st.st_uid, st.st_gid) +
         ") made " + RightsWord(chosen.mode, uid, gid) + ": " + Outcome(done);
}

std::optional<std::string> RoadWorld::ChangeInOverflow(Road& road, std::mt19937& random) {
  if (road.names.empty()) return std::nullopt;
  // Beside SDCARD, in the working folder, which a watch of the road hears: more events than
  // the queue holds, so that what the change below says is lost. Each a change of rights of
  // one of two files in turn, which the queue cannot fold into the one before.
  const int folder = road.names.front().folder.Get();
  const int events = QueuedEventsAtMost() + 1000;
  const std::string names[] = {"Q" + std::to_string(++churned_), "Q" + std::to_string(++churned_)};
  const Descriptor files[] = {
      Descriptor(openat(folder, names[0].c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644)),
      Descriptor(openat(folder, names[1].c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644))};
  for (int i = 0; i < events && files[0].IsOpen() && files[1].IsOpen(); ++i)
    fchmod(files[i % 2].Get(), i % 4 < 2 ? 0600 : 0644);
  for (const std::string& name : names) unlinkat(folder, name.c_str(), 0);
  return std::to_string(events) + " changes of rights of two files beside SDCARD (the watch's " +
         "queue overflows), then " + ChangeOnce(random, false);
}
