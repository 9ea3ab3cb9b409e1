// The instrument display: a 480 x 272 buffer of palette indices, and its palette.
#pragma once

#include <cstdint>

constexpr int ScreenWidth = 480;
constexpr int ScreenHeight = 272;
constexpr int ScreenBytes = ScreenWidth * ScreenHeight; // 130560

// Pixel (x, y) at offset x + 480 y. Allocated by the host when its window is created.
extern uint8_t* FrameBuffer;
// Pictures are decoded here and copied whole into FrameBuffer.
extern uint8_t BackgroundBuffer[ScreenBytes];
// Program start: the background black. FrameBuffer stays where its owner pointed it.
void ResetFrameBuffer();
// 0x00RRGGBB for the pixel values 0 to 254; 255 has no colour.
extern const uint32_t Palette[255];
