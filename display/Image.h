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

// State of the file decoder: the header of the picture being decoded, the open file and
// its current 128-byte block (ImageBlockUsed bytes valid, ImageReadPtr the next one).
constexpr uint16_t ImageBlockSize = 128;
extern uint16_t ImageWidth;
extern uint16_t ImageHeight;
extern CardFile* ImageFile;
extern uint8_t ImageBlock[ImageBlockSize];
extern uint16_t ImageReadPtr;
extern uint16_t ImageBlockUsed;

// The file decoder's steps: read the next block of the stream (false at the end of the
// file); write one pixel of BackgroundBuffer, dropped outside 480 x 272.
bool RefillImageBlock();
void PutBackgroundPixel(uint32_t x, uint32_t y, uint8_t value);

// Program start: no picture open, the decoder's header and block at 0.
void ResetImage();
