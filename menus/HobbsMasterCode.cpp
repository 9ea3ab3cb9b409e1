// The Hobbs master code, from the build's configuration only (see the header).
#include "menus/HobbsMasterCode.h"

namespace {

#ifdef PELORA_HOBBS_MASTER_CODE
constexpr int32_t ConfiguredCode = PELORA_HOBBS_MASTER_CODE;
static_assert(ConfiguredCode >= 0 && ConfiguredCode <= 9999, "the master code has four digits");
#else
constexpr int32_t ConfiguredCode = -1; // not configured: no master code
#endif

int32_t HobbsMasterCode = ConfiguredCode;

} // namespace

bool IsHobbsMasterCode(uint32_t entry) {
  return HobbsMasterCode >= 0 && entry == static_cast<uint32_t>(HobbsMasterCode);
}

void SetHobbsMasterCodeForTest(int32_t code) {
  HobbsMasterCode = code > 9999 ? -1 : code;
}

void ResetHobbsMasterCode() {
  HobbsMasterCode = ConfiguredCode;
}
