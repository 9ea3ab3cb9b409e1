// SAVE and RECALL of the settings file.
#include "instrument/SettingsFile.h"

#include <cstring>

#include "display/CardFiles.h"
#include "display/Page.h"
#include "instrument/Engine.h"
#include "instrument/Fuel.h"
#include "instrument/SettingsRecord.h"
#include "instrument/StoreHooks.h"

namespace {
const char* const SettingsPath = "SDCARD\\SETTINGS.JW";
const char* const TempPath = "SDCARD\\TEMP.JW";
} // namespace

// The old file is replaced only by a complete image: a failed open, write, flush, close
// or rename leaves it as it was, removes the temporary file and shows FILE ERROR.
void SaveSettingsToSdCard() {
  bool saved = false;
  if (CardFile* file = CardOpen(TempPath, "wb")) {
    if (CardWrite(file, &Settings, sizeof Settings) == sizeof Settings)
      saved = CardCommit(file, SettingsPath);
    else
      CardDiscard(file);
  }
  CurrentPage = saved ? ShowMessageDonePage : ShowFileErrorPage;
}

// The file is outside input but loads unchecked, byte for byte: the values are guarded
// where they are used. A short file changes only the bytes it holds and still ends on
// DONE; a file that cannot be opened changes nothing and shows FILE ERROR.
void RecallSettingsFromSdCard() {
  CardFile* file = CardOpen(SettingsPath, "rb");
  if (!file) {
    CurrentPage = ShowFileErrorPage;
    return;
  }
  uint8_t image[sizeof(TSettingsRecord)];
  size_t count = CardRead(file, image, sizeof image);
  CardClose(file);
  memcpy(&Settings, image, count);
  Settings.Version = SettingsVersion;
  OnSettingsChanged();
  SelectFuelSystemType();
  ComputeRpmConstant();
  CurrentPage = ShowMessageDonePage;
}
