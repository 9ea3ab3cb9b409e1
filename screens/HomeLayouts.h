// The layout of each home screen: what the ring hands the screen's drawing and the message
// boxes over it. A screen reads the parts it draws; the others keep their zero values.
#pragma once

#include "screens/AlarmOverlay.h"
#include "screens/EfisDisplay.h"
#include "screens/VfrDisplay.h"

struct HomeLayout {
  EfisLayout flight{};         // the flight display
  VfrLayout vfr{};             // the round dials
  MessageBoxLayout messages{}; // the alarm and message boxes, on every screen
};

inline constexpr HomeLayout EfisScreenLayout = {.flight = EfisFullWidthLayout,
                                                .messages = RaisedMessageBoxes};
inline constexpr HomeLayout EfisEmsScreenLayout = {.flight = EfisSplitLayout,
                                                   .messages = RaisedMessageBoxes};
inline constexpr HomeLayout EfisHsiScreenLayout = {.flight = EfisSplitLayout,
                                                   .messages = RaisedMessageBoxes};
inline constexpr HomeLayout VfrScreenLayout = {.vfr = VfrFullLayout,
                                               .messages = RaisedMessageBoxes};
inline constexpr HomeLayout VfrEmsScreenLayout = {.vfr = VfrNarrowLayout,
                                                  .messages = RaisedMessageBoxes};
inline constexpr HomeLayout EmsScreenLayout = {.messages = CentredMessageBoxes};
inline constexpr HomeLayout VpxScreenLayout = {.messages = CentredMessageBoxes};
inline constexpr HomeLayout GpsScreenLayout = {.messages = CentredMessageBoxes};
inline constexpr HomeLayout InformationScreenLayout = {.messages = CentredMessageBoxes};
