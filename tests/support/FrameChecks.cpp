/*
 * Compares frames byte by byte at index x + ScreenWidth * y, with rectangles inclusive at both
 * ends. DrawReference swaps the global FrameBuffer so the kit draws into a zeroed copy, which
 * ShowsIn and RegionMatchesIn then check against a frame.
 */
#include "support/FrameChecks.h"

int CountColourIn(const uint8_t* frame, uint8_t colour, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) count += PixelOf(frame, x, y) == colour;
  return count;
}

std::vector<uint8_t> DrawReference(const std::function<void()>& draw) {
  std::vector<uint8_t> reference(ScreenBytes, 0);
  uint8_t* const own = FrameBuffer;
  // draw writes wherever FrameBuffer points; restoring the pointer afterwards keeps later drawing
  // on the caller's frame.
  FrameBuffer = reference.data();
  draw();
  FrameBuffer = own;
  return reference;
}

::testing::AssertionResult ShowsIn(const uint8_t* frame, const std::vector<uint8_t>& reference) {
  int lit = 0;
  for (int i = 0; i < ScreenBytes; ++i) {
    // Reference pixels of 0 are not checked, so the frame may show more than the reference draws.
    if (reference[i] == 0) continue;
    ++lit;
    if (frame[i] != reference[i])
      return ::testing::AssertionFailure()
             << "pixel (" << i % ScreenWidth << ", " << i / ScreenWidth << ") is " << int(frame[i])
             << ", expected " << int(reference[i]);
  }
  if (lit == 0) return ::testing::AssertionFailure() << "the reference draws nothing";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult RegionMatchesIn(const uint8_t* frame,
                                           const std::vector<uint8_t>& reference, int x0, int y0,
                                           int x1, int y1) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const int i = x + ScreenWidth * y;
      if (frame[i] != reference[i])
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                             << int(frame[i]) << ", expected " << int(reference[i]);
    }
  return ::testing::AssertionSuccess();
}
