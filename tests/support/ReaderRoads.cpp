// The roads out of a card in a reader, for the card watch's tests.
#include "support/ReaderRoads.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

const std::vector<ReaderRoad>& ReaderRoads() {
  static const std::vector<ReaderRoad> roads = {
      {"20,000 files made and removed in the working folder", false,
       [](const std::string& root, const std::string&) { MakeAndRemoveFiles(root, 20000); }, true,
       nullptr},
      {"20,000 files made and removed beside the card folder", false,
       [](const std::string&, const std::string& mount) {
         MakeAndRemoveFiles(fs::path(mount).parent_path().string(), 20000);
       },
       true, nullptr},
      {"a file made beside each link of the chain", true,
       [](const std::string& root, const std::string& mount) {
         std::ofstream(root + "/NOTES.TXT") << "notes";
         std::ofstream(fs::path(mount).parent_path().string() + "/NOTES.TXT") << "notes";
       },
       true, nullptr},
      {"the link in the middle of the chain made anew with its text and a slash", true,
       [](const std::string& root, const std::string& mount) {
         fs::create_directory_symlink(mount + "/", root + "/L3");
         fs::rename(root + "/L3", root + "/L2");
       },
       true, nullptr},
      {"a folder above the card folder moved", false,
       [](const std::string& root, const std::string&) { fs::rename(root + "/a", root + "/b"); },
       false, [](const std::string& root) { fs::rename(root + "/b", root + "/a"); }},
      {"the card unmounted lazily", false,
       [](const std::string&, const std::string& mount) { umount2(mount.c_str(), MNT_DETACH); },
       false, nullptr},
      {"the link in the middle of the chain pointed elsewhere", true,
       [](const std::string& root, const std::string&) {
         fs::create_directory(root + "/OTHER");
         fs::create_directory_symlink(root + "/OTHER", root + "/L3");
         fs::rename(root + "/L3", root + "/L2");
       },
       false, nullptr},
  };
  return roads;
}

CardOnARoad::CardOnARoad(const ScratchCard& card, const ReaderRoad& road, const std::string& sample)
    : root_(card.Root()), mount_(card.Root() + "/a/media/B"), road_(road) {
  reader_.emplace(mount_);
  if (!reader_->Error().empty()) return;
  for (const auto& file : fs::directory_iterator(sample))
    fs::copy(file.path(), mount_ / file.path().filename(), fs::copy_options::recursive);
  struct stat st;
  if (stat(mount_.c_str(), &st) == 0) device_ = st.st_dev;
  if (road.chain) {
    fs::create_directory_symlink(mount_, root_ + "/L2");
    card.LinkTo(root_ + "/L2");
  } else {
    card.LinkTo(mount_);
  }
}

CardOnARoad::~CardOnARoad() {
  if (road_.undo && reader_->Error().empty()) road_.undo(root_);
}

std::string CardOnARoad::Error() const {
  return reader_->Error();
}

void CardOnARoad::Change() const {
  road_.change(root_, mount_);
}

std::string CardOnARoad::Held() const {
  std::string held;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    struct stat st;
    if (stat(entry.path().c_str(), &st) == 0 && st.st_dev == device_)
      held += (held.empty() ? "fd " : ", fd ") + entry.path().filename().string();
  }
  return held.empty() ? "none" : held;
}

void MakeAndRemoveFiles(const std::string& folder, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string name = folder + "/F" + std::to_string(i);
    close(open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    unlink(name.c_str());
  }
}
