// The page contract and the page state shared by every screen and menu.
#pragma once

#include <cstdint>

using PageFunction = void (*)();

extern PageFunction CurrentPage;   // run once per pass
extern PageFunction PreviousPage;  // where message pages return
extern uint8_t PendingKey;         // 0 none, 1-5 soft keys, 6 menu/push, 7 "+", 8 "-"
extern uint8_t ListCursor;
extern uint8_t ListScroll;
extern uint8_t EditMode;
extern uint16_t EditStep;

// Puts the frame on the display at once; the host presents every pass instead.
void PresentFrame();

// Power-on: the edit step back to 1.
void PowerOnPageState();

void ShowMessageDonePage();
void ShowInsertCardPage();
