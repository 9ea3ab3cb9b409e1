// MISCELLANEOUS SETUP as a row table, and the registration editor over the shared
// character editor.
#include "menus/MiscSetup.h"

#include <cstring>

#include "display/CharEditor.h"
#include "display/ListPage.h"
#include "display/Page.h"
#include "display/PageFurniture.h"
#include "display/PaletteColours.h"
#include "display/Text.h"
#include "instrument/RawInputs.h"
#include "instrument/SettingsFile.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"

namespace {

constexpr uint8_t RegistrationLength = 8;

const char* const NavGForce[] = {"NAV", "G-FORCE"};

void OpenRegistration() {
  ListCursor = 0;
  EditMode = 0;
  CurrentPage = ShowEnterRegistrationPage;
}

// Both file operations end on DONE, or on FILE ERROR when the card failed; either returns
// here.
void RunWithCard(void (*operation)()) {
  PreviousPage = ShowMiscSetupPage;
  if (SdCardPresent == 1)
    operation();
  else
    CurrentPage = ShowInsertCardPage;
}

void SaveSettings() {
  RunWithCard(SaveSettingsToSdCard);
}

void RecallSettings() {
  RunWithCard(RecallSettingsFromSdCard);
}

constexpr ListRow MiscSetupRows[] = {
    ToggleRow("WIND SPEED/DIRECTION: ", LIST_FIELD(Settings.WindDisplay), OffOnNames, 2),
    ToggleRow("G-FORCE: ", LIST_FIELD(Settings.GForceDisplay), OffOnNames, 2),
    ActionRow("AIRCRAFT REGISTRATION", OpenRegistration),
    ActionRow("SAVE SETTINGS TO SD CARD", SaveSettings),
    ActionRow("RECALL SETTINGS FROM SD CARD", RecallSettings),
    ToggleRow("NAV/G-FORCE DISPLAY: ", LIST_FIELD(Settings.NavGForceDisplay), NavGForce, 2),
};

constexpr uint8_t RegistrationRow = ListRowOf(MiscSetupRows, OpenRegistration);

void ReturnToMiscSetup() {
  ListCursor = RegistrationRow;
  CurrentPage = ShowMiscSetupPage;
}

} // namespace

void ShowMiscSetupPage() {
  static const ListPage page = {.title = "MISCELLANEOUS SETUP", .tilePage = ShowMiscSetupPage};
  RunListPage(page, MiscSetupRows);
}

void ShowEnterRegistrationPage() {
  DrawPageHeader("MISCELLANEOUS", "AIRCRAFT REGISTRATION");
  DrawText(240, 96, "USE THE ROTARY CONTROL", 10, 0, ColourWhite);
  DrawText(240, 114, "TO SET THE AIRCRAFT REGISTRATION", 10, 0, ColourWhite);
  // Drawn from a terminated copy: a recalled record need not hold its NUL.
  char shown[RegistrationLength + 1];
  memcpy(shown, Settings.AircraftRegistration, RegistrationLength);
  shown[RegistrationLength] = 0;
  DrawCharEditor(shown, RegistrationLength);
  DrawSoftKeyBar(1);

  // Edited in place, each step at once; a byte outside the printable codes (from a
  // recalled file) steps by one code like the others.
  switch (
      HandleCharEditorKey(Settings.AircraftRegistration, RegistrationLength, RegistrationRing)) {
  case CharKey::Completed:
    OnSettingsChanged();
    ReturnToMiscSetup();
    break;
  case CharKey::Back:
    ReturnToMiscSetup();
    break;
  case CharKey::Exit:
    GoHome();
    break;
  default:
    break;
  }
}
