// Drawing primitives: pixels, lines, clipping, rectangles, circles and arcs.
#pragma once

#include <cstdint>

#include "display/FrameBuffer.h"

// Exclusive right bound of ClipLine, and the end points it leaves.
extern int16_t ClipRight;
extern int16_t ClippedX0, ClippedY0, ClippedX1, ClippedY1;
// Program start: the clip bound at the display's right edge, the end points at 0.
void ResetPrimitives();

int32_t AbsInt(int32_t v);
// Inline: shaped drawing and single pixels of pages go through it thousands of times a pass.
inline void PutPixel(uint16_t x, uint16_t y, uint8_t colour) {
  if (FrameBuffer != nullptr && x < ScreenWidth && y < ScreenHeight)
    FrameBuffer[x + ScreenWidth * y] = colour;
}
void DrawLine(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint8_t colour);
void DrawThickLine(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint8_t colour);
void DrawHLine(uint16_t x0, uint16_t x1, uint16_t y, uint8_t colour);
void DrawVLine(uint16_t y0, uint16_t y1, uint16_t x, uint8_t colour);
uint8_t ComputeOutCode(int16_t x, int16_t y);
uint8_t ClipLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
void DrawRect(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint8_t colour);
void FillRect(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint8_t colour);
void FillRectChecker(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, uint8_t colour);
void DrawCircle(uint16_t cx, uint16_t cy, uint16_t r, uint8_t colour);
void DrawArc(uint16_t cx, uint16_t cy, uint16_t r, int16_t a0, int16_t a1, uint8_t colour);
void FillArcBand(uint16_t cx, uint16_t cy, uint16_t width, uint16_t r, int16_t a0, int16_t a1,
                 uint8_t colour);
void FillArcBandMirrored(uint16_t cx, uint16_t cy, uint16_t width, uint16_t r, int16_t a0,
                         int16_t a1, uint8_t colour);
void FillScreen(uint8_t colour);
void ClearScreen();
void CopyBackgroundToScreen();
void ClearBackground();
