// A card picture: decoded into the background at positions on, across and off the screen,
// then copied to the screen.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "display/Image.h"
#include "display/Primitives.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInstrument();
  WriteCardFile("PICTURE.YMF", data, size);
  static const uint16_t Positions[][2] = {{0, 0},   {240, 136}, {470, 260},    {479, 271},
                                          {480, 0}, {0, 272},   {65535, 65535}};
  for (const auto& p : Positions) {
    ClearBackground();
    LoadImageToBackground(p[0], p[1], "SDCARD\\PICTURE.YMF");
    CopyBackgroundToScreen();
  }
  return 0;
}
