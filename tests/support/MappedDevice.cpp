#include "MappedDevice.h"

#include <fcntl.h>
#include <linux/dm-ioctl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const Control = "/dev/mapper/control";

std::string Errno(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// One request to the device mapper about the device `name`, with `flags`, and a table of
// one target of `type` over `sectors` where a type is given; the device's number is left in
// `dev`. False with errno.
bool Ask(unsigned long request, const std::string& name, uint32_t flags = 0, dev_t* dev = nullptr,
         const char* type = nullptr, uint64_t sectors = 0, const std::string& params = "") {
  const int control = open(Control, O_RDWR | O_CLOEXEC);
  if (control < 0) return false;
  std::vector<uint64_t> words(2048); // aligned for the records that follow the header
  auto* bytes = reinterpret_cast<unsigned char*>(words.data());
  auto* io = reinterpret_cast<dm_ioctl*>(bytes);
  // Any kernel of this major version serves.
  io->version[0] = DM_VERSION_MAJOR;
  io->data_size = static_cast<uint32_t>(words.size() * sizeof words[0]);
  io->data_start = sizeof(dm_ioctl);
  io->flags = flags;
  std::snprintf(io->name, sizeof io->name, "%s", name.c_str());
  if (type) {
    io->target_count = 1;
    auto* target = reinterpret_cast<dm_target_spec*>(bytes + io->data_start);
    target->length = sectors;
    std::snprintf(target->target_type, sizeof target->target_type, "%s", type);
    std::snprintf(reinterpret_cast<char*>(target + 1), 256, "%s", params.c_str());
  }
  const bool done = ioctl(control, request, io) == 0;
  const int error = errno;
  if (done && dev) *dev = static_cast<dev_t>(io->dev);
  close(control);
  errno = error;
  return done;
}

} // namespace

std::string MappedDevice::WhyMissing() {
  if (access(Control, F_OK) == 0) return "";
  if (std::getenv("PELORA_CARD_VM_MODULES"))
    return std::string("a card that fails needs the device mapper, and the virtual machine of "
                       "scripts/card-vm has no ") +
           Control + " (the module dm_mod)";
  return std::string("a card that fails needs the device mapper, and this machine has no ") +
         Control;
}

MappedDevice::MappedDevice(const std::string& under, const std::string& node) : node_(node) {
  struct stat st;
  const int fd = open(under.c_str(), O_RDONLY | O_CLOEXEC);
  uint64_t bytes = 0;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISBLK(st.st_mode) ||
      ioctl(fd, BLKGETSIZE64, &bytes) != 0) {
    error_ = Errno("the device under the mapped one, " + under);
    if (fd >= 0) close(fd);
    return;
  }
  close(fd);
  under_ = st.st_rdev;
  sectors_ = bytes / 512;
  name_ = "pelora-card-" + std::to_string(getpid()) + "-" + std::to_string(minor(under_));
  dev_t dev = 0;
  if (!Ask(DM_DEV_CREATE, name_, 0, &dev)) {
    error_ = Errno("making the mapped device " + name_);
    return;
  }
  made_ = true;
  if (!Map(false)) return;
  if (mknod(node_.c_str(), S_IFBLK | 0600, makedev(major(dev), minor(dev))) != 0)
    error_ = Errno("the mapped device's node " + node_);
}

MappedDevice::~MappedDevice() {
  if (!node_.empty()) unlink(node_.c_str());
  // A device closed a moment ago may be busy that moment.
  for (int i = 0; made_ && i < 200 && !Ask(DM_DEV_REMOVE, name_) && errno == EBUSY; ++i)
    usleep(5000);
}

bool MappedDevice::Map(bool fails) {
  const std::string linear =
      std::to_string(major(under_)) + ":" + std::to_string(minor(under_)) + " 0";
  // A table loaded takes the place of the one in use at the resume, which suspends the
  // device first. A suspend that fails begins by freezing the file system on it, which
  // writes what it holds unwritten; one that mends may not, since that write would fail,
  // and the freeze with it.
  if (!Ask(DM_TABLE_LOAD, name_, 0, nullptr, fails ? "error" : "linear", sectors_,
           fails ? "" : linear) ||
      !Ask(DM_DEV_SUSPEND, name_, fails ? 0 : DM_SKIP_LOCKFS_FLAG)) {
    error_ = Errno(std::string(fails ? "failing" : "mending") + " the mapped device " + name_);
    return false;
  }
  return true;
}

bool MappedDevice::Fail() {
  if (!made_) return false;
  // Read whole first, so that what a file system on it reads from then on (a part of its
  // allocation table not needed before) comes from memory: what fails is its writes.
  const int fd = open(node_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error_ = Errno("reading the mapped device " + node_);
    return false;
  }
  std::vector<char> bytes(1 << 20);
  while (read(fd, bytes.data(), bytes.size()) > 0) {
  }
  close(fd);
  return Map(true);
}

bool MappedDevice::Mend() {
  return made_ && Map(false);
}
