// DISPLAY SETUP: one static row table over the ScreenEnabled elements of the home ring.
#include "menus/DisplaySetup.h"

#include "display/ListPage.h"
#include "instrument/SettingsRecord.h"

void ShowDisplaySetupPage() {
  static const ListPage page = {.title = "DISPLAY SETUP", .tilePage = ShowDisplaySetupPage};
  // Element 6 (the power-distribution unit screen) belongs to ELEC SYSTEM SETUP.
  static constexpr ListRow rows[] = {
      ToggleRow("EFIS DISPLAY: ", LIST_FIELD(Settings.ScreenEnabled[0]), OffOnNames, 2),
      ToggleRow("EFIS/EMS DISPLAY: ", LIST_FIELD(Settings.ScreenEnabled[1]), OffOnNames, 2),
      ToggleRow("EFIS/HSI DISPLAY: ", LIST_FIELD(Settings.ScreenEnabled[2]), OffOnNames, 2),
      ToggleRow("VFR DISPLAY: ", LIST_FIELD(Settings.ScreenEnabled[3]), OffOnNames, 2),
      ToggleRow("VFR/EMS DISPLAY: ", LIST_FIELD(Settings.ScreenEnabled[4]), OffOnNames, 2),
      ToggleRow("EMS DISPLAY: ", LIST_FIELD(Settings.ScreenEnabled[5]), OffOnNames, 2),
      ToggleRow("GPS DISPLAY: ", LIST_FIELD(Settings.ScreenEnabled[7]), OffOnNames, 2),
      ToggleRow("INFO/CHECKLIST DISPLAY: ", LIST_FIELD(Settings.ScreenEnabled[8]), OffOnNames, 2),
  };
  RunListPage(page, rows);
}
