// The variants of the widgets that more than one home screen shows. The caller names the
// variant it draws; a widget never asks which screen it is on.
#pragma once

#include <cstdint>

// The readouts of the altitude and airspeed tapes: large on the full-width flight display,
// compact on the split one.
enum class TapeReadout : uint8_t { Large, Compact };

// Where the engine monitor's widgets stand: on the engine page (large fuel widgets, the
// page's own bar columns, RPM labels centred over the value) or in the engine column at
// x 340..479 (compact fuel widgets, bars kept inside the column, RPM labels beside the
// value).
enum class EngineArea : uint8_t { Page, Column };
