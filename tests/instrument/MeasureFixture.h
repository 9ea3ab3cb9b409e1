// The instrument as power-on leaves it for the measurement processors: factory settings
// and calibration, the run-time values power-on sets, every raw input, measurement,
// filter and alarm at 0.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "instrument/AirData.h"
#include "instrument/Alarms.h"
#include "instrument/AnalogInputs.h"
#include "instrument/CalibrationRecord.h"
#include "instrument/Engine.h"
#include "instrument/FlightRecord.h"
#include "instrument/Fuel.h"
#include "instrument/GpsState.h"
#include "instrument/MinMax.h"
#include "instrument/NavigationMaths.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"
#include "instrument/TimeBase.h"

class MeasureFixture : public ::testing::Test {
protected:
  void SetUp() override {
    SetCalibrationDefaults();
    SetFactoryDefaults();
    ZeroRawInputs();
    ZeroMeasurements();
    PowerOnAirData();
    ResetFlowPeriods();
    ClearAlarmSets();
    TickCount = 0;
    StartFuelClock();
    MinMax = {};
    Flight = {};
    FlightRunning = 0;
    ResetNavigationTarget();
    TargetDistance = 0;
    Gps = {};
    PowerOnGps();
    ClearStoreHookCalls();
  }

  static void ZeroRawInputs() {
    GForceRaw = 0;
    VsiRaw = 0;
    AirspeedRaw = AltitudeRaw = VoltsRaw = OatRaw = CurrentRaw = MapRaw = CjcRaw = 0;
    std::memset(TcRaw, 0, sizeof TcRaw);
    Flow1Raw = Flow2Raw = Tank1Raw = Tank2Raw = FuelPressureRaw = 0;
    AnalogInput1Raw = AnalogInput2Raw = AnalogInput3Raw = AnalogInput4Raw = 0;
    Rpm1Raw = 0;
    Rpm2 = 0;
    Flow1InjectorRaw = Flow2InjectorRaw = 0;
  }

  static void ZeroMeasurements() {
    VoltsFilter = 0;
    PressureAltitudeFilter = BaroAltitudeFilter = 0;
    VsiFilter1 = VsiFilter2 = 0;
    AirspeedFilter = 0;
    GlideRatio = 0;
    BaroAltitudeFt = PressureAltitudeFt = 0;
    VerticalSpeedFpm = 0;
    TrueAirspeedMph = 0;
    MapFilterState = 0;
    std::memset(EgtCht, 0, sizeof EgtCht);
    std::memset(EgtChtCelsius, 0, sizeof EgtChtCelsius);
    std::memset(EgtReference, 0, sizeof EgtReference);
    std::memset(EgtDelta, 0, sizeof EgtDelta);
    std::memset(EgtPeakOrder, 0, sizeof EgtPeakOrder);
    LeanMode = CruiseMode = 0;
    LeanPeakCounter = 0;
    Rpm1 = Rpm1Percent = 0;
    std::memset(AnalogPressure, 0, sizeof AnalogPressure);
    std::memset(AnalogTemperature, 0, sizeof AnalogTemperature);
    PressureChannelPtr = nullptr;
    TempChannelPtr = nullptr;
    CurrentChannelPtr = nullptr;
    Tank1Filter = Tank2Filter = 0;
    Tank1Level = Tank2Level = 0;
    FuelRemaining1 = FuelRemaining2 = 0;
    FuelUsed1 = FuelUsed2 = 0;
    FuelUsedShown1 = FuelUsedShown2 = 0;
    FuelAtWaypoint = 0;
  }

  // Runs a processor n times (a filter settling over n passes).
  template <typename F> static void Passes(int n, F processor) {
    for (int i = 0; i < n; ++i) processor();
  }
};
