// Pop-ups from power-on through the headless driver. A script mixes driver lines with
// actions that run between passes, where the driver would read its next line: a setting
// changed as a setup page would change it, or a check of the frame just presented.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "composition/HomePage.h"
#include "composition/ResetFirmware.h"
#include "display/FrameBuffer.h"
#include "display/Page.h"
#include "instrument/StoreHooks.h"
#include "screens/AlarmOverlay.h"
#include "support/ScriptRunner.h"

class PopupScript : public ScriptTest {
public:
  PopupScript() { ResetFirmware(); }

  // After power-on past the start-up screens: `before` (settings as a setup page would
  // leave them) runs first, then the steps.
  PopupScript& Start(std::function<void()> before = nullptr) {
    feed_ = std::make_unique<ScriptFeed>();
    feed_->Add(script::QuietPowerOn());
    Then([before] {
      if (before) before();
      ClearStoreHookCalls();
    });
    return Frames(1);
  }
  PopupScript& Line(const std::string& text) {
    Feed().Add(text + "\n");
    return *this;
  }
  // A key, and the passes until the page has handled it and drawn its result.
  PopupScript& Key(int key) { return Line("key " + std::to_string(key)).Frames(2); }
  PopupScript& Keys(std::initializer_list<int> keys) {
    for (int key : keys) Key(key);
    return *this;
  }
  PopupScript& Frames(int n) { return Line("frames " + std::to_string(n)); }
  PopupScript& Ticks(int n) { return Line("tick " + std::to_string(n)); }
  PopupScript& Then(std::function<void()> action) {
    Feed().Then(std::move(action));
    return *this;
  }
  // Runs the script to its end (the driver then switches the instrument off).
  std::string Run() {
    const std::string printed = runner.Run(Feed());
    feed_.reset();
    return printed;
  }

private:
  ScriptFeed& Feed() {
    if (!feed_) feed_ = std::make_unique<ScriptFeed>();
    return *feed_;
  }

  std::unique_ptr<ScriptFeed> feed_;
};
