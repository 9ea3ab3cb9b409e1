// Home screen 6: the power-distribution unit's supply values, the selected channel, the
// channel list, the unit's status and the labels of the keys that switch channels.
#pragma once

#include <cstdint>

extern const char VpxStatusTexts[17][14];
extern const char* const VpxEepromTexts[7];

void DrawVpxDisplay();
// The round state mark of a channel, 10 x 10 pixels from (x, y).
void DrawVpxChannelGlyph(uint16_t x, uint16_t y, uint8_t colour);
