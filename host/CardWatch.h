// What tells the host, between card accesses, that SDCARD no longer names the card folder
// held (host/CardFolder.h): SDCARD's own entry in the working folder, and a watch on the
// folder held. Neither asks the card's own file system, which may hang (a FUSE driver
// stopped, a network mount that stalls, a reader in error recovery): a check that nothing
// changed returns at once, whatever the card does.
#pragma once

// SDCARD's entry as it stands now remembered, as the card folder is about to be taken through
// it: its kind and, no link followed, the folder it is (a card mounted directly on it
// included) or, for a link, its text.
void RememberCardName();
// Whether SDCARD's entry is other than the one last remembered or compared; remembered anew.
bool CardNameChanged();
// Forgets the entry remembered, as a process that never looked at SDCARD.
void ForgetCardName();

// Watches the card folder open at `folder` (the descriptor itself, so that it is that folder
// whatever its names do) for being moved, removed or unmounted, and its name in its parent
// folder for going or naming another. An inotify watch keeps no file system busy: an
// unmount goes ahead, and ends the watch. A folder this user may not read is not watched:
// its move is seen at the next card access, as is a change further up (a parent moved).
void WatchCardFolder(int folder);
// The watch ended, as the folder is let go; what it said is forgotten.
void UnwatchCardFolder();
// Whether the folder watched went from its name or its file system since it was watched.
bool CardFolderGone();

// The watch's descriptor, readable whenever the watch has something to say, for a window's
// event loop; the same all through the process. -1 where no watch can be made.
int CardWatchDescriptor();
// Reads what the watch has said, so that its descriptor is quiet until it says more; a
// folder gone stays gone (CardFolderGone) until it is unwatched.
void ReadCardWatch();
