// Great-circle navigation: distance, initial bearing, cross-track error, the ETE and ETA
// texts, distance units and the angle wrap.
#pragma once

#include <cstdint>

// The active destination (set by the GOTO and route pages).
extern uint8_t NavActive;
extern float TargetLat, TargetLon;     // degrees
extern float LegStartLat, LegStartLon; // the position when the destination or leg was set
extern char TargetName[7];             // the destination's short name
extern uint8_t RouteActive;            // a route is being flown

// Power-on ends any GOTO and any active route.
void PowerOnNavigationMaths();

// Results, updated once per pass while navigating.
extern int16_t TargetBearing;   // initial great-circle bearing, whole degrees true
extern int16_t TargetCourse;    // TargetBearing minus the variation, 0..359
extern uint32_t TargetDistance; // km, truncated
extern float CrossTrackNm;      // nautical miles
extern int32_t CrossTrack;      // 0.1 nautical mile, truncated
extern uint32_t EteSeconds;     // estimated time en route (0 when unknown)

// Program start: no destination, no route, every result 0.
void ResetNavigationMaths();

// Size of the buffers FormatEte and FormatEta write.
constexpr int TimeTextSize = 8;

long double ComputeGreatCircleKm(float lat1, float lon1, float lat2, float lon2);
// Whole degrees 0..359 from point 1 to point 2; 1 when any coordinate is exactly 0.
uint16_t ComputeInitialBearing(float lat1, float lon1, float lat2, float lon2);
// The pass's navigation step while NavActive is 1: bearing, course, then TargetDistance,
// CrossTrackNm and CrossTrack from the present position.
void UpdateActiveNavigation();
void FormatEte(char* out); // out: at least TimeTextSize characters
void FormatEta(char* out);
// km in the distance unit of SpeedUnit (statute miles, km, nautical miles).
uint32_t ConvertDistanceKm(uint32_t km);
// v + hi when v < lo, then minus hi when above hi, each at most once.
int32_t WrapValue(int32_t v, int32_t lo, int32_t hi);
