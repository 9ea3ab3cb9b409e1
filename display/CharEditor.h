// The character editor shared by the registration and call-sign pages and the text rows of
// the waypoint editor: one character at a time stepped through a ring of symbols.
//
//   DrawCharEditor(Settings.CallSign, 8);                          // every pass
//   switch (HandleCharEditorKey(Settings.CallSign, 8, CallSignRing)) {
//   case CharKey::Completed: OnSettingsChanged(); ListCursor = 2; ... // push on the last
//
// ListCursor is the character position (0 the leftmost). Texts are edited in place, byte
// by byte, so a char field of a packed record is safe. A byte outside the ring (from a
// recalled file) takes the ring's own rule for it; without one it steps to the nearest
// ring symbol in the step's direction, wrapping past the ends, so no step can put a NUL
// or a control byte into the text.
#pragma once

#include <cstdint>

// The symbols in ring order, NUL-terminated (the NUL is not a symbol), and how a byte
// outside them steps (+1 or -1); none: to the nearest symbol.
struct CharRing {
  const char* symbols;
  char (*stepOutside)(char c, int8_t direction) = nullptr;
};
// Space, "0".."9", "A".."Z". A byte outside: + gives the next code below "9" and "A"
// above it; - gives "Z" below "0" and the code before above it (codes as unsigned bytes).
extern const CharRing CallSignRing;
extern const CharRing PrintableRing; // 0x20 .. 0x7E in code order
// 0x20 .. 0x7E, "~" and the space joined; a byte outside steps by one code (8-bit).
extern const CharRing RegistrationRing;

// The character after (+1) or before (-1) c in the ring.
char StepRingChar(const CharRing& ring, char c, int8_t direction);
bool IsRingChar(const CharRing& ring, char c);

// Positions 0..length-1 of text: a space as a line from x 120 + 34i to 140 + 34i at y 200,
// any other byte "%c" in font 20 centred on x 130 + 34i at y 160; red (247) under the
// cursor, else white. A NUL shows as an empty position.
void DrawCharEditor(const char* text, uint8_t length);

enum class CharKey : uint8_t {
  None,      // no key, or 3, 4, 5 (cleared without effect)
  Changed,   // 7 / 8 stepped the character under the cursor
  Moved,     // 6 moved the cursor right
  Completed, // 6 on the last position
  Exit,      // 1
  Back,      // 2
};
// Acts on PendingKey and clears it; the page does what the result asks.
CharKey HandleCharEditorKey(char* text, uint8_t length, const CharRing& ring);
