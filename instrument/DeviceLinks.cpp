// The state of the serial device links.
#include "instrument/DeviceLinks.h"

uint8_t AhrsUnitType = 0;
uint8_t AttitudeExceeded = 0;
uint8_t CoLinkOk = 0;
uint8_t TransponderMode = 0;
uint8_t TransponderIdentActive = 0;
uint8_t TransponderIdentRequest = 0;
uint8_t TransponderReply = 0;
uint8_t TransponderLinkOk = 0;

void PowerOnTransponder() {
  TransponderMode = 0;
  TransponderIdentActive = 0;
  TransponderIdentRequest = 0;
}
