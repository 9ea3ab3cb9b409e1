// The memory card as the firmware sees it.
//
// A card folder belongs to one simulator at a time: in a process that found it in use by
// another, every write (an open for writing, a remove, a rename, a commit) fails and
// changes nothing, and reads work as ever.
//
// Firmware code names card files the way the instrument does ("SDCARD\\SETTINGS.JW",
// backslashes, any case). The host fills these functions in (host/CardFolder.cpp maps
// the paths onto the folder SDCARD/ in the working directory), so nothing in the
// firmware touches the operating system.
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
bool CardSeek(CardFile* file, int32_t offset, CardSeekOrigin origin);
int32_t CardTell(CardFile* file); // -1 on error
// The same with 64-bit offsets, for files whose positions are computed in 64 bits.
bool CardSeek64(CardFile* file, int64_t offset, CardSeekOrigin origin);
int64_t CardTell64(CardFile* file);   // -1 on error
int64_t CardFileSize(CardFile* file); // bytes in the file now, -1 on error
// Pushes the bytes written so far onto the card; false when any write so far or the push
// failed (a full card, a file-size limit).
bool CardFlush(CardFile* file);
// Cuts a file opened for writing back to `size` bytes and positions it there; bytes still
// waiting to be written are dropped, so an append that failed can be undone.
bool CardTruncate(CardFile* file, int64_t size);
// Closes the file; false when it was opened for writing and any write or the close failed.
// A file that this open created ("wb") and that failed goes again, whatever its mode.
bool CardClose(CardFile* file);
// Closes a file whose write failed: one that this open created goes again, whatever its mode.
void CardDiscard(CardFile* file);

bool CardFileExists(const char* path); // a regular file, found without regard to case
bool CardRemove(const char* path);     // regular files the user may write only
// Renames a file; refuses (false) when the target exists, unless it is the source itself
// (a rename to the same name succeeds and changes nothing). A rename that cannot finish
// leaves the file under its old name alone.
bool CardRename(const char* from, const char* to);
// Closes a TEMP file opened "wb" and puts it in the place of target, which keeps its
// permission bits. Only the file written is put there: when the TEMP name no longer names
// it, or target is one the user may not write (as CardRemove refuses), or any write failed,
// target stays as it was and the TEMP file goes. Consumes `temp` either way.
bool CardCommit(CardFile* temp, const char* target);

// Lists the regular files of a card folder ("SDCARD\\INFOPAGE"), sorted by their
// upper-cased bytes; names holding '/', '\\' or control bytes are left out.
CardDirectory* CardOpenDir(const char* path);
const char* CardReadDir(CardDirectory* dir); // next name, or nullptr at the end
void CardCloseDir(CardDirectory* dir);

// Test seam: after `bytes` more bytes, every write fails (negative: no limit).
void CardSetWriteLimitForTest(int64_t bytes);
