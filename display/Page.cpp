// The page state shared by every screen and menu.
#include "display/Page.h"

PageFunction CurrentPage = nullptr;
PageFunction PreviousPage = nullptr;
uint8_t PendingKey = 0;
uint8_t ListCursor = 0;
uint8_t ListScroll = 0;
uint8_t EditMode = 0;
uint16_t EditStep = 1;
uint8_t HomeScreenIndex = 0;
uint8_t HomeInfoPanelMode = 0;
PageFunction PopupA = NoPopup;
uint8_t PopupACountdown = 0;
PageFunction PopupB = NoPopup;
uint8_t PopupBCountdown = 0;
PageFunction HomePage = nullptr;
PageFunction GoHome = nullptr;
void (*BackToTile)(PageFunction page, uint8_t nth) = nullptr;

uint8_t TakeKey() {
  const uint8_t key = PendingKey;
  PendingKey = 0;
  return key;
}

void NoPopup() {}

// The host presents FrameBuffer at the end of every pass; nothing is shown earlier.
void PresentFrame() {}

void PowerOnPageState() {
  HomeScreenIndex = 0;
  EditStep = 1;
}

void ResetPageState() {
  CurrentPage = nullptr;
  PreviousPage = nullptr;
  PendingKey = 0;
  ListCursor = 0;
  ListScroll = 0;
  EditMode = 0;
  EditStep = 1;
  HomeScreenIndex = 0;
  HomeInfoPanelMode = 0;
  PopupA = NoPopup;
  PopupACountdown = 0;
  PopupB = NoPopup;
  PopupBCountdown = 0;
  HomePage = nullptr;
  GoHome = nullptr;
  BackToTile = nullptr;
}
