// Every card write through the built driver, on the cards a user has: an ordinary folder,
// an SDCARD that is a link to a folder elsewhere, and real file systems mounted from
// images with the drivers a user mounts them with. Each write shows DONE and leaves the
// card that the same write leaves in an ordinary folder: the same names, the same bytes.
// Modes, owners and times are not compared: FAT keeps no modes. That reference is made
// once for all the cards, by a test of its own that ctest runs before them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "DriverProcess.h"
#include "menus/MiscSetup.h"
#include "navigation/RoutePages.h"
#include "navigation/WaypointPages.h"
#include "support/MountedCard.h"
#include "support/PageWalk.h"
#include "support/ParamNames.h"
#include "support/ScratchCard.h"
#include "support/ScriptRunner.h"

namespace {

struct CardKind {
  const char* name;
  bool linked; // SDCARD is a link to a folder outside the working directory
  // Mounted from an image, with SDCARD/ at its top; else a folder of the temporary folder.
  std::optional<CardFileSystem> image;
};

void PrintTo(const CardKind& kind, std::ostream* os) {
  *os << kind.name;
}

CardKind Mounted(const CardFileSystem& image) {
  return {image.name, false, image};
}

const CardKind CardKinds[] = {
    {"ordinary folder", false, std::nullopt},
    {"linked SDCARD", true, std::nullopt},
    // fusefat where the kernel has no vfat, for what it lacks (hard links, rename flags,
    // modes); it is no driver for a card a user keeps (display/CardFiles.h).
    Mounted({"FAT32", {"mkfs.vfat", "-F", "32"}, 64, "vfat", {"fusefat", "-f", "-o", "rw+"}}),
    // Its daemon wants a block device, and has only its debug option for the foreground.
    Mounted({"exFAT", {"mkfs.exfat"}, 64, "exfat", {"mount.exfat-fuse", "-d"}, true, true}),
    Mounted({"ext2", {"mkfs.ext2", "-q"}, 64, "ext2"}),
    Mounted({"ext4", {"mkfs.ext4", "-q"}, 64, "ext4"}),
    Mounted({"xfs", {"mkfs.xfs", "-q"}, 320, "xfs"}), // no xfs is smaller than 300 MiB
    Mounted({"btrfs", {"mkfs.btrfs", "-q"}, 256, "btrfs"}),
    Mounted({"NTFS", {"mkfs.ntfs", "-F", "-Q"}, 64, "ntfs3", {"ntfs-3g", "-o", "no_detach"}}),
};

struct PageWrite {
  const char* what;
  std::string keys; // from power-on to the page that shows how the write ended
};

// The writes a user makes from the pages, each tile reached through the menu's table.
std::vector<PageWrite> PageWrites() {
  using script::Keys;
  const std::string on = script::PowerOn();
  auto tile = [&on](PageFunction page) {
    return on + Keys({6, 8, 6}) + script::Repeat(7, TileOf(page)) + script::Key(6);
  };
  const std::string waypoints = tile(ShowWaypointSetupPage);
  const std::string routes = tile(ShowRouteSetupPage);
  const std::string save = tile(ShowMiscSetupPage) + Keys({7, 7, 7, 6});
  return {
      {"MARK WAYPT", on + Keys({6, 7, 6, 3})},
      {"EDIT WAYPOINT", waypoints + Keys({7, 6, 6, 8, 6, 7, 6, 3})},
      {"DELETE WAYPOINT", waypoints + Keys({7, 7, 7, 6, 6})},
      {"route ADD/INSERT", routes + Keys({7, 6, 6, 6, 6})},
      {"route REMOVE", routes + Keys({7, 7, 6, 6, 6})},
      {"EDIT ROUTE NAME, ALPS.RUX to BLPS0000.RUX", routes + Keys({7, 7, 7, 7, 6, 6, 7, 3})},
      {"DELETE ROUTE", routes + Keys({7, 7, 7, 7, 7, 6, 6})},
      {"NEW ROUTE", routes + Keys({6, 3})},
      {"SAVE SETTINGS, the first", save},
      {"SAVE SETTINGS twice, the second over SETTINGS.JW", save + Keys({5, 6})},
      {"RECALL after a SAVE", save + Keys({5, 7, 6})},
  };
}

// What a card holds: its names, all the way down (a folder's with "/" after it), and the
// bytes of each file.
struct CardContent {
  std::vector<std::string> names;
  std::map<std::string, std::string> bytes;
};

// A file's bytes in one read (a sanitizer build takes seconds a card by the character).
std::string BytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(std::filesystem::file_size(file), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return in ? bytes : "(unreadable)";
}

CardContent ContentOf(const std::filesystem::path& card) {
  CardContent content;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(card)) {
    const std::string name = entry.path().lexically_relative(card).string();
    content.names.push_back(entry.is_directory() ? name + "/" : name);
    if (!entry.is_directory()) content.bytes[name] = BytesOf(entry.path());
  }
  std::sort(content.names.begin(), content.names.end());
  return content;
}

const std::filesystem::path SampleCard = std::string(PELORA_SOURCE_DIR) + "/card";

// The sample card afresh in `card`, a folder that stays (a link's target, the SDCARD/ of
// an image). Bytes only: a mode is no part of a card.
void PutSampleCard(const std::filesystem::path& card) {
  for (const auto& entry : std::filesystem::directory_iterator(card))
    std::filesystem::remove_all(entry.path());
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SampleCard)) {
    const std::filesystem::path to = card / entry.path().lexically_relative(SampleCard);
    if (entry.is_directory()) {
      std::filesystem::create_directory(to);
      continue;
    }
    std::ofstream out(to, std::ios::binary);
    out << BytesOf(entry.path());
    out.close();
    EXPECT_FALSE(out.fail()) << "cannot copy the sample card's " << to;
  }
}

// `write` on the sample card afresh through the built driver in the working directory:
// it ends by itself, with status 0 and nothing on standard error, on DONE. What it left
// on `card`, the folder SDCARD names.
CardContent WriteOnSampleCard(const PageWrite& write, const std::filesystem::path& card) {
  using namespace driver_process;
  PutSampleCard(card);
  // A new script file: fusefat keeps an old file's tail past what an open that truncates
  // wrote.
  std::filesystem::remove("script.txt");
  const DriverRun run = RunDriver(write.keys + "shot /dev/stdout\n");
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  static const std::vector<uint8_t> done = DrawnInColours(ShowMessageDonePage);
  const std::vector<uint8_t> shown = DecodePng(run.out);
  EXPECT_TRUE(shown == done) << (shown == DrawnInColours(ShowFileErrorPage)
                                     ? "FILE ERROR shown, not DONE"
                                     : "neither DONE nor FILE ERROR shown");
  return ContentOf(card);
}

// Where ctest keeps the reference (tests/host/tests.cmake): a folder a write, holding the
// card that write left on an ordinary folder. Unset where the tests run by hand, and the
// rows then make the reference themselves rather than read one an older build left.
const char* const ReferenceVariable = "PELORA_CARD_REFERENCE";

std::filesystem::path StoredCard(const std::filesystem::path& reference, size_t write) {
  return reference / std::to_string(write + 1);
}

// Each write on the sample card afresh in an ordinary folder, checked as on every other
// card, and each must change the card. What each left, also copied into `keep` if given.
std::vector<CardContent> WriteOnAnOrdinaryFolder(const std::vector<PageWrite>& writes,
                                                 const std::filesystem::path& keep = {}) {
  const CardContent sample = ContentOf(SampleCard);
  const ScratchCard folder;
  const std::filesystem::path card = folder.Root() + "/SDCARD";
  std::vector<CardContent> left;
  for (size_t i = 0; i < writes.size(); ++i) {
    SCOPED_TRACE(std::string("on an ordinary folder, ") + writes[i].what);
    left.push_back(WriteOnSampleCard(writes[i], card));
    EXPECT_TRUE(left.back().bytes != sample.bytes) << "the write changed nothing";
    if (!keep.empty())
      std::filesystem::copy(card, StoredCard(keep, i), std::filesystem::copy_options::recursive);
  }
  return left;
}

// The reference the rows compare with. It is stored only once every write passed, under a
// name of its own first, so no row reads a reference made half or by a failed run.
TEST(CardFileSystemReference, WritesOnAnOrdinaryFolder) {
  const char* stored = std::getenv(ReferenceVariable);
  if (!stored) {
    WriteOnAnOrdinaryFolder(PageWrites());
    return;
  }
  const std::filesystem::path reference = stored;
  std::filesystem::path making = reference;
  making += ".new";
  std::filesystem::remove_all(reference);
  std::filesystem::remove_all(making);
  std::filesystem::create_directories(making);
  WriteOnAnOrdinaryFolder(PageWrites(), making);
  if (HasFailure())
    std::filesystem::remove_all(making);
  else
    std::filesystem::rename(making, reference);
}

// The card each write leaves on an ordinary folder, as ctest's setup test stored it; by
// hand, made here once a process. Empty after a failure, which says why.
std::vector<CardContent> Reference(const std::vector<PageWrite>& writes) {
  if (const char* stored = std::getenv(ReferenceVariable)) {
    std::vector<CardContent> reference;
    for (size_t i = 0; i < writes.size(); ++i) {
      const std::filesystem::path card = StoredCard(stored, i);
      if (!std::filesystem::is_directory(card)) {
        ADD_FAILURE() << "no reference in " << card
                      << ": CardFileSystemReference.WritesOnAnOrdinaryFolder stores it, and "
                         "failed or did not run";
        return {};
      }
      reference.push_back(ContentOf(card));
    }
    return reference;
  }
  static bool made = false;
  static const std::vector<CardContent> reference = [&writes] {
    std::vector<CardContent> cards = WriteOnAnOrdinaryFolder(writes);
    made = !::testing::Test::HasFailure();
    return cards;
  }();
  if (made) return reference;
  ADD_FAILURE() << "the reference on an ordinary folder failed: the first of these rows to run "
                   "says how";
  return {};
}

class CardFileSystems : public ::testing::TestWithParam<CardKind> {};

TEST_P(CardFileSystems, EveryWriteShowsDoneAndLeavesTheCardAnOrdinaryFolderHas) {
  const CardKind& kind = GetParam();
  if (kind.image) {
    const std::string why = MountedCard::WhyNotMountable(*kind.image);
    if (!why.empty()) GTEST_SKIP() << why;
  }
  const std::vector<PageWrite> writes = PageWrites();
  const std::vector<CardContent> reference = Reference(writes);
  if (reference.empty()) return;

  std::optional<ScratchCard> elsewhere, work;
  std::optional<MountedCard> mounted;
  std::filesystem::path card;
  std::string row = kind.name;
  if (kind.image) {
    mounted.emplace(*kind.image);
    ASSERT_EQ(mounted->Error(), "") << kind.name << " not mounted";
    card = mounted->Card();
    row += " through " + mounted->Driver();
    // Which driver a run covered depends on the kernel: each row says it.
    std::printf("%s\n", row.c_str());
    RecordProperty("driver", mounted->Driver());
  } else if (kind.linked) {
    elsewhere.emplace();
    card = elsewhere->Root() + "/card";
    std::filesystem::create_directory(card);
    work.emplace();
    std::filesystem::remove(work->Root() + "/SDCARD");
    std::filesystem::create_directory_symlink(card, work->Root() + "/SDCARD");
  } else {
    work.emplace();
    card = work->Root() + "/SDCARD";
  }
  for (size_t i = 0; i < writes.size(); ++i) {
    SCOPED_TRACE(row + ", " + writes[i].what);
    const CardContent left = WriteOnSampleCard(writes[i], card);
    EXPECT_EQ(left.names, reference[i].names);
    for (const auto& [name, bytes] : reference[i].bytes) {
      const auto found = left.bytes.find(name);
      if (found != left.bytes.end()) {
        EXPECT_TRUE(found->second == bytes)
            << name << " differs from the reference's: " << found->second.size() << " bytes, "
            << bytes.size() << " there";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CardFileSystems, ::testing::ValuesIn(CardKinds), PrintedName());

// A card whose FUSE driver died while it was mounted: the driver started on it says why
// there is no card, with the system's reason, and runs on.
TEST(CardWhoseDriverDied, IsSaidWithTheSystemsReason) {
  using namespace driver_process;
  // FAT32 through FUSE alone (no kernel type), whatever this kernel has.
  const CardFileSystem fat = {
      "FAT32", {"mkfs.vfat", "-F", "32"}, 64, "", {"fusefat", "-f", "-o", "rw+"}};
  if (const std::string why = MountedCard::WhyNotMountable(fat); !why.empty()) GTEST_SKIP() << why;
  MountedCard mounted(fat);
  ASSERT_EQ(mounted.Error(), "");
  ASSERT_TRUE(mounted.EndDaemon());
  // The working directory is the dead mount: the script comes through a pipe.
  const DriverRun run =
      RunDriver("print lamp\n", DriverCall{.input = Input::Pipe, .arguments = {}});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "maroon\n");
  EXPECT_EQ(run.err, "pelora-headless: warning: SDCARD/ cannot be reached (Transport endpoint is "
                     "not connected); the card features do nothing\n");
}

} // namespace
