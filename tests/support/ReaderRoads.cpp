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

namespace {

// Another file system mounted over `folder`, as a user mounts a card of their own there: a
// tmpfs, in the process's own mount namespace as the reader is.
void MountOver(const std::string& folder) {
  // The source name is only a label in the mount table, since tmpfs takes no device; size=1m keeps
  // it small, and the new mount hides what stood under the folder until it is unmounted.
  mount("pelora-over", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m");
}

// `link` made anew with the text `text`, as ln -sfn makes it: a new link renamed over it.
void RepointLink(const std::string& link, const std::string& text) {
  // The new link is made under the name plus .new and then renamed over the old one, so the name
  // always resolves to one of the two links, never to nothing.
  fs::create_directory_symlink(text, link + ".new");
  fs::rename(link + ".new", link);
}

} // namespace

const std::vector<ReaderRoad>& ReaderRoads() {
  // Built once, on the first call, and kept for the process, so the ReaderRoad reference each
  // CardOnARoad holds stays valid. Rows written without designated initialisers fill what, chain,
  // change, kept and undo in that order; every later field keeps its default.
  static const std::vector<ReaderRoad> roads = {
      {"20,000 files made and removed in the working folder", false,
       [](const std::string& root, const std::string&) { MakeAndRemoveFiles(root, 20000); }, true,
       nullptr},
      {"20,000 files made and removed beside the card folder", false,
       [](const std::string&, const std::string& mount) {
         // With the mount at ROOT/a/media/B this is ROOT/a/media: the folder that holds the mount
         // point, not the card.
         MakeAndRemoveFiles(fs::path(mount).parent_path().string(), 20000);
       },
       true, nullptr},
      {.what = "20,000 files made and removed beside the card folder, on the card",
       .chain = false,
       .change = [](const std::string&,
                    const std::string& mount) { MakeAndRemoveFiles(mount, 20000); },
       .kept = true,
       .folder = "CARD"},
      {"a file made beside each link of the chain", true,
       [](const std::string& root, const std::string& mount) {
         // One file where SDCARD and L2 stand (chain rows use the scratch folder as the working
         // folder) and one beside the reader's mount point; neither touches a link.
         std::ofstream(root + "/NOTES.TXT") << "notes";
         std::ofstream(fs::path(mount).parent_path().string() + "/NOTES.TXT") << "notes";
       },
       true, nullptr},
      {"the link in the middle of the chain made anew with its text and a slash", true,
       [](const std::string& root, const std::string& mount) {
         // L3 points at the same mount point, its text ending in a slash, and the rename puts it
         // in L2's place in one step, so the chain still reaches the card.
         fs::create_directory_symlink(mount + "/", root + "/L3");
         fs::rename(root + "/L3", root + "/L2");
       },
       true, nullptr},
      // The card is where it was: only the names from the working folder to the root moved,
      // which SDCARD's absolute link does not pass.
      {.what = "the working folder moved",
       .chain = false,
       .change = [](const std::string& root,
                    const std::string&) { fs::rename(root + "/w/work", root + "/w/work2"); },
       .kept = true,
       .working = "w/work"},
      {.what = "a folder above the working folder moved",
       .chain = false,
       .change = [](const std::string& root,
                    const std::string&) { fs::rename(root + "/w", root + "/v"); },
       .kept = true,
       .working = "w/work"},
      {.what = "the working folder moved, SDCARD a relative link",
       .chain = false,
       .change = [](const std::string& root,
                    const std::string&) { fs::rename(root + "/w/work", root + "/w/work2"); },
       .kept = true,
       .working = "w/work",
       .relative = true},
      {.what = "a folder above the working folder moved, SDCARD a relative link",
       .chain = false,
       .change = [](const std::string& root,
                    const std::string&) { fs::rename(root + "/w", root + "/v"); },
       .kept = true,
       .working = "w/work",
       .relative = true},
      // The card's folder a plain SDCARD/ in the working folder, the reader mounted on it:
      // moved back, so that the reader unmounts where it was mounted.
      {.what = "the working folder moved, the card mounted on SDCARD itself",
       .chain = false,
       .change = [](const std::string& root,
                    const std::string&) { fs::rename(root + "/w/work", root + "/w/work2"); },
       .kept = true,
       .undo = [](const std::string& root,
                  const std::string&) { fs::rename(root + "/w/work2", root + "/w/work"); },
       .working = "w/work",
       .onSdcard = true},
      {.what = "a folder above the working folder moved, the card mounted on SDCARD itself",
       .chain = false,
       .change = [](const std::string& root,
                    const std::string&) { fs::rename(root + "/w", root + "/v"); },
       .kept = true,
       .undo = [](const std::string& root,
                  const std::string&) { fs::rename(root + "/v", root + "/w"); },
       .working = "w/work",
       .onSdcard = true},
      {"a folder above the card folder moved", false,
       [](const std::string& root, const std::string&) { fs::rename(root + "/a", root + "/b"); },
       false,
       [](const std::string& root, const std::string&) { fs::rename(root + "/b", root + "/a"); }},
      {.what = "a folder above the card folder moved on the card",
       .chain = false,
       .change = [](const std::string&,
                    const std::string& mount) { fs::rename(mount + "/X", mount + "/Y"); },
       .kept = false,
       .folder = "X/CARD"},
      {"the card unmounted lazily", false,
       [](const std::string&, const std::string& mount) { umount2(mount.c_str(), MNT_DETACH); },
       false, nullptr},
      {"the link in the middle of the chain pointed elsewhere", true,
       [](const std::string& root, const std::string&) {
         // OTHER is an empty folder of the scratch folder, off the card, so L2 then leads away
         // from the card.
         fs::create_directory(root + "/OTHER");
         fs::create_directory_symlink(root + "/OTHER", root + "/L3");
         fs::rename(root + "/L3", root + "/L2");
       },
       false, nullptr},
      {.what = "SDCARD pointed at another folder on the same card",
       .chain = false,
       .change =
           [](const std::string& root, const std::string& mount) {
             // SDCARD now names a folder beside CARD on the same mount, still on the reader's
             // device.
             fs::create_directory(mount + "/OTHER");
             RepointLink(root + "/SDCARD", mount + "/OTHER");
           },
       .kept = false,
       .folder = "CARD"},
      {.what = "the link on the card that SDCARD names pointed at another folder of the card",
       .chain = false,
       .change =
           [](const std::string&, const std::string& mount) {
             // LINK lies on the card beside CARD and its text is relative, so OTHER resolves in
             // the reader's mount point too.
             fs::create_directory(mount + "/OTHER");
             RepointLink(mount + "/LINK", "OTHER");
           },
       .kept = false,
       .folder = "CARD",
       .through = "LINK"},
      {.what = "a file system mounted over a folder above the card folder, on the card",
       .chain = false,
       .change = [](const std::string&, const std::string& mount) { MountOver(mount + "/X"); },
       .kept = false,
       .undo = [](const std::string&,
                  const std::string& mount) { umount2((mount + "/X").c_str(), MNT_DETACH); },
       .folder = "X/CARD"},
      {.what = "a file system mounted over the card folder",
       .chain = false,
       .change = [](const std::string&, const std::string& mount) { MountOver(mount + "/CARD"); },
       .kept = false,
       .undo = [](const std::string&,
                  const std::string& mount) { umount2((mount + "/CARD").c_str(), MNT_DETACH); },
       .folder = "CARD"},
      // Another card in the same reader, its folder of the same name: the mount over the
      // card held lets SDCARD name the new card's folder.
      {.what = "another card mounted over the card held",
       .chain = false,
       .change =
           [](const std::string&, const std::string& mount) {
             // The new tmpfs hides the held card; making CARD in it gives SDCARD's path a folder
             // to resolve to, on another device.
             MountOver(mount);
             fs::create_directory(mount + "/CARD");
           },
       .kept = false,
       .undo = [](const std::string&,
                  const std::string& mount) { umount2(mount.c_str(), MNT_DETACH); },
       .folder = "CARD"},
      // The move's events lost with the rest: the overflow itself is the hint.
      {.what = "20,000 files made and removed beside the card folder on the card, then the "
               "card folder moved",
       .chain = false,
       .change =
           [](const std::string&, const std::string& mount) {
             MakeAndRemoveFiles(mount, 20000);
             // The rename comes after every file is removed, so its events sit behind the 20,000
             // files' own.
             fs::rename(mount + "/CARD", mount + "/GONE");
           },
       .kept = false,
       .folder = "CARD"},
      // 6,000 events of 32 bytes, within the queue: the move stands after the first 64 KiB.
      {.what = "3,000 files made and removed beside the card folder on the card, then the "
               "card folder moved",
       .chain = false,
       .change =
           [](const std::string&, const std::string& mount) {
             // 6,000 events of 32 bytes make 192,000 bytes, nearly three times the 65,536 of one
             // read.
             MakeAndRemoveFiles(mount, 3000);
             fs::rename(mount + "/CARD", mount + "/GONE");
           },
       .kept = false,
       .folder = "CARD"},
      // The mount table writes a blank of a mount point as \040.
      {.what = "a file system mounted over a folder above the card folder, on a card mounted "
               "on a path with a blank",
       .chain = false,
       .change = [](const std::string&, const std::string& mount) { MountOver(mount + "/X"); },
       .kept = false,
       .undo = [](const std::string&,
                  const std::string& mount) { umount2((mount + "/X").c_str(), MNT_DETACH); },
       .folder = "X/CARD",
       .reader = "a/media/Card B"},
  };
  return roads;
}

// mount_ is the reader's mount point: WORKING/SDCARD itself on onSdcard rows, else ROOT plus the
// row's reader path. folder_ is built from mount_, which is declared before it and so is already
// set; an empty row folder makes the mount point the card folder.
CardOnARoad::CardOnARoad(const ScratchCard& card, const ReaderRoad& road, const std::string& sample)
    : root_(card.Root()), mount_(road.onSdcard ? card.Root() + "/" + road.working + "/SDCARD"
                                               : card.Root() + "/" + road.reader),
      folder_(*road.folder ? mount_ + "/" + road.folder : mount_), road_(road) {
  reader_.emplace(mount_);
  // With no reader mounted nothing else is made and the working directory stays as it was; the
  // caller reads Error() and skips.
  if (!reader_->Error().empty()) return;
  fs::create_directories(folder_);
  for (const auto& file : fs::directory_iterator(sample))
    fs::copy(file.path(), fs::path(folder_) / file.path().filename(), fs::copy_options::recursive);
  struct stat st;
  // The card's device, kept for Held, which counts a descriptor as the card's by this number
  // alone; it stays 0 where stat fails.
  if (stat(folder_.c_str(), &st) == 0) device_ = st.st_dev;
  std::string named = folder_;
  if (road.through) {
    // The link sits beside the card folder, and its text is the folder's bare name, so it resolves
    // on the card wherever the reader is mounted.
    named = fs::path(folder_).parent_path() / road.through;
    fs::create_directory_symlink(fs::path(folder_).filename(), named);
  }
  const std::string working = *road.working ? root_ + "/" + road.working : root_;
  fs::create_directories(working);
  if (!road.onSdcard) {
    fs::remove_all(working + "/SDCARD"); // the scratch folder's own card
    if (road.chain) {
      // Chain rows: L2 names the card folder by its absolute path, and SDCARD then names L2.
      fs::create_directory_symlink(named, working + "/L2");
      named = working + "/L2";
    }
    // With working ROOT/w/work and the card at ROOT/a/media/B, the relative text is
    // ../../a/media/B, which still resolves from ROOT/v/work or ROOT/w/work2 after the rows'
    // moves.
    fs::create_directory_symlink(road.relative ? fs::relative(named, working) : fs::path(named),
                                 working + "/SDCARD");
  }
  // Changed for the whole process, and not changed back by the destructor.
  fs::current_path(working);
}

CardOnARoad::~CardOnARoad() {
  // The undo runs before reader_ is destroyed after this body, so a folder moved back or a mount
  // over the card removed lets the reader unmount where it was mounted. A reader that never
  // mounted leaves nothing to undo.
  if (road_.undo && reader_->Error().empty()) road_.undo(root_, mount_);
}

std::string CardOnARoad::Error() const {
  return reader_->Error();
}

void CardOnARoad::Change() const {
  // Given the paths taken at construction, so a change always starts from where the card was first
  // placed.
  road_.change(root_, mount_);
}

std::string CardOnARoad::Held() const {
  std::string held;
  // stat follows each /proc/self/fd entry to the open file itself, so a file of a card unmounted
  // lazily or moved still shows its device. The iterator's own descriptor, into /proc, never
  // matches.
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    struct stat st;
    if (stat(entry.path().c_str(), &st) == 0 && st.st_dev == device_)
      held += (held.empty() ? "fd " : ", fd ") + entry.path().filename().string();
  }
  return held.empty() ? "none" : held;
}

void MakeAndRemoveFiles(const std::string& folder, int count) {
  // Each file is removed before the next is made, so the folder never holds more than one of them
  // at a time; a failed open hands -1 to close, which then fails with nothing to release.
  for (int i = 0; i < count; ++i) {
    const std::string name = folder + "/F" + std::to_string(i);
    close(open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    unlink(name.c_str());
  }
}
