// Checks of a 480 x 272 frame against what the display kit draws: the colour of a pixel,
// pixels of a colour in a rectangle, a reference frame drawn by the kit, and comparisons of
// a frame with a reference, all pixels or a rectangle. The free functions take the frame;
// FrameChecks gives fixtures the same checks of the frame FrameBuffer points at.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "display/FrameBuffer.h"

// The colour index at (x, y).
inline uint8_t PixelOf(const uint8_t* frame, int x, int y) {
  return frame[x + ScreenWidth * y];
}
// Pixels of the given colour in the rectangle x0..x1, y0..y1 (inclusive).
int CountColourIn(const uint8_t* frame, uint8_t colour, int x0 = 0, int y0 = 0,
                  int x1 = ScreenWidth - 1, int y1 = ScreenHeight - 1);
// Runs draw into a fresh zeroed frame and returns that frame; FrameBuffer points where it
// pointed before afterwards.
std::vector<uint8_t> DrawReference(const std::function<void()>& draw);
// Every pixel that the reference lights shows in the frame with the same colour; a
// reference that lights nothing fails (it would show nothing at all).
::testing::AssertionResult ShowsIn(const uint8_t* frame, const std::vector<uint8_t>& reference);
// The frame equals the reference inside x0..x1, y0..y1.
::testing::AssertionResult RegionMatchesIn(const uint8_t* frame,
                                           const std::vector<uint8_t>& reference, int x0, int y0,
                                           int x1, int y1);

// The checks above on the frame FrameBuffer points at (the frame last presented, while a
// script or the host core runs), for fixtures to inherit.
class FrameChecks {
protected:
  static uint8_t Pixel(int x, int y) { return PixelOf(FrameBuffer, x, y); }
  static int CountColour(uint8_t colour, int x0 = 0, int y0 = 0, int x1 = ScreenWidth - 1,
                         int y1 = ScreenHeight - 1) {
    return CountColourIn(FrameBuffer, colour, x0, y0, x1, y1);
  }
  static std::vector<uint8_t> Reference(const std::function<void()>& draw) {
    return DrawReference(draw);
  }
  // Every pixel that `draw` lights shows in the frame with the same colour.
  static ::testing::AssertionResult Shows(const std::function<void()>& draw) {
    return ShowsIn(FrameBuffer, DrawReference(draw));
  }
  // The frame equals the reference inside x0..x1, y0..y1.
  static ::testing::AssertionResult RegionMatches(const std::vector<uint8_t>& reference, int x0,
                                                  int y0, int x1, int y1) {
    return RegionMatchesIn(FrameBuffer, reference, x0, y0, x1, y1);
  }
  // The frame equals what `draw` draws into a zeroed frame inside x0..x1, y0..y1.
  static ::testing::AssertionResult RegionShows(const std::function<void()>& draw, int x0, int y0,
                                                int x1, int y1) {
    return RegionMatches(DrawReference(draw), x0, y0, x1, y1);
  }
};
