#include "instrument/GpsState.h"

#include "instrument/NavigationMaths.h"
#include "instrument/SettingsRecord.h"

TGpsData Gps = {};
uint8_t GpsValid = 0;
uint8_t GpsPresent = 0;
uint8_t GpsReceiverKind = 0;
uint8_t GpsStatusOk = 0;
float MagVariation = 0.0f;

int32_t GpsBank = 0;
int32_t GpsFlightPathAngle = 0;
int32_t GpsTurnRate = 0;
int32_t GpsTurnRateFilter = 0;
uint32_t GpsPreviousTrack = 0;

int32_t CurrentVariation() {
  if (GpsValid == 1 && Settings.VariationMode == 0) return static_cast<int32_t>(MagVariation);
  return Settings.ManualVariation;
}

int32_t WrapDegrees(int32_t v) {
  int32_t r = WrapValue(v, 0, 360);
  return r == 360 ? 0 : r;
}

void PowerOnGps() {
  Gps.SatellitesInView = 0;
  GpsValid = 0;
}
