// The decoded GPS state: what the sentence parsers and the binary-record decoders fill
// and what the screens read.
#pragma once

#include <cstdint>

struct TSatellite {
  uint8_t Prn;       // 0 = empty slot
  uint8_t Elevation; // degrees 0..90
  int16_t Azimuth;   // degrees 0..359
  uint8_t Snr;       // dB
  uint8_t Spare;
};

struct TGpsData {
  float Latitude;          // degrees, north positive
  float Longitude;         // degrees, east positive
  uint16_t GroundSpeedMph; // ground speed, mph
  uint16_t GroundSpeed;    // ground speed in the SpeedUnit unit
  int16_t Track;           // course over ground, degrees true 0..359
  int16_t TrackTenths;     // course from the binary record, 0.1 degree
  int16_t MagneticTrack;   // Track minus the magnetic variation, 0..359
  int32_t AltitudeFt;      // above mean sea level
  int32_t AltitudeM;
  uint8_t FixType; // 1 no fix, 2 2D, 3 3D
  uint8_t SatellitesUsed;
  float Pdop, Hdop, Vdop;
  uint8_t SatellitesInView;
  uint8_t UsedPrns[16];        // PRNs used in the fix (GSA fills 12)
  uint32_t HorizontalAccuracy; // whole metres
  uint32_t VerticalAccuracy;   // whole metres
  int32_t VelocityDown;        // cm/s, positive down
  TSatellite Satellites[16];
};

extern TGpsData Gps;
extern uint8_t GpsValid;        // 1 = position valid (fix 2D or 3D)
extern uint8_t GpsPresent;      // 1 = GPS data present
extern uint8_t GpsReceiverKind; // 0 = NMEA receiver, else a receiver of the binary records
extern uint8_t GpsStatusOk;     // health of an internal receiver (nothing here sets it)
extern float MagVariation;      // automatic magnetic variation, degrees east (stays 0)

// GPS flight path, 0.1 degree (nothing here displays them).
extern int32_t GpsBank;
extern int32_t GpsFlightPathAngle;
extern int32_t GpsTurnRate;
extern int32_t GpsTurnRateFilter;
extern uint32_t GpsPreviousTrack; // 1e-5 degree

// The magnetic variation the tracks and courses use: the automatic one (whole degrees)
// while the position is valid and the variation mode is AUTO, else the manual setting.
// A recalled manual variation may be any 16-bit value: what it is applied to is reduced
// with Modulo360 (display/Trig.h), never by one correction of 360.
int32_t CurrentVariation();

// Power-on: no satellites, no valid position.
void PowerOnGps();
// Program start: no receiver, no data, every derived value 0.
void ResetGps();
