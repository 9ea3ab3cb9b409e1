// The read-only engine ECU page.
#pragma once

#include <cstdint>

extern uint8_t EcuPresent; // no engine unit reports in this simulator
