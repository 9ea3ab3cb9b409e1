// A road on the card that the kernel no longer walks for this user, though no name of it
// moved: a folder of it made unsearchable (chmod 000, the card's root too), a link of it in a
// folder made sticky and world-writable, another user's (fs.protected_symlinks). And a road
// behind a card folder this user may enter but not read, which no watch can hear. The
// driver, as another user, with GOTO/NEAREST shown, lets go of the card wholly before its
// next line: nothing of it held, and the reader ejects.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "support/AnotherUser.h"
#include "support/CardHolders.h"
#include "support/DriverOnAPipe.h"
#include "support/MountedCard.h"
#include "support/ScratchCard.h"
#include "support/ScriptRunner.h"

namespace {

namespace fs = std::filesystem;

// While it lives, the kernel refuses a link in a sticky folder that anyone may write to all
// but the link's owner and the folder's (fs.protected_symlinks, as most distributions set
// it): set so where it was not, and given back at the end. The setting is the machine's, so
// ctest runs this test alone.
class LinksProtected {
public:
  LinksProtected() {
    was_ = Read();
    if (was_ == '0') Write('1');
  }
  ~LinksProtected() {
    if (was_ == '0') Write('0');
  }
  LinksProtected(const LinksProtected&) = delete;
  LinksProtected& operator=(const LinksProtected&) = delete;

  // Why the kernel does not protect links now (a reason to skip), or "".
  std::string Error() const {
    if (Read() == '1' || Read() == '2') return "";
    return was_ == 0 ? "fs.protected_symlinks cannot be read here"
                     : "fs.protected_symlinks is 0 here and cannot be set (it needs root)";
  }

private:
  static constexpr const char* Setting = "/proc/sys/fs/protected_symlinks";
  static char Read() {
    const int fd = open(Setting, O_RDONLY | O_CLOEXEC);
    char value = 0;
    if (fd >= 0 && read(fd, &value, 1) != 1) value = 0;
    if (fd >= 0) close(fd);
    return value;
  }
  static void Write(char value) {
    const int fd = open(Setting, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    [[maybe_unused]] const ssize_t n = write(fd, &value, 1);
    close(fd);
  }
  char was_ = 0;
};

void OwnedByTheOtherUser(const std::string& path) {
  lchown(path.c_str(), another_user_detail::NobodyUid(), another_user_detail::NobodyGid());
}

// A road on the card in the reader mounted at `mount`: the card folder and what SDCARD names,
// both inside the card, and what the row makes there before the driver starts and changes
// while it runs (as root).
struct RightsRoad {
  const char* what;
  const char* folder; // the card folder, the other user's
  const char* named;  // what SDCARD names, an absolute link to it
  std::function<void(const std::string& mount)> make;
  std::function<void(const std::string& mount)> change;
  // The reason the driver's line after it gives, for SDCARD's link; nullptr: no line.
  const char* reason = nullptr;
};

// The card in a reader (a tmpfs of its own, at media/B), the sample card in the row's card
// folder; the driver, as another user, started with GOTO/NEAREST shown (its database and
// waypoint file open); the row's change, made by root, and one line: after it the driver
// holds nothing of the card, which ejects.
void ExpectLetGoBeforeTheNextLine(const RightsRoad& row) {
  using Clock = DriverOnAPipe::Clock;
  SCOPED_TRACE(row.what);
  ScratchCard card;
  const std::string mount = card.Root() + "/media/B";
  std::optional<CardInAReader> reader(std::in_place, mount);
  if (!reader->Error().empty()) GTEST_SKIP() << reader->Error();
  const std::string folder = mount + "/" + row.folder;
  fs::create_directories(folder);
  fs::copy(std::string(PELORA_SOURCE_DIR) + "/card", folder, fs::copy_options::recursive);
  OwnedByTheOtherUser(folder);
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    OwnedByTheOtherUser(entry.path());
  if (row.make) row.make(mount);
  card.LinkTo(mount + "/" + row.named);
  chmod(card.Root().c_str(), 0755);
  // The program where the other user may run it, whatever the build folder's rights.
  const std::string program = card.Root() + "/pelora-headless";
  fs::copy_file(PELORA_HEADLESS_PROGRAM, program);

  DriverOnAPipe driver({program}, [] {
    if (!BecomeAnotherUser()) _exit(126);
  });
  ASSERT_TRUE(driver.Started());
  driver.Write(script::PowerOn() + script::Key(2) + "print lamp\n");
  ASSERT_TRUE(driver.Printed("maroon\n", Clock::now() + std::chrono::seconds(30))) << driver.output;
  EXPECT_EQ(driver.output, "maroon\n");
  // The card folder, the database and the waypoint file of GOTO/NEAREST.
  EXPECT_GE(DescriptorsOfUnder(driver.Pid(), folder), 3)
      << "GOTO/NEAREST holds no file of the card";
  row.change(mount);
  driver.output.clear();
  driver.Write("print lamp\n");
  const std::string said = row.reason
                               ? "pelora-headless: warning: SDCARD is a symbolic link to '" +
                                     mount + "/" + row.named + "', which cannot be reached (" +
                                     row.reason + "); the card features do nothing\n"
                               : "";
  EXPECT_TRUE(driver.Printed("maroon\n", Clock::now() + std::chrono::seconds(30)));
  EXPECT_EQ(driver.output, said + "maroon\n");
  EXPECT_EQ(DescriptorsOfUnder(driver.Pid(), mount), 0) << "the card was still held after the line";
  const int ejected = reader->Eject();
  EXPECT_EQ(ejected, 0) << "the card was busy after the line: " << std::strerror(ejected);
  driver.Write("", true);
  int status = -1;
  EXPECT_TRUE(driver.Ended(Clock::now() + std::chrono::seconds(30), status));
  EXPECT_EQ(status, 0) << driver.output;
}

// As another user, SDCARD -> media/B/sub/CARD: a folder of the road on the card, or the card's
// root, made unsearchable, which the kernel's lookup of SDCARD then meets (EACCES); and a road
// through a card folder that user may enter but not read (so not watch), changed behind it.
TEST(CardRoadRights, AFolderOfTheRoadOnTheCardThisUserMayNoLongerSearchLetsGoOfTheCard) {
  if (geteuid() != 0) GTEST_SKIP() << "the driver runs as another user, which needs root";
  const RightsRoad rows[] = {
      {"a folder above the card folder made unsearchable (chmod 000)", "sub/CARD", "sub/CARD",
       nullptr, [](const std::string& mount) { chmod((mount + "/sub").c_str(), 0); },
       "Permission denied"},
      {"the card's root made unsearchable (chmod 000)", "sub/CARD", "sub/CARD", nullptr,
       [](const std::string& mount) { chmod(mount.c_str(), 0); }, "Permission denied"},
      // X may be entered but not read: no watch hears X/LINK made again, pointed at another
      // folder, which SDCARD then names, decided at the next card access.
      {"a link in a card folder this user may enter but not read (0311), pointed elsewhere",
       "X/CARD", "X/LINK",
       [](const std::string& mount) {
         fs::create_directory(mount + "/X/OTHER");
         fs::create_directory_symlink("CARD", mount + "/X/LINK");
         chmod((mount + "/X").c_str(), 0311);
       },
       [](const std::string& mount) {
         fs::create_directory_symlink("OTHER", mount + "/X/NEW");
         fs::rename(mount + "/X/NEW", mount + "/X/LINK");
       }},
  };
  for (const RightsRoad& row : rows) ExpectLetGoBeforeTheNextLine(row);
}

// As another user, SDCARD -> media/B/P/LINK -> ../sub/CARD, the link root's and P that user's:
// P made sticky and world-writable, the kernel follows the link for neither of them
// (fs.protected_symlinks), root included.
TEST(CardRoadRights, ALinkOfTheRoadOnTheCardTheKernelRefusesLetsGoOfTheCard) {
  if (geteuid() != 0) GTEST_SKIP() << "the driver runs as another user, which needs root";
  const LinksProtected protect;
  if (const std::string why = protect.Error(); !why.empty()) GTEST_SKIP() << why;
  ExpectLetGoBeforeTheNextLine(
      {"the folder of a link of the road made sticky and world-writable", "sub/CARD", "P/LINK",
       [](const std::string& mount) {
         fs::create_directory(mount + "/P");
         fs::create_directory_symlink("../sub/CARD", mount + "/P/LINK");
         OwnedByTheOtherUser(mount + "/P");
       },
       [](const std::string& mount) { chmod((mount + "/P").c_str(), 01777); },
       "Permission denied"});
}

} // namespace
