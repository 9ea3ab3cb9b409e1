// The two engine-monitor compositions: the engine page (home screen 5) and the engine
// column at x 340..479 beside the flight displays of home screens 1 and 4.
#pragma once

#include <cstdint>

// Each draws its widgets in its own EngineArea, whichever screen shows it.
void DrawEmsDisplay();
// Draws over what the flight display left in x 340..479; never past x 479.
void DrawEmsColumn();

// The auxiliary channels shown, in channel order, into channels; returns how many (0..4).
// With NTC cylinder heads the CHT senders take AUX 1 and AUX 2: channel 2 is never shown
// and channel 3 only with one CHT channel.
uint8_t ShownAuxChannels(uint8_t channels[4]);
// The function of a channel, 0 (OFF) for a value outside 0..3.
uint8_t AuxFunction(uint8_t channel);

// A timer value in white, with a blinking red box while its timer stands at 0:00.
void DrawTimerValue(uint16_t x, uint16_t y, uint8_t align, const char* text, bool expired,
                    int32_t top, int32_t bottom);
