/*
 * Changes what sits in a floppy drive by editing that drive's entry in the loaded machine's
 * configuration, while the files of the diskette live in a host folder. A requested change is
 * dispatched to inserting, ejecting or relabelling, and each of these resolves the letter to a
 * floppy drive before it alters anything.
 */
#include "platform/diskettes.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "platform/dos_path.h"

namespace lb::platform {

namespace {

constexpr std::string_view kNotInLabels = "*?/\\|.,;:+=<>[]\"";

DriveConfig& FloppyDrive(char letter) {
  DriveConfig& d = machine().config.drives[std::size_t(letter - 'A')];
  if (letter < 'A' || letter > 'Z' || d.kind != DriveKind::Floppy)
    throw MachineError(std::string(1, letter) + ": is not a floppy drive");
  return d;
}

}  // namespace

std::string VolumeLabelArg(std::string_view text) {
  std::string label(text);
  // toupper is undefined for negative values, so each character passes through unsigned char.
  std::transform(label.begin(), label.end(), label.begin(),
                 [](unsigned char c) { return char(std::toupper(c)); });
  // Tested after upper-casing and before the length check: "none" gives an empty label, while
  // empty text throws.
  if (label == "NONE") return "";
  if (label.empty() || label.size() > 11)
    throw std::invalid_argument("a volume label has 1 to 11 characters");
  // Without the cast, characters from 80h up would be negative where char is signed, and would be
  // refused as control characters.
  for (char c : label)
    if (kNotInLabels.find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 0x20)
      throw std::invalid_argument("'" + std::string(text) + "' is not a volume label");
  return label;
}

// The folder made is looked up by letter, so `d` must be that letter's own entry.
void GiveHostFolder(DriveConfig& d, char letter) {
  if (d.host.empty()) d.host = std::filesystem::path("drives") / std::string(1, letter);
  std::filesystem::create_directories(dos::DriveRootFolder(letter));
}

void InsertDiskette(char letter, const DisketteInsert& what) {
  DriveConfig& d = FloppyDrive(letter);
  GiveHostFolder(d, letter);
  if (what.blank) {
    for (const auto& entry : std::filesystem::directory_iterator(dos::DriveRootFolder(letter)))
      std::filesystem::remove_all(entry.path());
    const std::string x = std::string(1, letter) + ":";
    // Attributes are keyed by path, so entries left under "A:" would attach to new files of the
    // same name.
    std::erase_if(machine().config.attributes,
                  [&](const auto& kv) { return kv.first.starts_with(x); });
    d.label.clear();
    d.current_dir = "\\";
  }
  if (what.format) d.format = *what.format;
  // Follows the blank step, which clears the label, so a blank diskette can still be given one. An
  // empty string here removes the label; an unset one keeps it.
  if (what.label) d.label = *what.label;
  d.diskette = what.state;
}

void EjectDiskette(char letter) {
  DriveConfig& d = FloppyDrive(letter);
  // Host folder, files, label and format stay, so a later insert that is not blank brings the same
  // diskette back.
  d.diskette = DisketteState::None;
  d.current_dir = "\\";
}

void ApplyFloppyChange(const FloppyChange& change) {
  switch (change.action) {
    case FloppyChange::Action::Insert:
      InsertDiskette(change.drive, change.insert);
      break;
    case FloppyChange::Action::Eject:
      EjectDiskette(change.drive);
      break;
    case FloppyChange::Action::Label: {
      DriveConfig& d = FloppyDrive(change.drive);
      if (d.diskette == DisketteState::None)
        throw MachineError("no diskette in " + std::string(1, change.drive) + ":");
      d.label = change.label;
      break;
    }
  }
}

}  // namespace lb::platform
