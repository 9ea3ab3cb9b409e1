// The card folder SDCARD in the working directory, as the card calls of display/CardFiles.h
// reach it: which folder it is, who may write it, and the one line that says its condition.
#pragma once

#include <functional>

// A write that meets the process's file-size limit fails with an error, so the page shows
// FILE ERROR and the file keeps its old bytes, instead of the signal ending the program in
// the middle of an append. Called first thing by the window and by the headless driver.
void IgnoreFileSizeSignal();

// The card folder is the folder SDCARD names, a symbolic link followed. A folder is decided
// on when a card access first finds it: this process takes it with a lock of its own on the
// folder (flock) for as long as it runs, or finds another simulator's lock there, and then
// writes nothing to it for as long as it runs, since the lists it read may be stale by the
// time the other ends. A different folder under the name (by its device and inode), or the
// link pointed elsewhere, is a card swap, decided anew; the same folder moved away and back
// is the card it was.
//
// Every card access also finds the card's condition, and the notice says it whenever it
// changes: one line for why this process only reads the card (another simulator has it, it
// cannot be read or locked, its file system is mounted read-only, this user may not
// write it) or why there is no card (nothing under SDCARD, no folder, a link that names
// nothing or no folder, a name that cannot be reached, each with the system's reason);
// nullptr when the card is one this process writes again. Nothing is said while the card is
// one it writes, nor while no notice is set.
void SetCardFolderNotice(std::function<void(const char*)> notice);
// Decides on the card folder at start (otherwise the first card access does), and says its
// condition to the notice set.
void TakeCardFolder();
// Whether this process may write the card folder standing now.
bool CardFolderTaken();

// The card folder standing now, for the card calls (host/CardFiles.cpp), which name its
// files relative to `fd` (-1: no card folder); `writable` whether this process may write
// it. Decides on a folder not decided on yet, and says a condition that changed.
struct CardFolderAccess {
  int fd;
  bool writable;
};
CardFolderAccess ReachCardFolder();

// Test seam: lets go of the card folder and of the condition said, as the end of the
// process does.
void ForgetCardFolderForTest();
