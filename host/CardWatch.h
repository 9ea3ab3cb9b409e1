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
// descriptors that read nothing (O_PATH). A look takes a stretch on the card as the take
// found it where the kernel's own records say it still leads the same way for this user:
// each folder still under its name in the one before by the kernel's record of its path, one
// this user may search by its mode, owner and group, no link of it touched or now refused
// (fs.protected_symlinks), nothing mounted over a folder of it. Where the card changed those
// records itself, which it answered, its names are asked.
//
// Elsewhere a look asks the file systems whose names the take asked and the working
// folder's own (the card's too, while held, where the working folder is on it). Any other
// name, on another file system or on the card by a way that no stretch of the take starts
// from, it asks of the kernel's caches alone (openat2's RESOLVE_CACHED, Linux 5.12 and
// later), never the file system: where they cannot answer, the card held is let go, nothing
// is said, and the next card access decides. With no folder held, the card last held is
// asked nothing, nor the working folder where that is on it, unless the watch heard that
// file system change a name of the road.
//
// When to look is told by a watch: inotify on each folder of the road and on the folder held
// itself, and the mount table's own notice. A hint is only what could change the road: a
// name of the road made, removed, moved or changed in its folder, a folder of it moved,
// removed or changed itself (its rights too), a watch the kernel ended, an overflow, or the
// mount table; other names in those folders make no walk. Where a folder of the road cannot
// be watched (this user may not read it; no instance left; a file system not to be asked),
// that is noted, and the look walks at every question. The road's watches outlive the
// folder held, as the road does.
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
// the last look, `namesFolder` where it names a folder other than where it led when the line
// why there is no card was said (NoteRoadWhereNoCardIsSaid). Where not kept and none of
// these, the road is not known (the kernel's caches could not say): the next card access
// decides.
CardRoadLook LookAtCardRoad();
// Forgets SDCARD's entry and the card last held, as a process that never looked at them.
void ForgetCardName();

// With no folder held, notes where SDCARD's road leads as a line why there is no card is
// said (`answers`: at a card access, which asks the card anyway): from then on a look says
// `namesFolder` only where the road leads to another folder, so that the line stays while its
// cause does (a dead FUSE mount whose root still answers from the kernel's records).
void NoteRoadWhereNoCardIsSaid(bool answers);

// Whether SDCARD's road, walked a name at a time as the kernel walks it, follows more links
// than a lookup may (ELOOP). A single lookup of it that fails so may have met the kernel's
// quirk (see host/CardFolder.cpp); walked a name at a time, no lookup follows a link.
bool CardRoadHasTooManyLinks();

// The watch's descriptor, readable whenever the watch has something to say, for a window's
// event loop; the same all through the process. -1 where no watch can be made. What the
// watch cannot hear, a window asks LookAtCardRoad for on a timer of its own.
int CardWatchDescriptor();
// Reads what the watch said, so that its descriptor is quiet until it says more: what may
// change the road is a hint, on which the next LookAtCardRoad looks.
void ReadCardWatch();
