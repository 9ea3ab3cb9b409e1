// The roads out of a card in a reader, and the changes that are none, as the card watch's
// tests in the driver and in the window take them one row at a time: a scratch working
// directory where SDCARD names a card folder on a reader's mount (a tmpfs of its own,
// holding the sample card), directly, through a second link or through a link on the card,
// and the change each row makes there.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/MountedCard.h"
#include "support/ScratchCard.h"

struct ReaderRoad {
  const char* what;
  bool chain; // SDCARD -> L2 -> the card, else SDCARD -> the card
  // `root` is the scratch folder, `mount` the reader's mount point.
  std::function<void(const std::string& root, const std::string& mount)> change;
  bool kept; // SDCARD still names the card after the change
  // So that the reader can eject: a folder moved back, a mount over the card unmounted.
  std::function<void(const std::string& root, const std::string& mount)> undo = nullptr;
  // The card folder inside the reader's file system ("CARD", "X/CARD"), "" its mount point.
  const char* folder = "";
  // A link on the card, next to the card folder, that SDCARD names in its place ("LINK",
  // its text the card folder's name); nullptr: SDCARD names the card folder itself.
  const char* through = nullptr;
  // The working folder under the scratch folder ("w/work"), "" the scratch folder itself.
  const char* working = "";
  // SDCARD's link text relative to the working folder, else the card's absolute path.
  bool relative = false;
  // The reader mounted on SDCARD itself, a plain folder of the working folder: no link.
  bool onSdcard = false;
  // Else where the reader is mounted, under the scratch folder.
  const char* reader = "a/media/B";
};

// Every row: overflows of the watch beside the card folder and on the card, files made
// beside each link, a link made anew with its text and a slash, the working folder and a
// folder above it moved (all kept); a folder above the card folder moved, outside the card
// and on it, a lazy unmount, a link of the chain, SDCARD itself and a link on the card
// pointed elsewhere, a mount over a folder of the road and a card mounted over the one
// held, the card folder moved behind an overflow of the watch or more events than one read
// takes, and a mount over the road on a reader whose mount point has a blank in its path
// (all roads out).
const std::vector<ReaderRoad>& ReaderRoads();

// A card in a reader at ROOT/a/media/B (or where the row says) holding the files of the folder
// `sample` in the row's card folder, linked to from the row's working folder (entered) as the row
// says. Error() says why there is none (a reason to skip).
class CardOnARoad {
public:
  CardOnARoad(const ScratchCard& card, const ReaderRoad& road, const std::string& sample);
  ~CardOnARoad();
  CardOnARoad(const CardOnARoad&) = delete;
  CardOnARoad& operator=(const CardOnARoad&) = delete;

  std::string Error() const;
  const std::string& Mount() const { return mount_; }
  // The card folder, as its path stood before the change.
  const std::string& CardFolder() const { return folder_; }
  // The row's change, and its undoing once the test is done with the card.
  void Change() const;
  // The descriptors by which this process holds a file of the card ("fd 5, fd 7", or
  // "none"), by its device: a card unmounted lazily or moved with a folder above it has
  // no path to ask.
  std::string Held() const;

private:
  const std::string root_, mount_, folder_;
  const ReaderRoad& road_;
  std::optional<CardInAReader> reader_;
  dev_t device_ = 0;
};

// `count` files made and removed in `folder`: more events than an inotify queue keeps.
void MakeAndRemoveFiles(const std::string& folder, int count);
