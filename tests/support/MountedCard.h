// A card on a real file system, for one test: a sparse image made by the file system's own
// mkfs tool and mounted, with SDCARD/ at its top and the mount point as the working
// directory. The kernel's driver mounts it where /proc/filesystems lists one, else a FUSE
// daemon does.
//
// No mount outlives the test process, however it ends. The process mounts in a private
// mount namespace of its own, which no other process sees and which goes with the last
// process in it; a FUSE daemon runs in the foreground under a guard process that ends it
// when the test dies, and the kernel kills the daemon when its guard dies; a loop device
// is attached with autoclear, so it detaches when its last user lets go. On the normal
// way out the destructor unmounts, waits for the daemon and lets go of the device. Every
// wait for a process or for the card has a bound: a test that meets a card that never
// answers fails, saying so, rather than hanging.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

class MappedDevice;

struct CardFileSystem {
  const char* name;
  // The tool and its options; the image's name goes after them.
  std::vector<std::string> mkfs;
  off_t megabytes;        // the image's size (sparse), at least the tool's minimum
  const char* kernelType; // the mount(2) type, where /proc/filesystems lists it
  // Else this FUSE daemon with its options for the foreground; the image (or its loop
  // device) and the mount point go after them. None: the kernel's driver or no mount.
  std::vector<std::string> fuse = {};
  bool fuseOnDevice = false; // the daemon takes a block device, not the image file
  bool fuseChatty = false;   // its foreground option prints every request: output to nowhere
  // The kernel's driver mounts the card with these options (the data of mount(2)), as a
  // desktop passes them.
  const char* options = "";

  // What checks a copy of the image (MountedCopy): the file system's own checker in its
  // mode that changes nothing, the copy going after it.
  std::vector<std::string> check = {};
  // The file system keeps a log, which the copy's next mount replays: its checker is shown
  // the copy as the replay leaves it (on a dirty log it skips the log or calls it damage).
  bool log = false;
  // Options the kernel needs to mount a copy beside the card it was copied from.
  const char* copyOptions = "";
  // What a copy holds only because its card was mounted when it was copied, made as an
  // unmount leaves it before the checker sees it. False on a failure.
  bool (*unmark)(int image) = nullptr;
  // Why a copy of the image holds none of the card's writes while this daemon mounts it
  // (it pushes nothing onto its device): no copy is checked. None where it pushes them.
  const char* fuseKeepsWrites = nullptr;
  // The kernel's driver mounts it over a device that can be made to fail (FailDevice).
  bool failable = false;
};

// exFAT through exfat-fuse alone, whatever this kernel has: a card whose daemon can be
// stopped or ended.
extern const CardFileSystem FuseExfat;

// FAT32's marks of a mounted volume cleared in an image of it: its dirty bits (the boot
// sector's, which the kernel's vfat sets at mount and clears at unmount, and the one in the
// second entry of each FAT, which other drivers use), and the free-cluster count of its
// information sector, a hint that the kernel's vfat writes back at a sync or an unmount
// only: made unknown, the checker counts it anew. False on a failure or another FAT.
bool UnmarkMountedFat(int image);

class MountedCard {
public:
  // Why this machine can mount no image of `fs` at all (a reason to skip), or "" where it
  // can. The first call enters the process's own mount namespace.
  static std::string WhyNotMountable(const CardFileSystem& fs);

  // Makes the image, mounts it, makes SDCARD/ at its top and changes into the mount
  // point. On a failure Error() says what failed, and the destructor undoes what was done.
  explicit MountedCard(const CardFileSystem& fs);
  // Changes back, unmounts, waits for the daemon, lets go of the loop device and removes
  // the image and its mount point.
  ~MountedCard();
  MountedCard(const MountedCard&) = delete;
  MountedCard& operator=(const MountedCard&) = delete;

  const std::string& Error() const { return error_; }
  // What mounted it: "the kernel's vfat" or the FUSE daemon's name.
  const std::string& Driver() const { return driver_; }
  std::string Card() const { return mountPoint_ + "/SDCARD"; }
  // Every write to the card pushed onto its image (syncfs), as a card is whole when it goes
  // into a reader. False on a failure.
  bool Push() const;
  // The image's bytes as they stand this moment, copied into the new file `path`: what the
  // driver has pushed onto the card, and nothing it holds in memory. Neither a sync nor a
  // reflink, which shares blocks rather than copying them: each byte is read and written,
  // and a hole of the image stays a hole. "" or why the copy failed.
  std::string CopyImage(const std::string& path) const;
  // The working directory's file `name` kept off the card: a file of the scratch folder
  // bound over it, so that what a test writes there (a script) is no write on the card and
  // shows in no copy of its image. False on a failure.
  bool KeepOffTheCard(const std::string& name);
  // Why a copy of the image holds none of the writes (CardFileSystem::fuseKeepsWrites), or
  // "" where the driver that mounted it pushes them.
  std::string WhyCopiesMissWrites() const;
  // Ends the FUSE daemon, as a driver that dies ends: the mount stays, and every access to
  // it fails (ENOTCONN) until the destructor unmounts it. False where no daemon mounted it.
  bool EndDaemon();
  // Stops the FUSE daemon (SIGSTOP), as a driver that hangs: the mount stays, and every
  // request the kernel does not answer from its own records waits until the daemon goes on
  // (ContinueDaemon, or the destructor's unmount, which lets it go on first). Returns once
  // every thread of the daemon is stopped and the card hangs: a stat of Card(), by a thread
  // of this process, waits, the kernel's record of the daemon's answers having run out.
  // False where no daemon mounted it; false with a test failure that says why where the
  // daemon did not stop or the card did not hang within 10 s (the daemon then goes on).
  bool StopDaemon();
  // Lets a stopped daemon go on; returns once none of its threads is stopped. Safe from
  // any thread.
  bool ContinueDaemon() const;
  // A card mounted over a device that can fail (CardFileSystem::failable): every read and
  // write of the device fails from FailDevice on, what the driver was told before written
  // first, until MendDevice. False on a failure, which Error() says, or where the card is
  // not on such a device.
  bool FailDevice();
  bool MendDevice();

private:
  friend class MountedCopy;
  struct CopyOf {};
  // A copy of `card`'s image, taken at once, checked and mounted read-only (MountedCopy).
  MountedCard(const MountedCard& card, CopyOf);
  void Make();
  void MakeCopyOf(const MountedCard& card);
  bool MakeScratch();
  bool RunTool(const std::vector<std::string>& argv, const std::string& where);
  bool Mount(bool copy);
  void Unmount();
  bool AttachLoopDevice();
  bool MountThroughDaemon(bool copy);
  bool Fail(const std::string& what);
  pid_t Daemon() const;
  bool SignalDaemon(int signal) const;
  bool EndProbe();

  CardFileSystem fs_;
  std::string error_, driver_;
  std::string scratch_, mountPoint_, previous_, device_;
  std::vector<std::string> bound_; // files of the mount bound over from outside
  int image_ = -1, loop_ = -1;
  bool kernel_ = false;                  // the kernel's driver mounted it, not a daemon
  pid_t daemon_ = -1;                    // the FUSE daemon's guard, which ends with the daemon
  int lifeline_ = -1;                    // closed, the guard ends the daemon
  std::unique_ptr<MappedDevice> mapped_; // over the loop device, where failable
  // The thread whose stat of the card waits on the stopped daemon (StopDaemon), until the
  // daemon answers or ends.
  struct Probe;
  std::shared_ptr<Probe> probe_;
};

// Lets a stopped FUSE daemon go on when it ends, however a test ends: a driver waiting on
// its card could not be killed before, and a process that ends closes its card files, which
// waits on the daemon. Declared after the drivers, so that it goes first.
struct DaemonGoesOnAtTheEnd {
  const MountedCard& card;
  ~DaemonGoesOnAtTheEnd() { card.ContinueDaemon(); }
};

// A copy of a mounted card's image taken the moment it is made (MountedCard::CopyImage),
// as the card's next user would find it had the card been pulled out then: where the file
// system keeps a log, first mounted read-only on a writable loop device of its own, so the
// kernel replays the log as the next mount does (read-only mounts replay it unless told
// not to), and unmounted; then its marks of a mounted card cleared (unmark), judged by the
// checker, and mounted read-only through the card's driver. The copy lives in a scratch
// folder of its own, which the destructor removes after unmounting.
class MountedCopy {
public:
  explicit MountedCopy(const MountedCard& card) : copy_(card, MountedCard::CopyOf{}) {}

  // What failed: the copy, the replay, the checker (with what it said) or the mount; "".
  const std::string& Error() const { return copy_.Error(); }
  // SDCARD/ on the mounted copy.
  std::string Card() const { return copy_.Card(); }

private:
  MountedCard copy_;
};

// A folder made read-only where it stands, as a card with its lock switch on is mounted:
// bound onto itself read-only in the process's own mount namespace (as above, so only the
// calling thread and the children it starts after see it), and unbound by the destructor.
class ReadOnlyFolder {
public:
  explicit ReadOnlyFolder(const std::string& folder);
  ~ReadOnlyFolder();
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

  // Why the folder could not be made read-only (a reason to skip), or "".
  const std::string& Error() const { return error_; }

private:
  std::string folder_, error_;
  bool bound_ = false;
};

// A card in a reader: a small tmpfs of its own mounted on `mountPoint` (made for it), in the
// process's own mount namespace as above. The destructor unmounts it whatever happened.
class CardInAReader {
public:
  explicit CardInAReader(const std::string& mountPoint);
  ~CardInAReader();
  CardInAReader(const CardInAReader&) = delete;
  CardInAReader& operator=(const CardInAReader&) = delete;

  // Why no card could be mounted (a reason to skip), or "".
  const std::string& Error() const { return error_; }
  // The whole file system made read-only, as the kernel remounts a card that fails
  // (errors=remount-ro): every mount of it, every descriptor into it. False on a failure.
  bool RemountReadOnly();
  // Writable again, as its user remounts a card that is fine once more.
  bool RemountWritable();
  // The card taken out as a desktop ejects it: 0 once unmounted, else why not (EBUSY while
  // a process holds a file or folder of it).
  int Eject();

private:
  std::string mountPoint_, error_;
  bool mounted_ = false;
};
