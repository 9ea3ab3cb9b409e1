// The look the home pop-ups share: the dialog box, its three instruction lines, the digit
// fields of the entry pop-ups and the on/off captions.
#pragma once

#include <cstdint>

#include "display/PaletteColours.h"

constexpr uint8_t PopupBlack = ColourBlack, PopupWhite = ColourWhite, PopupRed = ColourRed,
                  PopupGrey = ColourLightGrey;

// A black box inside a white outline over the same corners.
void DrawPopupBox(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1);
// The entry pop-ups' box (150, 80)-(330, 190) unless given, and its three lines in font 8
// centred on x 240 at y 85, 105 and 125.
void DrawEntryPopupBox(const char* line1, const char* line2, const char* line3, uint16_t x0 = 150,
                       uint16_t x1 = 330);
// A digit field in font 16 at y 150: red while selected, else white.
void DrawPopupField(uint16_t x, const char* text, uint8_t align, bool selected);
// One digit of EntryDigits as a field.
void DrawPopupDigit(uint16_t x, uint8_t index, uint8_t align);

// "OFF" / "ON" by a 0/1 flag (anything else counts as 0).
const char* OffOnText(uint8_t flag);
// The caption of the key that switches a mode: "ON" while it is off, "OFF" while on.
const char* OnOffText(uint8_t mode);
