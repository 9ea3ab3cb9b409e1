// The let-go of the card frees a card that answers by the time it returns, whatever its
// pages hold open on it, and waits on none that hangs: the line after a road out runs at
// once even where the working folder itself is on the card whose driver is stopped.
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/CardFiles.h"
#include "host/CardFolder.h"
#include "host/CardLetGo.h"
#include "support/CardHolders.h"
#include "support/DriverOnAPipe.h"
#include "support/MountedCard.h"
#include "support/ScratchCard.h"
#include "support/ScriptRunner.h"

namespace {

// What a page holds open on the card when it is let go: `read` files opened for reading
// and `made` files opened "wb" and neither closed nor committed yet (each holding the
// folder it was made in).
struct HeldOnTheCard {
  const char* what;
  int read;
  int made;
};

// Opens what `held` says on the card folder SDCARD names; false where an open failed.
bool OpenOnTheCard(const HeldOnTheCard& held, std::vector<CardFile*>& read,
                   std::vector<CardFile*>& made) {
  for (int i = 0; i < held.read; ++i) {
    read.push_back(CardOpen(("SDCARD\\READ" + std::to_string(i) + ".TXT").c_str(), "rb"));
    if (!read.back()) return false;
  }
  for (int i = 0; i < held.made; ++i) {
    made.push_back(CardOpen(("SDCARD\\MADE" + std::to_string(i) + ".TXT").c_str(), "wb"));
    if (!made.back()) return false;
    CardWrite(made.back(), "bytes", 5);
  }
  return true;
}

void FreeCardFiles(std::vector<CardFile*>& read, std::vector<CardFile*>& made) {
  for (CardFile* file : read)
    if (file) CardClose(file);
  for (CardFile* file : made)
    if (file) CardDiscard(file);
  read.clear();
  made.clear();
}

const HeldOnTheCard HeldRows[] = {
    {"files read", 3, 0},
    {"a file being made", 0, 1},
    {"files read and files being made", 2, 2},
};

// The let-go closes the card files on a thread of its own: a let-go that returned before
// those closes ended would race the eject that follows it, so each row is taken many times
// over, on a card in a reader (a tmpfs, whose closes end at once) mounted anew each time.
TEST(CardLetGo, ACardInAReaderEjectsTheMomentTheLetGoReturns) {
  constexpr int Times = 200;
  for (const HeldOnTheCard& row : HeldRows) {
    SCOPED_TRACE(row.what);
    ScratchCard card;
    const std::string mount = card.Root() + "/media/B";
    card.LinkTo(mount);
    int busy = 0, lastError = 0;
    std::string heldThen;
    for (int take = 0; take < Times; ++take) {
      std::optional<CardInAReader> reader(std::in_place, mount);
      if (!reader->Error().empty()) GTEST_SKIP() << reader->Error();
      for (int i = 0; i < row.read; ++i) card.Write("READ" + std::to_string(i) + ".TXT", "bytes");
      ForgetCardFolderForTest();
      std::vector<CardFile*> read, made;
      const bool opened = OpenOnTheCard(row, read, made);
      LetGoOfCard();
      const int ejected = reader->Eject();
      if (ejected != 0) {
        ++busy;
        lastError = ejected;
        heldThen = DescriptorsUnder(mount);
      }
      FreeCardFiles(read, made);
      reader.reset();
      ASSERT_TRUE(opened) << "a card file did not open, take " << take;
    }
    EXPECT_EQ(busy, 0) << busy << " of " << Times << " ejects right after the let-go failed ("
                       << std::strerror(lastError)
                       << "); held a moment after the last: " << heldThen;
    ForgetCardFolderForTest();
  }
}

// The same on a card whose FUSE daemon answers, where each close is a request to the
// daemon and its answer: the card unmounts the moment the let-go returns. A card is made
// and mounted each time, so fewer times than the tmpfs.
TEST(CardLetGo, AFuseCardUnmountsTheMomentTheLetGoReturns) {
  if (const std::string why = MountedCard::WhyNotMountable(FuseExfat); !why.empty())
    GTEST_SKIP() << why;
  constexpr int Times = 8;
  for (const HeldOnTheCard& row : HeldRows) {
    SCOPED_TRACE(row.what);
    int busy = 0, lastError = 0;
    for (int take = 0; take < Times; ++take) {
      ScratchCard card;
      MountedCard mounted(FuseExfat);
      ASSERT_EQ(mounted.Error(), "");
      // The working folder off the card, which would keep it busy.
      std::filesystem::current_path(card.Root());
      card.LinkTo(mounted.Card());
      for (int i = 0; i < row.read; ++i) card.Write("READ" + std::to_string(i) + ".TXT", "bytes");
      ForgetCardFolderForTest();
      std::vector<CardFile*> read, made;
      const bool opened = OpenOnTheCard(row, read, made);
      const std::string mountPoint = std::filesystem::path(mounted.Card()).parent_path().string();
      LetGoOfCard();
      if (umount2(mountPoint.c_str(), 0) != 0) {
        ++busy;
        lastError = errno;
      }
      FreeCardFiles(read, made);
      ASSERT_TRUE(opened) << "a card file did not open, take " << take;
    }
    EXPECT_EQ(busy, 0) << busy << " of " << Times << " unmounts right after the let-go failed ("
                       << std::strerror(lastError) << ")";
    ForgetCardFolderForTest();
  }
}

// The working folder on a FUSE card (SDCARD/ at its top), GOTO/NEAREST shown (its files
// open), and the card's daemon stopped: each road out that is a line lets go of the card
// without waiting on it, and the look before the next line asks nothing of the card either,
// though SDCARD's own name is on it: that line runs within a second.
TEST(CardLetGo, TheLineAfterARoadOutRunsWhileTheWorkingFoldersCardHangs) {
  if (const std::string why = MountedCard::WhyNotMountable(FuseExfat); !why.empty())
    GTEST_SKIP() << why;
  for (const char* road : {"off\n", "check 3 0\n"}) {
    SCOPED_TRACE(road);
    MountedCard mounted(FuseExfat); // the working folder now
    ASSERT_EQ(mounted.Error(), "");
    std::filesystem::copy(std::string(PELORA_SOURCE_DIR) + "/card", mounted.Card(),
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(mounted.Push());

    DriverOnAPipe driver({PELORA_HEADLESS_PROGRAM});
    ASSERT_TRUE(driver.Started());
    const DaemonGoesOnAtTheEnd goesOn{mounted};
    driver.Write(script::PowerOn() + script::Key(2) + "print lamp\n");
    ASSERT_TRUE(driver.Printed("maroon\n", DriverOnAPipe::Clock::now() + std::chrono::seconds(30)))
        << driver.output;
    ASSERT_TRUE(mounted.StopDaemon());

    driver.output.clear();
    const auto start = DriverOnAPipe::Clock::now();
    driver.Write(std::string(road) + "print lamp\n");
    const bool ran = driver.Printed("maroon\n", start + std::chrono::seconds(10));
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(DriverOnAPipe::Clock::now() - start);
    mounted.ContinueDaemon();
    EXPECT_TRUE(ran) << "the line after the road out did not run within 10 s: " << driver.output;
    EXPECT_LT(waited.count(), 1000) << "the line after the road out waited on the card";
    driver.Write("", true);
    int status = -1;
    EXPECT_TRUE(driver.Ended(DriverOnAPipe::Clock::now() + std::chrono::seconds(30), status));
    EXPECT_EQ(status, 0) << driver.output;
  }
}

} // namespace
