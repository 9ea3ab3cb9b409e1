// A small world of roads from a working folder to cards in readers, changed one step at a
// time by a random generator started from a round's number, for the test whose judge is the kernel:
// a scratch tree with the working folder three folders down, cards (each a tmpfs of its own, so
// each has its own device) in readers beside it, above it and below it, a small ext4 disk whose
// folders made again get their old inode numbers, and SDCARD a link or a chain of links to one of
// them. Each change is one a user, a desktop or a reader makes: a folder of the road renamed or
// moved (the working folder and those above it included), removed and made again, or its rights
// changed; a link made, removed, pointed elsewhere or made again with other text, on a card too,
// its text walking through folders and back by ".."; a file system mounted over a folder of the
// road or unmounted lazily; a card unmounted lazily and mounted again, or bound elsewhere (the
// same folder through another mount); names made and removed that move nothing, so many that the
// watch's queue overflows, now and then with a change of the road behind them; a card swapped.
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

// The user the driver runs as in a round: root, or another (nobody, in nobody's group and one
// group more of no name), as whom the rights of a folder decide what the kernel walks. The
// process acts as that user while the driver reads its lines and the judge asks the kernel,
// and as root while the world changes and the judge looks at the process's descriptors.
class RoadUser {
public:
  explicit RoadUser(bool another);
  ~RoadUser(); // root again
  RoadUser(const RoadUser&) = delete;
  RoadUser& operator=(const RoadUser&) = delete;

  bool Another() const { return another_; }
  uid_t Uid() const;
  gid_t Gid() const;
  // The group the user is in besides its own.
  gid_t OtherGroup() const;
  // The process acts as the user (as root: nothing to do); false where it cannot.
  bool Act();
  void Root();

private:
  const bool another_;
  bool acting_ = false;
  std::vector<gid_t> rootGroups_;
};

class RoadWorld {
public:
  // Makes the tree under `card`'s root, its cards holding files of the folder `sample`, links
  // SDCARD to one of them and enters the working folder. `random` picks the layout (the
  // working folder on the scratch file system, on a card's own or on the disk) and the first
  // link. The folders and the cards' files are open to `user`.
  RoadWorld(const ScratchCard& card, const std::string& sample, const RoadUser& user,
            std::mt19937& random);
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
  // The device of every card the world has mounted, unmounted since or not.
  std::vector<dev_t> Devices() const;
  // The card folders standing now, by path: each card's root and its CARD/, once each.
  std::vector<std::string> CardFolders() const;
  // Whether the kernel's caches alone (openat2 with RESOLVE_CACHED, Linux 5.12 and later)
  // answer each name of SDCARD's road that stands in a folder of another file system than
  // `walked`, the road walked a name at a time as the kernel walks it, for the user the
  // process acts as: they may not, for a name, a link's text (not yet read since it was
  // made) or a folder's rights (its access list not yet asked) they do not hold. Names on
  // `walked` are looked up as ever.
  bool CachesAnswer(dev_t walked) const;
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
    int number; // the card's number in the log, from 1: the same through another mount
    int files;  // where its files are: 1 at its root, 2 in CARD/, 3 both, 0 none
  };
  // What a folder's or link's rights were before the world changed them.
  struct Rights {
    dev_t dev;
    ino_t ino;
    std::string path;
    mode_t mode;
    uid_t uid;
    gid_t gid;
    bool link;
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
  // Which file system the device is, for the log: "card N", "the disk" or "the scratch".
  std::string FileSystemWord(dev_t dev) const;
  std::vector<std::pair<Mount, std::string>> LiveMounts() const;
  // The live mounts that the working folder neither stands on nor under.
  std::vector<std::pair<Mount, std::string>> MountsOffTheWorkingFolder() const;
  // The card files under `top` (a card's root, or a folder made on it) given to the user.
  void GiveToUser(const std::string& top) const;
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
  std::optional<std::string> LinkOnCard(Road& road, std::mt19937& random);
  std::optional<std::string> RemountCard(Road& road, std::mt19937& random);
  std::optional<std::string> BindCard(Road& road, std::mt19937& random);
  std::optional<std::string> RemakeFolder(Road& road, std::mt19937& random);
  std::optional<std::string> ChangeRights(Road& road, std::mt19937& random);
  std::optional<std::string> ChangeInOverflow(Road& road, std::mt19937& random);
  // One change of those above, the overflow's own aside where `overflow` is false.
  std::string ChangeOnce(std::mt19937& random, bool overflow);
  // Where the kernel gives a new folder the lowest inode number free (the disk), every
  // number below `ino` taken by a file of the disk's own: the next folder made there gets
  // `ino` if it is free. The files are `filled`, to be removed after.
  void TakeNumbersBelow(ino_t ino, std::vector<std::string>& filled) const;

  std::string root_, sample_, layout_, error_;
  const RoadUser& user_;
  dev_t rootDev_ = 0;
  ino_t rootIno_ = 0;
  std::optional<CardInAReader> reader_;
  // The disk: ext4 on an image, bound into the tree at R/e.
  std::optional<MountedCard> disk_;
  dev_t diskDev_ = 0;
  std::vector<Mount> mounts_;
  std::vector<Rights> rights_; // changed, to give back, in the order they were
  int chains_ = 0;             // chains of links made, each with names of its own
  int churned_ = 0;            // names made to move nothing
};
