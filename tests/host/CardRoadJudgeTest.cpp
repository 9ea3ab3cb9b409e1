// The driver's look at SDCARD between card accesses, judged by the kernel: a small world of
// roads to cards in readers (support/RoadWorld.h) is changed one step at a time by a random
// generator started from the round's number, the driver reads one line that reaches no card after
// each change, and the test asks the kernel what SDCARD names then, from the working folder as the
// driver reaches it and as the user it runs as (root, or in some rounds nobody). Where that is
// still the folder the driver took at its last card access, the driver must hold it still: its
// descriptor, its lock, and every card file it had open. Where it is no folder or another, the
// driver must hold nothing on the card. Now and then, and after a let-go, a card access takes
// whatever SDCARD names then; now and then the line just after a change is a card write (MARK
// WAYPT), which must reach the folder SDCARD names then or show FILE ERROR, and never reach a card
// SDCARD no longer names. The look asks no file system that the last card access did not, other
// than the working folder's own, but the kernel's caches: where they cannot answer, it may let
// the card go, for the next access to decide.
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
#include <utility>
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

// Lookups of SDCARD that say ELOOP before the judge believes it: a road of more links than
// the kernel follows says it every time.
constexpr int EloopAsked = 200;

// SDCARD opened as a folder with `flags`. A lookup that follows links can fail with ELOOP while any
// process of the machine mounts or unmounts (the kernel's walk starts again without forgetting the
// links it followed), in runs of a few beside mount loops: asked again until it says something
// else, it answers.
int OpenSdcard(int flags) {
  int fd = -1;
  for (int tries = 0; tries < EloopAsked && fd < 0; ++tries) {
    fd = open("SDCARD", flags | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno != ELOOP) break;
  }
  return fd;
}

// What SDCARD names now, the kernel walking it from the working folder for `user`. `lock`
// says what another simulator of that user finds of the folder's lock: EWOULDBLOCK while the
// driver holds it, 0 where it is free; -1 where the user may not open the folder to lock it
// (the driver then holds it unlocked, and writes nothing), else why it could not be asked.
struct SdcardNow {
  std::optional<KernelFolder> folder;
  std::string why; // where it stands, or why it names none
  int lock = 0;
};

// SDCARD opened with `flags` as `user`: a descriptor of the judge's, or -1.
int OpenSdcardAs(RoadUser& user, int flags) {
  if (!user.Act()) return -1;
  const int fd = OpenSdcard(flags);
  user.Root();
  return fd;
}

SdcardNow AskTheKernel(RoadUser& user) {
  SdcardNow now;
  const Descriptor named(OpenSdcardAs(user, O_PATH));
  struct statx st;
  if (!named.IsOpen() ||
      statx(named.Get(), "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO | STATX_MNT_ID, &st) != 0) {
    now.why = std::strerror(errno);
    return now;
  }
  now.why = LinkText("/proc/self/fd/" + std::to_string(named.Get()));
  now.folder = KernelFolder{makedev(st.stx_dev_major, st.stx_dev_minor), st.stx_ino,
                            (st.stx_mask & STATX_MNT_ID) ? st.stx_mnt_id : 0};
  const std::string again = "/proc/self/fd/" + std::to_string(named.Get());
  const Descriptor opened(user.Act() ? open(again.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                     : -1);
  user.Root();
  if (!opened.IsOpen())
    now.lock = errno == EACCES ? -1 : errno;
  else
    now.lock = flock(opened.Get(), LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
  return now;
}

// The bytes of WAYPOINT.NVB in the folder open at `folder`; none where there is no such file.
std::optional<std::string> WaypointsIn(int folder) {
  const Descriptor file(openat(folder, "WAYPOINT.NVB", O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!file.IsOpen()) return std::nullopt;
  std::string bytes;
  char chunk[4096];
  for (ssize_t n; (n = read(file.Get(), chunk, sizeof chunk)) > 0;)
    bytes.append(chunk, static_cast<size_t>(n));
  return bytes;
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

// MARK WAYPT from the home page: the quick menu, its row, the editor's SAVE.
const std::string MarkWaypointFromHome = script::Keys({6, 7, 6, 3});

bool MessagePageShown() {
  return CurrentPage == ShowMessageDonePage || CurrentPage == ShowFileErrorPage ||
         CurrentPage == ShowInsertCardPage;
}

// One round: the driver in-process, fed one step at a time, each step chosen after the
// judge has ruled on the one before. The driver reads its lines as `user`; the judge asks
// the kernel as that user, and changes the world and reads the process's records as root.
class RoadJudge {
public:
  RoadJudge(uint32_t round, int steps, RoadWorld& world, RoadUser& user, std::mt19937& random)
      : round_(round), steps_(steps), world_(world), user_(user), random_(random) {}

  void Run() {
    ForgetCardFolderForTest();
    ResetFirmware();
    log_.push_back("world: " + world_.Layout());
    log_.push_back("0: on, GOTO/NEAREST opened (a card access)");
    feed_.Add(script::PowerOn() + script::Key(2)).Then([this] { Step(); });
    std::istream in(&feed_);
    std::ostringstream out;
    ASSERT_TRUE(user_.Act()) << "the process cannot act as another user";
    const int status = RunHeadlessProgram({}, in, out, err_);
    user_.Root();
    ForgetCardFolderForTest();
    ResetFirmware();
    EXPECT_EQ(status, 0) << err_.str();
    if (std::getenv("PELORA_ROAD_LOG")) std::cout << Steps();
  }

private:
  // A folder that a card write might reach, and its WAYPOINT.NVB before the write.
  struct WriteTarget {
    Descriptor folder;
    dev_t dev;
    ino_t ino;
    std::string what;
    bool named; // the folder SDCARD names as the write's line begins
    std::optional<std::string> before;
  };

  // Rules on the line just read, then feeds the next step's change and line.
  void Step() {
    user_.Root();
    SCOPED_TRACE("round " + std::to_string(round_) + ", step " + std::to_string(step_));
    std::string failure = write_ ? JudgeWrite() : "";
    if (failure.empty()) failure = Judge();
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
    write_ = false;
    std::string lines = "print lamp\n";
    if (access_) {
      lines = AccessLines();
      std::string shown = lines;
      std::replace(shown.begin(), shown.end(), '\n', ';');
      log_.push_back(std::to_string(step_) + ": a card access: " + shown);
    } else {
      log_.push_back(
          std::to_string(step_) + ": " +
          (!named_ && random_() % 2 == 0 ? world_.Relink(random_) : world_.Change(random_)));
      // Now and then the line just after the change writes the card.
      if (random_() % 5 == 0 && (CurrentPage == ShowHomePage || CurrentPage == ShowNearestPage ||
                                 (MessagePageShown() && PreviousPage == ShowHomePage))) {
        access_ = write_ = true;
        lines = (CurrentPage == ShowHomePage ? "" : script::Key(1)) + MarkWaypointFromHome;
        log_.back() += "; MARK WAYPT (a card write)";
        TakeWriteTargets();
      }
    }
    // The look walks the working folder's own file system, and may ask the kernel's caches
    // alone of any other, and let the card go where they cannot answer: asked before the
    // line, whose walk fills them.
    cached_ = access_ || CachesAnswerOffTheWorkingFolder();
    if (!user_.Act()) ADD_FAILURE() << "the process cannot act as another user again";
    feed_.Add(lines).Then([this] { Step(); });
  }

  // Every folder the write just after the change might reach, with its waypoints: the one
  // SDCARD names, the one the driver held before the change, and every card's.
  void TakeWriteTargets() {
    targets_.clear();
    auto add = [this](Descriptor folder, std::string what, bool named) {
      struct stat st;
      if (!folder.IsOpen() || fstat(folder.Get(), &st) != 0) return;
      for (const WriteTarget& target : targets_)
        if (target.dev == st.st_dev && target.ino == st.st_ino) return;
      const std::optional<std::string> before = WaypointsIn(folder.Get());
      targets_.push_back({std::move(folder), st.st_dev, st.st_ino, std::move(what), named, before});
    };
    Descriptor named(OpenSdcardAs(user_, O_PATH));
    const std::string where =
        named.IsOpen() ? LinkText("/proc/self/fd/" + std::to_string(named.Get())) : std::string();
    add(std::move(named), "the folder SDCARD names, " + world_.Short(where), true);
    if (held_) {
      for (const DescriptorOnFile& d : DescriptorsOnDevice(held_->dev)) {
        if (d.ino != held_->ino || !S_ISDIR(d.mode)) continue;
        add(Descriptor(open(("/proc/self/fd/" + std::to_string(d.fd)).c_str(),
                            O_PATH | O_DIRECTORY | O_CLOEXEC)),
            "the folder held before the change, " + world_.Short(heldPath_), false);
        break;
      }
    }
    for (const std::string& folder : world_.CardFolders())
      add(Descriptor(open(folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)),
          "the card folder " + world_.Short(folder), false);
  }

  // Where MARK WAYPT went, against where the kernel says SDCARD led as its line began: ""
  // or what is wrong. The targets are let go.
  std::string JudgeWrite() {
    const bool done = CurrentPage == ShowMessageDonePage;
    const bool error = CurrentPage == ShowFileErrorPage || CurrentPage == ShowInsertCardPage;
    std::string failure, said = done    ? "DONE"
                                : error ? "FILE ERROR"
                                        : "neither DONE nor FILE ERROR";
    if (CurrentPage == ShowInsertCardPage) said = "INSERT SD CARD";
    if (!done && !error) failure = "MARK WAYPT showed " + said;
    bool named = false;
    // The folder SDCARD names last: a write gone elsewhere is said as where it went.
    for (auto each = targets_.rbegin(); each != targets_.rend(); ++each) {
      const WriteTarget& target = *each;
      const bool changed = WaypointsIn(target.folder.Get()) != target.before;
      named = named || target.named;
      if (!failure.empty()) break;
      if (target.named && done && !changed)
        failure = "MARK WAYPT showed DONE, but WAYPOINT.NVB of " + target.what + " is as it was";
      else if (target.named && !done && changed)
        failure = "MARK WAYPT showed " + said + ", but WAYPOINT.NVB of " + target.what + " changed";
      else if (!target.named && changed)
        failure = "MARK WAYPT wrote WAYPOINT.NVB of " + target.what + ", which SDCARD did not name";
    }
    if (failure.empty() && done && !named)
      failure = "MARK WAYPT showed DONE, with SDCARD naming no folder";
    targets_.clear();
    log_.back() += "  => MARK WAYPT showed " + said;
    return failure;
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
    // A write's message goes at a key, home.
    if (MessagePageShown() && PreviousPage == ShowHomePage)
      return script::Key(1) + script::Key(2) + (random_() % 2 ? search : "");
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
    const SdcardNow kernel = AskTheKernel(user_);
    const std::optional<KernelFolder>& now = kernel.folder;
    const std::string& why = kernel.why;
    lock_ = kernel.lock;
    std::string said =
        now ? "SDCARD names " + world_.Short(why) : "SDCARD names no folder (" + why + ")";
    std::string failure;
    named_ = now.has_value();
    if (access_) {
      // The access decides anew: whatever SDCARD names is the card now.
      released_.clear();
      held_ = now;
      heldPath_ = why;
      // A folder this user could not open at the take is held unlocked until an access
      // finds it open to the user.
      locked_ = lock_ != -1;
      if (now) {
        said += ": taken";
        failure = Holds(*now);
        heldFiles_ = CardFilesOnDevice(now->dev);
      }
    } else if (held_ && now && *now == *held_ && (cached_ || HoldsFolder(*now))) {
      said += ": the folder held, kept";
      failure = Holds(*now);
      // Every card file open at the take, still open.
      const std::vector<DescriptorOnFile> files = CardFilesOnDevice(now->dev);
      for (const DescriptorOnFile& file : heldFiles_)
        if (failure.empty() && std::find(files.begin(), files.end(), file) == files.end())
          failure = "its file " + file.path + " was let go of (at the take " + Listed(heldFiles_) +
                    ", now " + Listed(files) + ")";
    } else if (held_) {
      said += now && *now == *held_
                  ? ": the folder held, let go where the kernel's caches do not answer the road"
                  : ", not the folder held (" + world_.Short(heldPath_) + "): let go";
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

  // The driver holds `folder`, through the mount SDCARD reaches it by, with its lock where
  // it took one.
  std::string Holds(const KernelFolder& folder) const {
    if (!HoldsFolder(folder))
      return "the driver holds no descriptor on it (on its device: " +
             Listed(DescriptorsOnDevice(folder.dev)) + ")";
    // The lock as another simulator found it, as the kernel was asked.
    if (lock_ == -1 || !locked_) return "";
    if (lock_ == 0) return "its lock was given up";
    if (lock_ != EWOULDBLOCK)
      return std::string("its lock cannot be asked: ") + std::strerror(lock_);
    return "";
  }

  // Whether the kernel's caches alone answer SDCARD's road off the working folder's file
  // system, for the driver's user.
  bool CachesAnswerOffTheWorkingFolder() {
    struct stat here;
    if (stat(".", &here) != 0 || !user_.Act()) return true;
    const bool cached = world_.CachesAnswer(here.st_dev);
    user_.Root();
    return cached;
  }

  // Whether the driver holds a descriptor on `folder` through the mount SDCARD reaches it by.
  bool HoldsFolder(const KernelFolder& folder) const {
    const std::vector<DescriptorOnFile> on = DescriptorsOnDevice(folder.dev);
    return std::any_of(on.begin(), on.end(), [&](const DescriptorOnFile& d) {
      return d.ino == folder.ino && d.mount == folder.mount;
    });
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
  RoadUser& user_;
  std::mt19937& random_;
  ScriptFeed feed_;
  std::ostringstream err_;
  int step_ = 0;
  bool access_ = true; // the line judged was a card access
  bool write_ = false; // and a card write, reaching one of targets_
  std::vector<WriteTarget> targets_;
  int lock_ = 0;       // what another simulator found of the lock on what SDCARD names
  bool locked_ = true; // the folder held could be locked at its take
  bool cached_ = true; // the kernel's caches alone answered SDCARD's road before the line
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
    // One round in three as another user, as whom the rights of the road's folders count.
    RoadUser user(random() % 3 == 0);
    RoadWorld world(card, std::string(PELORA_SOURCE_DIR) + "/card", user, random);
    if (!world.Error().empty()) GTEST_SKIP() << world.Error();
    RoadJudge judge(round, steps, world, user, random);
    judge.Run();
  }
}

} // namespace
