// The shared looks of the confirmation pages (ZERO ASI, CLEAR DEVIATION, ERASE FLIGHT LOG,
// ZERO CURRENT SENSOR, ...) and of the MESSAGE pages beyond DONE (COMMUNICATION ERROR, the
// code message):
//
//   static const ConfirmPage zero = {"ASI SETUP", "ZERO ASI",
//       {"ARE YOU SURE YOU WANT TO", "ZERO THE ASI SENSOR"}, ZeroAsi, BackToAsiSetup};
//   void ShowZeroAsiPage() { RunConfirmPage(zero); }
//
// ListCursor is the choice: 0 NO (the page opens with it), 1 YES.
#pragma once

#include <cstdint>

struct ConfirmPage {
  const char* group = "";
  const char* title = "";
  const char* lines[3] = {}; // font 10, centred on x 260 at y 100, 120 and 140
  void (*onYes)() = nullptr; // the push on YES (the page sets ListCursor and the next page)
  void (*onNo)() = nullptr;  // the push on NO
};

// "NO" centred on (170, y) and "YES" on (310, y), font 10, the choice red (247).
void DrawConfirmChoice(uint16_t y = 200);
// One pass: the header, the question lines, QuestionIcon at (45, 95) and the choice (no
// soft-key bar); then 7 and 8 switch the choice, 6 runs onYes or onNo; every other key
// is cleared without effect.
void RunConfirmPage(const ConfirmPage& page);

// The MESSAGE page: header "MESSAGE", MessageIcon at (iconX, 115) and two lines in font 20
// centred on textX at y1 and y2, white.
void DrawMessagePage(uint16_t iconX, uint16_t textX, const char* line1, uint16_t y1,
                     const char* line2, uint16_t y2);
// Any key is consumed and PreviousPage runs from the next pass on (as on DONE).
void ReturnToPreviousOnAnyKey();
