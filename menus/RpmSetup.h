// RPM 1 SETUP and RPM 2 SETUP: one row model on the two sets of speed fields.
#pragma once

void ShowRpm1SetupPage();
void ShowRpm2SetupPage();
