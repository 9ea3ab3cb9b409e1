// A running user who may not write a file of the test's own. Root may write any file, so
// as root the effective user and group become nobody's; any other user already may not
// write the test's file once its write permission is taken away.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/ScratchCard.h"

namespace another_user_detail {
inline uid_t NobodyUid() {
  const passwd* pw = getpwnam("nobody");
  return pw ? pw->pw_uid : 65534;
}
inline gid_t NobodyGid() {
  const passwd* pw = getpwnam("nobody");
  return pw ? pw->pw_gid : 65534;
}
} // namespace another_user_detail

// While it lives, this process acts as that other user on a card whose folder everyone may
// enter and write in (so a file in it could be renamed over or removed by anyone).
class AsAnotherUser {
public:
  // `folderMode`: the card folder's mode, 01777 for a sticky one (where a file of another
  // owner may be neither removed nor renamed); `rootMode` the working directory's, which
  // the destructor gives back as 0755.
  explicit AsAnotherUser(const ScratchCard& card, mode_t folderMode = 0777, mode_t rootMode = 0755)
      : root_(card.Root()) {
    chmod(root_.c_str(), rootMode);
    chmod(card.Path("").c_str(), folderMode);
    if (geteuid() != 0) return;
    if (setegid(another_user_detail::NobodyGid()) != 0) return;
    switched_ = seteuid(another_user_detail::NobodyUid()) == 0;
    if (!switched_) setegid(gid_);
  }
  ~AsAnotherUser() {
    if (switched_) {
      seteuid(0);
      setegid(gid_);
    }
    chmod(root_.c_str(), 0755);
  }
  AsAnotherUser(const AsAnotherUser&) = delete;
  AsAnotherUser& operator=(const AsAnotherUser&) = delete;

private:
  const std::string root_;
  const gid_t gid_ = getegid();
  bool switched_ = false;
};

// The same for a child process about to start a program: for good, as root; false when the
// switch failed.
inline bool BecomeAnotherUser() {
  if (geteuid() != 0) return true;
  return setgroups(0, nullptr) == 0 && setgid(another_user_detail::NobodyGid()) == 0 &&
         setuid(another_user_detail::NobodyUid()) == 0;
}
