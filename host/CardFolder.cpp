// Who may write the card folder SDCARD, and what is said about it.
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

// The card folder this process has decided on: taken (locked) or found in use by another
// simulator, or one it cannot lock. The descriptor stays open either way: the card calls
// name the folder's files through it, and no other folder comes to stand under the same
// inode number while the decision holds.
struct FolderOwnership {
  bool decided = false;
  int fd = -1;
  dev_t dev = 0;
  ino_t ino = 0;
  bool taken = false;
};
FolderOwnership Ownership;
std::function<void(const char*)> Notice;
void (*CommitStepHook)(CardCommitStep) = nullptr;

// The one line that says why this process only reads the card folder, naming the cause.
std::string ReadOnlyNotice(const std::string& cause) {
  return "SDCARD/ " + cause + ": this one only reads the card, and every write shows FILE ERROR";
}

std::string Failed(const char* what, int error) {
  return std::string(what) + " (" + std::strerror(error) + ")";
}

// Takes the folder described by `st`, or finds it taken, and lets go of the one decided
// before (a card folder put in the place of another). The name is opened as it is, a link
// followed: the card is the folder it names.
void DecideFolder(const struct stat& st) {
  if (Ownership.fd >= 0) close(Ownership.fd);
  Ownership = FolderOwnership{true, -1, st.st_dev, st.st_ino, false};
  int fd = open("SDCARD", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int error = errno;
  const bool readable = fd >= 0;
  // A folder that may be entered but not read: its files by name, and no lock to be had.
  if (!readable) fd = open("SDCARD", O_PATH | O_DIRECTORY | O_CLOEXEC);
  struct stat opened;
  if (fd >= 0 && fstat(fd, &opened) == 0) {
    Ownership.fd = fd;
    Ownership.dev = opened.st_dev;
    Ownership.ino = opened.st_ino;
    Ownership.taken = readable && flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (readable && !Ownership.taken) error = errno;
  } else if (fd >= 0) {
    error = errno;
    close(fd);
  }
  if (!Notice) return;
  if (Ownership.taken) return Notice(nullptr);
  const std::string cause = Ownership.fd < 0       ? Failed("cannot be opened", error)
                            : !readable            ? Failed("cannot be read", error)
                            : error == EWOULDBLOCK ? "is in use by another simulator"
                                                   : Failed("cannot be locked", error);
  Notice(ReadOnlyNotice(cause).c_str());
}

// Why SDCARD in the working directory is no card folder, or "" when one stands.
std::string WhyNoCardFolder() {
  struct stat st;
  if (stat("SDCARD", &st) == 0 && S_ISDIR(st.st_mode)) return "";
  const int error = errno;
  const std::string tail = "; the card features do nothing";
  if (lstat("SDCARD", &st) != 0 || !S_ISLNK(st.st_mode))
    return "no SDCARD/ folder in the working directory" + tail;
  char target[4096];
  const ssize_t n = readlink("SDCARD", target, sizeof target - 1);
  const std::string named = n >= 0 ? std::string(target, static_cast<size_t>(n)) : "?";
  const std::string link = "SDCARD is a symbolic link to '" + named + "', which ";
  if (stat("SDCARD", &st) == 0) return link + "is not a folder" + tail;
  if (error == ENOENT || error == ENOTDIR) return link + "names nothing" + tail;
  return link + "cannot be reached (" + std::strerror(error) + ")" + tail;
}

} // namespace

CardFolderAccess ReachCardFolder() {
  struct stat st;
  if (stat("SDCARD", &st) != 0 || !S_ISDIR(st.st_mode)) return {-1, false};
  if (!Ownership.decided || st.st_dev != Ownership.dev || st.st_ino != Ownership.ino)
    DecideFolder(st);
  return {Ownership.fd, Ownership.fd >= 0 && Ownership.taken};
}

std::string TakeCardFolder() {
  ReachCardFolder();
  return WhyNoCardFolder();
}

bool CardFolderTaken() {
  return ReachCardFolder().writable;
}

void SetCardFolderNotice(std::function<void(const char*)> notice) {
  Notice = std::move(notice);
}

void SetCardCommitStepHookForTest(void (*hook)(CardCommitStep)) {
  CommitStepHook = hook;
}

void CardCommitStepReached(CardCommitStep step) {
  if (CommitStepHook) CommitStepHook(step);
}

void ForgetCardFolderForTest() {
  if (Ownership.fd >= 0) close(Ownership.fd);
  Ownership = FolderOwnership{};
}

void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}
