// The memory card as the firmware sees it.
//
// What the card promises, on a folder of its own or one that SDCARD links to, on the file
// systems and drivers a card is kept on: FAT32 through the kernel's vfat (as desktops mount
// a card, with or without `flush`), exFAT through the kernel or exfat-fuse, NTFS through
// ntfs-3g, ext4, xfs and btrfs.
// - One simulator writes a card at a time. The first process to reach a card folder keeps
//   it while SDCARD names it; in another, every write (an open for writing, a remove, a
//   rename, a commit) fails and changes nothing, and reads work as ever (host/CardFolder.h).
// - DONE means the write's bytes are in the card file and its name in the card's folder:
//   the file is pushed onto the card (fsync), and after every change of the folder's names
//   (a file made, a commit's rename, a remove, a rename) so is the folder, before the write
//   reports success. After a rename the file moved is pushed too, for drivers that write a
//   file's folder entry with its inode, which the folder's push leaves out. On FAT through
//   the kernel's vfat the folder's push syncs the card's file system whole (the entry of the
//   file moved with it), so it waits for other programs' writes to the card, and fails for
//   any file's write-back that failed since the write began (or before, where no sync of
//   the card had said so yet). A file system or driver that cannot push a folder or a file
//   is no reason for FILE ERROR; a push that fails otherwise is.
// - FILE ERROR means the file is as it was: a rewrite goes through a TEMP file that takes
//   the file's place only when whole, an append that fails is cut back, and a file the
//   user may not write is neither replaced nor removed. Two cases are beyond it: where the
//   card itself fails in the middle of a write (the push of the folder fails after any
//   change of the card's names, a FUSE driver dies during an append), the write may or may
//   not be on the card: a file made stands, a route renamed is renamed, a file removed is
//   gone; and where the rename cannot be taken back (the last case below), the card file's
//   place holds the file another process swapped in.
// - Nothing outside the card is written through a name this simulator made. A TEMP file is
//   made anew (a file left under its name goes first, never written into), and the commit
//   checks its name twice. Just before the rename, the TEMP name must still name the file
//   written, or nothing is committed. Just after it, the card file's name must name that
//   file: where the card file is new, a failed check puts the name back; where it replaces
//   one and the file system swaps two names in one step (ext4, xfs and btrfs do), the file
//   replaced waits under the TEMP name and goes back; elsewhere the rename cannot be taken
//   back, and the write shows FILE ERROR with the other file in the card file's place.
//   A TEMP file that is not committed goes from the folder it was made in, and a commit
//   whose card file no longer stands beside it (SDCARD names another card by now) commits
//   nothing.
//   Nothing else that another process renames inside the card folder while a write runs is
//   defended against: whoever may write the folder may change its files anyway.
// - The user's own links are the user's: SDCARD may link to the card's folder, and is
//   followed; a symbolic link inside the card is never opened, written through or removed.
//   A rewrite (an edit, a delete, SAVE) makes a new file, so another name of the file
//   replaced (a hard link) keeps the old bytes; an append (MARK WAYPT) writes the file
//   itself, so all its names see the record added, as with any program's append.
// - A file system that keeps no modes, has no hard links or takes no rename flags is no
//   reason for FILE ERROR.
// - A card taken out is let go wholly (host/CardLetGo.h): every descriptor this simulator
//   has on it is closed, so that it can be unmounted, and the let-go waits on no close. A
//   file open on it fails from then on as a pulled card's does, and is no card access:
//   CardRead and CardGetc give nothing (0, -1), CardSeek64 fails, CardTell64 and
//   CardFileSize say -1, and a file opened for writing takes no byte more (CardWrite 0;
//   CardFlush, CardTruncate and CardCommit fail, the commit changing nothing), so the page
//   shows FILE ERROR. Bytes still waiting in it are never written. CardClose and CardDiscard
//   free it, the close failing where the file was opened for writing. A file made and not
//   yet committed stays on the card as far as its writes had reached it (a TEMP file, which
//   the next create of its name removes).
// A driver's own faults are beyond what the card can see. fusefat (FAT32 through FUSE)
// loses bytes of files that grow past a few clusters, garbles reads made at once by more
// than one process, deletes a file whose rename it refuses, and pushes nothing to its
// device, so that no DONE is on a card pulled after it: it is for no card a user keeps. The
// tests mount with it only where the kernel has no vfat, for what it lacks (hard links,
// rename flags, modes), which is what the card's other ways are for; the kernel's vfat they
// reach in a virtual machine.
//
// Firmware code names card files the way the instrument does ("SDCARD\\SETTINGS.JW",
// backslashes, any case). The host fills these functions in (host/CardFiles.cpp maps the
// paths onto the folder SDCARD in the working directory), so nothing in the firmware
// touches the operating system.
#pragma once

#include <cstddef>
#include <cstdint>

struct CardFile;
struct CardDirectory;

enum CardSeekOrigin : int { CardSeekSet = 0, CardSeekCur = 1, CardSeekEnd = 2 };

// Opens a regular file: mode "rb" reads an existing file (the name is matched without
// regard to case when no exact match exists), "r+b" reads and writes an existing file,
// "wb" creates a new, empty one: a regular file left under that name is removed first
// (never written into, since another name may share it), and any other kind of file, or
// one the user may not write, makes the create fail. Returns nullptr when the card has no
// such regular file or it cannot be opened. A file opened "r+b" seeks between a read and a write.
CardFile* CardOpen(const char* path, const char* mode);
size_t CardRead(CardFile* file, void* buffer, size_t count);        // bytes read
size_t CardWrite(CardFile* file, const void* buffer, size_t count); // bytes written
int CardGetc(CardFile* file); // next byte 0..255, or -1 at the end or on error
// Positions in 64 bits, as the files' offsets are computed.
bool CardSeek64(CardFile* file, int64_t offset, CardSeekOrigin origin);
int64_t CardTell64(CardFile* file);   // -1 on error
int64_t CardFileSize(CardFile* file); // bytes in the file now, -1 on error
// Pushes the bytes written so far onto the card; false when any write so far or the push
// failed (a full card, a file-size limit).
bool CardFlush(CardFile* file);
// Cuts a file opened for writing back to `size` bytes and positions it there; bytes still
// waiting to be written are dropped, so an append that failed can be undone.
bool CardTruncate(CardFile* file, int64_t size);
// Closes the file; false when it was opened for writing and any write, the close or the
// push of a file made failed. A file that this open created ("wb") goes again, whatever
// its mode, when a write or the close failed; one whose folder's push failed stays.
bool CardClose(CardFile* file);
// Closes a file whose write the caller gives up (a TEMP file it will not commit after a
// read or a write failed, a file it made for a record that could not be written): one that
// this open created goes again, whatever its mode, even where every write succeeded.
void CardDiscard(CardFile* file);

bool CardFileExists(const char* path); // a regular file, found without regard to case
bool CardRemove(const char* path);     // regular files the user may write only
// Renames a file; refuses (false) when the target exists, unless it is the source itself
// (a rename to the same name succeeds and changes nothing). The refusal holds where the file
// system has no rename that refuses by itself (FAT, exFAT through FUSE) too: the target is
// looked for first. A rename that cannot finish leaves the file under its old name alone, and
// so does one of a file that cannot be opened (the user may neither read nor write it),
// since the file moved is pushed too.
bool CardRename(const char* from, const char* to);
// Closes a TEMP file opened "wb" and puts it in the place of target, which keeps its
// permission bits where the file system keeps modes. Only the file written is put there: when the
// TEMP name no longer names it, or target is one the user may not write (as CardRemove refuses), or
// any write failed, target stays as it was and the TEMP file goes. Once the file is in place, the
// commit has succeeded, whatever the close says. Consumes `temp` either way.
bool CardCommit(CardFile* temp, const char* target);

// Lists the regular files of a card folder ("SDCARD\\INFOPAGE"), sorted by their
// upper-cased bytes; names holding '/', '\\' or control bytes are left out.
CardDirectory* CardOpenDir(const char* path);
const char* CardReadDir(CardDirectory* dir); // next name, or nullptr at the end
void CardCloseDir(CardDirectory* dir);

// Test seams: after `bytes` more bytes, every write fails (negative: no limit); a hook run
// at each step of a commit (a test may swap the TEMP name at the first two, or make the
// close fail once the file is in place and pushed).
void CardSetWriteLimitForTest(int64_t bytes);
enum class CardCommitStep { Check, Rename, Close };
void CardSetCommitStepHookForTest(void (*hook)(CardCommitStep));
