// A card still named is kept, whatever else moves on SDCARD's road: the working folder or a
// folder above it renamed, with SDCARD a folder of its own, a relative link or an absolute
// one; a working folder deeper than any path can say, or under a folder this user may not
// search; a chain of as many links as the kernel follows. Between two lines of the driver,
// with GOTO/NEAREST shown (the database and the waypoint file open), the card keeps its
// folder, its files and its lock: the page reads on, a write shows DONE and nothing is said.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "composition/ResetFirmware.h"
#include "display/FrameBuffer.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "host/CardLetGo.h"
#include "host/Descriptor.h"
#include "navigation/NavDatabase.h"
#include "navigation/NearestPages.h"
#include "navigation/WaypointFile.h"
#include "support/AgainOnLoop.h"
#include "support/AnotherUser.h"
#include "support/FrameChecks.h"
#include "support/ScratchCard.h"
#include "support/ScriptRunner.h"
#include "tools/headless/HeadlessProgram.h"

namespace {

// The GPS near Zurich, so that GOTO/NEAREST lists the sample card's user waypoints among
// its airports, and its second window reads both files.
const std::string NearZurich = "bar 39 47460\nbar 40 8550\n";
// MARK WAYPT from the home page: the quick menu, its row, the editor's SAVE.
const std::string MarkWaypointKeys = script::Keys({6, 7, 6, 3});

// The folder and the files of a card, by identity: a descriptor on one of them is on the
// card, whatever path the kernel would give it now (or none, deeper than a path can be).
using Identities = std::set<std::pair<dev_t, ino_t>>;

Identities CardIdentities(const std::string& folder) {
  Identities card;
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) card.emplace(st.st_dev, st.st_ino);
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (stat(entry.path().c_str(), &st) == 0) card.emplace(st.st_dev, st.st_ino);
  return card;
}

// How many descriptors of this process are on `card`.
int DescriptorsOnTheCard(const Identities& card) {
  int held = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    struct stat st;
    if (stat(entry.path().c_str(), &st) == 0 && card.count({st.st_dev, st.st_ino}) != 0) ++held;
  }
  return held;
}

// What another simulator finds of the lock on `folder`: 0 where it takes it, EWOULDBLOCK
// where this one holds it, else why the folder could not be opened.
int LockFoundBy(const std::string& folder) {
  const Descriptor other(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!other.IsOpen()) return errno;
  return flock(other.Get(), LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

bool DonePageShown() {
  return ShowsIn(FrameBuffer, DrawReference([] {
                   PendingKey = 0;
                   ShowMessageDonePage();
                 }));
}

// What the driver did with the card across a change made between two of its lines.
struct AcrossAChange {
  bool shown = false;          // GOTO/NEAREST with both files open, before the change
  int before = -1, after = -1; // descriptors on the card, before the change and after a line
  int lock = -1;               // LockFoundBy after that line
  bool listed = false;         // PG DN then filled a whole window, from both files
  bool done = false;           // MARK WAYPT then showed DONE
  std::string out, err;
};

// Runs the driver in the working folder with GOTO/NEAREST shown, makes `change` (nullptr:
// none) and a file in the working folder, and goes on with a line, PG DN and MARK WAYPT.
// `folder` names the card folder from the working folder.
AcrossAChange RunAcrossAChange(const std::function<void()>& change,
                               const std::string& folder = "SDCARD") {
  AcrossAChange seen;
  const Identities card = CardIdentities(folder);
  ForgetCardFolderForTest();
  ResetFirmware();
  ScriptFeed feed;
  feed.Add(NearZurich + script::PowerOn() + script::Key(2)).Then([&] {
    seen.shown = CurrentPage == ShowNearestPage && NavDbOpen == 1 && WaypointFileOpen == 1;
    seen.before = DescriptorsOnTheCard(card);
    if (change) change();
    // Something for a watch on the working folder to hear, so that the look decides.
    close(open("NOTES.TXT", O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    unlink("NOTES.TXT");
  });
  feed.Add("print lamp").Then([&] {
    seen.after = DescriptorsOnTheCard(card);
    seen.lock = LockFoundBy(folder);
  });
  feed.Add(script::Key(4)).Then([&] { // PG DN
    bool database = false, waypoints = false;
    for (int i = 0; i < WindowCount; ++i) {
      if (WaypointWindow[i].Type == 1)
        database = true;
      else
        waypoints = true;
    }
    seen.listed = CurrentPage == ShowNearestPage && LongListScroll == 1 &&
                  WindowCount == WindowSize && database && waypoints;
  });
  feed.Add(script::Key(1) + MarkWaypointKeys).Then([&] { seen.done = DonePageShown(); });
  feed.Add(script::Key(1));
  std::istream in(&feed);
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadlessProgram({}, in, out, err), 0);
  ForgetCardFolderForTest();
  ResetFirmware();
  seen.out = out.str();
  seen.err = err.str();
  return seen;
}

void ExpectKept(const AcrossAChange& seen) {
  EXPECT_TRUE(seen.shown) << "GOTO/NEAREST was not shown with its files open";
  EXPECT_EQ(seen.before, 3) << "the card folder, the database and the waypoint file";
  EXPECT_EQ(seen.after, seen.before) << "the card was let go of";
  EXPECT_EQ(seen.lock, EWOULDBLOCK) << "another simulator could take the card";
  EXPECT_TRUE(seen.listed) << "PG DN did not list from both files";
  EXPECT_TRUE(seen.done) << "MARK WAYPT did not show DONE";
  EXPECT_EQ(seen.out, "maroon\n");
  EXPECT_EQ(seen.err, "") << "the card was let go of and taken again";
}

const std::string SampleCardFiles = std::string(PELORA_SOURCE_DIR) + "/card";

// How SDCARD names the card, from the working folder.
struct CardPlace {
  const char* what;
  // SDCARD's text, the card folder made where it leads; nullptr: SDCARD is the card folder.
  std::function<std::string(const std::string& root)> link;
};

// The sample card made where `place` says, and SDCARD in the working folder naming it.
void PlaceTheCard(const CardPlace& place, const std::string& root) {
  const std::string text = place.link ? place.link(root) : "SDCARD";
  if (const auto parent = std::filesystem::path(text).parent_path(); !parent.empty())
    std::filesystem::create_directories(parent);
  std::filesystem::copy(SampleCardFiles, text, std::filesystem::copy_options::recursive);
  if (place.link) std::filesystem::create_directory_symlink(text, "SDCARD");
}

// A folder of its own, a link out of the working folder that a move of it or of a folder
// above it carries along, and a link from the root that none of them passes.
const std::vector<CardPlace>& CardPlaces() {
  static const std::vector<CardPlace> places = {
      {"SDCARD a folder", nullptr},
      {"SDCARD a link to ../card", [](const std::string&) { return std::string("../card"); }},
      {"SDCARD an absolute link", [](const std::string& root) { return root + "/card"; }},
  };
  return places;
}

// `name` in the folder `at` removed with everything under it, each folder reached through
// its parent's descriptor, so that no depth is too deep.
void RemoveTreeAt(int at, const char* name) {
  struct stat st;
  if (fstatat(at, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    unlinkat(at, name, 0);
    return;
  }
  const int fd = openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (DIR* folder = fd >= 0 ? fdopendir(fd) : nullptr) {
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder))
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
        names.emplace_back(entry->d_name);
    for (const std::string& inside : names) RemoveTreeAt(dirfd(folder), inside.c_str());
    closedir(folder);
  } else if (fd >= 0) {
    close(fd);
  }
  unlinkat(at, name, AT_REMOVEDIR);
}

// Removes a scratch folder however deep it goes, before its ScratchCard, whose removal goes
// by paths, ends.
struct TreeRemovedAtTheEnd {
  std::string folder;
  ~TreeRemovedAtTheEnd() { RemoveTreeAt(AT_FDCWD, folder.c_str()); }
};

// The working folder at least `depth` bytes below `top`, made and entered one step at a
// time (mkdirat, openat, fchdir), since no path can name it.
class DeepWorkingFolder {
public:
  DeepWorkingFolder(const std::string& top, size_t depth)
      : parent_(open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    for (size_t deep = 0; parent_.IsOpen(); deep += 1 + step_.size()) {
      const bool last = deep + 1 + step_.size() >= depth;
      if (mkdirat(parent_.Get(), step_.c_str(), 0755) != 0) return;
      Descriptor next(openat(parent_.Get(), step_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (last) {
        entered_ = next.IsOpen() && fchdir(next.Get()) == 0;
        return;
      }
      parent_ = std::move(next);
    }
  }
  bool Entered() const { return entered_; }
  // The working folder renamed within its parent.
  bool Move() const {
    return renameat(parent_.Get(), step_.c_str(), parent_.Get(), (step_ + "2").c_str()) == 0;
  }

private:
  const std::string step_ = std::string(200, 'd');
  Descriptor parent_;
  bool entered_ = false;
};

// With the working folder (ROOT/a/work) or the folder above it (ROOT/a) renamed, SDCARD
// names the same card folder, however it names it: the driver keeps the card, where it
// would let go of it had it compared paths.
TEST(CardRoadKept, ACardStillNamedIsKeptWhenTheWorkingFolderOrOneAboveItMoves) {
  const struct {
    const char* what;
    void (*move)(const std::string& root);
  } moves[] = {
      {"the working folder moved",
       [](const std::string& root) {
         std::filesystem::rename(root + "/a/work", root + "/a/work2");
       }},
      {"the folder above it moved",
       [](const std::string& root) { std::filesystem::rename(root + "/a", root + "/b"); }},
  };
  for (const CardPlace& place : CardPlaces()) {
    for (const auto& move : moves) {
      SCOPED_TRACE(std::string(place.what) + ", " + move.what);
      ScratchCard card;
      const std::string root = card.Root();
      std::filesystem::create_directories(root + "/a/work");
      std::filesystem::current_path(root + "/a/work");
      PlaceTheCard(place, root);
      ExpectKept(RunAcrossAChange([&] { move.move(root); }));
    }
  }
}

// A working folder 4,500 bytes deep, more than any path the kernel gives (PATH_MAX): SDCARD
// still names the card from it, and the driver keeps the card at every line, the working
// folder or a folder above it moved or not, saying nothing.
TEST(CardRoadKept, AWorkingFolderDeeperThanAnyPathKeepsTheCard) {
  const struct {
    const char* what;
    bool (*change)(const DeepWorkingFolder& deep, const std::string& root);
  } changes[] = {
      {"nothing moved", [](const DeepWorkingFolder&, const std::string&) { return true; }},
      {"the working folder moved",
       [](const DeepWorkingFolder& deep, const std::string&) { return deep.Move(); }},
      {"a folder above it moved",
       [](const DeepWorkingFolder&, const std::string& root) {
         return std::rename((root + "/a").c_str(), (root + "/b").c_str()) == 0;
       }},
  };
  for (const CardPlace& place : CardPlaces()) {
    for (const auto& change : changes) {
      SCOPED_TRACE(std::string(place.what) + ", " + change.what);
      ScratchCard card;
      const TreeRemovedAtTheEnd removed{card.Root()};
      const std::string root = card.Root();
      std::filesystem::create_directory(root + "/a");
      const DeepWorkingFolder deep(root + "/a", 4500);
      ASSERT_TRUE(deep.Entered()) << std::strerror(errno);
      char cwd[PATH_MAX];
      ASSERT_EQ(getcwd(cwd, sizeof cwd), nullptr) << "the working folder has a path: " << cwd;
      PlaceTheCard(place, root);
      struct stat st;
      ASSERT_EQ(stat("SDCARD", &st), 0) << "the kernel reaches no card: " << std::strerror(errno);
      bool changed = false;
      ExpectKept(RunAcrossAChange([&] { changed = change.change(deep, root); }));
      EXPECT_TRUE(changed) << std::strerror(errno);
    }
  }
}

// Running as another user, the working folder ROOT/a/work under ROOT/a, root's, which that
// user may search but not read, or may not even search (the working folder entered before,
// as root): SDCARD, reached from the working folder itself, still names the card, though
// no absolute path to it can be walked in the second; the driver keeps the card at every
// line, the working folder or the folder above it moved (by root) or not, saying nothing.
TEST(CardRoadKept, AWorkingFolderUnderAFolderThisUserMayNotSearchKeepsTheCard) {
  if (geteuid() != 0) GTEST_SKIP() << "the folder above is root's, and the test another user";
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    mode_t mode;       // ROOT/a's
    bool absoluteWalk; // the absolute path of the working folder can be walked
  } aboves[] = {
      {"ROOT/a searchable, not readable (0711)", 0711, true},
      {"ROOT/a not searchable (0700)", 0700, false},
  };
  // The card under the working folder, whose road does not leave it, or outside ROOT/a.
  const CardPlace places[] = {
      {"SDCARD a folder", nullptr},
      {"SDCARD a link to media/CARD", [](const std::string&) { return std::string("media/CARD"); }},
      {"SDCARD an absolute link", [](const std::string& root) { return root + "/card"; }},
  };
  const struct {
    const char* what;
    const char* from; // renamed as root, nullptr: nothing
    const char* to;
  } changes[] = {
      {"nothing moved", nullptr, nullptr},
      {"the working folder moved", "/a/work", "/a/work2"},
      {"the folder above it moved", "/a", "/b"},
  };
  for (const auto& above : aboves) {
    for (const CardPlace& place : places) {
      for (const auto& change : changes) {
        SCOPED_TRACE(std::string(above.what) + ", " + place.what + ", " + change.what);
        ScratchCard card;
        const std::string root = card.Root();
        fs::create_directories(root + "/a/work");
        fs::current_path(root + "/a/work");
        PlaceTheCard(place, root);
        const std::string folder = place.link ? place.link(root) : "SDCARD";
        // The card and the working folder are the other user's, the card one that user writes.
        for (const auto& entry : fs::recursive_directory_iterator(folder))
          ASSERT_EQ(lchown(entry.path().c_str(), another_user_detail::NobodyUid(),
                           another_user_detail::NobodyGid()),
                    0);
        for (const std::string& own : {folder, root + "/a/work"})
          ASSERT_EQ(lchown(own.c_str(), another_user_detail::NobodyUid(),
                           another_user_detail::NobodyGid()),
                    0);
        ASSERT_EQ(chmod((root + "/a").c_str(), above.mode), 0);
        std::optional<AsAnotherUser> user(std::in_place, card);
        struct stat st;
        ASSERT_EQ(stat("SDCARD", &st), 0) << "the kernel reaches no card from the working folder";
        EXPECT_EQ(stat((root + "/a/work/SDCARD").c_str(), &st) == 0, above.absoluteWalk);
        const AcrossAChange seen = RunAcrossAChange([&] {
          if (!change.from) return;
          user.reset();
          fs::rename(root + change.from, root + change.to);
          user.emplace(card);
        });
        user.reset();
        ExpectKept(seen);
      }
    }
  }
}

// SDCARD -> L1 -> ... -> the card folder: a chain of 40 links, as many as the kernel follows
// in all, names the card, which the driver takes and keeps, saying nothing; at 41 the
// kernel's answer is the driver's, said once.
TEST(CardRoadKept, FortyLinksAreFollowedAndFortyOneAreTooMany) {
  for (const int links : {40, 41}) {
    SCOPED_TRACE(std::to_string(links) + " links");
    ScratchCard card;
    card.RemoveCard();
    std::filesystem::copy(SampleCardFiles, "card", std::filesystem::copy_options::recursive);
    for (int i = 1; i < links; ++i)
      std::filesystem::create_directory_symlink(
          i + 1 < links ? "L" + std::to_string(i + 1) : "card", "L" + std::to_string(i));
    std::filesystem::create_directory_symlink("L1", "SDCARD");
    struct stat st;
    const int reached = AskedAgainOnLoop([&] { return stat("SDCARD", &st); }) == 0 ? 0 : errno;
    ASSERT_EQ(reached, links <= 40 ? 0 : ELOOP) << "the kernel follows 40 links in all";
    const AcrossAChange seen = RunAcrossAChange(nullptr, "card");
    if (links <= 40) {
      ExpectKept(seen);
    } else {
      EXPECT_EQ(seen.before, 0);
      EXPECT_EQ(seen.after, 0);
      EXPECT_FALSE(seen.done);
      EXPECT_EQ(seen.err, "pelora-headless: warning: SDCARD is a symbolic link to 'L1', which "
                          "cannot be reached (Too many levels of symbolic links); the card "
                          "features do nothing\n");
    }
  }
}

} // namespace
