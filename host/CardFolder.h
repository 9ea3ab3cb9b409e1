// The card folder SDCARD in the working directory: what the programs around it set up before
// the first card write, who may write it, and what is said when it is no card or only read.
#pragma once

#include <functional>
#include <string>

// A write that meets the process's file-size limit fails with an error, so the page shows
// FILE ERROR and the file keeps its old bytes, instead of the signal ending the program in
// the middle of an append. Called first thing by the window and by the headless driver.
void IgnoreFileSizeSignal();

// The card folder is the folder SDCARD names: a folder of the working directory, or the one
// a symbolic link SDCARD names (a card mounted elsewhere). It belongs to one simulator at a
// time, as a disk image belongs to the emulator that has it open: the first process to
// reach a folder takes it for as long as it runs, and a process that finds it taken reads
// the card but writes nothing to it (every write shows FILE ERROR) for as long as it runs,
// since the lists it read may be stale by the time the other ends. A different folder put
// under the name, or the link pointed elsewhere, is a card swap: it is decided anew.
//
// Called at start; otherwise the first card access decides. Returns the one line that says
// why SDCARD is no card (nothing under the name, a link that names nothing or no folder),
// or "" when a folder stands.
std::string TakeCardFolder();
// Whether this process may write the card folder standing now.
bool CardFolderTaken();
// Each time a folder is decided on, the one line that says why this process only reads it
// (another simulator has it, it cannot be read or locked) goes here; nullptr says it may be
// written. Nowhere while unset.
void SetCardFolderNotice(std::function<void(const char*)> notice);

// The card folder standing now, for the card calls (host/CardFiles.cpp), which name its
// files relative to `fd` (-1: no card folder); `writable` whether this process may write
// it. Decides on a folder not decided on yet.
struct CardFolderAccess {
  int fd;
  bool writable;
};
CardFolderAccess ReachCardFolder();

// Test seams: a hook run at each step of a commit (a test may swap the TEMP name at the
// first two, or make the close fail once the file is in place), and letting go of the card
// folder, as the end of the process does.
enum class CardCommitStep { Check, Rename, Close };
void SetCardCommitStepHookForTest(void (*hook)(CardCommitStep));
void CardCommitStepReached(CardCommitStep step); // runs the hook, if one is set
void ForgetCardFolderForTest();
