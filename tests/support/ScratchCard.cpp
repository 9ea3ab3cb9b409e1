/*
 * Makes a fresh temporary folder holding SDCARD/ and makes it the process's working folder for the
 * test's lifetime, so relative card paths reach it. Path maps a card name to a host path under
 * SDCARD/, and Write, Read and Exists all go through it. LinkTo swaps the SDCARD/ folder for a
 * directory link.
 */
#include "ScratchCard.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

// The earlier working folder is saved first so the destructor can return to it; mkdtemp fills in
// the XXXXXX of `pattern` in place, hence data().
ScratchCard::ScratchCard() {
  previous_ = fs::current_path().string();
  std::string pattern = (fs::temp_directory_path() / "pelora-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  fs::create_directory(fs::path(root_) / "SDCARD");
  fs::current_path(root_);
}

ScratchCard::~ScratchCard() {
  // The error_code forms keep the destructor from throwing, and leaving the folder before removing
  // it means the tree removed is no longer the working folder.
  std::error_code ec;
  fs::current_path(previous_, ec);
  fs::remove_all(root_, ec);
}

std::string ScratchCard::Path(const std::string& name) const {
  return (fs::path(root_) / "SDCARD" / name).string();
}

void ScratchCard::Write(const std::string& name, const std::string& bytes) const {
  // Missing parent folders are made, so a name such as "INFOPAGE/X" can be written; an existing
  // file is truncated.
  fs::create_directories(fs::path(Path(name)).parent_path());
  std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ScratchCard::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  // A missing file gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ScratchCard::Exists(const std::string& name) const {
  return fs::exists(Path(name));
}

void ScratchCard::RemoveCard() const {
  fs::remove_all(fs::path(root_) / "SDCARD");
}

void ScratchCard::LinkTo(const std::string& folder) const {
  // The target is made first, so the new link never dangles.
  fs::create_directories(folder);
  fs::remove_all(fs::path(root_) / "SDCARD"); // a link goes, not what it names
  fs::create_directory_symlink(folder, fs::path(root_) / "SDCARD");
}
