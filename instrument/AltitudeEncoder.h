// The serial altitude encoder: the pressure altitude as a text sentence in one of six
// receiver protocols (chosen on ALTITUDE SETUP).
#pragma once

#include <cstdint>

constexpr int AltitudeSentenceSize = 52;
extern char AltitudeSentence[AltitudeSentenceSize]; // the last sentence built
// Program start: no sentence built.
void ResetAltitudeEncoder();

// Builds AltitudeSentence from the pressure altitude, or from the test altitude given (the
// encoder test page's, while that page is shown).
void BuildAltitudeSentence(const int32_t* testAltitude);
// The byte sum of a NUL-terminated text, modulo 256.
uint8_t SumChecksum8(const char* text);
