// Every card write through the built driver, on the cards a user has: an ordinary folder,
// an SDCARD that is a link to a folder elsewhere, and real file systems mounted from
// images with the drivers a user mounts them with. Each write shows DONE and leaves the
// card that the same write leaves in an ordinary folder: the same names, the same bytes.
// Modes, owners and times are not compared: FAT keeps no modes. That reference is made
// once for all the cards, by a test of its own that ctest runs before them. On an image,
// what reached the card is checked too: the image copied the moment each DONE showed, as a
// card pulled out then, must be clean and hold what the mounted card showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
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

// A row that names a checker has each copy judged by it (MountedCopy).
const CardKind CardKinds[] = {
    {"ordinary folder", false, std::nullopt},
    {"linked SDCARD", true, std::nullopt},
    // fusefat where the kernel has no vfat, for what it lacks (hard links, rename flags,
    // modes); it is no driver for a card a user keeps (display/CardFiles.h). On a loop
    // device, as a card is: on the image file itself, every write it makes would be in
    // the image at once.
    Mounted({.name = "FAT32",
             .mkfs = {"mkfs.vfat", "-F", "32"},
             .megabytes = 64,
             .kernelType = "vfat",
             .fuse = {"fusefat", "-f", "-o", "rw+"},
             .fuseOnDevice = true,
             .check = {"fsck.vfat", "-n"},
             .unmark = UnmarkMountedFat,
             .fuseKeepsWrites = "it pushes nothing onto its device, whatever fsync says: a copy "
                                "taken while it runs holds none of the writes"}),
    // As desktops mount FAT (udisks passes flush): a file closed is written out early. The
    // kernel's vfat only, which this machine's kernel lacks.
    Mounted({.name = "FAT32 mounted with flush",
             .mkfs = {"mkfs.vfat", "-F", "32"},
             .megabytes = 64,
             .kernelType = "vfat",
             .options = "flush",
             .check = {"fsck.vfat", "-n"},
             .unmark = UnmarkMountedFat}),
    // Its daemon wants a block device, and has only its debug option for the foreground.
    Mounted({.name = "exFAT",
             .mkfs = {"mkfs.exfat"},
             .megabytes = 64,
             .kernelType = "exfat",
             .fuse = {"mount.exfat-fuse", "-d"},
             .fuseOnDevice = true,
             .fuseChatty = true,
             .check = {"fsck.exfat", "-n"}}),
    // ext2 keeps no log: its bitmaps and free counts reach the card at writeback or unmount,
    // whatever was pushed, so e2fsck finds every copy taken while mounted wanting repair,
    // as after any crash. Its copies are compared only.
    Mounted({.name = "ext2", .mkfs = {"mkfs.ext2", "-q"}, .megabytes = 64, .kernelType = "ext2"}),
    Mounted({.name = "ext4",
             .mkfs = {"mkfs.ext4", "-q"},
             .megabytes = 64,
             .kernelType = "ext4",
             .check = {"e2fsck", "-fn"},
             .log = true}),
    // No xfs is smaller than 300 MiB; a copy has the card's UUID, which xfs mounts once.
    Mounted({.name = "xfs",
             .mkfs = {"mkfs.xfs", "-q"},
             .megabytes = 320,
             .kernelType = "xfs",
             .check = {"xfs_repair", "-n"},
             .log = true,
             .copyOptions = "nouuid"}),
    Mounted({.name = "btrfs",
             .mkfs = {"mkfs.btrfs", "-q"},
             .megabytes = 256,
             .kernelType = "btrfs",
             .check = {"btrfs", "check", "--readonly"},
             .log = true}),
    // On a block device, as a card is: what it writes there reaches the image when pushed.
    Mounted({.name = "NTFS",
             .mkfs = {"mkfs.ntfs", "-F", "-Q"},
             .megabytes = 64,
             .kernelType = "ntfs3",
             .fuse = {"ntfs-3g", "-o", "no_detach"},
             .fuseOnDevice = true,
             .check = {"ntfsfix", "-n"}}),
};

struct PageWrite {
  const char* what;
  std::string keys;                      // from power-on to the page that shows how the write ended
  std::vector<std::string> without = {}; // files of the sample card that this card lacks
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
      {"MARK WAYPT, an append", on + Keys({6, 7, 6, 3})},
      {"MARK WAYPT onto no WAYPOINT.NVB", on + Keys({6, 7, 6, 3}), {"WAYPOINT.NVB"}},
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
// an image), but for the files `without` names. Bytes only: a mode is no part of a card.
void PutSampleCard(const std::filesystem::path& card, const std::vector<std::string>& without) {
  for (const auto& entry : std::filesystem::directory_iterator(card))
    std::filesystem::remove_all(entry.path());
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SampleCard)) {
    const std::filesystem::path name = entry.path().lexically_relative(SampleCard);
    if (std::find(without.begin(), without.end(), name.string()) != without.end()) continue;
    const std::filesystem::path to = card / name;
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

// The card as `write` starts on it.
CardContent StartingCard(const PageWrite& write) {
  CardContent card = ContentOf(SampleCard);
  for (const std::string& name : write.without) {
    card.bytes.erase(name);
    std::erase(card.names, name);
  }
  return card;
}

// `write` on the sample card afresh through the built driver in the working directory:
// it ends by itself, with status 0 and nothing on standard error, on DONE. What it left
// on `card`, the folder SDCARD names. On a card `mounted` from an image, the sample card is
// pushed onto the image before the write starts, as a card is whole when it goes into the
// reader; and where `copy` is given, the image is copied the moment the driver has ended,
// before anything reads the card.
CardContent WriteOnSampleCard(const PageWrite& write, const std::filesystem::path& card,
                              const MountedCard* mounted = nullptr,
                              std::unique_ptr<MountedCopy>* copy = nullptr) {
  using namespace driver_process;
  PutSampleCard(card, write.without);
  if (mounted) {
    EXPECT_TRUE(mounted->Push()) << "the sample card not pushed onto the image";
  }
  const DriverRun run = RunDriver(write.keys + "shot /dev/stdout\n");
  if (copy) *copy = std::make_unique<MountedCopy>(*mounted);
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

// `card` holds the names and bytes `expected` holds, which is `whose`.
void ExpectCardAs(const CardContent& card, const CardContent& expected, const std::string& whose) {
  EXPECT_EQ(card.names, expected.names) << "the names differ from " << whose;
  for (const auto& [name, bytes] : expected.bytes) {
    const auto found = card.bytes.find(name);
    if (found != card.bytes.end()) {
      EXPECT_TRUE(found->second == bytes)
          << name << " differs from " << whose << ": " << found->second.size() << " bytes, "
          << bytes.size() << " there";
    }
  }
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
  const ScratchCard folder;
  const std::filesystem::path card = folder.Root() + "/SDCARD";
  std::vector<CardContent> left;
  for (size_t i = 0; i < writes.size(); ++i) {
    SCOPED_TRACE(std::string("on an ordinary folder, ") + writes[i].what);
    left.push_back(WriteOnSampleCard(writes[i], card));
    EXPECT_TRUE(left.back().bytes != StartingCard(writes[i]).bytes) << "the write changed nothing";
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

// On a card mounted from an image, each write's DONE is also checked on the card itself:
// the image copied the moment DONE showed, without a sync or an unmount, holds what a
// card pulled out then holds (MountedCopy). Its checker must find it clean, and its
// SDCARD/ must hold the names and bytes that the mounted card showed.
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
  bool copied = false;
  if (kind.image) {
    mounted.emplace(*kind.image);
    ASSERT_EQ(mounted->Error(), "") << kind.name << " not mounted";
    // The script is no write on the card: a copy holds the card's writes alone (and fusefat
    // would keep an old script's tail past what an open that truncates wrote).
    ASSERT_TRUE(mounted->KeepOffTheCard("script.txt")) << mounted->Error();
    card = mounted->Card();
    row += " through " + mounted->Driver();
    // Which driver a run covered depends on the kernel: each row says it, and whether its
    // copies were checked.
    const std::string whyNot = mounted->WhyCopiesMissWrites();
    copied = whyNot.empty();
    const char* copies = kind.image->check.empty() ? ", each write's copy compared"
                                                   : ", each write's copy checked and compared";
    std::printf("%s%s\n", row.c_str(),
                copied ? copies : (": its copies are not checked, since " + whyNot).c_str());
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
    std::unique_ptr<MountedCopy> copy;
    const CardContent left =
        WriteOnSampleCard(writes[i], card, mounted ? &*mounted : nullptr, copied ? &copy : nullptr);
    ExpectCardAs(left, reference[i], "the reference's");
    if (!copy) continue;
    EXPECT_EQ(copy->Error(), "") << "the copy taken as DONE showed";
    if (!copy->Error().empty()) continue;
    if (!std::filesystem::is_directory(copy->Card()))
      ADD_FAILURE() << "no SDCARD/ on the copy taken as DONE showed";
    else
      ExpectCardAs(ContentOf(copy->Card()), left,
                   "the mounted card's, in the copy taken as DONE showed");
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, CardFileSystems, ::testing::ValuesIn(CardKinds), PrintedName());

// What the driver showed at the end of `run`: "DONE", "FILE ERROR" or "neither".
std::string ShownAtTheEnd(const driver_process::DriverRun& run) {
  using namespace driver_process;
  static const std::vector<uint8_t> done = DrawnInColours(ShowMessageDonePage);
  static const std::vector<uint8_t> fileError = DrawnInColours(ShowFileErrorPage);
  const std::vector<uint8_t> shown = DecodePng(run.out);
  return shown == done ? "DONE" : shown == fileError ? "FILE ERROR" : "neither";
}

// FAT32 through the kernel's vfat on a card that fails for one write and then works again:
// MARK WAYPT, whose write-back fails, shows FILE ERROR. The kernel says such a failure to a
// sync of the card until one reports it, even through a descriptor opened after it (what
// CardSystemCalls shows through a seam); the change of names written next, with the card
// working again, is no failure: DONE, and on the card as the copy of its image taken the
// moment DONE showed holds it, as the same write leaves an ordinary folder.
TEST(CardAfterAFailedWrite, OnFat32EachChangeOfNamesShowsDoneAndIsOnTheCard) {
  using namespace driver_process;
  const CardFileSystem fat = {.name = "FAT32",
                              .mkfs = {"mkfs.vfat", "-F", "32"},
                              .megabytes = 64,
                              .kernelType = "vfat",
                              .check = {"fsck.vfat", "-n"},
                              .unmark = UnmarkMountedFat,
                              .failable = true};
  if (const std::string why = MountedCard::WhyNotMountable(fat); !why.empty()) GTEST_SKIP() << why;
  const std::vector<PageWrite> writes = PageWrites();
  const std::vector<CardContent> reference = Reference(writes);
  if (reference.empty()) return;
  const auto numbered = [&writes](const std::string& what) {
    const auto found = std::find_if(writes.begin(), writes.end(),
                                    [&what](const PageWrite& w) { return w.what == what; });
    EXPECT_NE(found, writes.end()) << "no write " << what;
    return static_cast<size_t>(found - writes.begin());
  };
  const size_t mark = numbered("MARK WAYPT, an append");
  MountedCard mounted(fat);
  ASSERT_EQ(mounted.Error(), "");
  ASSERT_TRUE(mounted.KeepOffTheCard("script.txt")) << mounted.Error();
  const std::filesystem::path card = mounted.Card();
  for (const char* what : {"EDIT ROUTE NAME, ALPS.RUX to BLPS0000.RUX", "DELETE ROUTE",
                           "SAVE SETTINGS, the first", "NEW ROUTE"}) {
    SCOPED_TRACE(what);
    const size_t change = numbered(what);
    PutSampleCard(card, {});
    ASSERT_TRUE(mounted.Push()) << "the sample card not pushed onto the image";
    ASSERT_TRUE(mounted.FailDevice()) << mounted.Error();
    const DriverRun failed = RunDriver(writes[mark].keys + "shot /dev/stdout\n");
    ASSERT_TRUE(mounted.MendDevice()) << mounted.Error();
    EXPECT_TRUE(failed.ended);
    EXPECT_EQ(ShownAtTheEnd(failed), "FILE ERROR") << "MARK WAYPT on the failing card";

    const DriverRun run = RunDriver(writes[change].keys + "shot /dev/stdout\n");
    const MountedCopy copy(mounted);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ShownAtTheEnd(run), "DONE");
    const CardContent left = ContentOf(card);
    ExpectCardAs(left, reference[change], "the reference's");
    EXPECT_EQ(copy.Error(), "") << "the copy taken as DONE showed";
    if (copy.Error().empty())
      ExpectCardAs(ContentOf(copy.Card()), left,
                   "the mounted card's, in the copy taken as DONE showed");
  }
}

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
