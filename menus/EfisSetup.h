// The setup pages of the flight instruments: VSI, ASI (with ZERO ASI), ALTITUDE (with the
// altitude-encoder warning and test pages), VOLTS and OAT under EFIS SETUP, and HORIZON
// SETUP under MAIN MENU.
#pragma once

#include <cstdint>

// The altitude the encoder sends in place of the measured one while the test page shows.
extern int32_t EncoderTestAltitude;
// Program start: the test altitude 0.
void ResetEfisSetup();

void ShowVsiSetupPage();
void ShowAsiSetupPage();
void ShowZeroAsiPage();
void ShowAltitudeSetupPage();
void ShowEncoderTestWarningPage();
void ShowEncoderTestPage();
void ShowHorizonSetupPage();
void ShowVoltsSetupPage();
void ShowOatSetupPage();

// Append the "°C" / "°F" text of TemperatureUnit (engine temperatures) or of OatUnit.
void AppendEngineTempUnit(char* text);
void AppendOatUnit(char* text);
