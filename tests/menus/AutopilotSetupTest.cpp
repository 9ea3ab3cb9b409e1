// AUTOPILOT SETUP from power-on: the servo rows, the bank and pitch control pages with and
// without the preflight block, the captured limits, IDENTIFY SERVO and the servo test's
// frames as the send hook carries them.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "composition/HomePage.h"
#include "composition/MainMenu.h"
#include "display/ConfirmPage.h"
#include "display/Image.h"
#include "display/Pictures.h"
#include "instrument/AirData.h"
#include "instrument/Autopilot.h"
#include "instrument/FlightRecord.h"
#include "instrument/SettingsFile.h"
#include "menus/AutopilotSetup.h"
#include "menus/CompassSetup.h"
#include "support/ServoFrameLog.h"
#include "tests/menus/SetupPageFixture.h"

namespace {

// The scroll bar that feeds airspeed. SetBlock writes 82 on it to put the preflight block on, and
// 0 to lift it.
constexpr int AirspeedBar = 8;

// The three states that the control pages are checked under. In None the servo rows are offered;
// in Airspeed and in Flight IsApPreflightBlocked reports 1 and the rows are hidden.
enum class Block { None, Airspeed, Flight };

// Builds the expected frame in the order the log stores it: the id, a length of 4, the servo, the
// speed, then the position low byte first. For example, 3000 (0x0BB8) gives 0xB8 and then 0x0B.
SentServoFrame Move(uint8_t servo, uint8_t speed, uint16_t position) {
  return {ServoFrameId,
          4,
          servo,
          speed,
          static_cast<uint8_t>(position & 0xFF),
          static_cast<uint8_t>(position >> 8)};
}

class AutopilotSetupTest : public SetupPageTest {
protected:
  // A flight outlives power-on; each test starts and ends on the ground.
  void SetUp() override {
    // The running flight is stopped before the base SetUp, so the base SetUp already runs on the
    // ground.
    if (FlightRunning) StopFlight();
    SetupPageTest::SetUp();
  }
  // Stops a flight that SetBlock(Block::Flight) started, so that flight does not carry over into
  // the next test.
  void TearDown() override {
    if (FlightRunning) StopFlight();
  }
  void Open() {
    // Tile 0 of the main menu, then one pass to draw the menu before the AUTOPILOT SETUP tile is
    // opened from it.
    GoMainMenu(0);
    Pass();
    OpenTileOf(ShowAutopilotSetupPage);
    ASSERT_EQ(CurrentPage, ShowAutopilotSetupPage);
  }
  // AUTOPILOT SETUP's row 2 (bank) or 3 (pitch).
  void OpenControl(int row) {
    Open();
    Select(row);
    // Key 6 opens the page on the selected row. The pass draws that page so the following Shows
    // checks have something to compare.
    Key(6);
    Pass();
  }
  void SetBlock(Block block) {
    // Airspeed needs the bar high. Flight needs a running flight and a bar at 0. None needs both
    // off, so a flight left over from an earlier case is stopped here.
    core.ScrollBarChange(AirspeedBar, block == Block::Airspeed ? 82 : 0);
    if (block == Block::Flight) StartFlight();
    if (block != Block::Flight && FlightRunning) StopFlight();
    // Five passes are run before the check so the new bar value and flight state have gone through
    // the instrument before the block is tested.
    Pass(5);
    ASSERT_EQ(IsApPreflightBlocked(), block == Block::None ? 0 : 1);
  }
  ::testing::AssertionResult ShowsPositionLine(const char* text) const {
    // The position line drawn at y 230 in font 8, style 1 and colour 15. It is compared as a whole
    // text, so the trailing number must match exactly.
    return Shows([&] { DrawText(0, 230, text, 8, 1, 15); });
  }
  // Any white pixel in column 470 between y 45 and 245 is taken as a drawn scroll bar.
  bool ScrollBarDrawn() const { return CountColour(15, 470, 45, 470, 245) > 0; }
};

TEST_F(AutopilotSetupTest, ServoRowsAndTheTwoControlPages) {
  Open();
  EXPECT_TRUE(Shows([] { DrawPageHeader("", "AUTOPILOT SETUP"); }));
  EXPECT_TRUE(ShowsRow(0, "BANK SERVO: ", "NOT INSTALLED"));
  EXPECT_TRUE(ShowsRow(1, "PITCH SERVO: ", "NOT INSTALLED"));
  EXPECT_TRUE(ShowsAction(2, "BANK CONTROL SETUP"));
  EXPECT_TRUE(ShowsAction(3, "PITCH CONTROL SETUP"));
  EXPECT_TRUE(Shows([] { DrawSoftKeyBar(1); }));
  EXPECT_FALSE(ScrollBarDrawn());
  // Key 8 moves the cursor back and key 7 moves it on. Both wrap, so row 0 goes round to row 3 and
  // row 3 round to row 0.
  Key(8);
  EXPECT_EQ(ListCursor, 3);
  Key(7);
  EXPECT_EQ(ListCursor, 0);

  Edit(0, {7});
  // The servo row has two values. Three presses in total therefore land on INSTALLED, just as one
  // press on row 0 does.
  Edit(1, {8, 8, 7});
  Pass();
  EXPECT_EQ(Settings.BankServoInstalled, 1);
  EXPECT_EQ(Settings.PitchServoInstalled, 1);
  EXPECT_TRUE(ShowsRow(0, "BANK SERVO: ", "INSTALLED"));

  const struct {
    int row;
    PageFunction page;
    const char* title;
  } pages[] = {{2, ShowBankControlSetupPage, "BANK CONTROL SETUP"},
               {3, ShowPitchControlSetupPage, "PITCH CONTROL SETUP"}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.title);
    Select(p.row);
    // A step of 10 is left behind on purpose. Opening a control page must reset it to 1, as the
    // check below shows.
    EditStep = 10;
    Key(6);
    EXPECT_EQ(CurrentPage, p.page);
    EXPECT_EQ(ListCursor, 0);
    EXPECT_EQ(EditMode, 0);
    EXPECT_EQ(EditStep, 1);
    Pass();
    EXPECT_TRUE(Shows([&] { DrawPageHeader("AUTOPILOT SETUP", p.title); }));
    EXPECT_FALSE(ScrollBarDrawn());
    Key(2);
    EXPECT_EQ(CurrentPage, ShowAutopilotSetupPage);
    EXPECT_EQ(ListCursor, p.row);
  }
  Key(2);
  EXPECT_EQ(CurrentPage, ShowMainMenuPage);
  EXPECT_EQ(ListCursor, TileOf(ShowAutopilotSetupPage));
}

TEST_F(AutopilotSetupTest, BankPageOffersItsServoRowsOnlyOnTheGround) {
  const struct {
    Block block;
    int items;
  } cases[] = {{Block::None, 8}, {Block::Airspeed, 4}, {Block::Flight, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.block));
    SetBlock(c.block);
    OpenControl(2);
    EXPECT_TRUE(ShowsRow(0, "TARGET RATE OF TURN: ", "1.0\xB0/SECOND"));
    EXPECT_TRUE(ShowsRow(1, "BANK SERVO TORQUE: ", "30%"));
    EXPECT_TRUE(ShowsRow(2, "BANK SERVO MAGNITUDE: ", "10"));
    EXPECT_TRUE(ShowsRow(3, "HEADING CONTROL: ", "MEDIUM"));
    EXPECT_TRUE(ShowsPositionLine("BANK POSITION FROM SERVO: 0"));
    // Only the ground case offers eight rows. A blocked page stops at row 3, so rows 4 to 7 must
    // not be drawn.
    const bool offered = c.items == 8;
    EXPECT_EQ(bool(ShowsAction(4, "BANK LEFT LIMIT: 0  POSITION: 0")), offered);
    EXPECT_EQ(bool(ShowsAction(5, "BANK RIGHT LIMIT: 0  POSITION: 0")), offered);
    EXPECT_EQ(bool(ShowsAction(6, "IDENTIFY BANK SERVO")), offered);
    EXPECT_EQ(bool(ShowsAction(7, "BANK SERVO TEST&CHECKS")), offered);
    Key(8); // from row 0 round to the last row offered
    EXPECT_EQ(ListCursor, c.items - 1);
    Key(7);
    EXPECT_EQ(ListCursor, 0);
    // On row 0 of the bank page none of keys 3, 4 and 5 changes the step or leaves the page.
    Keys({3, 4, 5});
    EXPECT_EQ(EditStep, 1);
    EXPECT_EQ(CurrentPage, ShowBankControlSetupPage);
  }

  // A cursor left on a row that the block then hides: the push does nothing, "+" goes to
  // row 0 and "-" up to the last row offered.
  SetBlock(Block::None);
  OpenControl(2);
  Select(6);
  SetBlock(Block::Airspeed);
  Key(6);
  EXPECT_EQ(CurrentPage, ShowBankControlSetupPage);
  Key(7);
  EXPECT_EQ(ListCursor, 0);
  SetBlock(Block::None);
  Select(7);
  // The cursor is on row 7, which Flight hides. Key 8 then lands on row 3, the last row the block
  // leaves offered.
  SetBlock(Block::Flight);
  Key(8);
  EXPECT_EQ(ListCursor, 3);
}

TEST_F(AutopilotSetupTest, BankValuesStepByTheirRules) {
  OpenControl(2);
  const struct {
    int row;
    int before;
    std::initializer_list<int> keys;
    int after;
    const char* shown;
  } cases[] = {
      {0, 40, {7}, 10, "1.0\xB0/SECOND"},
      {0, 10, {8}, 40, "4.0\xB0/SECOND"},
      {0, 25, {7, 7}, 27, "2.7\xB0/SECOND"},
      {1, 100, {7}, 0, "0%"},
      {1, 0, {8}, 100, "100%"},
      {2, 30, {7}, 33, "11"},
      {2, 60, {7}, 2, "0"},
      {2, 58, {7}, 61, "20"},
      {2, 2, {8}, 60, "20"},
      {2, 3, {8}, 0, "0"},
      {3, 2, {7}, 0, "SLOW"},
      {3, 0, {8}, 2, "FAST"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    switch (c.row) {
    case 0:
      Settings.ApTargetTurnRate = static_cast<uint16_t>(c.before);
      break;
    case 1:
      Settings.BankServoTorque = static_cast<uint8_t>(c.before);
      break;
    case 2:
      Settings.BankServoMagnitude = static_cast<uint8_t>(c.before);
      break;
    default:
      Settings.ApHeadingControl = static_cast<uint8_t>(c.before);
      break;
    }
    // The Settings field is written directly before the edit, so each case starts from its own
    // value and not from the one the case before left.
    Edit(c.row, c.keys);
    Pass();
    // The fields are read after the edit and indexed by the case's row, so one check covers all
    // four settings.
    const int values[] = {Settings.ApTargetTurnRate, Settings.BankServoTorque,
                          Settings.BankServoMagnitude, Settings.ApHeadingControl};
    EXPECT_EQ(values[c.row], c.after);
    const char* labels[] = {"TARGET RATE OF TURN: ", "BANK SERVO TORQUE: ",
                            "BANK SERVO MAGNITUDE: ", "HEADING CONTROL: "};
    EXPECT_TRUE(ShowsRow(c.row, labels[c.row], c.shown));
  }
}

TEST_F(AutopilotSetupTest, CapturedLimitsRecomputeTheServoDirections) {
  const struct {
    int page; // AUTOPILOT SETUP row
    int row;
    const char* label;
  } cases[] = {{2, 4, "BANK LEFT LIMIT: 1000  POSITION: 0"},
               {2, 5, "BANK RIGHT LIMIT: 3000  POSITION: 0"},
               {3, 8, "PITCH PITCH DOWN LIMIT: 1000  POSITION: 0"},
               {3, 9, "PITCH PITCH UP LIMIT: 3000  POSITION: 0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each pair is reset to 1000 and 3000 before every case, so both servos start out not
    // reversed. A case therefore shows only the direction that its own captured limit changes.
    Settings.BankLeftLimit = Settings.PitchDownLimit = 1000;
    Settings.BankRightLimit = Settings.PitchUpLimit = 3000;
    UpdateServoDirections();
    ASSERT_EQ(BankServoReversed, 0);
    ASSERT_EQ(PitchServoReversed, 0);
    // The bank page is row 2 of AUTOPILOT SETUP and the pitch page is row 3. The case's row is the
    // limit row on that control page.
    OpenControl(c.page);
    Select(c.row);
    EXPECT_TRUE(ShowsAction(c.row, c.label));
    Key(6); // no position arrives in this system: the limit becomes 0
    EXPECT_EQ(EditMode, 0);
    // 0 and 3000 as well as 1000 and 0: the second limit below the first on the circle.
    if (c.page == 2) {
      EXPECT_EQ(c.row == 4 ? Settings.BankLeftLimit : Settings.BankRightLimit, 0);
      EXPECT_EQ(BankServoReversed, 1);
      EXPECT_EQ(PitchServoReversed, 0);
    } else {
      EXPECT_EQ(c.row == 8 ? Settings.PitchDownLimit : Settings.PitchUpLimit, 0);
      EXPECT_EQ(PitchServoReversed, 1);
      EXPECT_EQ(BankServoReversed, 0);
    }
  }
}

TEST_F(AutopilotSetupTest, PitchTargetsStepInsideTheirRanges) {
  OpenControl(3);
  EXPECT_TRUE(ShowsRow(0, "LOW ASI,FORCE NOSE LOWER: ", "65mph"));
  EXPECT_TRUE(ShowsRow(1, "HIGH ASI,FORCE NOSE UP: ", "90mph"));
  EXPECT_TRUE(ShowsRow(2, "TARGET VSI FOR ASCENT: ", "100ft/min"));
  EXPECT_TRUE(ShowsRow(3, "TARGET VSI FOR DESCENT: ", "200ft/min"));
  EXPECT_TRUE(ShowsRow(4, "PITCH SERVO TORQUE: ", "30%"));
  EXPECT_TRUE(ShowsRow(5, "ALTITUDE CONTROL: ", "SLOW"));
  EXPECT_TRUE(ShowsRow(6, "PITCH ANGLE CONTROL MAGNITUDE: ", "6"));
  EXPECT_TRUE(ShowsRow(7, "PITCH CHANGE TO VSI REACTION: ", "MEDIUM"));
  EXPECT_TRUE(ShowsRow(8, "PITCH PITCH DOWN LIMIT: ", "0  POSITION: 0"));
  EXPECT_TRUE(ShowsRow(9, "PITCH PITCH UP LIMIT: ", "0  POSITION: 0"));
  EXPECT_TRUE(ShowsAction(10, "IDENTIFY PITCH SERVO"));
  EXPECT_FALSE(ShowsPositionLine("PITCH POSITION FROM SERVO: 0"));

  const struct {
    int row;
    int step;
    int before;
    int key;
    int after;
  } cases[] = {
      {1, 1, 449, 7, 10},    {1, 1, 11, 8, 450},   {0, 10, 445, 7, 10}, {0, 10, 15, 8, 450},
      {0, 100, 300, 7, 400}, {0, 1, 450, 7, 10},   {1, 1, 10, 8, 450},  {2, 1, 1999, 7, 0},
      {2, 1, 0, 8, 2000},    {3, 100, 1900, 7, 0}, {3, 10, 5, 8, 2000}, {3, 10, 20, 8, 10},
  };
  for (const auto& c : cases) {
    // Packs row, starting value and key into one number for the failure message. Row 1, value 449
    // and key 7 give 104497.
    SCOPED_TRACE(c.row * 100000 + c.before * 10 + c.key);
    switch (c.row) {
    case 0:
      Settings.ApLowAsi = static_cast<uint16_t>(c.before);
      break;
    case 1:
      Settings.ApHighAsi = static_cast<uint16_t>(c.before);
      break;
    case 2:
      Settings.ApAscentVsi = static_cast<int16_t>(c.before);
      break;
    default:
      Settings.ApDescentVsi = static_cast<int16_t>(c.before);
      break;
    }
    Select(c.row);
    while (EditStep != c.step) Key(3);
    Edit(c.row, {c.key});
    const int values[] = {Settings.ApLowAsi, Settings.ApHighAsi, Settings.ApAscentVsi,
                          Settings.ApDescentVsi};
    EXPECT_EQ(values[c.row], c.after);
  }

  // The step label over key 3 on the four target rows only.
  Select(2);
  while (EditStep != 1) Key(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X1"));
  Key(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X10"));
  Key(3);
  Pass();
  EXPECT_TRUE(ShowsStepLabel("X100"));
  Select(4);
  EXPECT_FALSE(ShowsStepLabel("X100"));
  // On the torque row key 3 still raises the step to 100, yet the torque edit below moves by 1.
  Key(3);
  EXPECT_EQ(EditStep, 100);
  Settings.PitchServoTorque = 100;
  Edit(4, {7});
  EXPECT_EQ(Settings.PitchServoTorque, 0); // by 1, whatever the step
  // The pitch angle magnitude wraps within 1..40: 40 plus one gives 1, and 1 minus one gives 40.
  Settings.PitchAngleMagnitude = 40;
  Edit(6, {7});
  EXPECT_EQ(Settings.PitchAngleMagnitude, 1);
  Edit(6, {8});
  EXPECT_EQ(Settings.PitchAngleMagnitude, 40);
  Edit(5, {8});
  EXPECT_EQ(Settings.ApAltitudeControl, 2);
  // Two raises from the MEDIUM shown earlier pass FAST and wrap round to 0.
  Edit(7, {7, 7});
  EXPECT_EQ(Settings.ApPitchToVsiReaction, 0);

  // The units follow their settings; one outside its table reads as the first.
  const struct {
    uint8_t speed, vsi;
    const char* asi;
    const char* vs;
  } units[] = {
      {1, 1, "65km/h", "100m/s"}, {2, 0, "65kts", "100ft/min"}, {9, 5, "65mph", "100ft/min"}};
  Settings.ApLowAsi = 65;
  Settings.ApAscentVsi = 100;
  for (const auto& u : units) {
    SCOPED_TRACE(u.asi);
    Settings.SpeedUnit = u.speed;
    Settings.VsiUnit = u.vsi;
    Pass();
    EXPECT_TRUE(ShowsRow(0, "LOW ASI,FORCE NOSE LOWER: ", u.asi));
    EXPECT_TRUE(ShowsRow(2, "TARGET VSI FOR ASCENT: ", u.vs));
  }
}

TEST_F(AutopilotSetupTest, PitchListScrollsToItsTestRow) {
  OpenControl(3);
  Select(10);
  EXPECT_EQ(ListScroll, 0);
  // Key 7 from row 10 reaches row 11, which lies below the visible lines, so the list scrolls by
  // one.
  Key(7);
  Pass();
  EXPECT_EQ(ListCursor, 11);
  EXPECT_EQ(ListScroll, 1);
  // The last visible line is the test row; row 0 has left the top.
  EXPECT_TRUE(Shows([] { DrawText(100, 230, "PITCH SERVO TEST&CHECKS", 8, 1, 247); }));
  EXPECT_TRUE(ShowsRow(1, "HIGH ASI,FORCE NOSE UP: ", "90mph"));
  EXPECT_FALSE(Shows([] { DrawListItem(0, "LOW ASI,FORCE NOSE LOWER: ", "65mph"); }));
  // Wrapping from row 11 to row 0 also resets the scroll, so row 0 is visible again.
  Key(7);
  Pass();
  EXPECT_EQ(ListCursor, 0);
  EXPECT_EQ(ListScroll, 0);
  EXPECT_TRUE(ShowsRow(0, "LOW ASI,FORCE NOSE LOWER: ", "65mph"));
  Key(8);
  Pass();
  EXPECT_EQ(ListScroll, 1);
  // The scroll is not carried back to AUTOPILOT SETUP. That page opens from the top with the
  // cursor on its pitch row.
  Key(2); // BACK: AUTOPILOT SETUP on row 3, from the top
  EXPECT_EQ(CurrentPage, ShowAutopilotSetupPage);
  EXPECT_EQ(ListCursor, 3);
  EXPECT_EQ(ListScroll, 0);

  // With the block: rows 0..7 and the position line; a cursor left on row 11 that comes
  // back to row 0 shows the list from the top again.
  OpenControl(3);
  Select(11);
  // The block arrives while the cursor is on row 11, which the block hides. The next key must
  // bring the cursor back into rows 0..7.
  SetBlock(Block::Airspeed);
  EXPECT_TRUE(ShowsPositionLine("PITCH POSITION FROM SERVO: 0"));
  Key(7);
  Pass();
  EXPECT_EQ(ListCursor, 0);
  EXPECT_EQ(ListScroll, 0);
  EXPECT_TRUE(ShowsRow(0, "LOW ASI,FORCE NOSE LOWER: ", "65mph"));
  EXPECT_TRUE(ShowsRow(7, "PITCH CHANGE TO VSI REACTION: ", "MEDIUM"));
  EXPECT_FALSE(ShowsRow(8, "PITCH PITCH DOWN LIMIT: ", "0  POSITION: 0"));
  Key(8);
  EXPECT_EQ(ListCursor, 7);
  Key(7);
  EXPECT_EQ(ListCursor, 0);
  // Under Flight the list is just as short as under Airspeed, so key 8 from row 0 wraps to row 7.
  SetBlock(Block::Flight);
  Key(8);
  EXPECT_EQ(ListCursor, 7);
}

TEST_F(AutopilotSetupTest, IdentifyServoEndsInCommunicationError) {
  const struct {
    int page;
    int row;
    const char* group;
    const char* first;
    PageFunction setup;
    uint8_t servo;
  } cases[] = {
      {2, 6, "BANK CONTROL SETUP", "ENSURE THAT YOUR BANK", ShowBankControlSetupPage, 1},
      {3, 10, "PITCH CONTROL SETUP", "ENSURE THAT YOUR PITCH", ShowPitchControlSetupPage, 2}};
  ServoFrameLog log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    OpenControl(c.page);
    Select(c.row);
    Key(6);
    ASSERT_EQ(CurrentPage, ShowIdentifyServoPage);
    EXPECT_EQ(ListCursor, 0);
    // ServoAxis tells the identify page which servo it works on: 0 for bank and 1 for pitch.
    EXPECT_EQ(ServoAxis, c.page == 2 ? 0 : 1);
    Pass();
    EXPECT_TRUE(Shows([&] {
      DrawPageHeader(c.group, "IDENTIFY SERVO");
      DrawText(260, 90, c.first, 10, 0, 15);
      DrawText(260, 110, "SERVO IS THE ONLY SERVO", 10, 0, 15);
      DrawText(260, 130, "ON THE CAN BUS THAT IS", 10, 0, 15);
      DrawText(260, 150, "POWERED AND READY", 10, 0, 15);
      DrawImage(45, 95, QuestionIcon);
      DrawText(170, 200, "CANCEL", 10, 0, 247);
      DrawText(310, 200, "YES", 10, 0, 15);
    }));
    EXPECT_FALSE(Shows([] { DrawSoftKeyBar(1); }));
    // Keys 1 to 5 include EXIT. None of them leaves the page or moves the choice.
    Keys({1, 2, 3, 4, 5}); // no way out but the choices
    EXPECT_EQ(CurrentPage, ShowIdentifyServoPage);
    EXPECT_EQ(ListCursor, 0);

    Key(6); // CANCEL: back on the identify row
    EXPECT_EQ(CurrentPage, c.setup);
    EXPECT_EQ(ListCursor, c.row);

    Key(6);
    // Key 6 reopens the page on CANCEL, and key 8 moves the highlight (colour 247) to YES.
    Key(8);
    Pass();
    EXPECT_TRUE(Shows([] {
      DrawText(170, 200, "CANCEL", 10, 0, 15);
      DrawText(310, 200, "YES", 10, 0, 247);
    }));
    Key(6); // YES: the frame is built, no servo answers
    EXPECT_EQ(CurrentPage, ShowCommErrorPage);
    EXPECT_EQ(PreviousPage, c.setup);
    EXPECT_EQ(ServoIdentifyState, 0);
    // The frame's length byte is 4, then two fixed bytes, then the servo number and its bitwise
    // complement. Servo 1 gives 0xFE.
    const uint8_t expected[5] = {4, 0xAA, 0x55, c.servo, static_cast<uint8_t>(~c.servo)};
    EXPECT_EQ(std::vector<uint8_t>(ServoIdentifyFrame, ServoIdentifyFrame + 5),
              std::vector<uint8_t>(expected, expected + 5));
    Pass();
    EXPECT_TRUE(Shows([] { DrawMessagePage(40, 260, "COMMUNICATION", 100, "ERROR", 140); }));
    Key(5); // any key: the setup page on the identify row
    EXPECT_EQ(CurrentPage, c.setup);
    EXPECT_EQ(ListCursor, c.row);
  }
  // One log spans both cases. It stays empty because identifying builds ServoIdentifyFrame but
  // sends no move.
  EXPECT_TRUE(ServoFrameLog::Frames().empty()); // no servo was moved
}

TEST_F(AutopilotSetupTest, ServoTestSendsEachMoveAndReleasesOnTheWayOut) {
  // Bank 1000 -> 3000 at 30 %; pitch 4000 -> 100 at 100 %, across 0 on the circle.
  Open();
  // One press on each row installs both servos, so the test page sends frames for both.
  Edit(0, {7});
  Edit(1, {7});
  Settings.BankLeftLimit = 1000;
  Settings.BankRightLimit = 3000;
  Settings.PitchDownLimit = 4000;
  Settings.PitchUpLimit = 100;
  Settings.PitchServoTorque = 100;
  const struct {
    int page;
    int row; // of the control page
    const char* group;
    const char* title;
    uint8_t servo, speed;
    // The table's pitch numbers fit a 4096-count circle. From 4000 up to 100 is 196 counts. The
    // middle is 4000 + 98 - 4096 = 2, the quarter is 4049 and the three quarters is 4147 - 4096 =
    // 51.
    uint16_t positions[5]; // rows 0..4: limit B, three quarters, middle, quarter, limit A
  } cases[] = {
      {2,
       7,
       "BANK CONTROL SETUP",
       "BANK SERVO TEST&CHECKS",
       1,
       0x41,
       {3000, 2500, 2000, 1500, 1000}},
      {3, 11, "PITCH CONTROL SETUP", "PITCH SERVO TEST&CHECKS", 2, 0xF1, {100, 51, 2, 4049, 4000}},
  };
  const char* const labels[] = {"SET SERVO TO POS 1 FULL", "SET SERVO TO POS 1 HALF",
                                "SET SERVO TO CENTER", "SET SERVO TO POS 2 HALF",
                                "SET SERVO TO POS 2 FULL"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    // A log per case, so the expected list for each servo starts out empty.
    ServoFrameLog log;
    OpenControl(c.page);
    Select(c.row);
    Key(6);
    ASSERT_EQ(CurrentPage, ShowServoTestPage);
    EXPECT_EQ(ServoAxis, c.page == 2 ? 0 : 1);
    Pass();
    EXPECT_TRUE(Shows([&] { DrawPageHeader(c.group, c.title); }));
    for (int r = 0; r < 5; ++r) EXPECT_TRUE(ShowsAction(r, labels[r])) << labels[r];
    Key(8);
    EXPECT_EQ(ListCursor, 4);
    Key(7);
    EXPECT_EQ(ListCursor, 0);

    std::vector<SentServoFrame> expected;
    // Each row press sends exactly one move frame. The whole log is compared after every press, so
    // an extra or a reordered frame fails at that row.
    for (int r = 0; r < 5; ++r) {
      Select(r);
      Key(6);
      expected.push_back(Move(c.servo, c.speed, c.positions[r]));
      EXPECT_EQ(ServoFrameLog::Frames(), expected) << labels[r];
      EXPECT_EQ(ServoCommanded, 1);
    }
    Key(2); // BACK releases the servo, back on the test row
    EXPECT_EQ(ServoCommanded, 0);
    const TServoFrame& frame = c.servo == 1 ? BankServoFrame : PitchServoFrame;
    // Releasing clears the stored frame's length and its low position byte. The log shows that no
    // frame is sent for it.
    EXPECT_EQ(frame.Length, 0);
    EXPECT_EQ(frame.PositionLow, 0);
    EXPECT_EQ(CurrentPage, c.page == 2 ? ShowBankControlSetupPage : ShowPitchControlSetupPage);
    EXPECT_EQ(ListCursor, c.row);
    EXPECT_EQ(ServoFrameLog::Frames().size(), 5u); // releasing sends nothing

    Key(6); // EXIT releases too
    // Key 6 reopens the test page on row 0 and key 6 again commands that row, so EXIT has a
    // commanded servo to release.
    Key(6);
    EXPECT_EQ(ServoCommanded, 1);
    Key(1);
    EXPECT_EQ(ServoCommanded, 0);
    EXPECT_EQ(CurrentPage, ShowHomePage);
  }

  // A servo that is not installed is commanded but sent nothing.
  Settings.PitchServoInstalled = 0;
  ServoFrameLog log;
  OpenControl(3);
  Select(11);
  // Opens the test page and presses row 0. The servo counts as commanded even though no frame is
  // logged.
  Keys({6, 6});
  EXPECT_EQ(ServoCommanded, 1);
  EXPECT_TRUE(ServoFrameLog::Frames().empty());
  Key(2);
  EXPECT_EQ(ServoCommanded, 0);
}

TEST_F(AutopilotSetupTest, SaveWritesTheAutopilotFieldsInTheirPlaces) {
  Open();
  Edit(0, {7});
  Select(2);
  Key(6);
  // From the default 10, three raises give 13. The magnitude goes from 30 to 33 and heading goes
  // from MEDIUM to FAST. Two lowers take the torque from 30 to 28.
  Edit(0, {7, 7, 7}); // turn rate 13
  Edit(2, {7});       // magnitude 33
  Edit(3, {7});       // heading FAST
  Edit(1, {8, 8});    // torque 28
  Key(2);
  Select(3);
  Key(6);
  // Key 3 makes the step 10 on row 0. The ASI and VSI edits then move by 10 (90 to 110, 200 to
  // 190), while the pitch magnitude still moves by 1 (6 to 7).
  Key(3);
  Edit(1, {7, 7}); // high ASI 110
  Edit(3, {8});    // descent 190
  Edit(6, {7});    // pitch magnitude 7
  SaveSettingsToSdCard();
  // Each field is read from the saved file at its offset in TSettingsRecord, so these checks pin
  // the record layout as well as the values. The pitch servo stays 0 because only row 0 was
  // pressed on AUTOPILOT SETUP.
  EXPECT_EQ(SavedField<uint8_t>(offsetof(TSettingsRecord, BankServoInstalled)), 1);
  EXPECT_EQ(SavedField<uint8_t>(offsetof(TSettingsRecord, PitchServoInstalled)), 0);
  EXPECT_EQ(SavedField<uint16_t>(offsetof(TSettingsRecord, ApTargetTurnRate)), 13);
  EXPECT_EQ(SavedField<uint8_t>(offsetof(TSettingsRecord, BankServoMagnitude)), 33);
  EXPECT_EQ(SavedField<uint8_t>(offsetof(TSettingsRecord, ApHeadingControl)), 2);
  EXPECT_EQ(SavedField<uint8_t>(offsetof(TSettingsRecord, BankServoTorque)), 28);
  EXPECT_EQ(SavedField<uint16_t>(offsetof(TSettingsRecord, ApHighAsi)), 110);
  EXPECT_EQ(SavedField<int16_t>(offsetof(TSettingsRecord, ApDescentVsi)), 190);
  EXPECT_EQ(SavedField<uint8_t>(offsetof(TSettingsRecord, PitchAngleMagnitude)), 7);
}

} // namespace
