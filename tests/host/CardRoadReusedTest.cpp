// A folder of SDCARD's road that comes back as what it was: a folder removed and made again
// under the inode number it had (ext4 gives the one just freed), and the card folder's own
// device and inode reached through another mount (a bind mount made again, a card unmounted
// lazily and mounted again). The one made again is watched anew, so a road out behind it is
// seen before the next line; the one through another mount is another card, let go of before
// the next line and at a card access, and the next card access takes the new one.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "composition/ResetFirmware.h"
#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "host/CardFolder.h"
#include "host/CardLetGo.h"
#include "navigation/NavDatabase.h"
#include "navigation/NearestPages.h"
#include "navigation/WaypointFile.h"
#include "support/CardHolders.h"
#include "support/FrameChecks.h"
#include "support/MountedCard.h"
#include "support/ScratchCard.h"
#include "support/ScriptRunner.h"
#include "tools/headless/HeadlessProgram.h"

namespace {

namespace fs = std::filesystem;

const std::string ReusedSampleCard = std::string(PELORA_SOURCE_DIR) + "/card";

// ext4 on an image of one block group (8 MiB of 1 KiB blocks): a folder made just after one
// was removed gets the inode number just freed, the lowest free one of the group.
const CardFileSystem OneGroupExt4 = {
    .name = "ext4", .mkfs = {"mkfs.ext4", "-q"}, .megabytes = 8, .kernelType = "ext4"};

// `link` made anew with the text `text`, as ln -sfn makes it: a new link renamed over it.
void RelinkAs(const std::string& link, const std::string& text) {
  fs::create_directory_symlink(text, link + ".new");
  fs::rename(link + ".new", link);
}

ino_t InodeOf(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The mount a path is reached through, as the kernel numbers it (0 where it cannot say).
uint64_t MountOfPath(const std::string& path) {
  struct statx st;
  return statx(AT_FDCWD, path.c_str(), 0, STATX_MNT_ID, &st) == 0 && (st.stx_mask & STATX_MNT_ID)
             ? st.stx_mnt_id
             : 0;
}

// How many descriptors of this process are on files reached through the mount `mount`, by
// the kernel's record of each (fdinfo), which asks no file system.
int DescriptorsThroughMount(uint64_t mount) {
  int held = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc/self/fdinfo", ec)) {
    std::ifstream info(entry.path());
    for (std::string line; std::getline(info, line);)
      if (line.starts_with("mnt_id:") && std::stoull(line.substr(7)) == mount) ++held;
  }
  return held;
}

bool ShowsDone() {
  return ShowsIn(FrameBuffer, DrawReference([] {
                   PendingKey = 0;
                   ShowMessageDonePage();
                 }));
}

// Driver, its working folder the root of an ext4 card: SDCARD -> D/CARDLINK -> a card in a
// reader (a tmpfs, which never reuses an inode number), GOTO/NEAREST shown (its database and
// waypoint file open). `rm -r D; mkdir D` gives D the inode it had, and the link made again
// keeps the card; D/CARDLINK then pointed at another folder is a road out, heard through the
// watch on the new D: before the next line the card is let go of wholly and ejects.
TEST(CardRoadReused, AFolderOfTheRoadMadeAgainWithItsInodeIsWatchedAnew) {
  if (const std::string why = MountedCard::WhyNotMountable(OneGroupExt4); !why.empty())
    GTEST_SKIP() << why;
  ScratchCard card;
  const std::string media = card.Root() + "/media/B";
  std::optional<CardInAReader> reader(std::in_place, media);
  if (!reader->Error().empty()) GTEST_SKIP() << reader->Error();
  fs::copy(ReusedSampleCard, media + "/CARD", fs::copy_options::recursive);
  fs::create_directory(card.Root() + "/other");
  MountedCard working(OneGroupExt4); // entered: the working folder
  ASSERT_EQ(working.Error(), "");
  fs::remove(working.Card());
  fs::create_directory("D");
  fs::create_directory_symlink(media + "/CARD", "D/CARDLINK");
  fs::create_directory_symlink("D/CARDLINK", "SDCARD");

  ForgetCardFolderForTest();
  ResetFirmware();
  bool shown = false;
  ino_t before = 0, again = 0;
  std::string keptBy, heldAfter;
  int ejected = -1;
  ScriptFeed feed;
  feed.Add(script::PowerOn() + script::Key(2)).Then([&] {
    shown = CurrentPage == ShowNearestPage && NavDbOpen == 1 && WaypointFileOpen == 1;
    before = InodeOf("D");
    fs::remove_all("D");
    fs::create_directory("D");
    again = InodeOf("D");
    fs::create_directory_symlink(media + "/CARD", "D/CARDLINK");
  });
  feed.Add("print lamp").Then([&] {
    keptBy = DescriptorsUnder(media);
    RelinkAs("D/CARDLINK", card.Root() + "/other");
  });
  feed.Add("print lamp").Then([&] {
    heldAfter = DescriptorsUnder(media);
    ejected = reader->Eject();
  });
  feed.Add(script::Frames(2)); // the page runs on with the card gone
  std::istream in(&feed);
  std::ostringstream out, err;
  EXPECT_EQ(RunHeadlessProgram({}, in, out, err), 0);
  ForgetCardFolderForTest();
  ResetFirmware();
  reader.reset();
  if (before != again)
    GTEST_SKIP() << "ext4 gave D made again inode " << again << ", not " << before
                 << ", the one just freed: the test needs the same number";
  EXPECT_TRUE(shown) << "GOTO/NEAREST was not shown with its files open";
  EXPECT_NE(keptBy, "none") << "the card was let go of with the link made again";
  EXPECT_EQ(heldAfter, "none") << "the card was still held after the line";
  EXPECT_EQ(ejected, 0) << "the card was busy after the line: " << std::strerror(ejected);
  EXPECT_EQ(out.str(), "maroon\nmaroon\n");
  EXPECT_EQ(err.str(), "");
}

// A card folder whose device and inode come back through another mount, the one held still
// alive under the folder's descriptors. `Make` mounts it where the test's SDCARD names it and
// returns the card folder; `Again` unmounts that lazily and mounts the same again.
struct SameCardAgain {
  const char* what;
  const CardFileSystem* image; // a card on an image, else a card in a reader bound on media/B
  std::function<std::string(const ScratchCard&, const MountedCard*)> make;
  std::function<bool(const ScratchCard&, const MountedCard*)> again;
  std::function<void(const ScratchCard&)> end = nullptr; // unmounts what `make` bound
};

// The device a mount point's file system was mounted from, as the mount table says.
std::string MountSource(const std::string& point) {
  std::ifstream table("/proc/self/mountinfo");
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::string field, at;
    for (int i = 0; i < 5 && fields >> field; ++i) at = field;
    if (at != point) continue;
    while (fields >> field && field != "-") {
    }
    std::string type, source;
    if (fields >> type >> source) return source;
  }
  return "";
}

const std::vector<SameCardAgain>& SameCardsAgain() {
  static const std::vector<SameCardAgain> rows = {
      {"a bind mount of the reader made again", nullptr,
       [](const ScratchCard& card, const MountedCard*) {
         const std::string bound = card.Root() + "/media/B";
         fs::create_directories(bound);
         mount((card.Root() + "/media/A").c_str(), bound.c_str(), nullptr, MS_BIND, nullptr);
         return bound + "/CARD";
       },
       [](const ScratchCard& card, const MountedCard*) {
         const std::string bound = card.Root() + "/media/B";
         return umount2(bound.c_str(), MNT_DETACH) == 0 &&
                mount((card.Root() + "/media/A").c_str(), bound.c_str(), nullptr, MS_BIND,
                      nullptr) == 0;
       },
       [](const ScratchCard& card) { umount2((card.Root() + "/media/B").c_str(), MNT_DETACH); }},
      // The kernel gives a device mounted again the superblock it still has.
      {"a card on ext4 unmounted lazily and its device mounted again", &OneGroupExt4,
       [](const ScratchCard&, const MountedCard* image) { return image->Card(); },
       [](const ScratchCard&, const MountedCard* image) {
         const std::string point = fs::path(image->Card()).parent_path().string();
         const std::string device = MountSource(point);
         return !device.empty() && umount2(point.c_str(), MNT_DETACH) == 0 &&
                mount(device.c_str(), point.c_str(), "ext4", 0, nullptr) == 0;
       }},
  };
  return rows;
}

// The card folder of `row` with the sample card in it, SDCARD in the scratch folder (entered)
// an absolute link to it; Error() says why there is none.
class SameCardOnARoad {
public:
  SameCardOnARoad(const ScratchCard& card, const SameCardAgain& row) : card_(card), row_(row) {
    if (row.image) {
      image_.emplace(*row.image);
      error_ = image_->Error();
    } else {
      reader_.emplace(card.Root() + "/media/A");
      error_ = reader_->Error();
    }
    fs::current_path(card.Root());
    if (!error_.empty()) return;
    folder_ = row.make(card, image_ ? &*image_ : nullptr);
    fs::create_directories(folder_);
    fs::copy(ReusedSampleCard, folder_, fs::copy_options::recursive);
    card.LinkTo(folder_);
    mount_ = MountOfPath("SDCARD");
  }
  ~SameCardOnARoad() {
    if (row_.end && error_.empty()) row_.end(card_);
  }
  SameCardOnARoad(const SameCardOnARoad&) = delete;
  SameCardOnARoad& operator=(const SameCardOnARoad&) = delete;

  const std::string& Error() const { return error_; }
  // The mount SDCARD was reached through when the card was put in.
  uint64_t Mount() const { return mount_; }
  // The same again through another mount; false, or that mount's number.
  uint64_t Again() const {
    struct stat was, now;
    if (stat("SDCARD", &was) != 0 || !row_.again(card_, image_ ? &*image_ : nullptr) ||
        stat("SDCARD", &now) != 0 || was.st_dev != now.st_dev || was.st_ino != now.st_ino)
      return 0;
    const uint64_t mount = MountOfPath("SDCARD");
    return mount != mount_ ? mount : 0;
  }

private:
  const ScratchCard& card_;
  const SameCardAgain& row_;
  std::optional<MountedCard> image_;
  std::optional<CardInAReader> reader_;
  std::string error_, folder_;
  uint64_t mount_ = 0;
};

// The driver with GOTO/NEAREST shown (its database and waypoint file open), the card folder
// then reached through another mount: before the next line nothing is held through the old
// one, and MARK WAYPT, the next card access, takes the card through the new one and shows
// DONE.
TEST(CardRoadReused, TheSameFolderThroughAnotherMountIsLetGoOfBeforeTheNextLine) {
  for (const SameCardAgain& row : SameCardsAgain()) {
    SCOPED_TRACE(row.what);
    if (row.image)
      if (const std::string why = MountedCard::WhyNotMountable(*row.image); !why.empty())
        GTEST_SKIP() << why;
    ScratchCard card;
    const SameCardOnARoad road(card, row);
    if (!road.Error().empty()) GTEST_SKIP() << road.Error();
    ForgetCardFolderForTest();
    ResetFirmware();
    bool shown = false, done = false;
    int heldBefore = -1, heldOld = -1, heldNew = -1;
    uint64_t again = 0;
    ScriptFeed feed;
    feed.Add(script::PowerOn() + script::Key(2)).Then([&] {
      shown = CurrentPage == ShowNearestPage && NavDbOpen == 1 && WaypointFileOpen == 1;
      heldBefore = DescriptorsThroughMount(road.Mount());
      again = road.Again();
    });
    feed.Add("print lamp").Then([&] { heldOld = DescriptorsThroughMount(road.Mount()); });
    // MARK WAYPT from the home page: the quick menu, its row, the editor's SAVE.
    feed.Add(script::Key(1) + script::Keys({6, 7, 6, 3})).Then([&] {
      done = ShowsDone();
      heldNew = again ? DescriptorsThroughMount(again) : -1;
    });
    feed.Add(script::Key(1));
    std::istream in(&feed);
    std::ostringstream out, err;
    EXPECT_EQ(RunHeadlessProgram({}, in, out, err), 0);
    ForgetCardFolderForTest();
    ResetFirmware();
    ASSERT_NE(again, 0u) << "the card folder did not come back through another mount";
    EXPECT_TRUE(shown) << "GOTO/NEAREST was not shown with its files open";
    EXPECT_GE(heldBefore, 3) << "the card folder, the database and the waypoint file";
    EXPECT_EQ(heldOld, 0) << "the card was still held through the old mount after the line";
    EXPECT_TRUE(done) << "MARK WAYPT did not show DONE";
    EXPECT_GT(heldNew, 0) << "MARK WAYPT did not take the card through the new mount";
    EXPECT_EQ(out.str(), "maroon\n");
    EXPECT_EQ(err.str(), "");
  }
}

// At a card access itself, with no look before it: the card folder reached through another
// mount is let go of, and the access takes the folder through the new one.
TEST(CardRoadReused, TheSameFolderThroughAnotherMountIsAnotherCardAtACardAccess) {
  for (const SameCardAgain& row : SameCardsAgain()) {
    SCOPED_TRACE(row.what);
    if (row.image)
      if (const std::string why = MountedCard::WhyNotMountable(*row.image); !why.empty())
        GTEST_SKIP() << why;
    ScratchCard card;
    const SameCardOnARoad road(card, row);
    if (!road.Error().empty()) GTEST_SKIP() << road.Error();
    ForgetCardFolderForTest();
    const CardFolderAccess first = ReachCardFolder();
    EXPECT_TRUE(first.writable);
    const uint64_t generation = CardFolderGeneration();
    const uint64_t again = road.Again();
    ASSERT_NE(again, 0u) << "the card folder did not come back through another mount";
    const CardFolderAccess next = ReachCardFolder();
    const int heldOld = DescriptorsThroughMount(road.Mount());
    const int heldNew = DescriptorsThroughMount(again);
    const bool writable = next.writable;
    const uint64_t nextGeneration = CardFolderGeneration();
    ForgetCardFolderForTest();
    EXPECT_NE(nextGeneration, generation) << "the folder held through the old mount was kept";
    EXPECT_EQ(heldOld, 0) << "the folder was still held through the old mount";
    EXPECT_GT(heldNew, 0) << "the access did not take the folder through the new mount";
    EXPECT_TRUE(writable);
  }
}

} // namespace
