#include "instrument/GpsState.h"

#include "display/Saturate.h"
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
  if (GpsValid == 1 && Settings.VariationMode == 0) return Saturate<int32_t>(MagVariation);
  return Settings.ManualVariation;
}

void PowerOnGps() {
  Gps.SatellitesInView = 0;
  GpsValid = 0;
}

void ResetGps() {
  Gps = {};
  GpsValid = GpsPresent = GpsReceiverKind = GpsStatusOk = 0;
  MagVariation = 0.0f;
  GpsBank = GpsFlightPathAngle = 0;
  GpsTurnRate = GpsTurnRateFilter = 0;
  GpsPreviousTrack = 0;
}
