// Home screen 6: the power-distribution unit's supply values, the selected channel, the
// channel list, the unit's status and the labels of the keys that switch channels.
#pragma once

#include <cstdint>

void DrawVpxDisplay();
// The screen's own keys on the home page: 2 and 3 switch the selected channel (flaps and
// trims by their commands), 4 resets its breaker, "+" and "-" select the next or previous
// present channel. Unit commands go out only while the unit reports and accepts them,
// never on the starter channel.
void PowerUnitScreenKeys(uint8_t key);
// The unit's mark, 2n + 3 pixels square from (x, y): two red wedges over a white triangle.
void DrawPowerUnitMark(uint16_t x, uint16_t y, uint16_t n);
// The round state mark of a channel, 10 x 10 pixels from (x, y).
void DrawVpxChannelGlyph(uint16_t x, uint16_t y, uint8_t colour);
