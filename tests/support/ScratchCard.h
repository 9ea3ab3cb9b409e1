// A scratch working directory holding an SDCARD/ folder, entered for one test.
#pragma once

#include <string>

class ScratchCard {
public:
  ScratchCard();  // makes a fresh folder with SDCARD/ inside and changes into it
  ~ScratchCard(); // changes back and removes the folder

  std::string Root() const { return root_; }
  // Host path of a file on the card ("SETTINGS.JW" -> ".../SDCARD/SETTINGS.JW").
  std::string Path(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;
  void RemoveCard() const; // takes the SDCARD/ folder away entirely
  // SDCARD made a link to `folder` (made where missing), in place of what stood under the
  // name, as a card in a reader is linked to.
  void LinkTo(const std::string& folder) const;

private:
  std::string root_;
  std::string previous_;
};
