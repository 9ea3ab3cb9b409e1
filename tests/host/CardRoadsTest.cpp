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
#include "host/CardFolder.h"
#include "host/CardLetGo.h"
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
// let go of when the pass ends, not when a tick nested in it ends; asked for between
// passes, at once.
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
      if (host.waits == 1) road.take(core);
      // The window's timer runs in the waits too: a step nested inside the pass, whose end
      // is not the pass's.
      core.Timer1Timer();
      if (host.waits == 1) {
        duringThePass = Eject();
        saidDuringThePass = said;
      }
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

// "Off" lets go of the card at once wherever no firmware step runs: in a start-up screen's
// pump (the screens read nothing from the card, and still run to their ends), in the pump
// after a pass (the loop then ends before another) and with the instrument off. Asked for
// in a wait of a pass, where the window's pump runs too, it lets go when the pass ends.
TEST_F(CardRoads, OffLetsGoOfTheCardAtOnceWhereNoFirmwareStepRuns) {
  enum class Where { Pump, WaitOfAPass, InstrumentOff };
  // Each start-up screen ends on a key at its first frame: pumps 1 to 3 are theirs, one
  // each, and each pass is followed by one.
  const struct {
    const char* what;
    Where where;
    long at;        // the pump, or the pass whose wait "Off" comes in
    int atTheOff;   // what the eject answers right after "Off"
    long presented; // frames presented in all
    long passes;
  } moments[] = {
      {"during the splash", Where::Pump, 1, 0, 3, 0},
      {"during the maintenance box", Where::Pump, 2, 0, 3, 0},
      {"during the airframe box", Where::Pump, 3, 0, 3, 0},
      {"after the second pass", Where::Pump, 3 + 2, 0, 3 + 2, 2},
      {"in a wait of the second pass", Where::WaitOfAPass, 2, EBUSY, 3 + 2, 2},
      {"with the instrument off", Where::InstrumentOff, 0, 0, 0, 0},
  };
  for (const auto& moment : moments) {
    SCOPED_TRACE(moment.what);
    if (!InsertCard()) GTEST_SKIP() << reader->Error();
    host.presented = host.lampSets = host.pumps = 0;
    int atTheOff = -1;
    bool stepRan = true;
    const auto off = [&] {
      stepRan = core.FirmwareRuns();
      core.RequestStop();
    };
    if (moment.where == Where::InstrumentOff) {
      off();
      atTheOff = Eject();
    } else {
      StartupKeys startup(host, core);
      CurrentPage = moment.where == Where::WaitOfAPass ? PageThatWaits : ShowHomePage;
      host.onWait = [&] {
        const bool now =
            moment.where == Where::WaitOfAPass && host.lampSets == moment.at && atTheOff < 0;
        if (now) off();
        core.Timer1Timer(); // as the window's timer runs in the waits: a step inside the pass
        if (now) atTheOff = Eject();
      };
      host.onPump = [&](long pump) {
        if (moment.where == Where::Pump && pump == moment.at) {
          off();
          atTheOff = Eject();
        }
        startup();
        if (host.lampSets > moment.passes) core.RequestStop(); // a lost stop; fails below
      };
      core.Button1Click();
      host.onPump = nullptr;
      host.onWait = nullptr;
    }
    EXPECT_EQ(stepRan, moment.where == Where::WaitOfAPass);
    EXPECT_EQ(atTheOff, moment.atTheOff) << "held at the Off: " << Held();
    if (atTheOff != 0) {
      EXPECT_EQ(Eject(), 0) << "held after the loop: " << Held();
    }
    EXPECT_EQ(host.presented, moment.presented);
    EXPECT_EQ(host.lampSets, moment.passes);
    EXPECT_FALSE(core.Running());
    EXPECT_TRUE(said.empty()) << "a card access after the Off";
  }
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
