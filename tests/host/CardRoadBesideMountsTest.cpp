// SDCARD a chain of links with ".." in their texts, while another process mounts and unmounts
// a file system in a namespace of its own: the kernel's lookup of such a chain may then fail
// with ELOOP though the chain is not too long. A chain of 40 links, as many as the kernel
// follows, keeps its card through every card access; one of 41 is refused at every access,
// and said once.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/CardFolder.h"
#include "host/CardLetGo.h"
#include "support/AgainOnLoop.h"
#include "support/CardFaults.h"
#include "support/ScratchCard.h"

namespace {

// Another process mounting and unmounting a small tmpfs on `folder` as fast as it can, in a
// mount namespace of its own (which goes with it), until the destructor ends it.
class MountsInALoop {
public:
  explicit MountsInALoop(const std::string& folder) {
    int started[2];
    if (pipe2(started, O_CLOEXEC) != 0) return;
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (getppid() != parent || !small_card_detail::EnterPrivateMounts()) _exit(77);
      for (bool told = false;;) {
        if (mount("pelora-loop", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") != 0)
          _exit(78);
        umount2(folder.c_str(), 0);
        if (!told) told = write(started[1], "m", 1) == 1;
      }
    }
    close(started[1]);
    char byte = 0;
    running_ = pid_ > 0 && read(started[0], &byte, 1) == 1;
    close(started[0]);
  }
  ~MountsInALoop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  MountsInALoop(const MountsInALoop&) = delete;
  MountsInALoop& operator=(const MountsInALoop&) = delete;

  // Whether it mounts: no mount namespace of its own may be made here (a reason to skip).
  bool Running() const { return running_; }

private:
  pid_t pid_ = -1;
  bool running_ = false;
};

// SDCARD -> c/L1 -> ../c/L2 -> ... -> ../card, `links` links in all, and card accesses beside
// the loop of mounts: 3,000 of 40 links, where the kernel's lookup meets ELOOP now and then,
// and 300 of 41, which it refuses every time.
TEST(CardRoadBesideMounts, FortyLinksKeepTheCardAtEveryAccessAndFortyOneAreRefusedEveryTime) {
  for (const int links : {40, 41}) {
    SCOPED_TRACE(std::to_string(links) + " links");
    ScratchCard card;
    card.RemoveCard();
    namespace fs = std::filesystem;
    fs::create_directories("card");
    fs::create_directories("c");
    fs::create_directories("m");
    for (int i = 1; i < links; ++i)
      fs::create_directory_symlink(i + 1 < links ? "../c/L" + std::to_string(i + 1) : "../card",
                                   "c/L" + std::to_string(i));
    fs::create_directory_symlink("c/L1", "SDCARD");
    struct stat st;
    ASSERT_EQ(AskedAgainOnLoop([&] { return stat("SDCARD", &st); }) == 0 ? 0 : errno,
              links <= 40 ? 0 : ELOOP)
        << "the kernel follows 40 links in all";
    const MountsInALoop mounts(card.Root() + "/m");
    if (!mounts.Running()) GTEST_SKIP() << "no process here may mount in a namespace of its own";

    std::vector<std::string> said;
    SetCardFolderNotice([&](const char* text) { said.emplace_back(text ? text : "writes"); });
    ForgetCardFolderForTest();
    int taken = 0, writable = 0, letGo = 0;
    uint64_t generation = 0;
    const int accesses = links <= 40 ? 3000 : 300;
    for (int i = 0; i < accesses; ++i) {
      const CardFolderAccess access = ReachCardFolder();
      if (access.fd >= 0) ++taken;
      if (access.writable) ++writable;
      if (i == 0) generation = CardFolderGeneration();
      if (CardFolderGeneration() != generation) ++letGo;
      generation = CardFolderGeneration();
    }
    SetCardFolderNotice(nullptr);
    ForgetCardFolderForTest();
    if (links <= 40) {
      EXPECT_EQ(taken, accesses) << "an access found no card";
      EXPECT_EQ(writable, accesses);
      EXPECT_EQ(letGo, 0) << "the card was let go of and taken again";
      EXPECT_TRUE(said.empty()) << said.size() << " lines said, the first: " << said.front();
    } else {
      EXPECT_EQ(taken, 0) << "the kernel follows no road of 41 links, and no access may";
      EXPECT_EQ(said, std::vector<std::string>{
                          "SDCARD is a symbolic link to 'c/L1', which cannot be reached (Too many "
                          "levels of symbolic links); the card features do nothing"});
    }
  }
}

} // namespace
