// ADC VALUES (MAIN MENU tile 16): the raw sensor inputs on two pages.
#pragma once

void ShowAdcValuesPage();
