// The page contract and the page state shared by every screen and menu.
#pragma once

#include <cstdint>

using PageFunction = void (*)();

extern PageFunction CurrentPage;  // run once per pass
extern PageFunction PreviousPage; // where message pages return
extern uint8_t PendingKey;        // 0 none, else a KeyCode
extern uint8_t ListCursor;
extern uint8_t ListScroll;
extern uint8_t EditMode;
extern uint16_t EditStep;

// The keys as PendingKey holds them: the soft keys from left to right, then the rotary
// control's push (which the menu key also gives), "+" and "-".
enum KeyCode : uint8_t {
  KeySoft1 = 1,
  KeySoft2 = 2,
  KeySoft3 = 3,
  KeySoft4 = 4,
  KeySoft5 = 5,
  KeyPush = 6,
  KeyPlus = 7,
  KeyMinus = 8,
};

// The pending key, which is then no longer pending (0 when none was).
uint8_t TakeKey();

// The home page's state: the screen the ring shows and the VFR screens' panel choice.
extern uint8_t HomeScreenIndex;   // home screen shown, an index of the composition's ring
extern uint8_t HomeInfoPanelMode; // information panel of the VFR screens 3 and 4

// Pop-up slots. A pop-up is a page-like function drawn over the home screen while its
// countdown (one-second steps, counted down by the time base) is non-zero; it handles
// PendingKey itself. Open one by storing it and setting the countdown to PopupOpenSeconds;
// it closes itself by setting the countdown to 0. A slot always holds a function (NoPopup
// at start).
constexpr uint8_t PopupOpenSeconds = 10;
extern PageFunction PopupA; // drawn first; nothing fills it in this system
extern uint8_t PopupACountdown;
extern PageFunction PopupB;
extern uint8_t PopupBCountdown;

// The pop-up that draws nothing and takes no key.
void NoPopup();

// The way home and the way BACK to a tile menu. The home page and the tile menus are the
// composition's (composition/), the floor above every page; it fills these before any page
// runs, so that a page reaches them without naming a folder above its own. Empty in a
// fresh program.
extern PageFunction HomePage; // the home page: CurrentPage while it shows, a return page
extern PageFunction GoHome;   // the way home from every page and pop-up
// BACK of a page that a tile opens: that tile's menu, with the tile highlighted. `nth`
// picks among the tiles that open the same page (0 the first).
extern void (*BackToTile)(PageFunction page, uint8_t nth);

// Puts the frame on the display at once; the host presents every pass instead.
void PresentFrame();

// Power-on: home screen 0 and the edit step back to 1; the current page, the cursors and
// the pop-ups keep their values.
void PowerOnPageState();
// The page state of a fresh program: no page, no key, cursors and modes at 0, the edit
// step 1, home screen 0, both pop-up slots closed and the ways home and BACK empty. Tests
// start from it; power-on leaves the current page alone.
void ResetPageState();

void ShowMessageDonePage();
void ShowFileErrorPage(); // where DONE would stand when a card write or open failed
void ShowInsertCardPage();
