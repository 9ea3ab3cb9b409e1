// The window's own look timer: where no inotify instance is left to the program, a road out
// that changes nothing of the working folder itself (so Qt's polling watch of it, which
// lists its names once a second, hears nothing) is let go of within a second all the same.
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/MountedCard.h"
#include "support/NoWatch.h"
#include "support/ScratchCard.h"

namespace {

constexpr int LookSeenMs = 1000;  // what a user sees within a second
constexpr int LookStepMs = 30000; // the program's start, and its end

// Whether process `pid` holds a descriptor on a file of the device `dev`.
bool HoldsAFileOn(pid_t pid, dev_t dev) {
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    struct stat st;
    if (stat(entry.path().c_str(), &st) == 0 && st.st_dev == dev) return true;
  }
  return false;
}

// The program started as a user starts it, with no inotify instance left to it, in the
// working directory; ended (SIGTERM, then SIGKILL) by the destructor.
class WindowWithoutInotify {
public:
  WindowWithoutInotify() {
    pid_ = fork();
    if (pid_ == 0) {
      const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
      dup2(quiet, STDOUT_FILENO);
      dup2(quiet, STDERR_FILENO);
      if (RefuseInotify())
        execl(PELORA_WINDOW_PROGRAM, PELORA_WINDOW_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~WindowWithoutInotify() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (clock.elapsed() > LookStepMs) kill(pid_, SIGKILL);
      usleep(10000);
    }
  }
  WindowWithoutInotify(const WindowWithoutInotify&) = delete;
  WindowWithoutInotify& operator=(const WindowWithoutInotify&) = delete;

  pid_t Pid() const { return pid_; }

private:
  pid_t pid_ = -1;
};

// The card in a reader, its folder CARD on the reader's file system, held by the program
// since its start with the instrument off (so no card access asks for it); the folder then
// moved away and another made under its name. The link and the working folder stay as they
// were, and the folder SDCARD names is another: within a second the program lets go of the
// one it held, and the card ejects.
TEST(CardLookTimer, WithNoWatchACardFolderReplacedUnderTheLinkIsLetGoOfAtOnce) {
  ScratchCard card;
  const std::string mount = card.Root() + "/media/B";
  CardInAReader reader(mount);
  if (!reader.Error().empty()) GTEST_SKIP() << "no card in a reader: " << reader.Error();
  std::filesystem::copy(std::string(PELORA_SOURCE_DIR) + "/card", mount + "/CARD",
                        std::filesystem::copy_options::recursive);
  card.LinkTo(mount + "/CARD");
  struct stat onCard;
  ASSERT_EQ(stat(mount.c_str(), &onCard), 0);
  int ejected = -1, before = -1;
  bool held = false;
  {
    const WindowWithoutInotify window;
    ASSERT_GT(window.Pid(), 0);
    QElapsedTimer clock;
    clock.start();
    while (!(held = HoldsAFileOn(window.Pid(), onCard.st_dev)) && clock.elapsed() < LookStepMs)
      usleep(10000);
    ASSERT_TRUE(held) << "the window never took the card";
    before = reader.Eject();
    std::filesystem::rename(mount + "/CARD", mount + "/GONE");
    std::filesystem::create_directory(mount + "/CARD");
    clock.restart();
    while ((ejected = reader.Eject()) != 0 && clock.elapsed() < LookSeenMs) usleep(10000);
  }
  EXPECT_EQ(before, EBUSY) << "the card was not held before the change";
  EXPECT_EQ(ejected, 0) << "the card was busy a second after its folder was replaced: "
                        << std::strerror(ejected);
}

} // namespace
