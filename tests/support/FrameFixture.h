// A zeroed frame for one test: FrameBuffer points at it while the test runs.
//
// The frame is followed by guard bytes; the fixture fails the test when any drawing
// wrote past the end of the 130560-byte frame into them. Reference() draws the same
// way into a second frame, so a test can compare what a page drew at the places it
// names with what the display kit draws there for the expected text or shape.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "display/FrameBuffer.h"
#include "support/FrameChecks.h"

class FrameFixture : public ::testing::Test {
protected:
  static constexpr int GuardBytes = 65536;
  static constexpr uint8_t GuardValue = 0x5A;

  void SetUp() override;
  void TearDown() override;

  uint8_t Pixel(int x, int y) const { return PixelOf(frame_.data(), x, y); }
  // The frame of this test (FrameBuffer while it runs).
  const std::vector<uint8_t>& Frame() const { return frame_; }
  // Pixels of the given colour in the rectangle x0..x1, y0..y1 (inclusive).
  int CountColour(uint8_t colour, int x0 = 0, int y0 = 0, int x1 = ScreenWidth - 1,
                  int y1 = ScreenHeight - 1) const {
    return CountColourIn(frame_.data(), colour, x0, y0, x1, y1);
  }
  // Pixels that are not 0 in the rectangle.
  int CountLit(int x0 = 0, int y0 = 0, int x1 = ScreenWidth - 1, int y1 = ScreenHeight - 1) const;
  bool GuardIntact() const;

  // Runs draw into a fresh zeroed frame and returns that frame; FrameBuffer points back
  // at this test's frame afterwards.
  std::vector<uint8_t> Reference(const std::function<void()>& draw) { return DrawReference(draw); }
  // Every pixel that `draw` lights on a zeroed frame shows in this frame in its colour.
  ::testing::AssertionResult Shows(const std::function<void()>& draw) {
    return ShowsIn(frame_.data(), DrawReference(draw));
  }
  // The frame equals the reference inside x0..x1, y0..y1.
  ::testing::AssertionResult RegionMatches(const std::vector<uint8_t>& reference, int x0, int y0,
                                           int x1, int y1) const {
    return RegionMatchesIn(frame_.data(), reference, x0, y0, x1, y1);
  }

private:
  std::vector<uint8_t> frame_;
  uint8_t* previous_ = nullptr;
};
