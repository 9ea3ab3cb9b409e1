// What tells the host, between card accesses, that SDCARD no longer names the card folder
// held (host/CardFolder.h), without asking the card's own file system, which may hang (a
// FUSE driver stopped, a network mount that stalls, a reader in error recovery).
//
// The road from SDCARD to the folder is walked as the kernel walks it: from the working
// folder itself, each name looked up in the folder before through its descriptor, links
// followed (an absolute one from the root, up to the kernel's 40), so that the working
// folder's own path, its depth and the rights on the folders above it change nothing. A
// card is kept while SDCARD leads to the folder held, compared by what it is (device, inode
// and mount), not by any path.
//
// The take walks the whole road, the card's own names too (as the take reaches the card
// anyway), and keeps each stretch of it on the card's file system: its folders held by
// descriptors that read nothing (O_PATH). A look asks only the names outside the card; a
// stretch on the card it takes as the take found it where the kernel's own records say it
// still leads the same way: each folder still under its name in the one before by the
// kernel's record of its path, no link of it touched, nothing mounted over a folder of it.
// Names on the card's own file system are asked only where the working folder is on it too.
//
// When to look is told by a watch: inotify on each folder of the road and on the folder held
// itself, and the mount table's own notice. A hint is only what could change the road: a
// name of the road made, removed, moved or changed in its folder, a folder of it moved,
// removed or changed itself, an overflow, or the mount table; other names in those folders
// make no walk. Where a folder of the road cannot be watched (this user may not read it; no
// instance left), that is noted once, and the look walks at every question.
//
// What the watch cannot hear at all (a change made on a network file system by another
// machine) is seen at the next card access.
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
  // Where not kept: SDCARD names a folder, another than the one held (or, with none held,
  // a folder at all), which the next card access decides.
  bool namesFolder;
};
// Looks, where the watch heard something since the last look (or cannot hear it all); else
// the card is kept without a question asked. With no folder held, `kept` false says that
// the road was walked: `noFolder` where SDCARD names none and its own entry changed since
// the last look, `namesFolder` where it names a folder. Then the card last held is asked
// nothing, nor the working folder where that is on it, unless the watch heard a name of
// the road change.
CardRoadLook LookAtCardRoad();
// Forgets SDCARD's entry and the card last held, as a process that never looked at them.
void ForgetCardName();

// The watch's descriptor, readable whenever the watch has something to say, for a window's
// event loop; the same all through the process. -1 where no watch can be made. What the
// watch cannot hear, a window asks LookAtCardRoad for on a timer of its own.
int CardWatchDescriptor();
// Reads what the watch said, so that its descriptor is quiet until it says more: what may
// change the road is a hint, on which the next LookAtCardRoad looks.
void ReadCardWatch();
