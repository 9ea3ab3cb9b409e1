// The instrument's run-length picture format: a u16 width, a u16 height (little-endian),
// then units of a control byte n: n < 0x80 is followed by n literal pixel bytes, n >= 0x80
// by one pixel byte repeated n - 0x80 times. A row ends after the unit that fills it.
#pragma once

#include <cstdint>

struct CardFile;

// Decodes a picture file from the card into BackgroundBuffer at (x0, y0). A file that
// cannot be opened or has a header outside 1..480 x 1..272 decodes nothing; a short file
// decodes what it holds. Pixels outside the buffer are dropped.
void LoadImageToBackground(uint16_t x0, uint16_t y0, const char* path);
// Draws a built-in picture into FrameBuffer at (x0, y0), every pixel clipped to the display
// as PutPixel clips it (a run is written at once).
void DrawImage(uint16_t x0, uint16_t y0, const uint8_t* image);

// The file the decoder is reading: open only while LoadImageToBackground runs.
extern CardFile* ImageFile;

// Program start: no picture open, the decoder's header and block at 0.
void ResetImage();
