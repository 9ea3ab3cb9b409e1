#include "instrument/NmeaSentences.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "display/Saturate.h"
#include "display/Trig.h"
#include "instrument/GpsState.h"
#include "instrument/InstrumentClock.h"
#include "instrument/MinMax.h"
#include "instrument/SettingsRecord.h"

char RmcSlot[NmeaSlotSize] = {};
char GgaSlot[NmeaSlotSize] = {};
char GsaSlot[NmeaSlotSize] = {};
char GsvSlot[NmeaSlotSize] = {};
uint8_t RmcReady = 0, GgaReady = 0, GsaReady = 0, GsvReady = 0;

void ResetNmeaSentences() {
  for (char* slot : {RmcSlot, GgaSlot, GsaSlot, GsvSlot}) std::memset(slot, 0, NmeaSlotSize);
  RmcReady = GgaReady = GsaReady = GsvReady = 0;
}

namespace {

// A sentence taken out of its slot, walked field by field. Everything past the end of
// the sentence reads as empty: a slot keeps the bytes of older, longer sentences after
// the terminator, and none of them may be taken for a field of this one.
class SentenceFields {
public:
  explicit SentenceFields(const char* slot) {
    std::memcpy(text_, slot, NmeaSlotSize);
    text_[NmeaSlotSize] = '\0';
    length_ = std::strlen(text_);
    next_ = length_ < FirstField ? length_ : FirstField;
  }

  // The character at index i, or NUL past the end.
  char At(size_t i) const { return i < length_ ? text_[i] : '\0'; }

  // The next field (running up to its comma or the end of the sentence).
  const char* Next() {
    const char* field = text_ + next_;
    const char* comma = std::strchr(field, ',');
    next_ = comma ? static_cast<size_t>(comma - text_) + 1 : length_;
    return field;
  }

  void Skip(int count) {
    for (int i = 0; i < count; ++i) Next();
  }

private:
  static constexpr size_t FirstField = 6;
  char text_[NmeaSlotSize + 1];
  size_t length_;
  size_t next_;
};

bool IsFieldEnd(char c) {
  return c == ',' || c == '\0';
}

bool ReadTwoDigits(const char* p, uint8_t& out) {
  if (!std::isdigit(static_cast<unsigned char>(p[0])) ||
      !std::isdigit(static_cast<unsigned char>(p[1])))
    return false;
  out = static_cast<uint8_t>((p[0] - '0') * 10 + (p[1] - '0'));
  return true;
}

// hhmmss, optionally followed by decimals.
bool ReadTime(const char* field, TClockRecord& clock) {
  if (!ReadTwoDigits(field, clock.Hour) || !ReadTwoDigits(field + 2, clock.Minute) ||
      !ReadTwoDigits(field + 4, clock.Second))
    return false;
  if (!IsFieldEnd(field[6]) && field[6] != '.') return false;
  return clock.Hour < 24 && clock.Minute < 60 && clock.Second < 60;
}

// ddmmyy of the years 2000 to 2099.
bool ReadDate(const char* field, TClockRecord& clock) {
  uint8_t yy = 0;
  if (!ReadTwoDigits(field, clock.Day) || !ReadTwoDigits(field + 2, clock.Month) ||
      !ReadTwoDigits(field + 4, yy) || !IsFieldEnd(field[6]))
    return false;
  clock.Year = static_cast<uint16_t>(2000 + yy);
  return clock.Day >= 1 && clock.Day <= DaysInMonth(clock.Month, clock.Year);
}

// A decimal number field as a float; false when it is not finite or beyond float range.
bool ReadFloat(const char* field, float& out) {
  double v = std::atof(field);
  if (!std::isfinite(v) || std::fabs(v) > 3.0e38) return false;
  out = static_cast<float>(v);
  return true;
}

// A ddmm.mmmm coordinate with its hemisphere letter; false when it is not a position.
bool ReadCoordinate(const char* field, const char* hemisphere, char negative, float limit,
                    float& degrees) {
  float v = 0;
  if (!ReadFloat(field, v) || v < 0 || v > limit * 100 + 60) return false;
  if (v - 100 * std::trunc(v / 100) >= 60) return false; // minutes of 60 or more
  if (hemisphere[0] == negative) v = -v;
  degrees = NmeaToDegrees(v);
  return std::fabs(degrees) <= limit;
}

void SetGroundSpeed(float knots) {
  Gps.GroundSpeedMph = static_cast<uint16_t>(knots * 1.15077945);
  switch (Settings.SpeedUnit) {
  case 1:
    Gps.GroundSpeed = static_cast<uint16_t>(knots * 1.852);
    break;
  case 2:
    Gps.GroundSpeed = static_cast<uint16_t>(knots);
    break;
  default:
    Gps.GroundSpeed = Gps.GroundSpeedMph;
    break;
  }
  RaiseMax(MinMax.MaxGroundSpeed, Gps.GroundSpeed);
}

void SetClocksFromSentence(const TClockRecord& utc) {
  InstrumentClock = utc;
  InstrumentClock.Year = static_cast<uint16_t>(utc.Year - 1900);
  UtcSeconds = ClockToSeconds(&InstrumentClock);
  InstrumentClock.Year = utc.Year;
  SecondsToClock(UtcSeconds + 60 * static_cast<int32_t>(Settings.UtcOffset), &LocalClock);
  LocalClock.Year = static_cast<uint16_t>(LocalClock.Year + 1900);
}

} // namespace

void ParseRmc() {
  SentenceFields s(RmcSlot);
  if (IsFieldEnd(s.At(6)) || IsFieldEnd(s.At(7))) return; // no time: nothing is taken
  const char* time = s.Next();
  s.Skip(1); // the status is not examined: a "V" sentence counts like an "A" one
  const char* latitude = s.Next();
  const char* north = s.Next();
  const char* longitude = s.Next();
  const char* east = s.Next();
  const char* speed = s.Next();
  const char* track = s.Next();
  const char* date = s.Next();

  float degrees = 0;
  if (ReadCoordinate(latitude, north, 'S', 90, degrees)) Gps.Latitude = degrees;
  if (ReadCoordinate(longitude, east, 'W', 180, degrees)) Gps.Longitude = degrees;

  // The km/h figure is the largest of the three and must fit the 16-bit speed.
  float knots = 0;
  if (ReadFloat(speed, knots) && knots >= 0 && knots * 1.852 < 65536) SetGroundSpeed(knots);

  float course = 0;
  if (ReadFloat(track, course) && course >= 0 && course <= 360)
    Gps.Track = static_cast<int16_t>(Modulo360(static_cast<int32_t>(course)));
  Gps.MagneticTrack = static_cast<int16_t>(Modulo360(Gps.Track - CurrentVariation()));

  // The clock takes a sentence's time only with a whole, valid date and time.
  TClockRecord utc = {};
  if (Settings.RtcSource == 1 && ReadTime(time, utc) && ReadDate(date, utc))
    SetClocksFromSentence(utc);
}

void ParseGga() {
  SentenceFields s(GgaSlot);
  if (IsFieldEnd(s.At(6)) || IsFieldEnd(s.At(7))) return;
  s.Skip(6); // time, position, fix quality
  const char* used = s.Next();
  s.Skip(1); // HDOP (GSA gives it)
  const char* altitude = s.Next();

  float count = 0;
  if (ReadFloat(used, count) && count >= 0 && count < 256)
    Gps.SatellitesUsed = static_cast<uint8_t>(count);
  float metres = 0;
  if (ReadFloat(altitude, metres) && std::fabs(metres * 3.28083989501) < 2147483647.0) {
    Gps.AltitudeM = static_cast<int32_t>(metres);
    Gps.AltitudeFt = static_cast<int32_t>(metres * 3.28083989501);
  }
}

void ParseGsa() {
  SentenceFields s(GsaSlot);
  s.Skip(1); // selection mode
  char fix = s.Next()[0];
  // A fix type other than 1, 2 or 3 (an empty field) counts as no fix.
  Gps.FixType = (fix >= '1' && fix <= '3') ? static_cast<uint8_t>(fix - '0') : 1;
  GpsValid = Gps.FixType > 1 ? 1 : 0;
  std::memset(Gps.UsedPrns, 0, sizeof Gps.UsedPrns);
  for (int i = 0; i < 12; ++i) {
    int32_t prn = ParseInt(s.Next());
    Gps.UsedPrns[i] = (prn >= 0 && prn <= 255) ? static_cast<uint8_t>(prn) : 0;
  }
  float dop = 0;
  if (ReadFloat(s.Next(), dop)) Gps.Pdop = dop;
  if (ReadFloat(s.Next(), dop)) Gps.Hdop = dop;
  if (ReadFloat(s.Next(), dop)) Gps.Vdop = dop;
}

void ParseGsv() {
  SentenceFields s(GsvSlot);
  s.Skip(1); // number of messages
  int32_t n = ParseInt(s.Next());
  if (n < 1 || n > 9) return; // not a message of a GSV group
  Gps.SatellitesInView = Saturate<uint8_t>(ParseInt(s.Next()));
  for (int i = Gps.SatellitesInView; i < 16; ++i) Gps.Satellites[i] = TSatellite{};

  int first = 4 * (n - 1);
  int count = Gps.SatellitesInView < 4 * n ? Gps.SatellitesInView - first : 4;
  for (int i = 0; i < count; ++i) {
    int32_t prn = ParseInt(s.Next());
    int32_t elevation = ParseInt(s.Next());
    int32_t azimuth = ParseInt(s.Next());
    int32_t snr = ParseInt(s.Next());
    int entry = first + i;
    if (entry >= 16) break;
    TSatellite& sat = Gps.Satellites[entry];
    sat.Prn = Saturate<uint8_t>(prn);
    sat.Elevation = Saturate<uint8_t>(elevation);
    sat.Azimuth = Saturate<int16_t>(azimuth);
    sat.Snr = Saturate<uint8_t>(snr);
  }
}

float NmeaToDegrees(float v) {
  float d = std::trunc(static_cast<float>(v * 0.01));
  return d + (v - 100 * d) * (1.0f / 60);
}

int32_t ParseInt(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  int64_t v = 0;
  while (std::isdigit(static_cast<unsigned char>(*text))) {
    if (v <= INT32_MAX) v = v * 10 + (*text - '0');
    ++text;
  }
  return Saturate<int32_t>(negative ? -v : v);
}

int16_t ParseHex(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  uint16_t v = 0;
  for (;; ++text) {
    char c = *text;
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      break;
    v = static_cast<uint16_t>(v * 16 + digit);
  }
  return static_cast<int16_t>(v);
}
