/*
 * Points FrameBuffer at a zeroed per-test frame followed by guard bytes, restores the old pointer
 * at teardown, and fails the test if a guard byte changed.
 */
#include "FrameFixture.h"

#include <algorithm>

#include "display/Primitives.h"
#include "display/Trig.h"

void FrameFixture::SetUp() {
  frame_.assign(ScreenBytes + GuardBytes, 0);
  // Guards hold GuardValue rather than 0, so an overrun that writes zeros is still caught.
  std::fill(frame_.begin() + ScreenBytes, frame_.end(), GuardValue);
  previous_ = FrameBuffer;
  FrameBuffer = frame_.data();
  BuildTrigTables();
  ClipRight = ScreenWidth;
}

void FrameFixture::TearDown() {
  EXPECT_TRUE(GuardIntact()) << "a drawing call wrote past the end of the frame";
  FrameBuffer = previous_;
}

int FrameFixture::CountLit(int x0, int y0, int x1, int y1) const {
  // The area minus its pixels of colour 0: a 10 x 10 rectangle holding 97 zeros gives 3.
  return (x1 - x0 + 1) * (y1 - y0 + 1) - CountColour(0, x0, y0, x1, y1);
}

bool FrameFixture::GuardIntact() const {
  return std::all_of(frame_.begin() + ScreenBytes, frame_.end(),
                     [](uint8_t b) { return b == GuardValue; });
}
