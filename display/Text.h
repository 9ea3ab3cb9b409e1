// Text drawing in the instrument's bitmap fonts (tables in display/Fonts.h).
//
// Texts are NUL-terminated byte strings. Only set glyph pixels are written, clipped to the
// display as PutPixel clips, so the background shows through.
#pragma once

#include <cstddef>
#include <cstdint>

// The horizontal extent of the last text drawn by DrawText: where it began after
// alignment, and the x after its last glyph.
extern uint16_t TextLeftX;
extern uint16_t TextEndX;
// Program start: both extents at 0.
void ResetText();

// Proportional fonts, size 8, 9, 10, 12, 16 or 20; y is the top row of the glyph cells.
// align 1 starts the text at x, 2 ends it at x, 0 and any other value centre it on x.
// Each glyph advances by its width plus one. Returns TextEndX.
uint16_t DrawText(uint16_t x, uint16_t y, const char* text, uint8_t size, uint8_t align,
                  uint8_t colour);

// Fixed-cell fonts, size 10 (8 x 16), 12 (10 x 16), 20 (16 x 24) or 30 (23 x 32), with the
// top-left corner at (x, y); each cell advances by its column count, without a gap.
void DrawFixedText(uint16_t x, uint16_t y, const char* text, uint8_t size, uint8_t colour);
// As DrawFixedText, writing only pixels with xmin <= x <= xmax and ymin <= y <= ymax.
void DrawFixedTextClipped(uint16_t x, uint16_t y, const char* text, uint8_t size, uint8_t colour,
                          uint16_t xmin, uint16_t xmax, uint16_t ymin, uint16_t ymax);

// Size 9 in colour 15 centred on xcentre, writing only where 70 <= x <= xlimit - 20; the
// heading tape's scale labels. Leaves TextLeftX and TextEndX alone.
void DrawTapeLabel(uint16_t xcentre, uint16_t y, const char* text, uint16_t xlimit);
// The 16 x 24 cells in colour 15, writing only rows 136 - halfband to 136 + halfband.
void DrawDigits24InBand(uint16_t x, uint16_t y, const char* text, uint8_t halfband);
// The 10 x 16 cells, writing only rows ymin to ymax.
void DrawDigits16ClipRows(uint16_t x, uint16_t y, const char* text, uint8_t colour, uint16_t ymin,
                          uint16_t ymax);

// Copies a fixed-size text field of a record (a registration, a name) into out for drawing:
// at most fieldSize bytes and at most outSize - 1, up to the field's first NUL, and always
// NUL-terminates out (outSize 0 writes nothing). Returns the number of characters copied.
size_t CopyFixedText(char* out, size_t outSize, const char* field, size_t fieldSize);

// "a" to "z" become "A" to "Z"; every other byte is returned unchanged.
char ToUpperChar(char c);
