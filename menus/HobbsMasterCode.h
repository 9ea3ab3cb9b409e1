// The Hobbs master code: a four-digit code of the build's configuration that CHANGE HOBBS
// CODE accepts in place of the code set on the instrument. It is never in the source: the
// project is configured with -DPELORA_HOBBS_MASTER_CODE=NNNN, and without it no master code
// is accepted. The value is only ever compared, never shown, logged or stored.
#pragma once

#include <cstdint>

// True when a master code is configured and `entry` (0..9999) equals it.
bool IsHobbsMasterCode(uint32_t entry);

// Test-only: a code 0..9999 to accept, or a negative value for none; ResetHobbsMasterCode
// returns to the configured value, as at program start.
void SetHobbsMasterCodeForTest(int32_t code);
void ResetHobbsMasterCode();
