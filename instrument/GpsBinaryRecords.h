// The binary GPS records (laid out as the payloads of the u-blox NAV-POSLLH and
// NAV-VELNED messages, little-endian) and their decoders. The host's GPS controls write
// the records and call the decoders.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct TGpsPositionMessage {
  uint32_t TimeOfWeek;         // not used
  int32_t Longitude;           // 1e-7 degree
  int32_t Latitude;            // 1e-7 degree
  int32_t HeightEllipsoid;     // mm, not used
  int32_t HeightMsl;           // mm above mean sea level
  uint32_t HorizontalAccuracy; // mm
  uint32_t VerticalAccuracy;   // mm
};

struct TGpsVelocityMessage {
  uint32_t TimeOfWeek;      // not used
  int32_t VelocityNorth;    // cm/s, not used
  int32_t VelocityDown;     // cm/s, positive down
  int32_t VelocityEast;     // cm/s, not used
  uint32_t Speed;           // 3-D speed, cm/s, not used
  uint32_t GroundSpeed;     // cm/s
  int32_t Heading;          // course, 1e-5 degree
  uint32_t SpeedAccuracy;   // not used
  uint32_t HeadingAccuracy; // not used
};
#pragma pack(pop)

static_assert(sizeof(TGpsPositionMessage) == 28);
static_assert(offsetof(TGpsPositionMessage, Longitude) == 4);
static_assert(offsetof(TGpsPositionMessage, Latitude) == 8);
static_assert(offsetof(TGpsPositionMessage, HeightEllipsoid) == 12);
static_assert(offsetof(TGpsPositionMessage, HeightMsl) == 16);
static_assert(offsetof(TGpsPositionMessage, HorizontalAccuracy) == 20);
static_assert(offsetof(TGpsPositionMessage, VerticalAccuracy) == 24);
static_assert(sizeof(TGpsVelocityMessage) == 36);
static_assert(offsetof(TGpsVelocityMessage, VelocityNorth) == 4);
static_assert(offsetof(TGpsVelocityMessage, VelocityDown) == 8);
static_assert(offsetof(TGpsVelocityMessage, VelocityEast) == 12);
static_assert(offsetof(TGpsVelocityMessage, Speed) == 16);
static_assert(offsetof(TGpsVelocityMessage, GroundSpeed) == 20);
static_assert(offsetof(TGpsVelocityMessage, Heading) == 24);
static_assert(offsetof(TGpsVelocityMessage, SpeedAccuracy) == 28);
static_assert(offsetof(TGpsVelocityMessage, HeadingAccuracy) == 32);

extern TGpsPositionMessage GpsPositionMessage;
extern TGpsVelocityMessage GpsVelocityMessage;
// Program start: both records 0.
void ResetGpsBinaryRecords();

// Position, altitude and accuracies from GpsPositionMessage.
void DecodeBinaryPosition();
// Ground speed, course, the compass heading in GPS-track mode and the GPS flight path
// from GpsVelocityMessage.
void DecodeBinaryVelocity();
