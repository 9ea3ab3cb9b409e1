// The instrument as power-on leaves it for the measurement processors: factory settings
// and calibration, the run-time values power-on sets, every raw input, measurement,
// filter and alarm as at program start.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "composition/ResetFirmware.h"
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
#include "instrument/TimeBaseCounters.h"

class MeasureFixture : public ::testing::Test {
protected:
  void SetUp() override {
    ResetFirmware();
    SetCalibrationDefaults();
    SetFactoryDefaults();
    PowerOnAirData();
    PowerOnFuel();
    ClearStoreHookCalls();
  }

  // Runs a processor n times (a filter settling over n passes).
  template <typename F> static void Passes(int n, F processor) {
    for (int i = 0; i < n; ++i) processor();
  }
};
