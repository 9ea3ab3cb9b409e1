// The driver's look at SDCARD between card accesses, judged by the kernel: a small world of
// roads to cards in readers (support/RoadWorld.h) is changed one step at a time by a random
// generator started from the round's number, the driver reads one line that reaches no card after
// each change, and the test asks the kernel what SDCARD names then, from the working folder as the
// driver reaches it. Where that is still the folder the driver took at its last card access, the
// driver must hold it still: its descriptor, its lock, and every card file it had open. Where it is
// no folder or another, the driver must hold nothing on the card. Now and then, and after a let-go,
// a card access takes whatever SDCARD names then.
//
// Three rounds of 100 steps by default. More, longer, or one round again (a failure prints its
// round and its steps; PELORA_ROAD_LOG=1 prints them for every round):
//   PELORA_ROAD_ROUNDS=10 PELORA_ROAD_STEPS=100 ctest --test-dir build -V -R CardRoadJudge
//   PELORA_ROAD_ROUND=7 build/tests/tests_host --gtest_filter='CardRoadJudge.*'
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <istream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "composition/HomePage.h"
#include "composition/ResetFirmware.h"
#include "display/Page.h"
#include "host/CardLetGo.h"
#include "host/Descriptor.h"
#include "navigation/NearestPages.h"
#include "support/RoadWorld.h"
#include "support/ScratchCard.h"
#include "support/ScriptRunner.h"
#include "tools/headless/HeadlessProgram.h"

namespace {

// A folder as the kernel records it: its file system's device, its inode, and the mount it
// is reached through.
struct KernelFolder {
  dev_t dev = 0;
  ino_t ino = 0;
  uint64_t mount = 0;
  bool operator==(const KernelFolder&) const = default;
};

// A descriptor of this process on a file, and where the kernel says the file stands.
struct DescriptorOnFile {
  int fd = -1;
  ino_t ino = 0;
  uint64_t mount = 0;
  mode_t mode = 0;
  std::string path;
  bool operator==(const DescriptorOnFile& other) const {
    return fd == other.fd && ino == other.ino && mount == other.mount;
  }
};

std::string LinkText(const std::string& path) {
  std::error_code ec;
  const std::string text = std::filesystem::read_symlink(path, ec).string();
  return ec ? "?" : text;
}

// SDCARD opened as a folder with `flags`. A lookup that follows more than 20 links and meets
// ".." can fail with ELOOP while any process of the machine mounts or unmounts (the kernel's
// walk starts again without forgetting the links it followed): asked again, it answers.
int OpenSdcard(int flags) {
  int fd = -1;
  for (int tries = 0; tries < 5 && fd < 0; ++tries) {
    fd = open("SDCARD", flags | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno != ELOOP) break;
  }
  return fd;
}

// What SDCARD names now, the kernel walking it from the working folder; none, with the
// reason in `why`, where it names no folder. Nothing of it stays open.
std::optional<KernelFolder> FolderSdcardNames(std::string& why) {
  const Descriptor named(OpenSdcard(O_PATH));
  struct statx st;
  if (!named.IsOpen() ||
      statx(named.Get(), "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO | STATX_MNT_ID, &st) != 0) {
    why = std::strerror(errno);
    return std::nullopt;
  }
  why = LinkText("/proc/self/fd/" + std::to_string(named.Get()));
  return KernelFolder{makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino,
                      (st.stx_mask & STATX_MNT_ID) ? st.stx_mnt_id : 0};
}

// The mount a descriptor of this process is reached through, by the kernel's account of it.
uint64_t MountOfDescriptor(int fd) {
  std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
  for (std::string line; std::getline(info, line);)
    if (line.starts_with("mnt_id:")) return std::strtoull(line.c_str() + 7, nullptr, 10);
  return 0;
}

// This process's descriptors on files of device `dev`, in the order of their numbers.
std::vector<DescriptorOnFile> DescriptorsOnDevice(dev_t dev) {
  std::vector<DescriptorOnFile> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    struct stat st;
    if (stat(entry.path().c_str(), &st) != 0 || st.st_dev != dev) continue;
    const int fd = std::atoi(entry.path().filename().c_str());
    found.push_back({fd, st.st_ino, MountOfDescriptor(fd), st.st_mode, LinkText(entry.path())});
  }
  std::sort(found.begin(), found.end(),
            [](const DescriptorOnFile& a, const DescriptorOnFile& b) { return a.fd < b.fd; });
  return found;
}

// Those of them on regular files: the card files that pages hold open. (The driver's own
// descriptors on folders of the road are its to open and close as the road changes.)
std::vector<DescriptorOnFile> CardFilesOnDevice(dev_t dev) {
  std::vector<DescriptorOnFile> files = DescriptorsOnDevice(dev);
  std::erase_if(files, [](const DescriptorOnFile& d) { return !S_ISREG(d.mode); });
  return files;
}

std::string Listed(const std::vector<DescriptorOnFile>& descriptors) {
  std::string listed;
  for (const DescriptorOnFile& d : descriptors)
    listed += (listed.empty() ? "fd " : ", fd ") + std::to_string(d.fd) + " on " + d.path;
  return listed.empty() ? "none" : listed;
}

// The last `count` lines of `text`.
std::string LastLines(const std::string& text, int count) {
  size_t from = text.size();
  for (int lines = 0; from > 0 && lines <= count;)
    if (text[--from] == '\n') ++lines;
  return from == 0 ? text : text.substr(from + 1);
}

int NumberFromEnvironment(const char* name, int otherwise) {
  const char* text = std::getenv(name);
  return text && std::atoi(text) > 0 ? std::atoi(text) : otherwise;
}

// One round: the driver in-process, fed one step at a time, each step chosen after the
// judge has ruled on the one before.
class RoadJudge {
public:
  RoadJudge(uint32_t round, int steps, RoadWorld& world, std::mt19937& random)
      : round_(round), steps_(steps), world_(world), random_(random) {}

  void Run() {
    ForgetCardFolderForTest();
    ResetFirmware();
    log_.push_back("world: " + world_.Layout());
    log_.push_back("0: on, GOTO/NEAREST opened (a card access)");
    feed_.Add(script::PowerOn() + script::Key(2)).Then([this] { Step(); });
    std::istream in(&feed_);
    std::ostringstream out;
    const int status = RunHeadlessProgram({}, in, out, err_);
    ForgetCardFolderForTest();
    ResetFirmware();
    EXPECT_EQ(status, 0) << err_.str();
    if (std::getenv("PELORA_ROAD_LOG")) std::cout << Steps();
  }

private:
  // Rules on the line just read, then feeds the next step's change and line.
  void Step() {
    SCOPED_TRACE("round " + std::to_string(round_) + ", step " + std::to_string(step_));
    const std::string failure = Judge();
    if (!failure.empty()) {
      // The script ends here: what follows a first fault says little.
      ADD_FAILURE() << "round " << round_ << ", step " << step_ << ": " << failure
                    << "\nThe steps (PELORA_ROAD_ROUND=" << round_ << " runs them again):\n"
                    << Steps() << "What the driver said last:\n"
                    << LastLines(err_.str(), 20);
      return;
    }
    if (step_ == steps_) return;
    ++step_;
    // A card held is changed under the driver; one named but not held is taken, mostly
    // at once; where SDCARD names none, one is linked to, as often as not.
    access_ = random_() % 100 < (held_ ? 8u : named_ ? 50u : 12u);
    std::string lines = "print lamp\n";
    if (access_) {
      lines = AccessLines();
      std::string shown = lines;
      std::replace(shown.begin(), shown.end(), '\n', ';');
      log_.push_back(std::to_string(step_) + ": a card access: " + shown);
    } else if (!named_ && random_() % 2 == 0) {
      log_.push_back(std::to_string(step_) + ": " + world_.Relink(random_));
    } else {
      log_.push_back(std::to_string(step_) + ": " + world_.Change(random_));
    }
    feed_.Add(lines).Then([this] { Step(); });
  }

  std::string Steps() const {
    std::string steps;
    for (const std::string& line : log_) steps += "  " + line + "\n";
    return steps;
  }

  // Lines that reach the card: GOTO/NEAREST opened anew (it opens the database and the
  // waypoint file), or the hidden "Search" (it opens the diagnostics' database), or both.
  std::string AccessLines() {
    const std::string search = "click Search\n";
    if (CurrentPage == ShowNearestPage) {
      switch (random_() % 3) {
      case 0:
        return search;
      case 1:
        return script::Key(1) + script::Key(2);
      default:
        return script::Key(1) + script::Key(2) + search;
      }
    }
    if (CurrentPage == ShowHomePage) return script::Key(2) + (random_() % 2 ? search : "");
    return search;
  }

  // What the kernel says SDCARD names against what the driver holds: "" or what is wrong.
  std::string Judge() {
    std::string why;
    const std::optional<KernelFolder> now = FolderSdcardNames(why);
    std::string said =
        now ? "SDCARD names " + world_.Short(why) : "SDCARD names no folder (" + why + ")";
    std::string failure;
    named_ = now.has_value();
    if (access_) {
      // The access decides anew: whatever SDCARD names is the card now.
      released_.clear();
      held_ = now;
      heldPath_ = why;
      if (now) {
        said += ": taken";
        failure = Holds(*now);
        heldFiles_ = CardFilesOnDevice(now->dev);
      }
    } else if (held_ && now && *now == *held_) {
      said += ": the folder held, kept";
      failure = Holds(*now);
      // Every card file open at the take, still open.
      const std::vector<DescriptorOnFile> files = CardFilesOnDevice(now->dev);
      for (const DescriptorOnFile& file : heldFiles_)
        if (failure.empty() && std::find(files.begin(), files.end(), file) == files.end())
          failure = "its file " + file.path + " was let go of (at the take " + Listed(heldFiles_) +
                    ", now " + Listed(files) + ")";
    } else if (held_) {
      said += ", not the folder held (" + world_.Short(heldPath_) + "): let go";
      const std::vector<dev_t> cards = world_.Devices();
      if (std::find(cards.begin(), cards.end(), held_->dev) != cards.end()) {
        released_.push_back(held_->dev);
      } else {
        // A plain folder of the scratch tree, on a device that others share.
        for (const DescriptorOnFile& d : DescriptorsOnDevice(held_->dev))
          if (d.ino == held_->ino) failure = "the driver still holds it: " + Listed({d});
      }
      held_.reset();
      heldFiles_.clear();
    }
    // A card let go of stays free until a card access: the look takes none.
    for (const dev_t dev : released_) {
      const std::vector<DescriptorOnFile> on = DescriptorsOnDevice(dev);
      if (failure.empty() && !on.empty())
        failure = "the driver holds " + Listed(on) + " on the card it let go of";
    }
    if (!held_ && failure.empty()) failure = NoCardTaken();
    log_.back() += "  => " + said;
    return failure.empty() ? "" : said + ", but " + failure;
  }

  // The driver holds `folder`, through the mount SDCARD reaches it by, with its lock.
  std::string Holds(const KernelFolder& folder) const {
    const std::vector<DescriptorOnFile> on = DescriptorsOnDevice(folder.dev);
    const bool held = std::any_of(on.begin(), on.end(), [&](const DescriptorOnFile& d) {
      return d.ino == folder.ino && d.mount == folder.mount;
    });
    if (!held) return "the driver holds no descriptor on it (on its device: " + Listed(on) + ")";
    // The lock as another simulator finds it.
    const Descriptor fresh(OpenSdcard(O_RDONLY));
    if (!fresh.IsOpen()) return std::string("it cannot be opened: ") + std::strerror(errno);
    if (flock(fresh.Get(), LOCK_EX | LOCK_NB) == 0) return "its lock was given up";
    if (errno != EWOULDBLOCK)
      return std::string("its lock cannot be asked: ") + std::strerror(errno);
    return "";
  }

  // With no card held, none is held at all (the file system the working folder stands on
  // aside): the look takes no card.
  std::string NoCardTaken() const {
    struct stat here;
    const dev_t working = stat(".", &here) == 0 ? here.st_dev : 0;
    for (const dev_t dev : world_.Devices()) {
      if (dev == working) continue;
      const std::vector<DescriptorOnFile> on = DescriptorsOnDevice(dev);
      if (!on.empty()) return "the driver holds " + Listed(on) + ", with no card held";
    }
    return "";
  }

  const uint32_t round_;
  const int steps_;
  RoadWorld& world_;
  std::mt19937& random_;
  ScriptFeed feed_;
  std::ostringstream err_;
  int step_ = 0;
  bool access_ = true; // the line judged was a card access
  bool named_ = false; // SDCARD named a folder at the line judged last
  std::optional<KernelFolder> held_;
  std::string heldPath_;
  std::vector<DescriptorOnFile> heldFiles_; // the descriptors on its device as it was taken
  std::vector<dev_t> released_;             // the cards let go of since the last access
  std::vector<std::string> log_;
};

// Numbered rounds of changes to SDCARD's road, each line of the driver judged by the kernel.
TEST(CardRoadJudge, TheDriverHoldsTheCardWhileSdcardNamesItAndNothingOnceItDoesNot) {
  const int steps = NumberFromEnvironment("PELORA_ROAD_STEPS", 100);
  std::vector<uint32_t> rounds;
  if (const int one = NumberFromEnvironment("PELORA_ROAD_ROUND", 0); one > 0)
    rounds.push_back(static_cast<uint32_t>(one));
  else
    for (int round = 1; round <= NumberFromEnvironment("PELORA_ROAD_ROUNDS", 3); ++round)
      rounds.push_back(static_cast<uint32_t>(round));
  for (const uint32_t round : rounds) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::cout << "[ road     ] round " << round << ", " << steps << " steps" << std::endl;
    ScratchCard card;
    std::mt19937 random(round);
    RoadWorld world(card, std::string(PELORA_SOURCE_DIR) + "/card", random);
    if (!world.Error().empty()) GTEST_SKIP() << world.Error();
    RoadJudge judge(round, steps, world, random);
    judge.Run();
  }
}

} // namespace
