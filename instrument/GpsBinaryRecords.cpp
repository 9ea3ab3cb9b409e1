#include "instrument/GpsBinaryRecords.h"

#include <cmath>
#include <cstdint>

#include "display/Saturate.h"
#include "display/Trig.h"
#include "instrument/AirData.h"
#include "instrument/GpsState.h"
#include "instrument/MinMax.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"

TGpsPositionMessage GpsPositionMessage = {};
TGpsVelocityMessage GpsVelocityMessage = {};

void ResetGpsBinaryRecords() {
  GpsPositionMessage = {};
  GpsVelocityMessage = {};
}

namespace {

// The course in 1e-5 degree: the compass heading at a near standstill with a valid
// compass, else the record's heading (which also sets TrackTenths). In 64 bits: the
// heading times 100000 passes 32 bits beyond 21474 degrees.
int64_t TakeCourse() {
  if (Gps.GroundSpeedMph < 5 && CompassValid == 1) {
    Gps.Track = static_cast<int16_t>(Modulo360(TrueHeading));
    return int64_t{Gps.Track} * 100000;
  }
  const int32_t h = GpsVelocityMessage.Heading;
  // The tenths of a heading beyond 3276.7 degrees pass 16 bits: the track is taken from
  // them in 32 bits, and the 16-bit field holds them less whole turns (the same course).
  const int32_t tenths = h / 10000;
  Gps.TrackTenths =
      static_cast<int16_t>(tenths >= INT16_MIN && tenths <= INT16_MAX ? tenths : tenths % 3600);
  Gps.Track = static_cast<int16_t>(Modulo360(tenths / 10));
  return h;
}

void UpdateFlightPath(int64_t h) {
  if (GpsValid != 1 || Settings.AttitudeSource != 1) {
    GpsBank = GpsFlightPathAngle = GpsTurnRate = 0;
    return;
  }
  AhrsValid = 1;
  if (AirspeedMph <= 20) {
    GpsBank = GpsFlightPathAngle = GpsTurnRate = 0;
    return;
  }
  int64_t d = static_cast<int64_t>(h) - static_cast<int32_t>(GpsPreviousTrack);
  if (d > 1000000) d -= 36000000;
  if (d < -1000000) d += 36000000; // turns through north
  GpsPreviousTrack = static_cast<uint32_t>(h);
  const int64_t t = d / 2500;

  const int64_t bank = ((AirspeedMph / 8) * -t) / 3;
  GpsBank = static_cast<int32_t>(bank < -900 ? -900 : (bank > 900 ? 900 : bank));
  GpsTurnRateFilter = Saturate<int32_t>((3 * int64_t{GpsTurnRateFilter} + 4 * t) / 4);
  GpsTurnRate = GpsTurnRateFilter / 4;

  // A down velocity of 2^30 cm/s or more would overflow the doubling in 32 bits.
  const int32_t w =
      Gps.FixType == 3 ? Saturate<int32_t>(-2 * int64_t{Gps.VelocityDown}) : VerticalSpeedFpm;
  float u = static_cast<float>(AirspeedMph * 88);
  if (u < 6160) u = 6160;
  GpsFlightPathAngle = w == 0 ? 0 : static_cast<int32_t>(std::atan(w / u) * 572.9577951);
}

} // namespace

void DecodeBinaryPosition() {
  float longitude = static_cast<float>(GpsPositionMessage.Longitude * 1e-7);
  float latitude = static_cast<float>(GpsPositionMessage.Latitude * 1e-7);
  if (std::fabs(longitude) <= 180) Gps.Longitude = longitude;
  if (std::fabs(latitude) <= 90) Gps.Latitude = latitude;
  Gps.AltitudeM = GpsPositionMessage.HeightMsl / 1000;
  Gps.AltitudeFt = static_cast<int32_t>(Gps.AltitudeM * 3.28083989501);
  Gps.HorizontalAccuracy = static_cast<uint32_t>(GpsPositionMessage.HorizontalAccuracy * 0.001);
  Gps.VerticalAccuracy = static_cast<uint32_t>(GpsPositionMessage.VerticalAccuracy * 0.001);
}

void DecodeBinaryVelocity() {
  Gps.VelocityDown = GpsVelocityMessage.VelocityDown;
  double g = GpsVelocityMessage.GroundSpeed;
  Gps.GroundSpeedMph = Saturate<uint16_t>(g * 0.0223693629);
  switch (Settings.SpeedUnit) {
  case 1:
    Gps.GroundSpeed = Saturate<uint16_t>(g * 0.036);
    break;
  case 2:
    Gps.GroundSpeed = Saturate<uint16_t>(g * 0.0194384449);
    break;
  default:
    Gps.GroundSpeed = Gps.GroundSpeedMph;
    break;
  }
  RaiseMax(MinMax.MaxGroundSpeed, Gps.GroundSpeed);

  const int64_t h = TakeCourse();
  Gps.MagneticTrack = static_cast<int16_t>(Modulo360(Gps.Track - CurrentVariation()));
  if (Settings.CompassDisplay == 2) {
    MagneticHeading = Gps.MagneticTrack;
    TrueHeading = Gps.Track;
  }
  UpdateFlightPath(h);
}
