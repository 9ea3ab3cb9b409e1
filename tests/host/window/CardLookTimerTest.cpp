// The window's own look timer: where no inotify instance is left to the program, a road out
// that changes nothing of the working folder itself (so Qt's polling watch of it, which
// lists its names once a second, hears nothing) is let go of within a second all the same.
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "WindowWithoutInotify.h"
#include "support/MountedCard.h"
#include "support/ScratchCard.h"

namespace {

constexpr int LookSeenMs = 1000; // what a user sees within a second

// The card in a reader, its folder CARD on the reader's file system, held by the program
// since its start with the instrument off (so no card access asks for it); the folder then
// moved away and another made under its name. The link and the working folder stay as they
// were, and the folder SDCARD names is another: within a second the program lets go of the
// one it held, and the card ejects.
TEST(CardLookTimer, WithNoWatchACardFolderReplacedUnderTheLinkIsLetGoOfAtOnce) {
  ScratchCard card;
  const std::string mount = card.Root() + "/media/B";
  CardInAReader reader(mount);
  if (!reader.Error().empty()) GTEST_SKIP() << "no card in a reader: " << reader.Error();
  std::filesystem::copy(std::string(PELORA_SOURCE_DIR) + "/card", mount + "/CARD",
                        std::filesystem::copy_options::recursive);
  card.LinkTo(mount + "/CARD");
  struct stat onCard;
  ASSERT_EQ(stat(mount.c_str(), &onCard), 0);
  int ejected = -1, before = -1;
  {
    const WindowWithoutInotify window;
    ASSERT_GT(window.Pid(), 0);
    ASSERT_TRUE(window.TakesAFileOn(onCard.st_dev)) << "the window never took the card";
    before = reader.Eject();
    std::filesystem::rename(mount + "/CARD", mount + "/GONE");
    std::filesystem::create_directory(mount + "/CARD");
    QElapsedTimer clock;
    clock.start();
    while ((ejected = reader.Eject()) != 0 && clock.elapsed() < LookSeenMs) usleep(10000);
  }
  EXPECT_EQ(before, EBUSY) << "the card was not held before the change";
  EXPECT_EQ(ejected, 0) << "the card was busy a second after its folder was replaced: "
                        << std::strerror(ejected);
}

} // namespace
