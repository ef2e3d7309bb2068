// Diskettes going into and out of the machine's floppy drives: what lbdos floppy does, and
// what a key script's Insert and Eject items do while a program waits for a key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace lb::platform {

// A volume label as typed: upper-cased, "" for NONE (in any case). Throws
// std::invalid_argument saying why for a text that can be no volume label.
std::string VolumeLabelArg(std::string_view text);

// The drive's host folder: the one it has, else drives/X in the machine folder; made when
// missing.
void GiveHostFolder(DriveConfig& d, char letter);

struct DisketteInsert {
  std::optional<FloppyFormat> format{};  // else the drive's
  std::optional<std::string> label{};    // else the diskette keeps the one it had
  bool blank = false;                    // a freshly formatted diskette: no files, no label
  DisketteState state = DisketteState::Readable;
};

// Into, and out of, the floppy drive `letter` of the loaded machine. Throws MachineError when
// the letter is not a floppy drive.
void InsertDiskette(char letter, const DisketteInsert& what);
void EjectDiskette(char letter);

// What lbdos floppy does to a floppy drive.
struct FloppyChange {
  enum class Action : std::uint8_t { Insert, Eject, Label };
  char drive = 'A';
  Action action = Action::Insert;
  DisketteInsert insert{};  // Insert
  std::string label;        // Label: the new label of the diskette in the drive ("" none)
};
// Makes the change on the loaded machine. Throws MachineError when the letter is not a floppy
// drive, or a label is given to a drive without a diskette.
void ApplyFloppyChange(const FloppyChange& change);

}  // namespace lb::platform
