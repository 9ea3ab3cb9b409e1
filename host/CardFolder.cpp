// Maps the instrument's card paths onto the folder SDCARD/ in the working directory.
#include "host/CardFolder.h"
#include "display/CardFiles.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <stdio_ext.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct CardFile {
  FILE* stream;
  bool reading;
  bool writing;
  bool failed;
  bool created;       // made by this open ("wb"): it goes again when its write fails
  std::string host;   // the name it was opened under
  struct stat opened; // the file itself, to tell whether that name still names it
};

struct CardDirectory {
  std::vector<std::string> names;
  size_t next;
};

namespace {

int64_t WriteLimit = -1;
void (*CommitStepHook)(CardCommitStep) = nullptr;

// The card folder this process has decided on: taken (locked) or found in use by another
// simulator. The descriptor stays open either way, so no other folder comes to stand under
// the same inode number while the decision holds.
struct FolderOwnership {
  bool decided = false;
  int fd = -1;
  dev_t dev = 0;
  ino_t ino = 0;
  bool taken = false;
};
FolderOwnership Ownership;
std::function<void(const char*)> Notice;

constexpr const char* InUseNotice =
    "SDCARD/ is in use by another simulator: this one only reads the card, and every write "
    "shows FILE ERROR";
constexpr const char* UnlockableNotice =
    "SDCARD/ cannot be locked for this simulator: it only reads the card, and every write shows "
    "FILE ERROR";

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Takes the folder described by `st`, or finds it taken by another simulator, and lets go
// of the one decided before (a card folder put in the place of another).
void DecideFolder(const struct stat& st) {
  if (Ownership.fd >= 0) close(Ownership.fd);
  Ownership = FolderOwnership{true, -1, st.st_dev, st.st_ino, false};
  const int fd = open("SDCARD", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  struct stat opened;
  bool inUse = false;
  if (fd >= 0 && fstat(fd, &opened) == 0) {
    Ownership.fd = fd;
    Ownership.dev = opened.st_dev;
    Ownership.ino = opened.st_ino;
    Ownership.taken = flock(fd, LOCK_EX | LOCK_NB) == 0;
    inUse = !Ownership.taken && errno == EWOULDBLOCK;
  } else if (fd >= 0) {
    close(fd);
  }
  if (!Ownership.taken && Notice) Notice(inUse ? InUseNotice : UnlockableNotice);
}

// Whether the card folder stands in the working directory; the first access to a folder
// decides whether this process may write it.
bool CardFolderStands() {
  struct stat st;
  if (lstat("SDCARD", &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  if (!Ownership.decided || st.st_dev != Ownership.dev || st.st_ino != Ownership.ino)
    DecideFolder(st);
  return true;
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

bool IsKind(const std::string& path, mode_t kind) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// Finds `name` in folder `dir`: the exact name first, else the first case-insensitive
// match in sorted order. Returns the name as it stands in the folder, or "".
std::string FindEntry(const std::string& dir, const std::string& name) {
  struct stat st;
  if (lstat((dir + "/" + name).c_str(), &st) == 0) return name;
  std::string wanted = UpperCase(name), found;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      if (UpperCase(n) == wanted && (found.empty() || n < found)) found = n;
    }
    closedir(d);
  }
  return found;
}

// Resolves a card path to a host path. With `mustExist` the last component must exist;
// otherwise a missing last component keeps the name it was given.
bool ResolvePath(const char* cardPath, bool mustExist, std::string& out) {
  std::vector<std::string> parts = SplitCardPath(cardPath);
  if (parts.empty()) return false;
  std::string path = "SDCARD";
  if (!CardFolderStands()) return false;
  for (size_t i = 1; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    std::string entry = FindEntry(path, parts[i]);
    if (entry.empty()) {
      if (!last || mustExist) return false;
      entry = parts[i];
    }
    path += "/" + entry;
    if (!last && !IsKind(path, S_IFDIR)) return false;
  }
  out = path;
  return true;
}

bool ResolveFile(const char* cardPath, std::string& out) {
  return ResolvePath(cardPath, true, out) && IsKind(out, S_IFREG);
}

// Whether the running user may write the regular file `path`, as an open for writing
// finds it (a card's read-only attribute): such a file is neither replaced nor removed.
// The open changes nothing in the file.
bool MayWrite(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  return regular;
}

// Whether `path` still names the file `file` describes.
bool Names(const std::string& path, const struct stat& file) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && SameFile(st, file);
}

// Pushes the bytes written onto the card; false when any write so far or the push failed.
bool PushWrites(CardFile* file) {
  bool ok = !file->failed;
  if (fflush(file->stream) != 0) ok = false;
  if (fsync(fileno(file->stream)) != 0) ok = false;
  return ok;
}

// A file this open created goes again after its write failed, whatever its mode: it is
// the write's own. Only while its name still names it: by now the name may be another's.
void RemoveOwnFile(CardFile* file) {
  if (file->created && Names(file->host, file->opened)) unlink(file->host.c_str());
}

// Whether a rename's flags are beyond the folder's filesystem, which then renames the
// plain way.
bool RenameFlagsUnsupported() {
  return errno == EINVAL || errno == ENOSYS;
}

// Renames the written file `file`, at `from`, to `to`, and checks that `to` names it then:
// a TEMP name swapped in the instant since the last check would otherwise put another file
// in the card file's place. Where the filesystem swaps two names in one step, the file
// replaced (`old`) waits under the TEMP name until that check passes, and goes back if it
// fails.
bool PutInPlace(const std::string& from, const std::string& to, const struct stat& file,
                const struct stat* old) {
  const char* f = from.c_str();
  const char* t = to.c_str();
  if (!old) {
    if (renameat2(AT_FDCWD, f, AT_FDCWD, t, RENAME_NOREPLACE) != 0 &&
        (!RenameFlagsUnsupported() || rename(f, t) != 0))
      return false;
    if (Names(to, file)) return true;
    renameat2(AT_FDCWD, t, AT_FDCWD, f, RENAME_NOREPLACE); // the other file's name back
    return false;
  }
  if (renameat2(AT_FDCWD, f, AT_FDCWD, t, RENAME_EXCHANGE) == 0) {
    if (Names(to, file)) {
      if (Names(from, *old)) unlink(f);
      return true;
    }
    if (Names(from, *old)) renameat2(AT_FDCWD, f, AT_FDCWD, t, RENAME_EXCHANGE);
    return false;
  }
  return RenameFlagsUnsupported() && rename(f, t) == 0 && Names(to, file);
}

} // namespace

CardFile* CardOpen(const char* path, const char* mode) {
  if (!mode) return nullptr;
  const std::string m = mode;
  const bool create = m == "wb";
  const bool update = m == "r+b" || m == "rb+";
  if (!create && !update && m != "rb") return nullptr;
  std::string host;
  int fd = -1;
  if (create) {
    if (!ResolvePath(path, false, host) || !Ownership.taken) return nullptr;
    // A file created empty is a new file: one left under the name (a TEMP file of a rewrite
    // that never ended) may share its inode with another name, inside the card or outside
    // it, so its name goes rather than its bytes. Anything but a regular file the user may
    // write stays where it is, and the create fails.
    struct stat st;
    if (lstat(host.c_str(), &st) == 0 &&
        (!S_ISREG(st.st_mode) || !MayWrite(host) || unlink(host.c_str()) != 0))
      return nullptr;
    fd = open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  } else {
    if (!ResolveFile(path, host) || (update && !Ownership.taken)) return nullptr;
    fd = open(host.c_str(), (update ? O_RDWR : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  }
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  FILE* stream = fdopen(fd, create ? "wb" : update ? "r+b" : "rb");
  if (!stream) {
    if (create) unlink(host.c_str());
    close(fd);
    return nullptr;
  }
  return new CardFile{stream, !create, create || update, false, create, host, st};
}

size_t CardRead(CardFile* file, void* buffer, size_t count) {
  if (!file || !file->reading || !buffer) return 0;
  return fread(buffer, 1, count, file->stream);
}

size_t CardWrite(CardFile* file, const void* buffer, size_t count) {
  if (!file || !file->writing || !buffer) return 0;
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
  if (!file || !file->reading) return -1;
  int c = fgetc(file->stream);
  return c == EOF ? -1 : c;
}

bool CardSeek(CardFile* file, int32_t offset, CardSeekOrigin origin) {
  if (!file) return false;
  int whence = origin == CardSeekCur ? SEEK_CUR : origin == CardSeekEnd ? SEEK_END : SEEK_SET;
  return fseek(file->stream, offset, whence) == 0;
}

int32_t CardTell(CardFile* file) {
  if (!file) return -1;
  long pos = ftell(file->stream);
  return pos < 0 || pos > INT32_MAX ? -1 : static_cast<int32_t>(pos);
}

bool CardSeek64(CardFile* file, int64_t offset, CardSeekOrigin origin) {
  if (!file) return false;
  int whence = origin == CardSeekCur ? SEEK_CUR : origin == CardSeekEnd ? SEEK_END : SEEK_SET;
  return fseeko(file->stream, static_cast<off_t>(offset), whence) == 0;
}

int64_t CardTell64(CardFile* file) {
  if (!file) return -1;
  off_t pos = ftello(file->stream);
  return pos < 0 ? -1 : static_cast<int64_t>(pos);
}

int64_t CardFileSize(CardFile* file) {
  if (!file) return -1;
  if (file->writing && fflush(file->stream) != 0) return -1;
  struct stat st;
  if (fstat(fileno(file->stream), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool CardFlush(CardFile* file) {
  if (!file || !file->writing) return false;
  if (fflush(file->stream) != 0 || fsync(fileno(file->stream)) != 0) file->failed = true;
  return !file->failed;
}

bool CardTruncate(CardFile* file, int64_t size) {
  if (!file || !file->writing || size < 0) return false;
  // What a failed flush left in the buffer would otherwise be written again at the close.
  __fpurge(file->stream);
  return ftruncate(fileno(file->stream), static_cast<off_t>(size)) == 0 &&
         fseeko(file->stream, static_cast<off_t>(size), SEEK_SET) == 0;
}

bool CardClose(CardFile* file) {
  if (!file) return false;
  bool ok = !file->failed;
  if (file->writing) ok = PushWrites(file) && ok;
  if (!ok) {
    CardDiscard(file);
    return false;
  }
  ok = fclose(file->stream) == 0;
  if (!ok) RemoveOwnFile(file);
  delete file;
  return ok;
}

void CardDiscard(CardFile* file) {
  if (!file) return;
  RemoveOwnFile(file);
  fclose(file->stream);
  delete file;
}

bool CardFileExists(const char* path) {
  std::string host;
  return ResolveFile(path, host);
}

bool CardRemove(const char* path) {
  std::string host;
  return ResolveFile(path, host) && Ownership.taken && MayWrite(host) && unlink(host.c_str()) == 0;
}

bool CardRename(const char* from, const char* to) {
  std::string source, target;
  if (!ResolveFile(from, source) || !ResolvePath(to, false, target) || !Ownership.taken)
    return false;
  struct stat st, from_st;
  if (lstat(target.c_str(), &st) == 0) {
    // The target found is the source itself (the same name): nothing to move.
    return lstat(source.c_str(), &from_st) == 0 && SameFile(st, from_st);
  }
  // One step that never overwrites a file that appeared meanwhile, and that a folder which
  // refuses the old name's removal (sticky, another user's file) refuses whole.
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (!RenameFlagsUnsupported()) return false;
  // Without that step: a second name, then the first goes; where it cannot, the second goes
  // again.
  if (link(source.c_str(), target.c_str()) != 0) return false;
  if (unlink(source.c_str()) == 0) return true;
  unlink(target.c_str());
  return false;
}

bool CardCommit(CardFile* temp, const char* target) {
  if (!temp) return false;
  bool ok = temp->created && PushWrites(temp);
  std::string to;
  struct stat old;
  bool replacing = false;
  if (ok) ok = ResolvePath(target, false, to) && Ownership.taken;
  if (ok) {
    // The file replaced goes as CardRemove would remove it. Its permission bits go to the
    // new file through the descriptor that wrote it: a name opened again may name another
    // file by now, even one outside the card.
    replacing = lstat(to.c_str(), &old) == 0;
    ok = !replacing || (S_ISREG(old.st_mode) && MayWrite(to) &&
                        fchmod(fileno(temp->stream), old.st_mode & 0777) == 0);
  }
  if (CommitStepHook) CommitStepHook(CardCommitStep::Check);
  // Only the file written takes the place: a TEMP name swapped meanwhile commits nothing.
  ok = ok && Names(temp->host, temp->opened);
  if (CommitStepHook) CommitStepHook(CardCommitStep::Rename);
  ok = ok && PutInPlace(temp->host, to, temp->opened, replacing ? &old : nullptr);
  if (!ok) RemoveOwnFile(temp);
  if (fclose(temp->stream) != 0) ok = false;
  delete temp;
  return ok;
}

CardDirectory* CardOpenDir(const char* path) {
  std::string host;
  if (!ResolvePath(path, true, host) || !IsKind(host, S_IFDIR)) return nullptr;
  DIR* d = opendir(host.c_str());
  if (!d) return nullptr;
  auto* dir = new CardDirectory{{}, 0};
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (IsPlainName(name) && IsKind(host + "/" + name, S_IFREG)) dir->names.push_back(name);
  }
  closedir(d);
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

void CardSetWriteLimitForTest(int64_t bytes) {
  WriteLimit = bytes;
}

void TakeCardFolder() {
  CardFolderStands();
}

bool CardFolderTaken() {
  return CardFolderStands() && Ownership.taken;
}

void SetCardFolderNotice(std::function<void(const char*)> notice) {
  Notice = std::move(notice);
}

void SetCardCommitStepHookForTest(void (*hook)(CardCommitStep)) {
  CommitStepHook = hook;
}

void ForgetCardFolderForTest() {
  if (Ownership.fd >= 0) close(Ownership.fd);
  Ownership = FolderOwnership{};
}

void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}
