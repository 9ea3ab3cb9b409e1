// The card folder SDCARD in the working directory, as the card calls of display/CardFiles.h
// reach it: which folder it is, who may write it, and the one line that says its condition.
#pragma once

#include <cstdint>
#include <functional>

// A write that meets the process's file-size limit fails with an error, so the page shows
// FILE ERROR and the file keeps its old bytes, instead of the signal ending the program in
// the middle of an append. Called first thing by the window and by the headless driver.
void IgnoreFileSizeSignal();

// The card folder is the folder SDCARD names, a symbolic link followed. This process holds
// the folder open while SDCARD names it, and takes it with a lock of its own (flock), or
// finds another simulator's lock there and then writes nothing to it for as long as SDCARD
// names that folder, since the lists it read may be stale by the time the other ends. The
// folder held is known by its device, inode and mount: once SDCARD names another folder, or none
// (the link removed or pointed elsewhere, the folder moved away), the next card access lets
// go of the card wholly (host/CardLetGo.h); a folder named again is decided anew, as at
// start.
//
// Every other cause is asked again at every card access, and the notice says the condition
// whenever it changes: one line for why this process only reads the card (another
// simulator has it; it cannot be read, locked or written, with the system's reason, a lock
// that failed so tried again at the next access; its file system is mounted read-only;
// this user may not write it) or why there is no card (nothing under SDCARD, no folder, a
// link that names nothing or no folder, a name that cannot be reached, with the system's
// reason: a folder whose FUSE driver died is one, said in one line however its requests
// heard of the death); nullptr when the card is one this process writes again; "" when a
// line why there is no card goes because SDCARD names a folder again between card accesses,
// which the next card access decides. Nothing is said while the card is one it writes, nor
// while no notice is set.
void SetCardFolderNotice(std::function<void(const char*)> notice);
// Reaches the card folder at start (otherwise the first card access does), and says its
// condition to the notice set.
void ReachCardFolderAtStart();

// The card folder standing now, for the card calls (host/CardFiles.cpp), which name its
// files relative to `fd` (-1: no card folder); `writable` whether this process may write
// it, in which case `fd` is a descriptor the folder was opened for reading with (it may be
// listed and synced). `fat`: the folder is on FAT through the kernel's vfat, which keeps a
// folder's entries in the card's own buffers, where the folder's fsync does not reach them.
// Says a condition that changed. A folder held before, which SDCARD no longer names, is let
// go here, and the card call that reached it lets go of the card files open on it then
// (CardFolderGeneration).
struct CardFolderAccess {
  int fd;
  bool writable;
  bool fat;
};
CardFolderAccess ReachCardFolder();
// Which folder held this is: a new number each time the folder held is let go, so that the
// card files opened on it let go of themselves (their descriptors closed) at the access
// that finds it gone.
uint64_t CardFolderGeneration();

// The folder's own part of letting go of the card (host/CardLetGo.h, which closes the card
// files first): the folder held closed, its lock given up with it; the condition said
// stands, and the next access decides anew, as at start.
void LetGoOfCardFolder();
// Lets go of the folder held, as LetGoOfCardFolder does, once SDCARD no longer names it (the
// link removed or pointed elsewhere, the folder moved away), and says why there is no card
// when SDCARD names none; a folder that it names instead is decided at the next card access.
// Takes no folder itself, and leaves a folder still named as it is. Only the names outside
// the card are asked, and only once the watch said something (host/CardWatch.h), never the
// card's own file system, which may hang: SDCARD's entry, each link of its chain and each
// folder above the card as they were at the take, and where the folder held stands.
void LetGoOfCardFolderNoLongerNamed();

// Test seam: the condition said is forgotten, as at the start of a process.
void ForgetCardFolderSaidForTest();
