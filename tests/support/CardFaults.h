// Real card faults for the write tests: a file-size limit on this process, and a small
// card filesystem that fills up, made in a child process.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// While it lives, no file of this process grows past `bytes`; SIGXFSZ is ignored, so a
// write past the limit fails (EFBIG) instead of ending the process.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit saved_{};
  void (*previous_)(int) = SIG_DFL;
};

enum class SmallCardRun { Passed, Failed, Unavailable };

namespace small_card_detail {

inline bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// A mount namespace of our own (through a user namespace where we are not root), private
// so that nothing mounted in it reaches the machine's.
inline bool EnterPrivateMounts() {
  if (unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    WriteProcFile("/proc/self/setgroups", "deny");
    if (!WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
      return false;
  }
  return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace small_card_detail

// Runs `body` in a child process whose folder `cardFolder` (the scratch card's SDCARD/) is
// a fresh 64 KiB filesystem; `body` returns whether it saw what it expected. Unavailable
// when this machine cannot make such a filesystem (no mount namespace, no tmpfs).
inline SmallCardRun RunOnSmallCard(const std::string& cardFolder,
                                   const std::function<bool()>& body) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return SmallCardRun::Unavailable;
  if (child == 0) {
    if (!small_card_detail::EnterPrivateMounts() ||
        mount("pelora-card", cardFolder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
      _exit(77);
    _exit(body() ? 0 : 1);
  }
  // A bound on the wait: a child that hangs is killed, and the run fails.
  int status = 0;
  pid_t ended = 0;
  for (const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
       (ended = waitpid(child, &status, WNOHANG)) == 0 &&
       std::chrono::steady_clock::now() < deadline;)
    usleep(2000);
  if (ended == 0) {
    std::fprintf(stderr, "the small card's child ran for 120 s: killed\n");
    kill(child, SIGKILL);
    for (int i = 0; i < 5000 && waitpid(child, &status, WNOHANG) == 0; ++i) usleep(2000);
    return SmallCardRun::Failed;
  }
  if (ended != child || !WIFEXITED(status)) return SmallCardRun::Failed;
  if (WEXITSTATUS(status) == 77) return SmallCardRun::Unavailable;
  return WEXITSTATUS(status) == 0 ? SmallCardRun::Passed : SmallCardRun::Failed;
}

// Fills the filesystem holding `path` with the file `path` until no byte more fits.
inline bool FillUp(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  char block[512] = {};
  while (write(fd, block, sizeof block) > 0) {
  }
  while (write(fd, block, 1) > 0) {
  }
  close(fd);
  return true;
}
