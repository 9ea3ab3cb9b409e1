// Maps the instrument's card paths onto the card folder SDCARD (host/CardFolder.h), whose
// files are named relative to its descriptor, and lets go of the card wholly.
#include "display/CardFiles.h"
#include "host/CardLetGo.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <stdio_ext.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "host/CardFolder.h"
#include "host/Descriptor.h"

// A card file, with what its fields hold:
//
// - From CardOpen on, `stream` reads or writes the file that `opened` describes, and the file
//   is on OpenFiles, where a let-go of the card finds it. A file that this open made ("wb",
//   `created`) holds `folder`, the folder it was made in, and `name` is its name there; any
//   other's `name` is its path in the card folder. `failed` once any write failed.
//
// - Inside CardCommit it is off OpenFiles, so that the commit's own access, which may let go
//   of the card, leaves it to end on the card it was made on.
//
// - `letGo` once the card was let go while the file was open: `stream` null and `folder`
//   given up, off OpenFiles; a file opened for writing has `failed`. Every call fails as on a
//   pulled card until CardClose, CardDiscard or CardCommit frees it.
//
// CardClose, CardDiscard and CardCommit free a card file whichever of these holds; a close
// keeps `folder` for the removal or the push that ends it.
struct CardFile {
  FILE* stream;
  bool reading;
  bool writing;
  bool failed;
  bool created;       // made by this open ("wb"): it goes again when its write fails
  bool fat;           // made on a card on FAT (CardFolderAccess)
  bool letGo;         // the card was let go while it was open
  Descriptor folder;  // a file made: the folder it was made in
  std::string name;   // the name it was opened under, in that folder (created) or the card's
  struct stat opened; // the file itself, to tell whether that name still names it
};

struct CardDirectory {
  std::vector<std::string> names;
  size_t next;
};

namespace {

int64_t WriteLimit = -1;
// The card files open: each until it is closed, or until the card is let go, which lets go
// of them all (LetGoOfOpenFiles). All were opened on the folder of FilesGeneration.
std::vector<CardFile*> OpenFiles;
uint64_t FilesGeneration = 0;
void (*CommitStepHook)(CardCommitStep) = nullptr;

void CommitStepReached(CardCommitStep step) {
  if (CommitStepHook) CommitStepHook(step);
}

// A name in the card folder: the folder's descriptor and the path below it ("." for the
// folder itself), and whether the card is on FAT (CardFolderAccess).
struct CardName {
  int dir = -1;
  std::string path;
  bool fat = false;
};

bool IsGone(const CardFile* file) {
  return file->letGo;
}

// What a let-go of the card closes: the streams of the card files let go, with nothing left
// in them to write, and the folders of the files made.
struct Closes {
  std::vector<FILE*> streams;
  std::vector<Descriptor> folders;
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;

  void Close() {
    for (FILE* stream : streams) fclose(stream);
    streams.clear();
    folders.clear();
    {
      const std::lock_guard lock(mutex);
      done = true;
    }
    ended.notify_all();
  }
};

// How long a let-go waits for its closes: a card that answers has them ended well within it,
// so that it can be unmounted once the let-go returns; a stalled one is let go of all the same.
constexpr std::chrono::milliseconds CloseWait{100};

// Ends `closes` on a thread of its own: every close of a card file is a request to the card's
// driver (a FUSE driver's FLUSH), which a stalled driver does not answer, and a wait here
// would hold up the window or the driver's next line. The card stays busy until the closes
// end; nothing is read or written through these files again. Where no thread can be
// started, the closes are this one's.
void CloseAside(const std::shared_ptr<Closes>& closes) {
  try {
    std::thread([closes] { closes->Close(); }).detach();
  } catch (const std::system_error&) {
    closes->Close();
  }
  std::unique_lock lock(closes->mutex);
  closes->ended.wait_for(lock, CloseWait, [&closes] { return closes->done; });
}

// Lets go of every card file open, each failing from then on as a pulled card's does, and
// closes their descriptors aside (CloseAside). The bytes still waiting in a stream are
// dropped: nothing more is written through it. A file made and not yet closed or committed
// stays on the card as far as its writes had reached it: a TEMP file, which the next create
// under its name removes.
void LetGoOfOpenFiles() {
  const std::vector<CardFile*> files = std::exchange(OpenFiles, {});
  if (files.empty()) return;
  const auto closes = std::make_shared<Closes>();
  for (CardFile* file : files) {
    __fpurge(file->stream);
    closes->streams.push_back(std::exchange(file->stream, nullptr));
    if (file->folder.IsOpen()) closes->folders.push_back(std::move(file->folder));
    if (file->writing) file->failed = true;
    file->letGo = true;
  }
  CloseAside(closes);
}

// The card files open on a folder that was let go since (host/CardFolder.h) let go of
// themselves, at the access or the let-go that finds it gone.
void LetGoOfFilesOfAnEarlierFolder() {
  const uint64_t now = CardFolderGeneration();
  if (now == FilesGeneration) return;
  LetGoOfOpenFiles();
  FilesGeneration = now;
}

enum class Use { Read, Write };

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool Lstat(int dir, const std::string& path, struct stat& st) {
  return fstatat(dir, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

std::string UpperCase(const std::string& s) {
  std::string u = s;
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return u;
}

bool IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (unsigned char c : name)
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

// Splits "SDCARD\\A\\B" (either slash) into its components; empty on a bad path.
std::vector<std::string> SplitCardPath(const char* path) {
  std::vector<std::string> parts;
  if (!path) return parts;
  std::string part;
  for (const char* p = path;; ++p) {
    if (*p == '\\' || *p == '/' || *p == 0) {
      if (!part.empty()) {
        if (!IsPlainName(part)) return {};
        parts.push_back(part);
      }
      part.clear();
      if (*p == 0) break;
    } else {
      part += *p;
    }
  }
  if (parts.empty() || UpperCase(parts[0]) != "SDCARD") return {};
  return parts;
}

// `name` below folder `path` ("." the card folder itself).
std::string Join(const std::string& path, const std::string& name) {
  return path == "." ? name : path + "/" + name;
}

bool IsKind(const CardName& name, mode_t kind) {
  struct stat st;
  return Lstat(name.dir, name.path, st) && (st.st_mode & S_IFMT) == kind;
}

// Calls `each` with every name of folder `path` of the card folder `dir`, as it stands;
// false when the folder cannot be read.
template <typename Each> bool ForEachName(int dir, const std::string& path, Each each) {
  Descriptor fd(openat(dir, path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.IsOpen()) return false;
  DIR* d = fd.HandTo(fdopendir); // the listing's now, closed with it
  if (!d) return false;
  while (const dirent* e = readdir(d)) each(std::string(e->d_name));
  closedir(d);
  return true;
}

// Finds `name` in folder `path` of the card folder `dir`: the exact name first, else the
// first case-insensitive match in sorted order. Returns the name as it stands, or "".
std::string FindEntry(int dir, const std::string& path, const std::string& name) {
  struct stat st;
  if (Lstat(dir, Join(path, name), st)) return name;
  const std::string wanted = UpperCase(name);
  std::string found;
  ForEachName(dir, path, [&](const std::string& n) {
    if (UpperCase(n) == wanted && (found.empty() || n < found)) found = n;
  });
  return found;
}

// Resolves a card path to a name in the card folder. With `mustExist` the last component
// must exist; otherwise a missing last component keeps the name it was given. A write
// resolves only in a folder this process may write: the one gate every write passes.
bool Resolve(const char* cardPath, bool mustExist, Use use, CardName& out) {
  const std::vector<std::string> parts = SplitCardPath(cardPath);
  if (parts.empty()) return false;
  const CardFolderAccess folder = ReachCardFolder();
  LetGoOfFilesOfAnEarlierFolder();
  if (folder.fd < 0 || (use == Use::Write && !folder.writable)) return false;
  CardName name{folder.fd, ".", folder.fat};
  for (size_t i = 1; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    std::string entry = FindEntry(name.dir, name.path, parts[i]);
    if (entry.empty()) {
      if (!last || mustExist) return false;
      entry = parts[i];
    }
    name.path = Join(name.path, entry);
    if (!last && !IsKind(name, S_IFDIR)) return false;
  }
  out = name;
  return true;
}

bool ResolveFile(const char* cardPath, Use use, CardName& out) {
  return Resolve(cardPath, true, use, out) && IsKind(out, S_IFREG);
}

// Whether the running user may write the regular file `name`, as an open for writing finds
// it (a card's read-only attribute): such a file is neither replaced nor removed. The open
// changes nothing in the file.
bool MayWrite(const CardName& name) {
  const Descriptor fd(
      openat(name.dir, name.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat st;
  return fd.IsOpen() && fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether `path` of the card folder `dir` still names the file `file` describes.
bool Names(int dir, const std::string& path, const struct stat& file) {
  struct stat st;
  return Lstat(dir, path, st) && SameFile(st, file);
}

// Whether a push's failure `error` says only that the file system or driver cannot push
// such a thing.
bool CannotPush(int error) {
  return error == EINVAL || error == ENOSYS || error == ENOTSUP;
}

// Pushes what the descriptor `fd` holds onto the card. A file system or driver that cannot
// push it (a folder, most often) keeps it its own way, which is no reason to fail the write.
bool Push(int fd) {
  if (fsync(fd) == 0) return true;
  return CannotPush(errno);
}

// Pushes the names of folder `dir` onto the card: a file made, replaced, removed or renamed
// is on the card only once its folder's entry is. `dir` is a descriptor opened for the write
// as it began (the folder of a file made, opened at its create). On FAT (`fat`) the kernel
// keeps a folder's entries in the card's own buffers, which the folder's fsync does not
// write: a name removed, or an empty file made, would not be on a card pulled after it.
// There the card's file system is synced whole. That waits for every other program's
// unwritten data on the card too (a desktop copying onto it holds the write up until its
// copy is written), and fails for a write-back failure of any file on the card since `dir`
// was opened and synced for the write (OpenFolderOf): only what failed since it began.
bool PushFolder(int dir, bool fat) {
  if (fat) return syncfs(dir) == 0 || CannotPush(errno);
  return Push(dir);
}

// Pushes a file that a rename moved, through a descriptor opened before it moved. DONE after
// a rename promises the moved file on the card as well as the folder, and only the file's own
// push says so: a file system may keep part of a file's record apart from the names its
// folder's push writes. On every card the tests mount, the folder's push holds the moved file
// too; this push, of a file whose bytes are pushed already, costs little. On FAT the folder's
// push syncs the card whole.
bool PushMoved(int fd) {
  return Push(fd);
}

// The regular file `path` of folder `dir`, opened for its push once a rename has moved it:
// read only, or write only where the user may only write it (an open that changes
// nothing), and never through a link. None open where it cannot be opened.
Descriptor OpenToPush(int dir, const std::string& path) {
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  Descriptor fd(openat(dir, path.c_str(), O_RDONLY | flags));
  if (!fd.IsOpen() && errno == EACCES) fd = Descriptor(openat(dir, path.c_str(), O_WRONLY | flags));
  struct stat st;
  if (fd.IsOpen() && (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))) fd.Close();
  return fd;
}

// Splits `path` below a card folder into the folder it stands in ("." the card folder
// itself) and its name there.
std::string FolderOf(const std::string& path, std::string& name) {
  const size_t slash = path.rfind('/');
  name = slash == std::string::npos ? path : path.substr(slash + 1);
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// The folder of the card folder `dir` that `path` stands in, opened for its own use (a
// write's, as it begins: see PushFolder), and the name below it. None open when it cannot
// be opened. On FAT (`fat`) the kernel marks a write-back failure of the card seen only once
// a sync of the card reports it, and until then says it to a sync through any descriptor,
// even one opened after it: a failure before this write (an earlier write's, said as that
// write's FILE ERROR) would fail this write's push, which reached the card. So the card is
// synced through the new descriptor at once, and what that says is dropped: no part of this
// write has happened yet.
Descriptor OpenFolderOf(int dir, const std::string& path, std::string& name, bool fat) {
  const std::string folder = FolderOf(path, name);
  Descriptor fd(openat(dir, folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fat && fd.IsOpen()) syncfs(fd.Get());
  return fd;
}

// A file this open created goes again after its write failed, whatever its mode: it is
// the write's own. Only while its name still names it: by now the name may be another's.
// It goes from the folder it was made in, whatever stands under SDCARD by now, and that
// folder is pushed. A file let go with its card stays there (see LetGoOfOpenFiles).
void RemoveOwnFile(CardFile* file) {
  const int folder = file->folder.Get();
  if (file->created && file->folder.IsOpen() && Names(folder, file->name, file->opened) &&
      unlinkat(folder, file->name.c_str(), 0) == 0)
    PushFolder(folder, file->fat);
}

// Whether the name `to` stands in the folder that the file `file` was made in; then it is
// named through that folder.
bool Beside(const CardFile& file, CardName& to) {
  std::string base;
  const std::string folder = FolderOf(to.path, base);
  struct stat a, b;
  if (!Lstat(to.dir, folder, a) || fstat(file.folder.Get(), &b) != 0 || !SameFile(a, b))
    return false;
  to = CardName{file.folder.Get(), base};
  return true;
}

// Closes the file's stream unless the card was let go first; false when the close failed.
bool CloseStream(CardFile* file) {
  if (IsGone(file)) return true;
  std::erase(OpenFiles, file);
  const bool closed = fclose(file->stream) == 0;
  file->stream = nullptr;
  return closed;
}

// The end of a CardFile: its stream, and the folder a file made was made in.
void Free(CardFile* file) {
  CloseStream(file);
  delete file;
}

// Whether a rename's flags are beyond the folder's file system, which then renames another
// way.
bool RenameFlagsUnsupported() {
  return errno == EINVAL || errno == ENOSYS;
}

// Renames `from` to `to` in the card folder `dir` unless a file stands under `to`, which
// then stays. Where the file system has no such rename (FAT, exFAT through FUSE): a look
// that `to` is free, then a plain rename. Only another process writing the folder could put
// a file there in between, and the folder is this simulator's.
bool RenameNoReplace(int dir, const std::string& from, const std::string& to) {
  const char* f = from.c_str();
  const char* t = to.c_str();
  if (renameat2(dir, f, dir, t, RENAME_NOREPLACE) == 0) return true;
  if (!RenameFlagsUnsupported()) return false;
  struct stat st;
  return !Lstat(dir, to, st) && errno == ENOENT && renameat(dir, f, dir, t) == 0;
}

// Renames the written file `file`, at `from`, to `to`, and checks that `to` names it then:
// a TEMP name swapped in the instant since the last check would otherwise put another file
// in the card file's place. Where the file system swaps two names in one step, the file
// replaced (`old`) waits under the TEMP name until that check passes, and goes back if it
// fails.
bool PutInPlace(int dir, const std::string& from, const std::string& to, const struct stat& file,
                const struct stat* old) {
  if (!old) {
    if (!RenameNoReplace(dir, from, to)) return false;
    if (Names(dir, to, file)) return true;
    // The other file's name back, and that file pushed, opened before it moves.
    const Descriptor other = OpenToPush(dir, to);
    if (RenameNoReplace(dir, to, from) && other.IsOpen()) PushMoved(other.Get());
    return false;
  }
  const char* f = from.c_str();
  const char* t = to.c_str();
  if (renameat2(dir, f, dir, t, RENAME_EXCHANGE) == 0) {
    if (Names(dir, to, file)) {
      if (Names(dir, from, *old)) unlinkat(dir, f, 0);
      return true;
    }
    // The file replaced back in its place and the other under the TEMP name, each pushed,
    // opened before it moves.
    const Descriptor replaced = OpenToPush(dir, from), other = OpenToPush(dir, to);
    if (Names(dir, from, *old) && renameat2(dir, f, dir, t, RENAME_EXCHANGE) == 0) {
      if (replaced.IsOpen()) PushMoved(replaced.Get());
      if (other.IsOpen()) PushMoved(other.Get());
    }
    return false;
  }
  return RenameFlagsUnsupported() && renameat(dir, f, dir, t) == 0 && Names(dir, to, file);
}

// The replaced file's permission bits go to the new file through the descriptor that wrote
// it: a name opened again may name another file by now, even one outside the card. Where
// they already match there is nothing to do, and a file system that keeps no modes (FAT)
// may refuse the change: that is no reason to fail the write.
void KeepMode(CardFile* temp, const struct stat& old) {
  if ((temp->opened.st_mode & 0777) != (old.st_mode & 0777))
    fchmod(fileno(temp->stream), old.st_mode & 0777);
}

int Whence(CardSeekOrigin origin) {
  return origin == CardSeekCur ? SEEK_CUR : origin == CardSeekEnd ? SEEK_END : SEEK_SET;
}

} // namespace

CardFile* CardOpen(const char* path, const char* mode) {
  if (!mode) return nullptr;
  const std::string m = mode;
  const bool create = m == "wb";
  const bool update = m == "r+b" || m == "rb+";
  if (!create && !update && m != "rb") return nullptr;
  CardName name;
  Descriptor fd;
  Descriptor folder;
  if (create) {
    if (!Resolve(path, false, Use::Write, name)) return nullptr;
    // The file is made in a folder held for it: its commit, its push and its removal after
    // a failure all reach that folder, whatever SDCARD names by then.
    std::string base;
    folder = OpenFolderOf(name.dir, name.path, base, name.fat);
    if (!folder.IsOpen()) return nullptr;
    name = CardName{folder.Get(), base, name.fat};
    // A file created empty is a new file: one left under the name (a TEMP file of a rewrite
    // that never ended) may share its inode with another name, inside the card or outside
    // it, so its name goes rather than its bytes. Anything but a regular file the user may
    // write stays where it is, and the create fails.
    struct stat st;
    if (!Lstat(name.dir, name.path, st) ||
        (S_ISREG(st.st_mode) && MayWrite(name) && unlinkat(name.dir, name.path.c_str(), 0) == 0))
      fd = Descriptor(openat(name.dir, name.path.c_str(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  } else {
    if (!ResolveFile(path, update ? Use::Write : Use::Read, name)) return nullptr;
    fd = Descriptor(openat(name.dir, name.path.c_str(),
                           (update ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  }
  struct stat st;
  if (fd.IsOpen() && (fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))) fd.Close();
  const char* streamMode = create ? "wb" : update ? "r+b" : "rb";
  // The stream's now, closed with it.
  FILE* stream =
      fd.IsOpen() ? fd.HandTo([streamMode](int d) { return fdopen(d, streamMode); }) : nullptr;
  if (!stream) {
    if (fd.IsOpen() && create) unlinkat(name.dir, name.path.c_str(), 0);
    return nullptr;
  }
  const bool writing = create || update;
  auto* file = new CardFile{stream,   !create, writing,           false,     create,
                            name.fat, false,   std::move(folder), name.path, st};
  OpenFiles.push_back(file);
  return file;
}

size_t CardRead(CardFile* file, void* buffer, size_t count) {
  if (!file || !file->reading || !buffer || IsGone(file)) return 0;
  return fread(buffer, 1, count, file->stream);
}

size_t CardWrite(CardFile* file, const void* buffer, size_t count) {
  if (!file || !file->writing || !buffer) return 0;
  if (IsGone(file)) return 0; // already failed
  size_t allowed = count;
  if (WriteLimit >= 0) {
    allowed = std::min<size_t>(count, static_cast<size_t>(WriteLimit));
    WriteLimit -= static_cast<int64_t>(allowed);
  }
  size_t written = fwrite(buffer, 1, allowed, file->stream);
  if (written != count) file->failed = true;
  return written;
}

int CardGetc(CardFile* file) {
  if (!file || !file->reading || IsGone(file)) return -1;
  int c = fgetc(file->stream);
  return c == EOF ? -1 : c;
}

bool CardSeek64(CardFile* file, int64_t offset, CardSeekOrigin origin) {
  if (!file || IsGone(file)) return false;
  return fseeko(file->stream, static_cast<off_t>(offset), Whence(origin)) == 0;
}

int64_t CardTell64(CardFile* file) {
  if (!file || IsGone(file)) return -1;
  off_t pos = ftello(file->stream);
  return pos < 0 ? -1 : static_cast<int64_t>(pos);
}

int64_t CardFileSize(CardFile* file) {
  if (!file || IsGone(file)) return -1;
  if (file->writing && fflush(file->stream) != 0) return -1;
  struct stat st;
  if (fstat(fileno(file->stream), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool CardFlush(CardFile* file) {
  if (!file || !file->writing || IsGone(file)) return false;
  if (fflush(file->stream) != 0 || fsync(fileno(file->stream)) != 0) file->failed = true;
  return !file->failed;
}

bool CardTruncate(CardFile* file, int64_t size) {
  if (!file || !file->writing || IsGone(file) || size < 0) return false;
  // What a failed flush left in the buffer would otherwise be written again at the close.
  __fpurge(file->stream);
  return ftruncate(fileno(file->stream), static_cast<off_t>(size)) == 0 &&
         fseeko(file->stream, static_cast<off_t>(size), SEEK_SET) == 0;
}

bool CardClose(CardFile* file) {
  if (!file) return false;
  if (file->writing) CardFlush(file);
  if (file->failed) {
    CardDiscard(file);
    return false;
  }
  const bool closed = CloseStream(file);
  if (!closed) RemoveOwnFile(file);
  // A file made is on the card once its name is.
  const bool ok = closed && (!file->created || PushFolder(file->folder.Get(), file->fat));
  delete file;
  return ok;
}

void CardDiscard(CardFile* file) {
  if (!file) return;
  RemoveOwnFile(file);
  Free(file);
}

bool CardFileExists(const char* path) {
  CardName name;
  return ResolveFile(path, Use::Read, name);
}

bool CardRemove(const char* path) {
  CardName name;
  if (!ResolveFile(path, Use::Write, name) || !MayWrite(name)) return false;
  std::string base;
  const Descriptor folder = OpenFolderOf(name.dir, name.path, base, name.fat);
  return folder.IsOpen() && unlinkat(folder.Get(), base.c_str(), 0) == 0 &&
         PushFolder(folder.Get(), name.fat);
}

bool CardRename(const char* from, const char* to) {
  CardName source, target;
  if (!ResolveFile(from, Use::Write, source) || !Resolve(to, false, Use::Write, target))
    return false;
  struct stat st, from_st;
  if (Lstat(target.dir, target.path, st)) {
    // The target found is the source itself (the same name): nothing to move.
    return Lstat(source.dir, source.path, from_st) && SameFile(st, from_st);
  }
  // What the rename's pushes go through, opened before anything moves: a file that cannot
  // be opened for its push is refused with nothing renamed, and the folders (the one the
  // name goes to, and the one it leaves where that is another) are opened as it begins.
  const Descriptor moved = OpenToPush(source.dir, source.path);
  std::string name;
  const bool oneFolder = FolderOf(source.path, name) == FolderOf(target.path, name);
  const Descriptor into = OpenFolderOf(target.dir, target.path, name, target.fat);
  const Descriptor left =
      oneFolder ? Descriptor() : OpenFolderOf(source.dir, source.path, name, source.fat);
  if (!moved.IsOpen() || !into.IsOpen() || (!oneFolder && !left.IsOpen())) return false;
  // One step that never overwrites a file that appeared meanwhile, and that a folder which
  // refuses the old name's removal (sticky, another user's file) refuses whole.
  if (!RenameNoReplace(source.dir, source.path, target.path)) return false;
  // The file moved, then the names as they stand now, whatever the file's push said.
  const bool movedPushed = PushMoved(moved.Get());
  return PushFolder(into.Get(), target.fat) && (oneFolder || PushFolder(left.Get(), source.fat)) &&
         movedPushed;
}

bool CardCommit(CardFile* temp, const char* target) {
  if (!temp) return false;
  // The commit's own access may let go of the card (SDCARD names another by now): the TEMP
  // file, off OpenFiles, is not one that a let-go closes, so that it still goes from its own
  // card.
  std::erase(OpenFiles, temp);
  bool ok = temp->created && CardFlush(temp);
  CardName to;
  struct stat old;
  bool replacing = false;
  // The card file stands beside its TEMP file: where SDCARD names another card by now,
  // nothing is committed, and the TEMP file goes from the card it was made on.
  if (ok) ok = Resolve(target, false, Use::Write, to) && Beside(*temp, to);
  if (ok) {
    // The file replaced goes as CardRemove would remove it, and leaves its mode.
    replacing = Lstat(to.dir, to.path, old);
    ok = !replacing || (S_ISREG(old.st_mode) && MayWrite(to));
    if (ok && replacing) KeepMode(temp, old);
  }
  CommitStepReached(CardCommitStep::Check);
  // Only the file written takes the place: a TEMP name swapped meanwhile commits nothing.
  ok = ok && Names(to.dir, temp->name, temp->opened);
  CommitStepReached(CardCommitStep::Rename);
  const bool renaming = ok;
  ok = ok && PutInPlace(to.dir, temp->name, to.path, temp->opened, replacing ? &old : nullptr);
  // The file moved into its place, then the names as they stand now (the new one or those
  // put back), pushed onto the card.
  ok = ok && PushMoved(fileno(temp->stream));
  if (renaming) ok = PushFolder(temp->folder.Get(), temp->fat) && ok;
  if (ok) {
    // The new file is in place with its bytes and name pushed: what the close says changes
    // nothing.
    CommitStepReached(CardCommitStep::Close);
  } else {
    RemoveOwnFile(temp);
  }
  Free(temp);
  return ok;
}

CardDirectory* CardOpenDir(const char* path) {
  CardName name;
  if (!Resolve(path, true, Use::Read, name) || !IsKind(name, S_IFDIR)) return nullptr;
  std::vector<std::string> names;
  const bool listed = ForEachName(name.dir, name.path, [&](const std::string& n) {
    if (IsPlainName(n) && IsKind({name.dir, Join(name.path, n)}, S_IFREG)) names.push_back(n);
  });
  if (!listed) return nullptr;
  auto* dir = new CardDirectory{std::move(names), 0};
  std::sort(dir->names.begin(), dir->names.end(), [](const std::string& a, const std::string& b) {
    std::string ua = UpperCase(a), ub = UpperCase(b);
    return ua != ub ? ua < ub : a < b;
  });
  return dir;
}

const char* CardReadDir(CardDirectory* dir) {
  if (!dir || dir->next >= dir->names.size()) return nullptr;
  return dir->names[dir->next++].c_str();
}

void CardCloseDir(CardDirectory* dir) {
  delete dir;
}

// The card files first, then the folder they stand in.
void LetGoOfCard() {
  LetGoOfOpenFiles();
  LetGoOfCardFolder();
}

void LetGoOfCardNoLongerNamed() {
  LetGoOfCardFolderNoLongerNamed();
  LetGoOfFilesOfAnEarlierFolder();
}

void ForgetCardFolderForTest() {
  LetGoOfCard();
  ForgetCardFolderSaidForTest();
}

void CardSetWriteLimitForTest(int64_t bytes) {
  WriteLimit = bytes;
}

void CardSetCommitStepHookForTest(void (*hook)(CardCommitStep)) {
  CommitStepHook = hook;
}
