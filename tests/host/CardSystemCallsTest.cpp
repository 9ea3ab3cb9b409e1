// The card calls seen through the system calls themselves: this program's fsync,
// renameat2, flock and fstatfs stand in front of the C library's. While a test watches,
// fsync records the names the card folder holds each time the folder itself is pushed, and
// whether the file that a write moves was pushed under its new name; either call can answer
// as a file system or driver would that cannot push a folder or a file, whose card fails,
// or that cannot swap two names in one step. flock and fstatfs of the card folder can fail
// as a file system does that keeps no locks, or whose FUSE driver died, and fstatfs can
// answer as FAT through the kernel's vfat, whose card syncfs then answers as the kernel
// does for a card that failed to write back or did not.
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/kcmp.h>
#include <linux/magic.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/CardFiles.h"
#include "host/CardFolder.h"
#include "host/CardLetGo.h"
#include "support/ScratchCard.h"
#include "support/TempNameSwap.h"

namespace {

struct WatchedCalls {
  bool watching = false;
  std::string folder;      // the card folder, by its path
  struct stat folderId {}; // and as a file
  // The card folder's names at each push of the folder, sorted.
  std::vector<std::vector<std::string>> pushes;
  int folderPushError = 0;  // a push of any folder fails with this (0: as the system does)
  std::string moved;        // the name a write moves a file to, in the card folder
  bool movedPushed = false; // a file was pushed while that name named it
  int movedPushError = 0;   // such a push fails with this (0: as the system does)
  bool swapsRefused = false;
  int lockError = 0; // a lock of the card folder fails with this (0: as the system does)
  // What the card folder's file system answers to each question of it, in turn, the last
  // answer repeating (0: as the system does; none: all as the system does).
  std::vector<int> fileSystemAnswers;
  // The card folder is on FAT through the kernel's vfat, and syncfs syncs nothing of it but
  // answers as the kernel does for its card. A write-back failure on the card is reported
  // to a sync through any descriptor until one reports it (`unseen`), which marks it seen;
  // from then on it is said once more through each open file description that was open
  // then, or at the failure, and has not synced since (those in `unreported`, each held
  // through a copy of its descriptor), and to none opened later. With `failsOnceChanged`
  // the card fails to write the folder's entries back once they differ from `entries`,
  // those at the start: at the first sync after the change.
  bool fat = false;
  bool unseen = false;
  bool failsOnceChanged = false;
  std::vector<std::string> entries;
  std::vector<int> unreported;
  int syncs = 0;
};

WatchedCalls& Watched() {
  static WatchedCalls calls;
  return calls;
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The names in `folder`, sorted, each with the inode it names: a file replaced under its
// name is a change too.
std::vector<std::string> EntriesIn(const std::string& folder) {
  std::vector<std::string> entries;
  for (const std::string& name : NamesIn(folder)) {
    struct stat st {};
    lstat((folder + "/" + name).c_str(), &st);
    entries.push_back(name + " " + std::to_string(st.st_ino));
  }
  return entries;
}

// While it lives, the system calls of the card folder `folder` are watched.
class WatchCalls {
public:
  explicit WatchCalls(const std::string& folder) {
    WatchedCalls& w = Watched();
    w = WatchedCalls{};
    w.folder = folder;
    stat(folder.c_str(), &w.folderId);
    w.entries = EntriesIn(folder);
    w.watching = true;
  }
  ~WatchCalls() {
    for (const int fd : Watched().unreported) close(fd);
    Watched() = WatchedCalls{};
  }
  WatchCalls(const WatchCalls&) = delete;
  WatchCalls& operator=(const WatchCalls&) = delete;
};

// Whether `a` and `b` are descriptors of one open file description.
bool SameOpen(int a, int b) {
  const pid_t self = getpid();
  return syscall(SYS_kcmp, self, self, KCMP_FILE, a, b) == 0;
}

// Every open file description of this process into the card folder `folder` but that of
// `except` (-1: none) hears of the card's failure at its next sync, unless it has yet to.
void NotYetReported(const std::string& folder, int except) {
  std::vector<int>& unreported = Watched().unreported;
  const std::string wanted = std::filesystem::canonical(folder).string();
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
    if (target != wanted && !target.starts_with(wanted + "/")) continue;
    const int fd = std::stoi(entry.path().filename());
    if ((except >= 0 && SameOpen(fd, except)) ||
        std::any_of(unreported.begin(), unreported.end(), [fd](int c) { return SameOpen(fd, c); }))
      continue;
    unreported.push_back(fcntl(fd, F_DUPFD_CLOEXEC, 0));
  }
}

// Whether `fd` is the card folder watched.
bool IsWatchedFolder(int fd) {
  const WatchedCalls& w = Watched();
  struct stat st;
  return w.watching && fstat(fd, &st) == 0 && st.st_dev == w.folderId.st_dev &&
         st.st_ino == w.folderId.st_ino;
}

} // namespace

extern "C" int fsync(int fd) {
  static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  WatchedCalls& w = Watched();
  struct stat st;
  if (w.watching && fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    if (st.st_dev == w.folderId.st_dev && st.st_ino == w.folderId.st_ino)
      w.pushes.push_back(NamesIn(w.folder));
    if (w.folderPushError != 0) {
      errno = w.folderPushError;
      return -1;
    }
  }
  struct stat named;
  if (w.watching && !w.moved.empty() && S_ISREG(st.st_mode) &&
      lstat((w.folder + "/" + w.moved).c_str(), &named) == 0 && named.st_dev == st.st_dev &&
      named.st_ino == st.st_ino) {
    w.movedPushed = true;
    if (w.movedPushError != 0) {
      errno = w.movedPushError;
      return -1;
    }
  }
  return next(fd);
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to,
                         unsigned int flags) {
  static const auto next = reinterpret_cast<int (*)(int, const char*, int, const char*, unsigned)>(
      dlsym(RTLD_NEXT, "renameat2"));
  if (Watched().swapsRefused && (flags & RENAME_EXCHANGE)) {
    errno = EINVAL;
    return -1;
  }
  return next(fromDir, from, toDir, to, flags);
}

extern "C" int flock(int fd, int operation) {
  static const auto next = reinterpret_cast<int (*)(int, int)>(dlsym(RTLD_NEXT, "flock"));
  if (Watched().lockError != 0 && IsWatchedFolder(fd)) {
    errno = Watched().lockError;
    return -1;
  }
  return next(fd, operation);
}

extern "C" int fstatfs(int fd, struct statfs* buf) {
  static const auto next =
      reinterpret_cast<int (*)(int, struct statfs*)>(dlsym(RTLD_NEXT, "fstatfs"));
  std::vector<int>& answers = Watched().fileSystemAnswers;
  if (!answers.empty() && IsWatchedFolder(fd)) {
    const int error = answers.front();
    if (answers.size() > 1) answers.erase(answers.begin());
    if (error != 0) {
      errno = error;
      return -1;
    }
  }
  const int answer = next(fd, buf);
  if (answer == 0 && Watched().fat && IsWatchedFolder(fd)) buf->f_type = MSDOS_SUPER_MAGIC;
  return answer;
}

extern "C" int syncfs(int fd) {
  static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "syncfs"));
  WatchedCalls& w = Watched();
  if (!w.watching || !w.fat) return next(fd);
  ++w.syncs;
  if (w.failsOnceChanged && EntriesIn(w.folder) != w.entries) {
    w.failsOnceChanged = false;
    w.unseen = true;
  }
  if (w.unseen) {
    // Reported now, and seen: said once more to every other description open now.
    w.unseen = false;
    NotYetReported(w.folder, fd);
    errno = EIO;
    return -1;
  }
  const auto unreported = std::find_if(w.unreported.begin(), w.unreported.end(),
                                       [fd](int copy) { return SameOpen(fd, copy); });
  if (unreported == w.unreported.end()) return 0;
  close(*unreported);
  w.unreported.erase(unreported);
  errno = EIO;
  return -1;
}

namespace {

CardFile* TempHolding(const char* path, const std::string& bytes) {
  CardFile* f = CardOpen(path, "wb");
  if (f) {
    EXPECT_EQ(CardWrite(f, bytes.data(), bytes.size()), bytes.size());
  }
  return f;
}

// Every write that changes the names in the card folder, the name it moves a file to, and
// the names it leaves, however its pushes end.
const struct NameChange {
  const char* what;
  bool (*write)();
  const char* moved; // nullptr: no file moves
  std::vector<std::string> names;
} NameChanges[] = {
    {"a commit over a card file",
     [] { return CardCommit(TempHolding("SDCARD\\TEMP.NVB", "new"), "SDCARD\\WAYPOINT.NVB"); },
     "WAYPOINT.NVB",
     {"ALPS.RUX", "WAYPOINT.NVB"}},
    {"a commit of a new card file",
     [] { return CardCommit(TempHolding("SDCARD\\TEMP.JW", "settings"), "SDCARD\\SETTINGS.JW"); },
     "SETTINGS.JW",
     {"ALPS.RUX", "SETTINGS.JW", "WAYPOINT.NVB"}},
    {"a file made",
     [] { return CardClose(TempHolding("SDCARD\\NEW.RUX", "")); },
     nullptr,
     {"ALPS.RUX", "NEW.RUX", "WAYPOINT.NVB"}},
    {"a remove", [] { return CardRemove("SDCARD\\ALPS.RUX"); }, nullptr, {"WAYPOINT.NVB"}},
    {"a rename",
     [] { return CardRename("SDCARD\\ALPS.RUX", "SDCARD\\BLPS0000.RUX"); },
     "BLPS0000.RUX",
     {"BLPS0000.RUX", "WAYPOINT.NVB"}},
};

} // namespace

// DONE only once the folder's entries are on the card: every write that changes the
// folder's names pushes the folder after its last change, and a file that a write moves is
// pushed under its new name, before the write reports how it ended. A file system or
// driver that cannot push a folder or a file keeps it its own way: the write succeeds. A
// push that fails otherwise is a card that failed: FILE ERROR, with the card's names changed
// all the same (a file made stands, a file renamed is renamed, a file removed is gone).
TEST(CardSystemCalls, EveryChangeOfTheFoldersNamesIsPushedBeforeTheWriteEnds) {
  const struct {
    int error; // what the push answers (0: as the system does)
    bool done;
  } answers[] = {{0, true}, {EINVAL, true}, {ENOSYS, true}, {ENOTSUP, true}, {EIO, false}};
  for (const bool folderAnswers : {true, false}) {
    for (const auto& answer : answers) {
      for (const NameChange& change : NameChanges) {
        SCOPED_TRACE(std::string(change.what) + ", the push of " +
                     (folderAnswers ? "the folder" : "the moved file") + " answering " +
                     (answer.error ? strerrorname_np(answer.error) : "as the system does"));
        ScratchCard card;
        card.Write("WAYPOINT.NVB", "old");
        card.Write("ALPS.RUX", "route");
        ForgetCardFolderForTest();
        ASSERT_TRUE(ReachCardFolder().writable);
        WatchCalls watch(card.Path(""));
        (folderAnswers ? Watched().folderPushError : Watched().movedPushError) = answer.error;
        if (change.moved) Watched().moved = change.moved;
        const bool failable = folderAnswers || change.moved;
        EXPECT_EQ(change.write(), answer.done || !failable);
        ASSERT_FALSE(Watched().pushes.empty()) << "the folder was not pushed";
        EXPECT_EQ(Watched().pushes.back(), NamesIn(card.Path("")))
            << "the folder was pushed before its last change";
        EXPECT_EQ(NamesIn(card.Path("")), change.names);
        if (change.moved) {
          EXPECT_TRUE(Watched().movedPushed) << "the moved file was not pushed under its new name";
        }
      }
    }
  }
}

// On FAT the card's file system is synced whole after a change of names, and the kernel
// says there every write-back failure of the card since the descriptor the sync goes
// through was opened, and any earlier one that no sync has reported yet. A failure before
// the write began (an earlier write's, said as that write's FILE ERROR, whether a sync has
// reported it yet or not) is no failure of this write, which reached the card: DONE. The
// card failing to write this write's change back is FILE ERROR, with the card's names
// changed all the same.
TEST(CardSystemCalls, OnFatAChangeOfNamesReportsOnlyWhatFailedSinceItBegan) {
  if (syscall(SYS_kcmp, getpid(), getpid(), KCMP_FILE, 0, 0) != 0 && errno == ENOSYS)
    GTEST_SKIP() << "this kernel cannot tell whether two descriptors share an open (kcmp)";
  const struct {
    const char* what;
    void (*fail)(const std::string& folder);
    bool done;
  } failures[] = {
      {"the card failed before it, and no sync has reported it",
       [](const std::string&) { Watched().unseen = true; }, true},
      {"the card failed before it, and a sync has reported it",
       [](const std::string& folder) { NotYetReported(folder, -1); }, true},
      {"the card failing to write its change back",
       [](const std::string&) { Watched().failsOnceChanged = true; }, false},
  };
  for (const auto& failure : failures) {
    for (const NameChange& change : NameChanges) {
      SCOPED_TRACE(std::string(change.what) + ", " + failure.what);
      ScratchCard card;
      card.Write("WAYPOINT.NVB", "old");
      card.Write("ALPS.RUX", "route");
      WatchCalls watch(card.Path(""));
      Watched().fat = true;
      ForgetCardFolderForTest();
      ASSERT_TRUE(ReachCardFolder().writable);
      failure.fail(card.Path(""));
      EXPECT_EQ(change.write(), failure.done);
      EXPECT_GT(Watched().syncs, 0) << "the card was not synced";
      EXPECT_EQ(NamesIn(card.Path("")), change.names);
    }
  }
  ForgetCardFolderForTest();
}

// On a card that cannot swap two names in one step, a rename cannot be taken back: the
// check just before it is what keeps a TEMP name swapped meanwhile from replacing the card
// file. Swapped before that check, nothing is committed; swapped in the instant after it,
// the rename puts the other file in the card file's place, and the write shows FILE ERROR.
// The outside file keeps its bytes and mode either way.
TEST(CardSystemCalls, OnACardThatCannotSwapTwoNamesOnlyTheCheckBeforeTheRenameStandsGuard) {
  for (const CardCommitStep step : {CardCommitStep::Check, CardCommitStep::Rename}) {
    SCOPED_TRACE(step == CardCommitStep::Check ? "swapped before the check"
                                               : "swapped before the rename");
    ScratchCard card;
    card.Write("WAYPOINT.NVB", "old");
    const std::string outside = card.Root() + "/outside.bin";
    card.Write("../outside.bin", "outside");
    chmod(outside.c_str(), 0644);
    struct stat before {
    }, outsideId{};
    stat(card.Path("WAYPOINT.NVB").c_str(), &before);
    stat(outside.c_str(), &outsideId);
    ForgetCardFolderForTest();
    bool committed = true;
    {
      WatchCalls watch(card.Path(""));
      Watched().swapsRefused = true;
      TempNameSwap swap(card.Path("TEMP.NVB"), outside, step);
      committed = CardCommit(TempHolding("SDCARD\\TEMP.NVB", "new"), "SDCARD\\WAYPOINT.NVB");
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(card.Read("../outside.bin"), "outside");
    struct stat after {
    }, outsideAfter{};
    stat(card.Path("WAYPOINT.NVB").c_str(), &after);
    stat(outside.c_str(), &outsideAfter);
    EXPECT_EQ(outsideAfter.st_mode & 0777, 0644u);
    EXPECT_EQ(outsideAfter.st_nlink, 2u);
    if (step == CardCommitStep::Check) {
      EXPECT_EQ(card.Read("WAYPOINT.NVB"), "old");
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(NamesIn(card.Path("")), (std::vector<std::string>{"TEMP.NVB", "WAYPOINT.NVB"}));
    } else {
      EXPECT_EQ(after.st_ino, outsideId.st_ino);
      EXPECT_EQ(NamesIn(card.Path("")), std::vector<std::string>{"WAYPOINT.NVB"});
    }
  }
}

namespace {

const std::string OnlyReads = ": this one only reads the card, and every write shows FILE ERROR";

} // namespace

// A lock that fails for a reason other than another simulator's is said with its reason,
// once, and tried again at every access: the card is taken once it is locked.
TEST(CardSystemCalls, ALockThatFailedIsSaidWithItsReasonAndTriedAgain) {
  ScratchCard card;
  std::vector<std::string> notices;
  SetCardFolderNotice([&](const char* text) { notices.emplace_back(text ? text : "(writes)"); });
  ForgetCardFolderForTest();
  {
    WatchCalls watch(card.Path(""));
    Watched().lockError = ENOLCK;
    for (int access = 0; access < 2; ++access) {
      EXPECT_FALSE(ReachCardFolder().writable);
      EXPECT_EQ(CardOpen("SDCARD\\NEW.RUX", "wb"), nullptr);
    }
    Watched().lockError = 0;
    EXPECT_TRUE(ReachCardFolder().writable);
    EXPECT_TRUE(CardClose(CardOpen("SDCARD\\NEW.RUX", "wb")));
  }
  ForgetCardFolderForTest();
  SetCardFolderNotice(nullptr);
  EXPECT_EQ(notices, (std::vector<std::string>{
                         "SDCARD/ cannot be locked (No locks available)" + OnlyReads, "(writes)"}));
}

// A FUSE driver's death is one line, however the card's questions hear of it: a request in
// flight is answered ECONNABORTED and every later one ENOTCONN, whichever question of an
// access meets the death. Here the card folder's file system answers as such a dead mount
// does, through three accesses, and then as one mounted again.
TEST(CardSystemCalls, ADriversDeathIsSaidInOneLine) {
  const struct {
    const char* what;
    std::vector<int> fileSystemAnswers;
    int lockError;
  } deaths[] = {
      {"at the file system's question", {ECONNABORTED, ENOTCONN}, 0},
      {"at the lock, after the file system answered", {0, ENOTCONN}, ECONNABORTED},
  };
  for (const auto& death : deaths) {
    SCOPED_TRACE(death.what);
    ScratchCard card;
    std::vector<std::string> notices;
    SetCardFolderNotice([&](const char* text) { notices.emplace_back(text ? text : "(writes)"); });
    ForgetCardFolderForTest();
    {
      WatchCalls watch(card.Path(""));
      Watched().fileSystemAnswers = death.fileSystemAnswers;
      Watched().lockError = death.lockError;
      for (int access = 0; access < 3; ++access) EXPECT_EQ(ReachCardFolder().fd, -1);
      Watched().fileSystemAnswers.clear();
      Watched().lockError = 0;
      EXPECT_TRUE(ReachCardFolder().writable);
    }
    ForgetCardFolderForTest();
    SetCardFolderNotice(nullptr);
    EXPECT_EQ(notices, (std::vector<std::string>{"SDCARD/ cannot be reached (Transport endpoint "
                                                 "is not connected); the card features do nothing",
                                                 "(writes)"}));
  }
}
