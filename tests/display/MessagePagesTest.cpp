/*
 * Tests the three message pages as the page loop runs them, using RunPass and Press from
 * PageFixture. Each page must stay current while no key is pending. On any key from 1 to 8 it must
 * clear PendingKey and make PreviousPage current, so the stored page first runs on the following
 * pass and sees no key. The drawing tests fill the screen with colour 3 first, so any pixel a page
 * fails to repaint shows up in CountColour(3). Regions are compared with references drawn by the
 * same header, image and text calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "display/Image.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/Pictures.h"
#include "display/Primitives.h"
#include "display/Text.h"
#include "support/PageFixture.h"

namespace {

// The page a message returns to: counts its passes and the key each one saw.
int ReturnPageCalls = 0;
uint8_t ReturnPageSawKey = 0;
// Counts each call and records PendingKey as it stands at that moment, so a test can tell whether
// the key reached the returned-to page.
void ReturnPage() {
  ++ReturnPageCalls;
  ReturnPageSawKey = PendingKey;
}

// The counters are globals that outlive each test, so SetUp zeroes them after the fixture's own
// setup.
class MessagePageKeys : public PageFixture, public ::testing::WithParamInterface<PageFunction> {
protected:
  void SetUp() override {
    PageFixture::SetUp();
    ReturnPageCalls = 0;
    ReturnPageSawKey = 0;
  }
};

TEST_P(MessagePageKeys, StaysUntilAKeyThenReturnsWithoutPassingTheKeyOn) {
  const PageFunction message = GetParam();
  PreviousPage = ReturnPage;
  CurrentPage = message;
  // Three passes with no key: the message must keep itself current each time.
  for (int pass = 0; pass < 3; ++pass) RunPass();
  EXPECT_EQ(CurrentPage, message);

  for (uint8_t key = 1; key <= 8; ++key) {
    SCOPED_TRACE(int(key));
    // The previous iteration left ReturnPage current, so the message is put back before each key.
    CurrentPage = message;
    ReturnPageCalls = 0;
    Press(key);
    RunPass(); // the message consumes the key and hands back
    EXPECT_EQ(PendingKey, 0);
    EXPECT_EQ(CurrentPage, &ReturnPage);
    // Within the pass that consumes the key, ReturnPage is only made current and not yet called.
    EXPECT_EQ(ReturnPageCalls, 0);
    RunPass(); // the stored page runs from the next pass on, without the key
    EXPECT_EQ(ReturnPageCalls, 1);
    EXPECT_EQ(ReturnPageSawKey, 0);
  }
}

// PreviousPage is left as the fixture sets it. A key is still consumed (PendingKey back to 0), but
// the message remains the current page.
TEST_P(MessagePageKeys, WithoutAStoredPageTheMessageStays) {
  const PageFunction message = GetParam();
  CurrentPage = message;
  Press(6);
  RunPass();
  EXPECT_EQ(CurrentPage, message);
  EXPECT_EQ(PendingKey, 0);
  Press(2);
  RunPass();
  EXPECT_EQ(CurrentPage, message);
}

// A page without a name here is named by its place in the list.
std::string MessagePageName(const ::testing::TestParamInfo<PageFunction>& info) {
  if (info.param == &ShowMessageDonePage) return "MessageDone";
  if (info.param == &ShowFileErrorPage) return "FileError";
  if (info.param == &ShowInsertCardPage) return "InsertCard";
  // Any other page gets "Page" plus its index, e.g. a fourth value would be named Page3.
  return "Page" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Pages, MessagePageKeys,
                         ::testing::Values(&ShowMessageDonePage, &ShowFileErrorPage,
                                           &ShowInsertCardPage),
                         MessagePageName);

using MessagePages = PageFixture;

TEST_F(MessagePages, MessageDoneShowsTheHeaderTheIconAndDone) {
  FillScreen(3);
  ShowMessageDonePage();
  const auto header = Reference([] { DrawPageHeader("", "MESSAGE"); });
  EXPECT_TRUE(RegionMatches(header, 0, 0, 479, 40));
  const auto icon = Reference([] { DrawImage(145, 115, MessageIcon); });
  EXPECT_TRUE(RegionMatches(icon, 145, 115, 194, 164));
  const auto done = Reference([] { DrawText(285, 120, "DONE", 20, 0, 15); });
  // The DONE reference is matched over the whole area right of the icon. CountLit > 0 keeps a
  // blank page from passing against a blank reference.
  EXPECT_TRUE(RegionMatches(done, 195, 41, 479, 271));
  EXPECT_GT(CountLit(195, 41, 479, 271), 0);
  // No pixel kept the fill colour, so the page repainted the whole screen.
  EXPECT_EQ(CountColour(3), 0);
}

TEST_F(MessagePages, FileErrorShowsTheHeaderTheIconAndFileError) {
  FillScreen(3);
  ShowFileErrorPage();
  const auto header = Reference([] { DrawPageHeader("", "MESSAGE"); });
  EXPECT_TRUE(RegionMatches(header, 0, 0, 479, 40));
  const auto icon = Reference([] { DrawImage(60, 115, MessageIcon); });
  EXPECT_TRUE(RegionMatches(icon, 60, 115, 109, 164));
  const auto text = Reference([] { DrawText(260, 120, "FILE ERROR", 20, 0, 15); });
  EXPECT_TRUE(RegionMatches(text, 110, 41, 479, 271));
  EXPECT_GT(CountLit(110, 41, 479, 271), 0);
  EXPECT_EQ(CountColour(3), 0);
}

TEST_F(MessagePages, InsertCardShowsARedBoxWithTwoLines) {
  FillScreen(3);
  ShowInsertCardPage();
  // The outline in colour 15: rows 96 and 176 from x 150 to 330 give 181 pixels each, and columns
  // 150 and 330 from rows 97 to 175 give 79 each.
  EXPECT_EQ(CountColour(15, 150, 96, 330, 96), 181);
  EXPECT_EQ(CountColour(15, 150, 176, 330, 176), 181);
  EXPECT_EQ(CountColour(15, 150, 97, 150, 175), 79);
  EXPECT_EQ(CountColour(15, 330, 97, 330, 175), 79);
  // Every lit pixel lies within the box, so the fill colour 3 around it was cleared to 0.
  EXPECT_EQ(CountLit(), CountLit(150, 96, 330, 176)); // cleared around the box

  const auto text = Reference([] {
    DrawText(240, 104, "INSERT", 16, 0, 15);
    DrawText(240, 138, "SD CARD", 16, 0, 15);
  });
  for (int y = 97; y <= 175; ++y) {
    for (int x = 151; x <= 329; ++x) {
      const uint8_t drawn = PixelOf(text.data(), x, y);
      // Inside the outline, a pixel is the reference text's colour where that is lit, and
      // otherwise the box fill 247. ASSERT stops at the first mismatch rather than reporting
      // thousands.
      ASSERT_EQ(Pixel(x, y), drawn != 0 ? drawn : 247) << x << ", " << y;
    }
  }
}

} // namespace
