// The program started as a user starts it, a process of its own on this test's display, in
// the working directory, with no inotify instance left to it (support/NoWatch.h): what it
// sees of the card's road, it sees by its own look timer. Its output goes to nowhere.
#pragma once

#include <QElapsedTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <system_error>

#include "support/NoWatch.h"

class WindowWithoutInotify {
public:
  // Its start, and its end after SIGTERM, fail at 30 s.
  static constexpr int StepLimitMs = 30000;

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
  // Ended as a desktop ends it (SIGTERM), killed where it is still there 30 s on.
  ~WindowWithoutInotify() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (clock.elapsed() > StepLimitMs) kill(pid_, SIGKILL);
      usleep(10000);
    }
  }
  WindowWithoutInotify(const WindowWithoutInotify&) = delete;
  WindowWithoutInotify& operator=(const WindowWithoutInotify&) = delete;

  // The program's process; not above 0 where fork failed.
  pid_t Pid() const { return pid_; }

  // Whether the program holds a descriptor on a file of the device `dev`.
  bool HoldsAFileOn(dev_t dev) const {
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", ec)) {
      struct stat st;
      if (stat(entry.path().c_str(), &st) == 0 && st.st_dev == dev) return true;
    }
    return false;
  }
  // Waits for its start to take a card on the device `dev`: whether it holds a file of it
  // within 30 s.
  bool TakesAFileOn(dev_t dev) const {
    QElapsedTimer clock;
    clock.start();
    bool held = false;
    while (!(held = HoldsAFileOn(dev)) && clock.elapsed() < StepLimitMs) usleep(10000);
    return held;
  }

private:
  pid_t pid_ = -1;
};
