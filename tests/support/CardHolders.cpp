/*
 * Keeps a process's descriptors whose /proc fd links point at a folder or under it; links that
 * fail to read are skipped.
 */
#include "support/CardHolders.h"

#include <filesystem>
#include <system_error>

std::string DescriptorsUnder(const std::string& folder) {
  std::string held;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
    if (ec || target.compare(0, folder.size(), folder) != 0) continue;
    // For folder "/a/card", the target "/a/cards" passes the prefix compare but has 's' next, so
    // it is skipped.
    if (target.size() > folder.size() && target[folder.size()] != '/') continue;
    held += (held.empty() ? "fd " : ", fd ") + entry.path().filename().string() + " on " + target;
  }
  return held.empty() ? "none" : held;
}

int DescriptorsOfUnder(pid_t pid, const std::string& folder) {
  int held = 0;
  std::error_code ec;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
    // The folder itself or the folder plus "/", the same boundary rule as DescriptorsUnder.
    if (!ec && (target == folder || target.starts_with(folder + "/"))) ++held;
  }
  return held;
}
