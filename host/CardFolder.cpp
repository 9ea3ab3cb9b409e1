// Which folder the card is, who may write it, and the line that says its condition.
#include "host/CardFolder.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include "host/CardWatch.h"
#include "host/Descriptor.h"

namespace {

// The card folder this process holds while SDCARD names it. Only what no access can ask
// again is kept: which folder it is, and whether its lock is this process's or another
// simulator's. The descriptor keeps the folder itself, not its name: the card calls name
// its files through it, and no other folder can come to stand under its inode number while
// it is held. Its file system is known once, at the access that takes it: a folder held
// stays on the file system it was opened on.
enum class Lock { NotYet, Taken, InUse };
struct HeldFolder {
  Descriptor fd;
  bool readable = false; // opened for reading; else only entered (O_PATH)
  int readError = 0;     // why the last open for reading failed, while not readable
  dev_t dev = 0;
  ino_t ino = 0;
  uint64_t mount = 0; // the mount it was opened through
  Lock lock = Lock::NotYet;
  int lockError = 0; // why the last try to lock it failed
  bool fat = false;  // on FAT through the kernel's vfat (see CardFolderAccess)
};
HeldFolder Held;
// Each folder held is a generation of its own: the card files opened on it ask it, and let
// go of themselves once it has ended (host/CardFiles.cpp).
uint64_t Generation = 0;
std::function<void(const char*)> Notice;
// The condition last said to the notice: "" a card this process writes; Undecided, no line
// (SDCARD names a folder again, which no card access has decided yet).
const std::string Undecided(1, '\1');
std::string Said;
bool SaidNoCard = false; // what was said is why there is no card

// The reason a system call gave, as it is said. A FUSE request in flight when its driver
// dies is answered ECONNABORTED, and every one after it ENOTCONN: one death, said one way.
int Reason(int error) {
  return error == ECONNABORTED ? ENOTCONN : error;
}

std::string Failed(const char* what, int error) {
  return std::string(what) + " (" + std::strerror(Reason(error)) + ")";
}

// The one line that says why this process only reads the card folder, naming the cause.
std::string OnlyReadLine(const std::string& cause) {
  return "SDCARD/ " + cause + ": this one only reads the card, and every write shows FILE ERROR";
}

// Why SDCARD in the working directory is no card folder: `error` is what reaching the folder
// said (0: something stands there, but no folder).
std::string WhyNoCardFolder(int error) {
  const std::string tail = "; the card features do nothing";
  struct stat st;
  if (lstat("SDCARD", &st) != 0) {
    if (errno == ENOENT) return "no SDCARD/ folder in the working directory" + tail;
    return Failed("SDCARD/ cannot be reached", errno) + tail;
  }
  if (!S_ISLNK(st.st_mode)) {
    if (error == 0) return "SDCARD in the working directory is not a folder" + tail;
    return Failed("SDCARD/ cannot be reached", error) + tail;
  }
  char target[4096];
  const ssize_t n = readlink("SDCARD", target, sizeof target - 1);
  const std::string named = n >= 0 ? std::string(target, static_cast<size_t>(n)) : "?";
  const std::string link = "SDCARD is a symbolic link to '" + named + "', which ";
  if (error == 0) return link + "is not a folder" + tail;
  if (error == ENOENT || error == ENOTDIR) return link + "names nothing" + tail;
  return link + Failed("cannot be reached", error) + tail;
}

// A lookup of SDCARD through `look` (-1 and errno on a failure). One that follows links can
// fail with ELOOP while any process mounts or unmounts (the kernel's walk starts again after
// its lock-free attempt without forgetting the links it followed): where the road, walked
// a name at a time, follows no more links than a lookup may, it is asked again until it
// answers otherwise. A road of too many links is told at once.
template <typename Look> int AgainOnLoop(Look look) {
  int result = look();
  if (result >= 0 || errno != ELOOP || CardRoadHasTooManyLinks()) return result;
  for (int tries = 0; tries < 1000; ++tries) {
    result = look();
    if (result >= 0 || errno != ELOOP) break;
  }
  return result;
}

// Lets go of the folder held, its descriptor closed and its lock given up with it.
void LetGo() {
  if (Held.fd.IsOpen()) ++Generation;
  UnwatchCardRoad();
  Held = HeldFolder{};
}

// Opens the folder SDCARD names, a link followed: the card is the folder it names. A folder
// that may be entered but not read is held all the same (its files by name); one that
// cannot be opened at all is not held, and the next access tries again. False with errno.
bool Hold() {
  Descriptor fd(AgainOnLoop([] { return open("SDCARD", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
  const bool readable = fd.IsOpen();
  const int readError = readable ? 0 : errno;
  if (!readable && (errno == EACCES || errno == EPERM))
    fd = Descriptor(AgainOnLoop([] { return open("SDCARD", O_PATH | O_DIRECTORY | O_CLOEXEC); }));
  if (!fd.IsOpen()) return false;
  struct statx st;
  if (statx(fd.Get(), "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_INO | STATX_MNT_ID, &st) != 0)
    return false;
  Held = HeldFolder{
      std::move(fd), readable,      readError,    makedev(st.stx_dev_major, st.stx_dev_minor),
      st.stx_ino,    st.stx_mnt_id, Lock::NotYet, 0,
      false};
  WatchCardRoad(Held.fd.Get());
  return true;
}

// A folder held without being readable, opened for reading once this user may: through
// the descriptor held, so that it is the same folder.
void OpenForReading() {
  if (Held.readable) return;
  Descriptor fd(openat(Held.fd.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.IsOpen()) {
    Held.readError = errno;
    return;
  }
  Held.fd = std::move(fd);
  Held.readable = true;
  WatchCardRoad(Held.fd.Get()); // the watch knows the folder by its descriptor
}

// Tries for the folder's lock until it is this process's or another simulator's.
void TryLock() {
  if (Held.lock != Lock::NotYet || !Held.readable) return;
  if (flock(Held.fd.Get(), LOCK_EX | LOCK_NB) == 0) {
    Held.lock = Lock::Taken;
  } else if (errno == EWOULDBLOCK) {
    Held.lock = Lock::InUse;
  } else {
    Held.lockError = errno;
  }
}

// Why the folder held is only read now ("" a card this process writes), each cause asked
// of the folder as it is.
std::string WhyOnlyRead() {
  if (Held.lock == Lock::InUse) return OnlyReadLine("is in use by another simulator");
  // One question for the card as it mostly is; which right is missing only when one is.
  if (Held.lock == Lock::Taken &&
      faccessat(Held.fd.Get(), ".", R_OK | W_OK | X_OK, AT_EACCESS) == 0)
    return "";
  if (faccessat(Held.fd.Get(), ".", R_OK | X_OK, AT_EACCESS) != 0)
    return OnlyReadLine(Failed("cannot be read", errno));
  if (!Held.readable) return OnlyReadLine(Failed("cannot be read", Held.readError));
  if (Held.lock != Lock::Taken) return OnlyReadLine(Failed("cannot be locked", Held.lockError));
  if (faccessat(Held.fd.Get(), ".", W_OK, AT_EACCESS) == 0) return "";
  if (errno == EROFS) return OnlyReadLine("is on a file system mounted read-only");
  if (errno == EACCES || errno == EPERM) return OnlyReadLine("may not be written by this user");
  return OnlyReadLine(Failed("cannot be written", errno));
}

// Says the condition `line` ("" a card this process writes) when it is not the one said;
// `noCard`: it says why there is no card.
void Say(const std::string& line, bool noCard = false) {
  if (line == Said) return;
  Said = line;
  SaidNoCard = noCard;
  if (Notice) Notice(line == Undecided ? "" : line.empty() ? nullptr : line.c_str());
}

// Says why there is no card; `access`: at a card access, which asks the card anyway. Where
// the road leads as it is said is noted: the line goes between accesses only once the road
// leads to another folder.
void SayNoCard(int error, bool access) {
  const std::string line = WhyNoCardFolder(error);
  if (line == Said) return;
  Say(line, true);
  NoteRoadWhereNoCardIsSaid(access);
}

// No card folder now, for the reason `error` (see WhyNoCardFolder).
CardFolderAccess NoCardFolder(int error) {
  LetGo();
  SayNoCard(error, true);
  return {-1, false, false};
}

} // namespace

CardFolderAccess ReachCardFolder() {
  struct statx st;
  if (AgainOnLoop([&] {
        return statx(AT_FDCWD, "SDCARD", 0, STATX_TYPE | STATX_INO | STATX_MNT_ID, &st);
      }) != 0)
    return NoCardFolder(errno);
  if (!S_ISDIR(st.stx_mode)) return NoCardFolder(0);
  // Another folder, or the same one reached through another mount (one mounted over it).
  if (Held.fd.IsOpen() && (makedev(st.stx_dev_major, st.stx_dev_minor) != Held.dev ||
                           st.stx_ino != Held.ino || st.stx_mnt_id != Held.mount))
    LetGo();
  const bool taking = !Held.fd.IsOpen();
  if (taking && !Hold()) return NoCardFolder(errno);
  // The name's own answers may come from the kernel's cache; the folder's file system is
  // asked itself, which fails where its FUSE driver has died.
  struct statfs fs;
  if (fstatfs(Held.fd.Get(), &fs) != 0) return NoCardFolder(errno);
  if (taking) Held.fat = fs.f_type == MSDOS_SUPER_MAGIC;
  OpenForReading();
  TryLock();
  const std::string condition = WhyOnlyRead();
  // A question that failed may have met a driver that died after the first: asked again,
  // its file system says so, and the card is said unreachable, as at the next access.
  if (!condition.empty() && fstatfs(Held.fd.Get(), &fs) != 0) return NoCardFolder(errno);
  Say(condition);
  return {Held.fd.Get(), condition.empty(), Held.fat};
}

uint64_t CardFolderGeneration() {
  return Generation;
}

void ReachCardFolderAtStart() {
  ReachCardFolder();
}

void LetGoOfCardFolder() {
  LetGo();
}

void LetGoOfCardFolderNoLongerNamed() {
  // Asked of the names outside the card alone, and only once the watch said something: a
  // card whose file system hangs holds up nothing.
  const CardRoadLook look = LookAtCardRoad();
  if (look.kept) return;
  LetGo();
  struct stat st;
  if (look.noFolder)
    SayNoCard(look.error, false);
  else if (look.onCard && AgainOnLoop([&] { return stat("SDCARD", &st); }) != 0)
    SayNoCard(errno, false);
  else if (look.onCard && !S_ISDIR(st.st_mode))
    SayNoCard(0, false);
  else if (look.namesFolder && SaidNoCard)
    Say(Undecided); // the line goes: a folder named again is decided at the next card access
}

void SetCardFolderNotice(std::function<void(const char*)> notice) {
  Notice = std::move(notice);
  Said.clear(); // nothing said to this one yet
  SaidNoCard = false;
}

void ForgetCardFolderSaidForTest() {
  ForgetCardName();
  Said.clear();
  SaidNoCard = false;
}

void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}
