// The roads out of a card in a reader, and the changes that are none, as the card watch's
// tests in the driver and in the window take them one row at a time: a scratch working
// directory where SDCARD names a reader's mount point (a tmpfs of its own, holding the
// sample card), directly or through a second link, and the change each row makes there.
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
  std::function<void(const std::string& root, const std::string& mount)> change;
  bool kept;                                         // SDCARD still names the card after the change
  std::function<void(const std::string& root)> undo; // so that the reader can eject
};

// Every row: overflows of the watch, files made beside each link and a link made anew with
// its text and a slash (all kept); a folder above the card moved, a lazy unmount and a
// link of the chain pointed elsewhere (all roads out).
const std::vector<ReaderRoad>& ReaderRoads();

// A card in a reader at ROOT/a/media/B holding the files of the folder `sample`, its folder
// the mount point itself (which cannot be moved: a folder above it can), linked to from
// the scratch working directory as `road` says. Error() says why there is none (a reason
// to skip).
class CardOnARoad {
public:
  CardOnARoad(const ScratchCard& card, const ReaderRoad& road, const std::string& sample);
  ~CardOnARoad();
  CardOnARoad(const CardOnARoad&) = delete;
  CardOnARoad& operator=(const CardOnARoad&) = delete;

  std::string Error() const;
  const std::string& Mount() const { return mount_; }
  // The row's change, and its undoing once the test is done with the card.
  void Change() const;
  // The descriptors by which this process holds a file of the card ("fd 5, fd 7", or
  // "none"), by its device: a card unmounted lazily or moved with a folder above it has
  // no path to ask.
  std::string Held() const;

private:
  const std::string root_, mount_;
  const ReaderRoad& road_;
  std::optional<CardInAReader> reader_;
  dev_t device_ = 0;
};

// `count` files made and removed in `folder`: more events than an inotify queue keeps.
void MakeAndRemoveFiles(const std::string& folder, int count);
