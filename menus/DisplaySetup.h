// DISPLAY SETUP (MAIN MENU tile 12): switches the home screens of the screen ring on and off.
#pragma once

void ShowDisplaySetupPage();
