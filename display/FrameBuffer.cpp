// The display buffers. FrameBuffer belongs to the host, which points it at its frame
// when its window is created; until then every drawing call drops its writes.
#include "display/FrameBuffer.h"

#include <cstring>

uint8_t* FrameBuffer = nullptr;
uint8_t BackgroundBuffer[ScreenBytes];

void ResetFrameBuffer() {
  std::memset(BackgroundBuffer, 0, sizeof BackgroundBuffer);
}
