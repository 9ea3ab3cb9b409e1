// The state of the serial device links.
#include "instrument/DeviceLinks.h"

#include <cstdio>

uint8_t AhrsUnitType = 0;
uint8_t AttitudeExceeded = 0;
uint8_t CoLinkOk = 0;
uint8_t TransponderMode = 0;
uint8_t TransponderIdentActive = 0;
uint8_t TransponderIdentRequest = 0;
uint8_t TransponderReply = 0;
uint8_t TransponderLinkOk = 0;
uint8_t TransponderSendCountdown = 0;

// Each array holds exactly its dash text plus the terminator: 3 + 1, 4 + 1 and 6 + 1 bytes.
char CoModelText[4] = "---";
char CoVersionText[5] = "-.--";
char CoSerialText[7] = "------";

void PowerOnDeviceLinks() {
  snprintf(CoModelText, sizeof CoModelText, "---");
  snprintf(CoSerialText, sizeof CoSerialText, "------");
  snprintf(CoVersionText, sizeof CoVersionText, "-.--");
  TransponderMode = 0;
  TransponderIdentActive = 0;
  TransponderIdentRequest = 0;
}

void ResetDeviceLinks() {
  // The power-on part runs first; the flags it leaves alone (AHRS unit type, attitude exceeded, CO
  // link, transponder reply, link and countdown) are then cleared here.
  PowerOnDeviceLinks();
  AhrsUnitType = AttitudeExceeded = 0;
  CoLinkOk = 0;
  TransponderReply = TransponderLinkOk = TransponderSendCountdown = 0;
}
