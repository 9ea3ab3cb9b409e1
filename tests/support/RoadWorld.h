// A small world of roads from a working folder to cards in readers, changed one step at a
// time by a random generator started from a round's number, for the test whose judge is the kernel:
// a scratch tree with the working folder three folders down, cards (each a tmpfs of its own, so
// each has its own device) in readers beside it, above it and below it, and SDCARD a link or a
// chain of links to one of them. Each change is one a user, a desktop or a reader makes: a folder
// of the road renamed or moved (the working folder and those above it included), a link made,
// removed, pointed elsewhere or made again with other text, a file system mounted over a folder of
// the road or unmounted lazily, names made and removed that move nothing, a card swapped.
//
// The world finds the road as the kernel walks it, from the working folder by descriptors, so
// that each change lands on a folder or link the road passes; what SDCARD names after it is
// the judge's to ask. It holds no descriptor between its calls, and leaves nothing mounted.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "host/Descriptor.h"
#include "support/MountedCard.h"
#include "support/ScratchCard.h"

class RoadWorld {
public:
  // Makes the tree under `card`'s root, its cards holding files of the folder `sample`, links
  // SDCARD to one of them and enters the working folder. `random` picks the layout (the
  // working folder on the scratch file system or on a card's own) and the first link.
  RoadWorld(const ScratchCard& card, const std::string& sample, std::mt19937& random);
  // Goes back to the scratch root and unmounts, lazily, everything mounted under it.
  ~RoadWorld();
  RoadWorld(const RoadWorld&) = delete;
  RoadWorld& operator=(const RoadWorld&) = delete;

  // Why there is no world (no mounts can be made here: a reason to skip), or "".
  std::string Error() const;
  // What the world looks like, for the log.
  std::string Layout() const;
  // One change chosen by `random`, made: what it was and how it went, for the log.
  std::string Change(std::mt19937& random);
  // SDCARD linked to a card standing now, as one is put in when there is none.
  std::string Relink(std::mt19937& random);
  // The device of every file system the world has mounted, unmounted since or not.
  std::vector<dev_t> Devices() const;
  // `path` for the log, the scratch root written "R".
  std::string Short(const std::string& path) const;

private:
  // A name on SDCARD's road, as the world found it: the folder it stands in, and itself.
  struct Part {
    Descriptor folder;
    std::string name;
    bool link = false;
    std::string text;  // a link's
    bool ours = false; // it stands under the scratch root: the world may change it
  };
  struct Mount {
    uint64_t id;
    dev_t dev;
    int number; // the card's number in the log, from 1
    int files;  // where its files are: 1 at its root, 2 in CARD/, 3 both, 0 none
  };
  struct Road {
    std::vector<Part> above; // the working folder and each folder above it, under the root
    std::vector<Part> names; // SDCARD's names as the walk met them, links and folders
    Descriptor end;          // the folder SDCARD names, where it names one
  };

  Road FindRoad() const;
  bool Ours(int folder) const;
  std::string PartPath(const Part& part) const;
  // The folders of the road the world may change; `movable`: none with a mount on it.
  static std::vector<Part*> FoldersOf(Road& road, bool movable);
  // A tmpfs mounted on `name` in `folder`, holding the files as `files` says (-1: chosen).
  bool MountCard(int folder, const std::string& name, std::mt19937& random, int files);
  static std::string CardWord(int files);
  std::vector<std::pair<Mount, std::string>> LiveMounts() const;
  // A folder to link to: a card's root or CARD/, or (`plain`, now and then) a plain folder.
  std::string CardFolder(std::mt19937& random, bool plain) const;
  std::string RandomFolder(std::mt19937& random) const;
  std::string LinkFolder(std::mt19937& random) const;
  std::string Link(int folder, const std::string& name, const std::string& text,
                   std::mt19937& random) const;
  std::string LinkSdcard(const std::string& target, int links, std::mt19937& random);
  void ClearSdcard(bool folderOnly);

  // The changes: each says what it did, or nothing where it finds nothing to act on.
  std::optional<std::string> RenameFolder(Road& road, std::mt19937& random);
  std::optional<std::string> MoveFolder(Road& road, std::mt19937& random);
  std::optional<std::string> SwapFolder(Road& road, std::mt19937& random);
  std::optional<std::string> PointSdcard(Road& road, std::mt19937& random);
  std::optional<std::string> RetextSdcard(Road& road, std::mt19937& random);
  std::optional<std::string> ChangeChainLink(Road& road, std::mt19937& random);
  std::optional<std::string> RemoveSdcard(Road& road, std::mt19937& random);
  std::optional<std::string> MountOverRoad(Road& road, std::mt19937& random);
  std::optional<std::string> PutCardIn(Road& road, std::mt19937& random);
  std::optional<std::string> UnmountLazily(Road& road, std::mt19937& random);
  std::optional<std::string> ChurnNames(Road& road, std::mt19937& random);
  std::optional<std::string> MoveCardAndFollow(Road& road, std::mt19937& random);
  std::optional<std::string> MountOnSdcard(Road& road, std::mt19937& random);

  std::string root_, sample_, layout_, error_;
  dev_t rootDev_ = 0;
  ino_t rootIno_ = 0;
  std::optional<CardInAReader> reader_;
  std::vector<Mount> mounts_;
  int chains_ = 0;  // chains of links made, each with names of its own
  int churned_ = 0; // names made to move nothing
};
