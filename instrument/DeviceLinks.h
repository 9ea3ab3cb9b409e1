// The state of the serial device links that no peer feeds in this simulator: the AHRS
// unit, the CO monitor and the transponder. The screens draw from it; the pop-ups and
// setup pages set the transponder mode and the ident request.
#pragma once

#include <cstdint>

extern uint8_t AhrsUnitType;
extern uint8_t AttitudeExceeded; // only ever cleared (REALIGN AHRS)
extern uint8_t CoLinkOk;
extern uint8_t TransponderMode; // 0..4: OFF, STBY, GND, ON, ALT
extern uint8_t TransponderIdentActive;
extern uint8_t TransponderIdentRequest;
extern uint8_t TransponderReply;
extern uint8_t TransponderLinkOk;
extern uint8_t TransponderSendCountdown; // set to 20 after each squawk, mode or IDENT change

// The CO monitor's identification, as its link would report it.
extern char CoModelText[4];
extern char CoVersionText[5];
extern char CoSerialText[7];

// Power-on: the CO monitor's texts as dashes, the transponder off with no ident.
void PowerOnDeviceLinks();
// Program start: the same texts, every link and flag at 0.
void ResetDeviceLinks();
