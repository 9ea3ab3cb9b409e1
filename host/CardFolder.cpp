// Which folder the card is, who may write it, and the line that says its condition.
#include "host/CardFolder.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The card folder this process has decided on: taken (locked), or only read, with the
// cause. The descriptor stays open either way: the card calls name the folder's files
// through it, and no other folder comes to stand under the same inode number while the
// decision holds.
struct FolderOwnership {
  bool decided = false;
  int fd = -1;
  dev_t dev = 0;
  ino_t ino = 0;
  bool taken = false;
  std::string condition; // why this process only reads it, or why it is no card at all
};
FolderOwnership Ownership;
std::function<void(const char*)> Notice;
std::string Said; // the condition last said to the notice: "" a card this process writes

std::string Failed(const char* what, int error) {
  return std::string(what) + " (" + std::strerror(error) + ")";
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

// Takes the folder described by `st`, or finds it taken, and lets go of the one decided
// before (a card folder put in the place of another). The name is opened as it is, a link
// followed: the card is the folder it names. A folder that cannot be opened at all (its
// FUSE driver gone) is no card, and the next access tries again.
void DecideFolder(const struct stat& st) {
  if (Ownership.fd >= 0) close(Ownership.fd);
  Ownership = FolderOwnership{true, -1, st.st_dev, st.st_ino, false, ""};
  int fd = open("SDCARD", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int error = errno;
  const bool readable = fd >= 0;
  // A folder that may be entered but not read: its files by name, and no lock to be had.
  if (!readable && (error == EACCES || error == EPERM))
    fd = open("SDCARD", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    Ownership.decided = false;
    Ownership.condition = WhyNoCardFolder(error);
    return;
  }
  // The folder opened, which is the one decided on even if another took the name since.
  struct stat opened = st;
  fstat(fd, &opened);
  Ownership.fd = fd;
  Ownership.dev = opened.st_dev;
  Ownership.ino = opened.st_ino;
  Ownership.taken = readable && flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (readable && !Ownership.taken) error = errno;
  if (!Ownership.taken)
    Ownership.condition = OnlyReadLine(!readable              ? Failed("cannot be read", error)
                                       : error == EWOULDBLOCK ? "is in use by another simulator"
                                                              : Failed("cannot be locked", error));
}

// Why a folder taken is only read now: its file system mounted read-only, or this user's
// right to write it gone. Asked at every access, since either may change while it runs.
std::string WhyNotWritable(int fd) {
  if (faccessat(fd, ".", W_OK, AT_EACCESS) == 0) return "";
  if (errno == EROFS) return OnlyReadLine("is on a file system mounted read-only");
  if (errno == EACCES || errno == EPERM) return OnlyReadLine("may not be written by this user");
  return OnlyReadLine(Failed("cannot be written", errno));
}

// Says the condition `line` ("" a card this process writes) when it is not the one said.
void Say(const std::string& line) {
  if (line == Said) return;
  Said = line;
  if (Notice) Notice(line.empty() ? nullptr : line.c_str());
}

} // namespace

CardFolderAccess ReachCardFolder() {
  struct stat st;
  const bool found = stat("SDCARD", &st) == 0;
  if (!found || !S_ISDIR(st.st_mode)) {
    Say(WhyNoCardFolder(found ? 0 : errno));
    return {-1, false};
  }
  if (!Ownership.decided || st.st_dev != Ownership.dev || st.st_ino != Ownership.ino)
    DecideFolder(st);
  const std::string condition =
      Ownership.taken ? WhyNotWritable(Ownership.fd) : Ownership.condition;
  Say(condition);
  return {Ownership.fd, condition.empty()};
}

void TakeCardFolder() {
  ReachCardFolder();
}

bool CardFolderTaken() {
  return ReachCardFolder().writable;
}

void SetCardFolderNotice(std::function<void(const char*)> notice) {
  Notice = std::move(notice);
  Said.clear(); // nothing said to this one yet
}

void ForgetCardFolderForTest() {
  if (Ownership.fd >= 0) close(Ownership.fd);
  Ownership = FolderOwnership{};
  Said.clear();
}

void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}
