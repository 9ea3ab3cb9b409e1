// The home screens' drawings are told their layout by their caller: each draws the same
// frame whichever home screen index stands, so a screen added to the ring needs no widget
// to learn its number.
#include <algorithm>
#include <vector>

#include "FlightFixture.h"
#include "display/Page.h"
#include "instrument/Engine.h"
#include "instrument/Fuel.h"
#include "screens/AlarmOverlay.h"
#include "screens/EfisDisplay.h"
#include "screens/EngineDisplay.h"
#include "screens/FuelWidgets.h"
#include "screens/VfrDisplay.h"

namespace {

// Each case pairs a name with a drawing that is told its layout inside the lambda.
struct DrawingCase {
  const char* name;
  void (*draw)();
};
// GoogleTest finds this PrintTo through argument lookup, so failures name the case instead of
// dumping its bytes.
void PrintTo(const DrawingCase& c, std::ostream* os) {
  *os << c.name;
}

// The lambdas capture nothing, which lets them convert to the plain function pointers the struct
// holds.
const DrawingCase Drawings[] = {
    {"flight display, full width", [] { DrawEfisDisplay(EfisFullWidthLayout); }},
    {"flight display and engine column", [] { DrawEfisEmsScreen(EfisSplitLayout); }},
    {"flight display and HSI", [] { DrawEfisHsiScreen(EfisSplitLayout); }},
    {"VFR dials, full width", [] { DrawVfrDisplay(VfrFullLayout); }},
    {"VFR dials and engine column",
     [] {
       DrawVfrDisplayNarrow(VfrNarrowLayout);
       DrawEmsColumn();
     }},
    {"engine page", [] { DrawEmsDisplay(); }},
    {"engine page, LEAN",
     [] {
       LeanMode = 1;
       DrawEmsDisplay();
     }},
    {"engine page and column, CRUISE",
     [] {
       CruiseMode = 1;
       DrawEmsDisplay();
       DrawEmsColumn();
     }},
    {"engine column, CHT bars",
     [] {
       EngineBarGroup = 1;
       DrawEmsColumn();
     }},
    {"fuel panels of every type",
     [] {
       // All 16 fuel system types are drawn into both the page area and the column area.
       for (uint8_t type = 0; type < 16; ++type) {
         FuelSystemType = type;
         DrawFuelPanel(EngineArea::Page);
         DrawFuelPanel(EngineArea::Column);
       }
     }},
    {"message boxes, raised and centred",
     [] {
       CurrentPage = ShowHomePage;
       ActiveAlarms = 1u << 13; // carbon monoxide
       AcknowledgedAlarms = 0;
       ProcessAlarms(RaisedMessageBoxes);
       DrawAutopilotMessage(CentredMessageBoxes);
       // The alarm is cleared again so the next draw of this case starts from the same state.
       ActiveAlarms = 0;
     }},
};

class WidgetLayoutTest : public FlightFixture, public ::testing::WithParamInterface<DrawingCase> {
protected:
  void SetUp() override {
    FlightFixture::SetUp();
    // Every engine widget fitted, both bar groups with more than one channel.
    Settings.EgtChannels = 4, Settings.ChtChannels = 4;
    // The four analog inputs get functions 1, 2, 3, 1.
    for (int k = 0; k < 4; ++k) Settings.AnalogFunction[k] = static_cast<uint8_t>(1 + k % 3);
    Settings.CurrentDisplay = 1, Settings.FuelPressureDisplay = 1;
    Settings.Rpm1DisplayMode = 0, Settings.Rpm2DisplayMode = 2, Settings.MapDisplay = 1;
    // The first four channels read 700, 740, 780 and 820, and the rest read 180.
    for (int k = 0; k < 8; ++k) EgtCht[k] = static_cast<int16_t>(k < 4 ? 700 + 40 * k : 180);
    Rpm1 = 2400;
    FuelSystemType = 0;
    LeanMode = CruiseMode = EngineBarGroup = 0;
    // The current page is saved, because the message-box case sets CurrentPage and TearDown must
    // put it back.
    page_ = CurrentPage;
  }
  void TearDown() override {
    LeanMode = CruiseMode = EngineBarGroup = 0;
    HomeScreenIndex = 0;
    CurrentPage = page_;
    AlarmShown = 0;
    FlightFixture::TearDown();
  }

private:
  PageFunction page_ = nullptr;
};

// Each case is drawn on screen 0 as the reference, then redrawn under every other home screen
// index. Any difference reports the first differing pixel, at x = offset % ScreenWidth and y =
// offset / ScreenWidth.
TEST_P(WidgetLayoutTest, DrawsTheSameOnEveryScreen) {
  const DrawingCase& c = GetParam();
  HomeScreenIndex = 0;
  c.draw(); // a first draw settles what the drawing itself keeps (the bar group shown)
  const std::vector<uint8_t> first = Reference(c.draw);
  EXPECT_GT(CountLit(), 0);
  for (uint8_t screen = 1; screen < HomeScreenCount; ++screen) {
    HomeScreenIndex = screen;
    const std::vector<uint8_t> frame = Reference(c.draw);
    // Both frames come from Reference, so they have the same length, which std::mismatch needs
    // here.
    const auto differs = std::mismatch(frame.begin(), frame.end(), first.begin()).first;
    EXPECT_EQ(differs, frame.end()) << "on screen " << int(screen) << ", first at pixel ("
                                    << (differs - frame.begin()) % ScreenWidth << ", "
                                    << (differs - frame.begin()) / ScreenWidth << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(Drawings, WidgetLayoutTest, ::testing::ValuesIn(Drawings));

} // namespace
