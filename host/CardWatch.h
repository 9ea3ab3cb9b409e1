// What tells the host, between card accesses, that SDCARD no longer names the card folder
// held (host/CardFolder.h), without asking the card's own file system, which may hang (a
// FUSE driver stopped, a network mount that stalls, a reader in error recovery).
//
// The road from SDCARD to the folder is remembered as the folder is taken: each name looked
// up on the way (SDCARD, each link of a chain and its text, each folder above the card), up
// to the folder or to the first name that lies on the card's own file system. The look
// walks that road again, asking only the folders outside the card (and the card's own
// entry, no attribute of it fetched), and compares where it ends, and where the folder held
// stands now by the kernel's own record of its path. A card stays held while both are as
// they were; it goes once either changed. Names on the card's own file system are the
// card's: they are asked only where the working folder is on that file system too.
//
// When to look is told by a watch: inotify on each folder of the road and on the folder held
// itself, and the mount table's own notice (a lazy unmount, a card mounted over). Every
// event, an overflow included, is a hint only: the look decides. Where no watch can be
// made, the look runs at every question.
#pragma once

// Remembers the road from SDCARD to the card folder just opened at `folder` and watches it.
void WatchCardRoad(int folder);
// The watch ended and the road forgotten, as the folder is let go.
void UnwatchCardRoad();

// The look at SDCARD between card accesses, for the folder held since WatchCardRoad.
struct CardRoadLook {
  bool kept;     // SDCARD still names the folder held
  bool noFolder; // where not kept: SDCARD names no folder, for the reason `error`
  int error;     // ENOENT, ENOTDIR, ...; 0: it names something that is not a folder
  // Where not kept: the road still leads into the card's own names, which have changed
  // under it (the folder held moved or removed by the card's own file system, which
  // answered that change): what they name now is for the card to say.
  bool onCard;
};
// Looks, where the watch said something since the last look (or can say nothing at all);
// else the card is kept without a question asked. With no folder held, only SDCARD's own
// entry is asked: `kept` false once it changed, `noFolder` where it then names none.
CardRoadLook LookAtCardRoad();
// Forgets SDCARD's entry and the card last held, as a process that never looked at them.
void ForgetCardName();

// The watch's descriptor, readable whenever the watch has something to say, for a window's
// event loop; the same all through the process. -1 where no watch can be made. What the
// watch cannot hear, a window asks LookAtCardRoad for on a timer of its own.
int CardWatchDescriptor();
// Reads what the watch said, so that its descriptor is quiet until it says more, and takes
// it as a hint: the next LookAtCardRoad looks.
void ReadCardWatch();
