// The quick menus over the home screens (one model, six row tables; the MENU row opens MAIN
// MENU) and the WIG-WAG MODE pop-up.
#pragma once

#include <cstdint>

#include "display/Page.h"

extern uint8_t QuickMenuItemCount; // rows of the quick menu opened by the menu key
// Program start: no quick menu opened.
void ResetQuickMenu();

// The rows the quick menu of a home screen shows now (MENU and EXIT included), from the one
// row table.
uint8_t QuickMenuRowCount(uint8_t screen);
// The home page's menu key: row count, cursor on the top row (EXIT), pop-up armed.
void OpenQuickMenu(uint8_t screen);

void ShowEfisQuickMenuPopup();
void ShowEfisEmsQuickMenuPopup();
void ShowVfrQuickMenuPopup();
void ShowEmsQuickMenuPopup();
void ShowVpxGpsQuickMenuPopup();
void ShowInformationQuickMenuPopup();

void ShowWigWagPopup();
