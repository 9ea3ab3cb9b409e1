// The digit-entry model: load with clamping, the digit ring, drawing and the keys.
#include "display/DigitEntry.h"

#include <cstdio>

#include "display/Page.h"
#include "display/PaletteColours.h"
#include "display/Text.h"

// One shared set of digits: only one digit page can be in use at a time, and each loads its own on
// entry.
uint8_t EntryDigits[8] = {};

void ResetDigitEntry() {
  for (uint8_t& digit : EntryDigits) digit = 0;
}

namespace {

// 8, taken from the array, so every index and count below is capped by it.
constexpr uint8_t MaxDigits = sizeof EntryDigits;

// Cuts a span to fit the array: first 6 with count 4 gives 2; first 8 or more gives 0.
uint8_t ClampCount(uint8_t first, uint8_t count) {
  if (first >= MaxDigits) return 0;
  return count > MaxDigits - first ? static_cast<uint8_t>(MaxDigits - first) : count;
}

// Any base other than 8 is treated as decimal.
uint8_t LargestDigit(uint8_t base) {
  return base == 8 ? 7 : 9;
}

} // namespace

uint32_t LargestEntry(uint8_t count, uint8_t base) {
  uint32_t largest = 0;
  // Count is capped at 8, so the largest result, 99999999, fits in 32 bits.
  for (uint8_t i = 0; i < count && i < MaxDigits; ++i) largest = largest * 10 + LargestDigit(base);
  return largest;
}

void LoadEntryDigits(uint32_t value, uint8_t first, uint8_t count, uint8_t base) {
  count = ClampCount(first, count);
  const uint32_t largest = LargestEntry(count, base);
  uint32_t v = value > largest ? largest : value;
  // Digits are written from the right. Octal, count 4, value 1290: it is below 7777, so the digits
  // 0, 9, 2, 1 are taken; 9 loads as 7, giving 1-2-7-0.
  for (int i = count - 1; i >= 0; --i) {
    const uint8_t digit = static_cast<uint8_t>(v % 10);
    EntryDigits[first + i] = digit > LargestDigit(base) ? LargestDigit(base) : digit;
    v /= 10;
  }
}

uint32_t EntryDigitsValue(uint8_t first, uint8_t count) {
  count = ClampCount(first, count);
  uint32_t value = 0;
  // The % 10 keeps a stray byte from adding more than one decimal digit.
  for (uint8_t i = 0; i < count; ++i) value = value * 10 + EntryDigits[first + i] % 10;
  return value;
}

void StepEntryDigit(uint8_t index, int8_t direction, uint8_t base) {
  if (index >= MaxDigits) return;
  const uint8_t top = LargestDigit(base);
  uint8_t& d = EntryDigits[index];
  if (direction > 0)
    d = d >= top ? 0 : static_cast<uint8_t>(d + 1);
  else
    d = (d == 0 || d > top) ? top : static_cast<uint8_t>(d - 1);
}

void DrawEntryDigits(const DigitEntry& entry) {
  const uint8_t count = ClampCount(0, entry.count);
  // With no x table nothing is drawn.
  if (!entry.x) return;
  char text[4];
  for (uint8_t i = 0; i < count; ++i) {
    // One digit and its NUL fit in the 4-byte buffer.
    snprintf(text, sizeof text, "%d", EntryDigits[i] % 10);
    DrawText(entry.x[i], entry.y, text, 20, entry.align, i == ListCursor ? ColourRed : ColourWhite);
  }
}

DigitKey HandleDigitEntryKey(const DigitEntry& entry) {
  const uint8_t key = TakeKey();
  const uint8_t count = ClampCount(0, entry.count);
  if (count == 0) return DigitKey::None;
  // A cursor left past the digits from another page is pulled onto the last digit before the key
  // acts.
  if (ListCursor >= count) ListCursor = static_cast<uint8_t>(count - 1);
  switch (key) {
  case KeySoft1:
    return DigitKey::Exit;
  case KeySoft2:
    return DigitKey::Back;
  case KeyPush:
    // On the last digit the cursor stays where it is; the page acts on Committed.
    if (ListCursor + 1 >= count) return DigitKey::Committed;
    ++ListCursor;
    return DigitKey::Moved;
  case KeyPlus:
  case KeyMinus:
    StepEntryDigit(ListCursor, key == KeyPlus ? 1 : -1, entry.base);
    return DigitKey::Changed;
  default:
    return DigitKey::None;
  }
}
