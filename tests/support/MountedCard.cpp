#include "MountedCard.h"
#include "MappedDevice.h"

#include <fcntl.h>
#include <linux/loop.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
// How long a daemon may take to mount, stop, go on or end, and a tool (mkfs, a checker) to
// run on a small image, on a loaded machine.
constexpr auto DaemonWait = std::chrono::seconds(10);
constexpr auto ToolWait = std::chrono::seconds(60);
// A stat that the kernel answers from its records ends at once; one this long waits on the
// daemon.
constexpr auto ProbeWait = std::chrono::milliseconds(500);

std::string Errno(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// The mkfs tools and some daemons stand in sbin, which a user's PATH may lack.
std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(std::string(path ? path : "") + ":/usr/local/sbin:/usr/sbin:/sbin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string file = dir + "/" + name;
    if (!dir.empty() && access(file.c_str(), X_OK) == 0) return file;
  }
  return "";
}

bool KernelLists(const std::string& type) {
  std::ifstream listed("/proc/filesystems");
  for (std::string line; std::getline(listed, line);)
    if (line.substr(line.find_last_of('\t') + 1) == type) return true;
  return false;
}

// Whether `dir` is where a file system of this namespace is mounted. Mount points in
// mountinfo have their blanks and backslashes as octal escapes.
bool IsMountPoint(const std::string& dir) {
  std::ifstream mounts("/proc/self/mountinfo");
  for (std::string line; std::getline(mounts, line);) {
    std::istringstream fields(line);
    std::string field, point;
    for (int i = 0; i < 5 && fields >> field; ++i) point = field;
    std::string unescaped;
    for (size_t i = 0; i < point.size(); ++i) {
      if (point[i] == '\\' && i + 3 < point.size()) {
        unescaped += static_cast<char>(std::stoi(point.substr(i + 1, 3), nullptr, 8));
        i += 3;
      } else {
        unescaped += point[i];
      }
    }
    if (unescaped == dir) return true;
  }
  return false;
}

// Mounts made after this are seen by no other process and go with this one: a namespace
// of its own, whose mounts propagate nowhere. Only the calling thread enters it, and the
// children it starts after; the tests mount and start their drivers from that thread.
std::string EnterOwnMountNamespace() {
  static const std::string why = []() -> std::string {
    if (unshare(CLONE_NEWNS) != 0)
      return Errno("mounting needs a mount namespace of the test's own, and unshare(CLONE_NEWNS)");
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return Errno("mounting needs mounts that propagate nowhere, and making / private");
    return "";
  }();
  return why;
}

// `argv` started as a child that the kernel kills when the test process dies, its
// standard input empty and its output to `output`.
pid_t Start(const std::vector<std::string>& argv, int output) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t parent = getpid();
  const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const pid_t child = fork();
  if (child == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(126); // the test died before the line above
    dup2(nothing, STDIN_FILENO);
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    execv(args[0], args.data());
    _exit(127);
  }
  close(nothing);
  return child;
}

// A FUSE daemon started under a guard: a child of the test that starts the daemon as its
// own child and ends with the daemon's status (128 + the number of a signal that ended
// it). The daemon must never be the last process of the mount namespace: its exit would
// then unmount a block-device FUSE mount, whose kernel side waits for the daemon's own
// answer for ever. So when the test dies (its end of `lifeline` closes), the guard kills
// the daemon and waits for it before it ends itself; a guard killed first takes the
// daemon with it. The guard's own waits have no bound, being its life: the test's waits
// on the guard have.
pid_t StartGuarded(const std::vector<std::string>& argv, int output, int& lifeline) {
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
  const pid_t guard = fork();
  if (guard == 0) {
    // Out of the test's process group: a signal to the whole group ends the test first.
    setsid();
    close(pipeEnds[1]);
    const pid_t daemon = Start(argv, output);
    int status = 0;
    while (waitpid(daemon, &status, WNOHANG) == 0) {
      pollfd test = {pipeEnds[0], POLLIN, 0};
      if (poll(&test, 1, 20) == 1) {
        kill(daemon, SIGKILL);
        waitpid(daemon, &status, 0);
      }
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  close(pipeEnds[0]);
  lifeline = pipeEnds[1];
  return guard;
}

std::string Status(int status) {
  return WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                           : "signal " + std::to_string(WTERMSIG(status));
}

// The text of `path`, "" where it cannot be read: a thread's stat file fails its read
// (ESRCH) once the thread has ended, which the stream's buffer throws as an exception.
std::string FileText(const std::string& path) {
  std::ifstream in(path);
  try {
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  } catch (const std::ios_base::failure&) {
    return "";
  }
}

// Waits for the child `pid` until `deadline`; whether it ended, with its status.
bool WaitFor(pid_t pid, Clock::time_point deadline, int& status) {
  for (;;) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) return true;
    if (ended < 0 && errno != EINTR) return false;
    if (Clock::now() >= deadline) return false;
    usleep(2000);
  }
}

// SIGKILL, and a wait with a bound: a process waiting where no signal reaches it (on a FUSE
// request that its daemon took and never answers) is left as it is, and the test goes on.
bool Kill(pid_t pid, int& status) {
  kill(pid, SIGKILL);
  return WaitFor(pid, Clock::now() + DaemonWait, status);
}

// The state letter of each thread of `pid` (after the name in parentheses, which may hold
// any byte, in /proc/PID/task/TID/stat); "" where it has none left.
std::string ThreadStates(pid_t pid) {
  std::string states;
  std::error_code ec;
  for (fs::directory_iterator task("/proc/" + std::to_string(pid) + "/task", ec), end;
       !ec && task != end; task.increment(ec)) {
    const std::string stat = FileText(task->path().string() + "/stat");
    const size_t name = stat.rfind(')');
    if (name != std::string::npos && name + 2 < stat.size()) states += stat[name + 2];
  }
  return states;
}

// Stopped by a signal (T), or by one while a tracer watches it (t).
bool AllStopped(const std::string& states) {
  return !states.empty() && states.find_first_not_of("Tt") == std::string::npos;
}

} // namespace

struct MountedCard::Probe {
  std::mutex mutex;
  std::condition_variable changed;
  bool started = false, ended = false;
  int error = 0; // the stat's errno, 0 where it succeeded
  std::thread thread;
};

std::string MountedCard::WhyNotMountable(const CardFileSystem& fs) {
  if (geteuid() != 0) return "mounting needs root";
  const bool kernel = KernelLists(fs.kernelType);
  const std::string needs =
      std::string("mounting ") + fs.name + " needs the kernel's " + fs.kernelType + " driver";
  if (!kernel && (fs.fuse.empty() || access("/dev/fuse", F_OK) != 0)) {
    const std::string either = fs.fuse.empty() ? "" : " or /dev/fuse";
    // The virtual machine of scripts/card-vm names the modules it loaded: what is missing
    // there is a module, not another machine.
    if (const char* loaded = std::getenv("PELORA_CARD_VM_MODULES"))
      return needs + either +
             ", which the virtual machine of scripts/card-vm lacks: its kernel has no " +
             fs.kernelType + (either.empty() ? "" : " and no FUSE") +
             " with the modules it loads (" + loaded + ")";
    if (fs.fuse.empty())
      return needs + ", which this machine lacks: it runs in the virtual machine of "
                     "scripts/card-vm, on the distribution's kernel";
    return needs + " or /dev/fuse, and this machine has neither";
  }
  if ((kernel || fs.fuseOnDevice) && access("/dev/loop-control", F_OK) != 0)
    return "mounting needs loop devices, and this machine has no /dev/loop-control";
  if (const std::string why = fs.failable ? MappedDevice::WhyMissing() : ""; !why.empty())
    return why;
  return EnterOwnMountNamespace();
}

const CardFileSystem FuseExfat = {"exFAT", {"mkfs.exfat"}, 64, "", {"mount.exfat-fuse", "-d"}, true,
                                  true};

bool UnmarkMountedFat(int image) {
  unsigned char boot[512];
  if (pread(image, boot, sizeof boot, 0) != static_cast<ssize_t>(sizeof boot)) return false;
  auto word = [&boot](size_t at) { return static_cast<unsigned>(boot[at] | boot[at + 1] << 8); };
  const off_t sector = word(11);
  // FAT32 gives the size of a FAT at 36, where FAT12 and FAT16 give it at 22.
  if (word(22) != 0 || sector == 0) return false;
  const unsigned char state = boot[65] & ~1u; // bit 0: mounted, or not cleanly let go
  if (pwrite(image, &state, 1, 65) != 1) return false;
  // FAT32's second entry in each FAT: bit 27 clear says the same.
  const off_t fatSize = static_cast<off_t>(word(36) | word(38) << 16) * sector;
  for (unsigned fat = 0; fat < boot[16]; ++fat) {
    const off_t second = word(14) * sector + fat * fatSize + 4;
    unsigned char entry[4];
    if (pread(image, entry, 4, second) != 4) return false;
    entry[3] |= 0x08;
    if (pwrite(image, entry, 4, second) != 4) return false;
  }
  const off_t info = static_cast<off_t>(word(48)) * sector;
  unsigned char signature[4];
  // Only an information sector that says it is one.
  if (word(48) == 0 || word(48) == 0xFFFF || pread(image, signature, 4, info + 484) != 4 ||
      std::memcmp(signature, "rrAa", 4) != 0)
    return true;
  const unsigned char unknown[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  return pwrite(image, unknown, 4, info + 488) == 4;
}

MountedCard::MountedCard(const CardFileSystem& fs) : fs_(fs) {
  Make();
}

MountedCard::MountedCard(const MountedCard& card, CopyOf) : fs_(card.fs_) {
  MakeCopyOf(card);
}

bool MountedCard::MakeScratch() {
  if (const std::string why = EnterOwnMountNamespace(); !why.empty()) return Fail(why);
  std::string pattern = (fs::temp_directory_path() / "pelora-mount-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return Fail(Errno("mkdtemp"));
  scratch_ = pattern;
  mountPoint_ = scratch_ + "/mounted";
  if (mkdir(mountPoint_.c_str(), 0755) != 0) return Fail(Errno("the mount point"));
  return true;
}

void MountedCard::Make() {
  if (!MakeScratch()) return;
  const std::string image = scratch_ + "/card.img";
  const std::string tool = FindProgram(fs_.mkfs[0]);
  if (tool.empty()) {
    Fail(fs_.mkfs[0] + " is missing (scripts/deps installs it)");
    return;
  }
  image_ = open(image.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (image_ < 0 || ftruncate(image_, fs_.megabytes << 20) != 0) {
    Fail(Errno("the image"));
    return;
  }
  std::vector<std::string> argv = fs_.mkfs;
  argv[0] = tool;
  argv.push_back(image);
  if (!RunTool(argv, "on the new image")) return;
  if (!Mount(false)) return;
  // The mount holds the image now: a test killed from here on leaves empty folders only.
  unlink(image.c_str());
  unlink((scratch_ + "/daemon.log").c_str());
  std::error_code ec;
  previous_ = fs::current_path(ec).string();
  if (mkdir(Card().c_str(), 0755) != 0 || chdir(mountPoint_.c_str()) != 0)
    Fail(Errno("SDCARD/ on the mounted image"));
}

void MountedCard::MakeCopyOf(const MountedCard& card) {
  if (!MakeScratch()) return;
  const std::string image = scratch_ + "/card.img";
  if (const std::string why = card.CopyImage(image); !why.empty()) {
    Fail(why);
    return;
  }
  image_ = open(image.c_str(), O_RDWR | O_CLOEXEC);
  if (image_ < 0) {
    Fail(Errno("the copy"));
    return;
  }
  // Mounted read-only, the device writable: the kernel replays the log onto the copy.
  if (fs_.log) {
    if (!Mount(true)) return;
    Unmount();
  }
  if (fs_.unmark && !fs_.unmark(image_)) {
    Fail(std::string("the copy's marks of a mounted ") + fs_.name + " cannot be cleared");
    return;
  }
  if (!fs_.check.empty()) {
    std::vector<std::string> argv = fs_.check;
    argv[0] = FindProgram(fs_.check[0]);
    if (argv[0].empty()) {
      Fail(fs_.check[0] + " is missing (scripts/deps installs it)");
      return;
    }
    argv.push_back(image);
    if (!RunTool(argv, "on the copy")) return;
  }
  if (Mount(true)) unlink(image.c_str());
}

// `argv` run to its end, its output kept for the failure it ends with.
bool MountedCard::RunTool(const std::vector<std::string>& argv, const std::string& where) {
  const std::string name = fs::path(argv[0]).filename().string();
  const std::string log = scratch_ + "/tool.log";
  const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const pid_t tool = Start(argv, output);
  close(output);
  int status = 0;
  if (tool < 0) return Fail(Errno("starting " + name));
  const bool ended = WaitFor(tool, Clock::now() + ToolWait, status);
  if (!ended) Kill(tool, status);
  const std::string said = FileText(log);
  unlink(log.c_str());
  if (!ended) return Fail(name + " did not end within 60 s " + where + ": " + said);
  if (status != 0) return Fail(name + " ended with " + Status(status) + " " + where + ": " + said);
  return true;
}

// The card's options for the card, and a copy read-only with its own.
bool MountedCard::Mount(bool copy) {
  kernel_ = KernelLists(fs_.kernelType);
  if ((kernel_ || fs_.fuseOnDevice) && !AttachLoopDevice()) return false;
  if (!kernel_) return MountThroughDaemon(copy);
  if (fs_.failable && !copy) {
    mapped_ = std::make_unique<MappedDevice>(device_, scratch_ + "/mapped");
    if (!mapped_->Error().empty()) return Fail(mapped_->Error());
    device_ = scratch_ + "/mapped";
  }
  const unsigned long flags = copy ? MS_RDONLY : 0;
  const char* options = copy ? fs_.copyOptions : fs_.options;
  if (mount(device_.c_str(), mountPoint_.c_str(), fs_.kernelType, flags, options) != 0) {
    return Fail(Errno(std::string("mount -t ") + fs_.kernelType + (*options ? " -o " : "") +
                      options + " " + device_));
  }
  driver_ = std::string("the kernel's ") + fs_.kernelType;
  if (*options) driver_ += std::string(" with ") + options;
  return true;
}

// A free loop device on the image, attached with autoclear in the same call, so that no
// moment leaves one that outlives its users.
bool MountedCard::AttachLoopDevice() {
  const int control = open("/dev/loop-control", O_RDWR | O_CLOEXEC);
  if (control < 0) return Fail(Errno("/dev/loop-control"));
  // Another test may take the same free device first: then the next one.
  for (int attempt = 0; attempt < 50 && loop_ < 0; ++attempt) {
    const int number = ioctl(control, LOOP_CTL_GET_FREE);
    if (number < 0) {
      Fail(Errno("LOOP_CTL_GET_FREE"));
      break;
    }
    const std::string device = "/dev/loop" + std::to_string(number);
    const int fd = open(device.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
      usleep(10000); // a device just added, whose node is not there yet
      continue;
    }
    if (fd < 0) {
      Fail(Errno(device));
      break;
    }
    loop_config config{};
    config.fd = static_cast<uint32_t>(image_);
    config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
    if (ioctl(fd, LOOP_CONFIGURE, &config) == 0) {
      loop_ = fd;
      device_ = device;
      break;
    }
    const int why = errno;
    close(fd);
    if (why != EBUSY) {
      errno = why;
      Fail(Errno("LOOP_CONFIGURE " + device));
      break;
    }
  }
  close(control);
  if (loop_ < 0 && error_.empty()) Fail("no free loop device");
  return loop_ >= 0;
}

bool MountedCard::MountThroughDaemon(bool copy) {
  const CardFileSystem& fs = fs_;
  if (fs.fuse.empty()) return Fail(std::string("no driver mounts ") + fs.name);
  const std::string program = FindProgram(fs.fuse[0]);
  if (program.empty()) return Fail(fs.fuse[0] + " is missing (scripts/deps installs it)");
  std::vector<std::string> argv = fs.fuse;
  argv[0] = program;
  if (copy) argv.insert(argv.end(), {"-o", "ro"});
  argv.push_back(fs.fuseOnDevice ? device_ : scratch_ + "/card.img");
  argv.push_back(mountPoint_);
  const std::string log = fs.fuseChatty ? "/dev/null" : scratch_ + "/daemon.log";
  const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  daemon_ = StartGuarded(argv, output, lifeline_);
  close(output);
  if (daemon_ < 0) return Fail(Errno("starting " + fs.fuse[0]));
  for (const auto deadline = Clock::now() + DaemonWait; Clock::now() < deadline; usleep(5000)) {
    if (IsMountPoint(mountPoint_)) {
      driver_ = fs.fuse[0];
      return true;
    }
    int status = 0;
    if (waitpid(daemon_, &status, WNOHANG) == daemon_) {
      daemon_ = -1;
      return Fail(fs.fuse[0] + " ended with " + Status(status) +
                  " before it mounted the image: " + (fs.fuseChatty ? "" : FileText(log)));
    }
  }
  return Fail(fs.fuse[0] + " did not mount the image within 10 s");
}

bool MountedCard::Fail(const std::string& what) {
  if (error_.empty()) error_ = what;
  return false;
}

bool MountedCard::EndDaemon() {
  if (daemon_ <= 0) return false;
  close(lifeline_); // the guard kills the daemon, waits for it, and ends
  lifeline_ = -1;
  int status = 0;
  // A guard killed takes the daemon with it.
  if (!WaitFor(daemon_, Clock::now() + DaemonWait, status)) Kill(daemon_, status);
  daemon_ = -1;
  return true;
}

// The daemon is the guard's one child; 0 where there is none.
pid_t MountedCard::Daemon() const {
  if (daemon_ <= 0) return 0;
  const std::string guard = std::to_string(daemon_);
  std::ifstream children("/proc/" + guard + "/task/" + guard + "/children");
  pid_t daemon = 0;
  return children >> daemon && daemon > 0 ? daemon : 0;
}

bool MountedCard::SignalDaemon(int signal) const {
  const pid_t daemon = Daemon();
  return daemon > 0 && kill(daemon, signal) == 0;
}

bool MountedCard::StopDaemon() {
  if (!EndProbe()) {
    ADD_FAILURE() << "a stat of " << Card() << " from the daemon's last stop still waits";
    return false;
  }
  const pid_t daemon = Daemon();
  if (daemon <= 0 || kill(daemon, SIGSTOP) != 0) return false;
  // kill returns before the threads stop: one woken from its read of /dev/fuse may still
  // take a request, and stop only on its way back with the request unanswered. So nothing
  // asks the card anything until every thread is stopped.
  std::string states;
  for (const auto deadline = Clock::now() + DaemonWait; !AllStopped(states = ThreadStates(daemon));
       usleep(1000)) {
    if (Clock::now() >= deadline) {
      ContinueDaemon();
      ADD_FAILURE() << "the FUSE daemon (pid " << daemon
                    << ") did not stop within 10 s of SIGSTOP, its threads' states being " << states
                    << "; it goes on";
      return false;
    }
  }
  // The kernel still answers from its records of the daemon's answers (names and
  // attributes, until their timeouts): the card hangs once a stat of it waits. The stat is
  // a thread's of this process, never a child's: a child gets copies of this process's card
  // files, and its exit would wait on their closes, each a request to the stopped daemon.
  // The thread that waits stays until the daemon answers or ends (EndProbe).
  for (const auto deadline = Clock::now() + DaemonWait;; usleep(50000)) {
    auto probe = std::make_shared<Probe>();
    probe->thread = std::thread([probe, card = Card()] {
      {
        std::lock_guard lock(probe->mutex);
        probe->started = true;
      }
      probe->changed.notify_all();
      struct stat st;
      const int error = stat(card.c_str(), &st) == 0 ? 0 : errno;
      {
        std::lock_guard lock(probe->mutex);
        probe->ended = true;
        probe->error = error;
      }
      probe->changed.notify_all();
    });
    std::unique_lock lock(probe->mutex);
    probe->changed.wait_for(lock, DaemonWait, [&] { return probe->started; });
    if (!probe->changed.wait_for(lock, ProbeWait, [&] { return probe->ended; })) {
      probe_ = std::move(probe);
      return true;
    }
    const int error = probe->error;
    lock.unlock();
    probe->thread.join();
    if (error != 0 || Clock::now() >= deadline) {
      ContinueDaemon();
      if (error != 0)
        ADD_FAILURE() << "a stat of " << Card()
                      << " failed while its daemon was stopped: " << std::strerror(error);
      else
        ADD_FAILURE() << "the kernel still answered a stat of " << Card()
                      << " 10 s after its daemon stopped: the card does not hang";
      return false;
    }
  }
}

// Whether the probe's stat has ended, once the daemon answered or ended: false where it
// still waits after 10 s, the thread then left to itself.
bool MountedCard::EndProbe() {
  if (!probe_) return true;
  const std::shared_ptr<Probe> probe = std::move(probe_);
  std::unique_lock lock(probe->mutex);
  const bool ended = probe->changed.wait_for(lock, DaemonWait, [&] { return probe->ended; });
  lock.unlock();
  if (ended)
    probe->thread.join();
  else
    probe->thread.detach();
  return ended;
}

bool MountedCard::ContinueDaemon() const {
  const pid_t daemon = Daemon();
  if (daemon <= 0 || kill(daemon, SIGCONT) != 0) return false;
  for (const auto deadline = Clock::now() + DaemonWait; AllStopped(ThreadStates(daemon));
       usleep(1000))
    if (Clock::now() >= deadline) return false;
  return true;
}

bool MountedCard::FailDevice() {
  if (!mapped_) return Fail("the card is on no device that can be made to fail");
  return mapped_->Fail() || Fail(mapped_->Error());
}

bool MountedCard::MendDevice() {
  if (!mapped_) return Fail("the card is on no device that can be made to fail");
  return mapped_->Mend() || Fail(mapped_->Error());
}

bool MountedCard::Push() const {
  const int card = open(mountPoint_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool pushed = card >= 0 && syncfs(card) == 0;
  if (card >= 0) close(card);
  return pushed;
}

std::string MountedCard::CopyImage(const std::string& path) const {
  if (image_ < 0) return "no image to copy";
  // A descriptor of its own, whose offset the seeks below may move: the loop device reads
  // and writes through the image's.
  const int from = open(("/proc/self/fd/" + std::to_string(image_)).c_str(), O_RDONLY | O_CLOEXEC);
  if (from < 0) return Errno("opening the image again");
  const int to = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  struct stat image {};
  std::string why;
  if (to < 0 || fstat(from, &image) != 0 || ftruncate(to, image.st_size) != 0)
    why = Errno("the copy " + path);
  std::vector<char> bytes(1 << 20);
  for (off_t data = lseek(from, 0, SEEK_DATA); why.empty() && data >= 0;
       data = lseek(from, data, SEEK_DATA)) {
    const off_t hole = lseek(from, data, SEEK_HOLE);
    if (hole < 0) why = Errno("seeking the image's holes");
    while (why.empty() && data < hole) {
      const ssize_t got =
          pread(from, bytes.data(), static_cast<size_t>(std::min<off_t>(hole - data, bytes.size())),
                data);
      if (got <= 0 || pwrite(to, bytes.data(), static_cast<size_t>(got), data) != got)
        why = Errno("copying the image");
      else
        data += got;
    }
  }
  // The last data seeks past the end: ENXIO.
  if (why.empty() && errno != ENXIO) why = Errno("seeking the image's data");
  if (to >= 0) close(to);
  close(from);
  return why;
}

bool MountedCard::KeepOffTheCard(const std::string& name) {
  const std::string outside = scratch_ + "/" + name, over = mountPoint_ + "/" + name;
  for (const std::string& file : {outside, over}) {
    const int made = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (made < 0) return Fail(Errno(file));
    close(made);
  }
  if (!Push() || mount(outside.c_str(), over.c_str(), nullptr, MS_BIND, nullptr) != 0)
    return Fail(Errno("binding " + outside + " over " + over));
  bound_.push_back(over);
  return true;
}

std::string MountedCard::WhyCopiesMissWrites() const {
  return !kernel_ && fs_.fuseKeepsWrites ? fs_.fuse[0] + ": " + fs_.fuseKeepsWrites : "";
}

void MountedCard::Unmount() {
  ContinueDaemon(); // a stopped daemon would never answer the unmount
  // Going on, the daemon answers the probe's stat, which holds the card busy till then.
  if (!EndProbe())
    ADD_FAILURE() << "a stat of " << Card() << " waited 10 s after its daemon went on";
  for (const std::string& file : bound_) umount2(file.c_str(), MNT_DETACH);
  bound_.clear();
  if (!mountPoint_.empty() && IsMountPoint(mountPoint_)) {
    // A file closed a moment ago may keep the file system busy that moment.
    for (int i = 0; i < 200 && umount2(mountPoint_.c_str(), 0) != 0 && errno == EBUSY; ++i)
      usleep(5000);
    if (IsMountPoint(mountPoint_)) umount2(mountPoint_.c_str(), MNT_DETACH);
  }
  if (daemon_ > 0) {
    // Unmounted, the daemon ends by itself; one that does not is ended by its guard, and a
    // guard that does not end is killed, the daemon with it.
    int status = 0;
    const bool ended = WaitFor(daemon_, Clock::now() + DaemonWait, status);
    close(lifeline_);
    if (!ended && !WaitFor(daemon_, Clock::now() + DaemonWait, status)) Kill(daemon_, status);
  } else if (lifeline_ >= 0) {
    close(lifeline_);
  }
  daemon_ = lifeline_ = -1;
  mapped_.reset();
  // The last user of an autoclear loop device: it detaches.
  if (loop_ >= 0) close(loop_);
  loop_ = -1;
  device_.clear();
}

MountedCard::~MountedCard() {
  std::error_code ec;
  if (!previous_.empty()) fs::current_path(previous_, ec);
  Unmount();
  if (image_ >= 0) close(image_);
  if (!scratch_.empty()) fs::remove_all(scratch_, ec);
}

ReadOnlyFolder::ReadOnlyFolder(const std::string& folder) : folder_(folder) {
  if (geteuid() != 0) {
    error_ = "a read-only mount needs root";
    return;
  }
  if (error_ = EnterOwnMountNamespace(); !error_.empty()) return;
  if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    error_ = Errno("binding " + folder + " onto itself");
    return;
  }
  bound_ = true;
  if (mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
    error_ = Errno("remounting " + folder + " read-only");
}

ReadOnlyFolder::~ReadOnlyFolder() {
  if (bound_) umount2(folder_.c_str(), MNT_DETACH);
}

CardInAReader::CardInAReader(const std::string& mountPoint) : mountPoint_(mountPoint) {
  if (geteuid() != 0) {
    error_ = "a card in a reader is mounted, which needs root";
    return;
  }
  if (error_ = EnterOwnMountNamespace(); !error_.empty()) return;
  std::error_code ec;
  fs::create_directories(mountPoint, ec);
  if (mount("pelora-reader", mountPoint.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") != 0) {
    error_ = Errno("mounting a tmpfs on " + mountPoint);
    return;
  }
  mounted_ = true;
}

CardInAReader::~CardInAReader() {
  if (mounted_) umount2(mountPoint_.c_str(), MNT_DETACH);
}

bool CardInAReader::RemountReadOnly() {
  return mounted_ &&
         mount(nullptr, mountPoint_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=1m") == 0;
}

bool CardInAReader::RemountWritable() {
  return mounted_ && mount(nullptr, mountPoint_.c_str(), nullptr, MS_REMOUNT, "size=1m") == 0;
}

int CardInAReader::Eject() {
  if (!mounted_) return EINVAL;
  if (umount2(mountPoint_.c_str(), 0) != 0) return errno;
  mounted_ = false;
  return 0;
}
