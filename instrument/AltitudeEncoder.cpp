#include "instrument/AltitudeEncoder.h"

#include <cstdio>
#include <cstring>

#include "instrument/AirData.h"
#include "instrument/SettingsRecord.h"

char AltitudeSentence[AltitudeSentenceSize] = {};

void ResetAltitudeEncoder() {
  std::memset(AltitudeSentence, 0, sizeof AltitudeSentence);
}

namespace {

constexpr int32_t ResolutionFeet[4] = {1, 10, 25, 100};
constexpr long PressureField = 1013250 / 1000;
constexpr int ExtraField = 0;

// The altitude to the nearest step of the resolution, halves away from zero. Formed in
// 64 bits so that no altitude overflows on the way.
long RoundedAltitude(int32_t feet) {
  const uint8_t r = Settings.AltitudeSerialResolution;
  const int64_t step = ResolutionFeet[r < 4 ? r : 0];
  const int64_t half = step / 2;
  const int64_t a = feet > 0 ? (feet + half) / step * step : (feet - half) / step * step;
  return static_cast<long>(a);
}

// t followed by its checksum in hexadecimal and CR.
void AppendChecksum(char* text, size_t size) {
  const size_t used = strlen(text);
  snprintf(text + used, size - used, "%02X\r", static_cast<unsigned>(SumChecksum8(text)));
}

} // namespace

uint8_t SumChecksum8(const char* text) {
  uint32_t sum = 0;
  for (const char* p = text; *p; ++p) sum += static_cast<uint8_t>(*p);
  return static_cast<uint8_t>(sum & 0xFF);
}

void BuildAltitudeSentence(const int32_t* testAltitude) {
  const long a =
      testAltitude ? static_cast<long>(*testAltitude) : RoundedAltitude(PressureAltitudeFt);
  const long b =
      testAltitude ? static_cast<long>(*testAltitude) : static_cast<long>(BaroAltitudeFt);
  char s[AltitudeSentenceSize];
  switch (Settings.AltitudeSerialProtocol) {
  case 1:
    snprintf(s, sizeof s, "$KVD%+06ldT+25", a);
    AppendChecksum(s, sizeof s);
    break;
  case 2:
  case 3:
    snprintf(s, sizeof s, "ALT %05ld\r", a);
    break;
  case 4: {
    snprintf(s, sizeof s, "ALT%+06ldC%+06ldL%04ld", a, b, PressureField);
    const size_t used = strlen(s);
    snprintf(s + used, sizeof s - used, "%+05dX", ExtraField);
    AppendChecksum(s, sizeof s);
    break;
  }
  case 5:
    snprintf(s, sizeof s,
             "\x02"
             "a=%05ld\x03",
             a);
    break;
  default: // GARMIN AT, also for a protocol number a recalled file left out of range
    snprintf(s, sizeof s, "#AL %+06ldT+25", a);
    AppendChecksum(s, sizeof s);
    break;
  }
  memcpy(AltitudeSentence, s, sizeof AltitudeSentence);
}
