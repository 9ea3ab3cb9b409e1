// The host core lets go of the card on each road a user takes it out by, between passes
// only, so that no write is cut in the middle: a card in a reader then ejects while the
// simulator runs. The driver's roads after each kind of write are in HeadlessDriverTest.cpp.
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "composition/HomeRing.h"
#include "host/CardFiles.h"
#include "host/CardFolder.h"
#include "instrument/TimeBaseCounters.h"
#include "support/CardHolders.h"
#include "support/HostFixture.h"
#include "support/MountedCard.h"

namespace {

const char* const NoCardFolderLine =
    "no SDCARD/ folder in the working directory; the card features do nothing";

// A host core with SDCARD a link to a card in a reader, the card taken at start as the
// window takes it, and the lines said about it.
class CardRoads : public HostTest {
protected:
  ~CardRoads() override {
    SetCardFolderNotice(nullptr);
    ForgetCardFolderForTest();
  }

  // A card in the reader afresh, linked and taken; false (the test skips) where no card can
  // be mounted.
  bool InsertCard() {
    ForgetCardFolderForTest();
    reader.reset();
    reader.emplace(Mount());
    if (!reader->Error().empty()) return false;
    std::filesystem::remove_all(card.Root() + "/SDCARD");
    std::filesystem::create_directory(Mount() + "/card");
    std::filesystem::create_directory_symlink(Mount() + "/card", card.Root() + "/SDCARD");
    said.clear();
    SetCardFolderNotice([this](const char* text) { said.emplace_back(text ? text : "writes"); });
    ReachCardFolderAtStart();
    return true;
  }
  std::string Mount() const { return card.Root() + "/media/B"; }
  int Eject() { return reader->Eject(); }
  std::string Held() const { return DescriptorsUnder(Mount()); }

  std::optional<CardInAReader> reader;
  std::vector<std::string> said;
};

// Firmware that waits, as a page waiting for a unit's answer does: the host's pump runs
// inside the pass.
void PageThatWaits() {
  CommandTimeout = 2;
  while (CommandTimeout != 0) WaitForTimeBase();
  PendingKey = 0;
}

struct Road {
  const char* what;
  std::function<void(HostCore&)> take; // the card taken out
  std::vector<std::string> said;       // what is said once it is let go of
};

std::vector<Road> RoadsOut() {
  return {
      {"SD Card Mounted cleared", [](HostCore& core) { core.SetCheckBox(3, false); }, {}},
      {"the link removed",
       [](HostCore& core) {
         std::filesystem::remove("SDCARD");
         core.WorkingFolderChanged();
       },
       {NoCardFolderLine}},
  };
}

// Asked for during a pass (the window's pump runs in the firmware's waits), the card is
// let go of when the pass ends; asked for between passes, at once.
TEST_F(CardRoads, ACardTakenOutDuringAPassIsLetGoOfWhenItEnds) {
  for (const Road& road : RoadsOut()) {
    SCOPED_TRACE(road.what);
    if (!InsertCard()) GTEST_SKIP() << reader->Error();
    core.SetCheckBox(3, true);
    CurrentPage = PageThatWaits;
    int duringThePass = 0;
    std::vector<std::string> saidDuringThePass;
    host.waits = 0;
    host.onWait = [&] {
      if (host.waits == 1) {
        road.take(core);
        duringThePass = Eject();
        saidDuringThePass = said;
      }
      core.Timer1Timer(); // the window's timer runs in the waits too, a step inside the pass
    };
    core.RunPass();
    host.onWait = nullptr;
    EXPECT_EQ(duringThePass, EBUSY) << "let go of in the middle of the pass";
    EXPECT_TRUE(saidDuringThePass.empty());
    EXPECT_EQ(Eject(), 0) << "held after the pass: " << Held();
    EXPECT_EQ(said, road.said);

    if (!InsertCard()) GTEST_SKIP() << reader->Error();
    core.SetCheckBox(3, true);
    road.take(core);
    EXPECT_EQ(Eject(), 0) << "held between passes: " << Held();
    EXPECT_EQ(said, road.said);
  }
}

// "Off" lets go of the card once the loop has ended: the pass in progress completes
// first. With the instrument off the loop has ended already, and the card goes at once.
TEST_F(CardRoads, OffLetsGoOfTheCardOnceTheLoopHasEnded) {
  if (!InsertCard()) GTEST_SKIP() << reader->Error();
  StartupKeys startup(host, core);
  int beforeTheEnd = 0;
  long passes = 0;
  host.onPump = [&](long) {
    if (!startup() || ++passes != 3) return;
    core.RequestStop();
    beforeTheEnd = Eject();
  };
  core.Button1Click();
  host.onPump = nullptr;
  EXPECT_EQ(beforeTheEnd, EBUSY) << "let go of before the loop ended";
  EXPECT_EQ(Eject(), 0) << "held after the loop: " << Held();

  if (!InsertCard()) GTEST_SKIP() << reader->Error();
  core.RequestStop();
  EXPECT_EQ(Eject(), 0) << "held after Off with the instrument off: " << Held();
  EXPECT_TRUE(said.empty());
}

// Checking "SD Card Mounted" again takes nothing by itself: the card stays free until a
// card access decides anew.
TEST_F(CardRoads, CheckingTheCardBoxAgainTakesNothingByItself) {
  if (!InsertCard()) GTEST_SKIP() << reader->Error();
  core.SetCheckBox(3, false);
  core.SetCheckBox(3, true);
  CurrentPage = ShowHomePage;
  core.RunPass();
  core.Timer1Timer();
  EXPECT_EQ(Eject(), 0) << "held: " << Held();
}

// With "SD Card Mounted" cleared no firmware path reaches the card by itself: once it is
// ejected, an hour of passes and ticks on every home screen says nothing of the link that
// names nothing, which any card access would.
TEST_F(CardRoads, WithTheCardBoxClearedNoPassOrTickReachesTheCard) {
  if (!InsertCard()) GTEST_SKIP() << reader->Error();
  PowerOnAndRun(1);
  core.SetCheckBox(3, false);
  ASSERT_EQ(Eject(), 0) << "held: " << Held();
  for (int screen = 0; screen <= HomeScreenCount; ++screen) {
    core.KeyClick(5);
    for (int pass = 0; pass < 50; ++pass) {
      core.RunPass();
      for (int tick = 0; tick < 80; ++tick) core.Timer1Timer();
    }
  }
  EXPECT_EQ(said, std::vector<std::string>{});
}

} // namespace
