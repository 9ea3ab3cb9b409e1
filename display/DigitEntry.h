// The digit-entry model shared by the digit pages (Hobbs time and code, the maintenance and
// airframe timers, the squawk pop-up) and, in its octal form, the VFR squawk and ICAO id:
//
//   static const uint16_t X[] = {210, 230, 250, 270};
//   static const DigitEntry code = {.count = 4, .x = X};      // centred, decimal
//   LoadEntryDigits(Settings.VfrSquawk, 0, 4, 8);              // on entry: clamped, octal
//   DrawEntryDigits(code);                                     // every pass
//   switch (HandleDigitEntryKey(code)) {                       // then the key
//   case DigitKey::Committed: Settings.HobbsCode = EntryDigitsValue(0, 4); ...
//
// ListCursor is the digit under the cursor (0 the leftmost). Values are held as the decimal
// number their digits spell, in both bases (the squawk 1200 is the code 1-2-0-0).
#pragma once

#include <cstdint>

extern uint8_t EntryDigits[8]; // index 0 the leftmost digit
// Program start: every digit 0.
void ResetDigitEntry();

struct DigitEntry {
  uint8_t count = 4;           // digits in use, 1..8
  uint8_t base = 10;           // 10, or 8 for the octal pages
  const uint16_t* x = nullptr; // x of each digit
  uint8_t align = 0;           // of each digit: 0 centred, 1 left-aligned
  uint16_t y = 160;
};

// The largest entry of `count` digits in `base`, spelled in decimal: 9999, 7777.
uint32_t LargestEntry(uint8_t count, uint8_t base = 10);
// EntryDigits[first..first+count-1] := the digits of min(value, LargestEntry), so a stored
// value too large for the page shows as its largest entry; in octal a digit 8 or 9 (from a
// recalled file) loads as 7.
void LoadEntryDigits(uint32_t value, uint8_t first, uint8_t count, uint8_t base = 10);
// The decimal number spelled by EntryDigits[first..first+count-1].
uint32_t EntryDigitsValue(uint8_t first, uint8_t count);
// One digit up (+1, the largest digit gives 0) or down (-1, 0 gives the largest).
void StepEntryDigit(uint8_t index, int8_t direction, uint8_t base = 10);

// Each digit with "%d" in font 20, red (247) under the cursor, else white.
void DrawEntryDigits(const DigitEntry& entry);

enum class DigitKey : uint8_t {
  None,      // no key, or 3, 4, 5 (cleared without effect)
  Changed,   // 7 / 8 stepped the digit under the cursor
  Moved,     // 6 moved the cursor one digit right
  Committed, // 6 on the last digit: the page's action
  Exit,      // 1: the page calls GoHome (and commits where its page says so)
  Back,      // 2: the page returns to its row
};
// Acts on PendingKey by the digit-entry model and clears it; the page does what the
// result asks (leaving, committing).
DigitKey HandleDigitEntryKey(const DigitEntry& entry);
