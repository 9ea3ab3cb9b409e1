// A zeroed frame and fresh page state for one test of a page.
#pragma once

#include "support/FrameFixture.h"

#include "composition/HomePage.h"
#include "display/Page.h"

class PageFixture : public FrameFixture {
protected:
  void SetUp() override {
    FrameFixture::SetUp();
    ResetPageState();
    ConnectPages();
  }
  void TearDown() override {
    ResetPageState();
    FrameFixture::TearDown();
  }

  // A key as the host delivers it: taken only while no other key waits.
  static void Press(uint8_t key) {
    if (PendingKey == 0) PendingKey = key;
  }
  // One pass of the firmware loop's page call.
  static void RunPass() { CurrentPage(); }
};
