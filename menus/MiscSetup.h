// MISCELLANEOUS SETUP (MAIN MENU tile 13): wind and G-force widgets, the registration
// editor, the settings file's SAVE and RECALL, and the EFIS navigation/G-force choice.
#pragma once

void ShowMiscSetupPage();
void ShowEnterRegistrationPage();
