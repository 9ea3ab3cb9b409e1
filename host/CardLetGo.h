// The card as the host lets go of it: the card calls' own files (display/CardFiles.h, filled
// in by host/CardFiles.cpp) and then the card folder they stand in (host/CardFolder.h).
#pragma once

// Lets go of the card wholly, as a card taken out, so that its file system can be unmounted
// and ejected at once: every descriptor this process has on it is closed, every card file
// open on it (display/CardFiles.h), which fails from then on as a pulled card's does (a card
// access no more), and the folder held (its lock given up with it). It waits on no card: the
// card files close on a thread of their own, waited for a moment only (a card that answers
// is free when it returns; one whose driver hangs stays busy until the driver answers). The
// condition said stands; the next card access decides anew, as at start. The host calls it
// between passes only, so that no write is cut in the middle; a commit that itself finds the
// card gone (CardCommit's own access) still ends on the card its TEMP file was made on.
void LetGoOfCard();
// Lets go of the card wholly, as LetGoOfCard does, once SDCARD no longer names the folder
// held (the link removed or pointed elsewhere, the folder moved away), and says why there
// is no card when SDCARD names none; a folder that it names instead is decided at the next
// card access. Takes no folder itself, and leaves a card still named, its files working.
// Asks nothing of the card itself (host/CardFolder.h).
void LetGoOfCardNoLongerNamed();

// Test seam: lets go of the card wholly and of the condition said, as the end of the
// process does.
void ForgetCardFolderForTest();
