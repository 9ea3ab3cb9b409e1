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
// way out the destructor unmounts, waits for the daemon and lets go of the device.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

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
};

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
  // Ends the FUSE daemon, as a driver that dies ends: the mount stays, and every access to
  // it fails (ENOTCONN) until the destructor unmounts it. False where no daemon mounted it.
  bool EndDaemon();

private:
  void Make(const CardFileSystem& fs);
  bool AttachLoopDevice();
  bool MountThroughDaemon(const CardFileSystem& fs);
  bool Fail(const std::string& what);

  std::string error_, driver_;
  std::string scratch_, mountPoint_, previous_, device_;
  int image_ = -1, loop_ = -1;
  pid_t daemon_ = -1; // the FUSE daemon's guard, which ends with the daemon
  int lifeline_ = -1; // closed, the guard ends the daemon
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
