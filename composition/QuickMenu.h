// The quick menus over the home screens (one model, six row tables), OpenMainMenu and the
// WIG-WAG MODE pop-up.
#pragma once

#include <cstdint>

#include "display/Page.h"

extern uint8_t QuickMenuItemCount; // rows of the quick menu opened by the menu key
// Program start: no quick menu opened.
void ResetQuickMenu();

// The rows the quick menu of a home screen shows now (MENU and EXIT included), and its
// pop-up function: both from the one row table.
uint8_t QuickMenuRowCount(uint8_t screen);
PageFunction QuickMenuPopupOf(uint8_t screen);
// The home page's menu key: row count, cursor on the top row (EXIT), pop-up armed.
void OpenQuickMenu(uint8_t screen);

void ShowEfisQuickMenuPopup();
void ShowEfisEmsQuickMenuPopup();
void ShowVfrQuickMenuPopup();
void ShowEmsQuickMenuPopup();
void ShowVpxGpsQuickMenuPopup();
void ShowInformationQuickMenuPopup();

// Row handlers: act only when PendingKey is 6 and ListCursor is row.
void HandleEfisQuickMenuItem(uint8_t action, uint8_t row);
void HandleEfisEmsQuickMenuItem(uint8_t action, uint8_t row);
void HandleVfrQuickMenuItem(uint8_t action, uint8_t row);
void HandleEmsQuickMenuItem(uint8_t action, uint8_t row);
void HandleVpxGpsQuickMenuItem(uint8_t action, uint8_t row);
void HandleInformationQuickMenuItem(uint8_t action, uint8_t row);

// The MENU row: closes the pop-up and opens MAIN MENU on tile 0.
void OpenMainMenu();
void ShowWigWagPopup();
