// EGT SETUP, CHT SETUP and MAP SETUP under EMS SETUP: the thermocouple channels (the CHT
// channels follow the EGT channels on the same twelve inputs, or use the two NTC inputs)
// and the manifold pressure.
#pragma once

void ShowEgtSetupPage();
void ShowChtSetupPage();
void ShowMapSetupPage();
