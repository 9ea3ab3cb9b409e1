// The GPS path: one second of a receiver's output framed and parsed, and home screen 7
// drawn with a 3D fix.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "composition/ResetFirmware.h"
#include "display/FrameBuffer.h"
#include "display/Trig.h"
#include "host/NmeaFramer.h"
#include "instrument/GpsState.h"
#include "instrument/InstrumentClock.h"
#include "instrument/NmeaSentences.h"
#include "instrument/SettingsRecord.h"
#include "screens/GpsInfoScreen.h"

namespace {

// RMC, GGA, GSA and a GSV group of three, as a receiver sends them each second.
const std::string Burst =
    "$GPRMC,083559.00,A,4717.11437,N,00833.91522,E,0.004,77.52,091202,,,A*57\r\n"
    "$GPGGA,092725.00,4717.11399,N,00833.91590,E,1,08,1.01,499.6,M,48.0,M,,*5B\r\n"
    "$GPGSA,A,3,23,29,07,08,09,18,26,28,,,,,1.94,1.18,1.54*0D\r\n"
    "$GPGSV,3,1,10,23,38,230,44,29,71,156,47,07,29,116,41,08,09,081,36*7F\r\n"
    "$GPGSV,3,2,10,10,07,189,,05,05,220,,09,34,274,42,18,25,309,44*72\r\n"
    "$GPGSV,3,3,10,26,82,187,47,28,43,056,46*77\r\n";

// Frames the burst and runs each parser as the loop does, releasing its slot.
void FrameAndParse() {
  FrameNmeaBytes(reinterpret_cast<const uint8_t*>(Burst.data()), Burst.size());
  struct Slot {
    uint8_t& ready;
    void (*parse)();
  } slots[] = {
      {RmcReady, ParseRmc}, {GgaReady, ParseGga}, {GsaReady, ParseGsa}, {GsvReady, ParseGsv}};
  for (Slot& s : slots)
    if (s.ready) {
      s.parse();
      s.ready = 0;
    }
}

void BM_FrameAndParseOneSecond(benchmark::State& state) {
  ResetFirmware();
  PowerOnSettingsRecord();
  for (auto _ : state) {
    FrameAndParse();
    benchmark::DoNotOptimize(Gps);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Burst.size()));
}
BENCHMARK(BM_FrameAndParseOneSecond);

void BM_DrawGpsDisplay(benchmark::State& state) {
  std::vector<uint8_t> frame(ScreenBytes);
  uint8_t* previous = FrameBuffer;
  ResetFirmware();
  FrameBuffer = frame.data();
  PowerOnSettingsRecord();
  PowerOnTrig();
  InstrumentClock = TClockRecord{59, 35, 8, 9, 12, 2002};
  GpsPresent = 1;
  FrameAndParse(); // a 3D fix: sun times, and the first GSV message's satellites
  for (auto _ : state) {
    DrawGpsDisplay();
    benchmark::DoNotOptimize(frame.data());
  }
  FrameBuffer = previous;
}
BENCHMARK(BM_DrawGpsDisplay);

} // namespace
