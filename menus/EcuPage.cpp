// The engine ECU page.
#include "menus/EcuPage.h"

uint8_t EcuPresent = 0;
