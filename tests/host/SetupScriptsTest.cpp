// Setup pages driven through the headless driver's script from power-on: the compass
// acknowledgement wait, and the altitude-encoder lines of the comms window.
#include "composition/MainMenu.h"
#include "display/Page.h"
#include "instrument/AltitudeEncoder.h"
#include "instrument/TimeBaseCounters.h"
#include "menus/CompassSetup.h"
#include "menus/EfisSetup.h"
#include "support/HostFixture.h"
#include "support/PageWalk.h"
#include "support/ScriptRunner.h"

namespace {

class SetupScript : public ScriptTest {
protected:
  SetupScript() {
    ResetFirmware();
    MainLoopStop = 0;
  }
  std::string Run(const std::string& text) { return runner.RunToError(text); }
  // Each key followed by the frame that handles it.
  static std::string Keys(std::initializer_list<int> keys) { return script::Keys(keys, 1); }
  // From the quick menu's MENU row: MAIN MENU, then "+" to the tile of `page` and push.
  static std::string ToTileOf(PageFunction page) {
    return Keys({6, 8, 6}) + script::Repeat(7, TileOf(page), 1) + Keys({6});
  }
};

TEST_F(SetupScript, StartDeviationEndsInCommunicationErrorAfterExactly500Ticks) {
  const std::string toYes = script::PowerOn() + script::Frames(1) +
                            ToTileOf(ShowCompassSetupPage) + // MAIN MENU, COMPASS SETUP
                            Keys({7, 6, 7, 6}) +             // COMPASS TYPE: GROUND
                            Keys({7, 7, 6, 7});              // START DEVIATION, YES
  TickCount = 0;
  EXPECT_EQ(Run(toYes), "");
  ASSERT_EQ(CurrentPage, ShowStartDeviationPage);
  EXPECT_EQ(TickCount, 0u);
  TickCount = 0;
  EXPECT_EQ(Run(toYes + Keys({6})), "");
  EXPECT_EQ(TickCount, 500u);
  EXPECT_EQ(CurrentPage, ShowCommErrorPage);
  EXPECT_EQ(Run(toYes + Keys({6, 3})), "");
  EXPECT_EQ(CurrentPage, ShowCompassSetupPage);
  EXPECT_EQ(ListCursor, 3);
}

TEST_F(SetupScript, TheEncoderTestSendsItsAltitudeToTheCommsWindow) {
  AltitudeSentence[0] = 0;
  const std::string script = script::PowerOn() + script::Frames(1) +
                             ToTileOf(ShowEfisSetupMenuPage) + // MAIN MENU, EFIS SETUP,
                             script::Repeat(7, TileOf(ShowAltitudeSetupPage), 1) +
                             Keys({6}) +                   // ALTITUDE SETUP
                             Keys({7, 7, 7, 7, 6, 7, 6}) + // SERIAL OUTPUT: COM1
                             Keys({7, 7, 7, 6, 6}) +       // TEST, the warning, the test
                             "tick 20\nprint memo\n" + Keys({7}) + "tick 20\n" +
                             Keys({2, 8, 8, 6, 7, 6}) + // back, SERIAL PROTOCOL: MAGELLAN
                             Keys({7, 7, 6, 6, 7}) + "tick 20\nprint memo\n";
  EXPECT_EQ(Run(script), "\n"
                         "#AL -01000T+25D4\r\n"
                         "\n"
                         "#AL -01000T+25D4\r\n"
                         "#AL -01000T+25D4\r\n"
                         "#AL -00900T+25DC\r\n"
                         "#AL -00900T+25DC\r\n"
                         "$KVD-00900T+2515\r\n");
}

} // namespace
