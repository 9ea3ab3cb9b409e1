// The four NMEA sentence slots the serial framer fills, and their parsers.
//
// A slot holds a sentence body without "$", checksum and CR LF, starting with the talker
// and type ("GPRMC,"): the first field starts at index 6. The framer fills a slot only
// while its flag is 0 and then sets it; the firmware loop runs the parser of each full
// slot once and clears the flag.
#pragma once

#include <cstdint>

constexpr int NmeaSlotSize = 201; // a body of up to 200 characters and its NUL

extern char RmcSlot[NmeaSlotSize];
extern char GgaSlot[NmeaSlotSize];
extern char GsaSlot[NmeaSlotSize];
extern char GsvSlot[NmeaSlotSize];
extern uint8_t RmcReady, GgaReady, GsaReady, GsvReady;
// Program start: every slot empty, none ready.
void ResetNmeaSentences();

// Position, speed, track and (with the GPS as the clock source) date and time.
void ParseRmc();
// Satellites used and altitude.
void ParseGga();
// Fix type, PRNs used and the dilutions of precision.
void ParseGsa();
// Satellites in view, four per message.
void ParseGsv();

// ddmm.mmmm (dddmm.mmmm), sign already applied, in degrees.
float NmeaToDegrees(float v);
// The decimal integer of a leading number (as atoi; saturating instead of overflowing).
int32_t ParseInt(const char* text);
// Hexadecimal digits of either case after blanks and tabs, up to the first other character.
int16_t ParseHex(const char* text);
