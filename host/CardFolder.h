// What the programs around the card folder set up before the first card write.
#pragma once

#include <functional>

// A write that meets the process's file-size limit fails with an error, so the page shows
// FILE ERROR and the file keeps its old bytes, instead of the signal ending the program in
// the middle of an append. Called first thing by the window and by the headless driver.
void IgnoreFileSizeSignal();

// The card folder SDCARD/ belongs to one simulator at a time, as a disk image belongs to the
// emulator that has it open: the first process to reach a folder takes it for as long as it
// runs, and a process that finds it taken reads the card but writes nothing to it (every
// write shows FILE ERROR) for as long as it runs, since the lists it read may be stale by
// the time the other ends. Called at start; otherwise the first card access decides, and
// a different folder put under the name is decided anew.
void TakeCardFolder();
// Whether this process may write the card folder standing now.
bool CardFolderTaken();
// Where the one line that says why the card is only read goes (nowhere while unset).
void SetCardFolderNotice(std::function<void(const char*)> notice);

// Test seams: a hook run at each step of a commit (a test may swap the TEMP name there),
// and letting go of the card folder, as the end of the process does.
enum class CardCommitStep { Check, Rename };
void SetCardCommitStepHookForTest(void (*hook)(CardCommitStep));
void ForgetCardFolderForTest();
