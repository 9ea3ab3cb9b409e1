// The display kit draws without allocating: every allocation of this test program is
// counted, and a run through the primitives, the furniture and the message pages adds none.
#include <gtest/gtest.h>

#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/Primitives.h"
#include "support/AllocationCounter.h"
#include "support/PageFixture.h"

namespace {

void Idle() {}

using KitAllocation = PageFixture;

TEST_F(KitAllocation, CounterSeesAllocations) {
  const long before = AllocationCount();
  int* volatile p = new int(1);
  delete p;
  EXPECT_GT(AllocationCount(), before);
}

TEST_F(KitAllocation, DrawingAllocatesNothing) {
  const long before = AllocationCount();
  ClipRight = 353;
  ClipLine(-10, -10, 600, 400);
  DrawLine(0, 0, 479, 271, 15);
  DrawThickLine(0, 271, 479, 0, 15);
  FillRect(10, 10, 100, 100, 9);
  FillRectChecker(20, 20, 80, 80, 7);
  DrawRect(5, 5, 200, 200, 8);
  DrawCircle(240, 136, 100, 15);
  DrawArc(240, 136, 90, -180, 180, 15);
  FillArcBand(240, 136, 10, 80, 0, 270, 252);
  FillArcBandMirrored(240, 136, 10, 80, 0, 270, 252);
  DrawPageHeader("GROUP", "TITLE");
  DrawSoftKeyBar(3);
  DrawLeftArrow(17);
  DrawRightArrow();
  DrawListItem(0, "LABEL ", "VALUE");
  DrawListScrollBar(2, 7);
  DrawMenuTileHighlight(5);
  DrawBottomBar("T", "A", "B", "C", "D", "E");
  PreviousPage = Idle;
  ShowMessageDonePage();
  ShowInsertCardPage();
  CopyBackgroundToScreen();
  ClearBackground();
  EXPECT_EQ(AllocationCount() - before, 0);
}

} // namespace
