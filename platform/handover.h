// Changes a user makes to the machine while another run holds it, as one makes them to a PC
// while a program runs: a diskette put in or taken out, the printer put off line, out of paper
// or unplugged. At a terminal a program that waits for a key holds the machine (NAMEPEEK asking
// for the right diskette, the interpreter's prompt), so lbdos could only wait for it to end.
// Instead the change is left in the machine folder, and the run that holds the machine makes it
// the next time it waits for a key at its terminal, as a key script's Insert and Eject do; it
// is saved with that run. Settings a PC takes only when it starts are not handed over.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/diskettes.h"
#include "platform/machine.h"

namespace lb::platform {

struct HeldChange {
  enum class Kind : std::uint8_t { Floppy, Printer };
  Kind kind = Kind::Floppy;
  FloppyChange floppy{};                       // Kind::Floppy
  PrinterState printer = PrinterState::Ready;  // Kind::Printer: LPT1's new state
};

// When another process holds `folder`: hands `change` to it and waits until that run has made
// it ("") or refused it (why), or has let the machine go without taking it (nullopt: the caller
// makes it as usual). nullopt at once when nobody holds the machine. After a second of waiting
// it says on stderr what it waits for.
std::optional<std::string> HandChangeToHolder(const std::filesystem::path& folder,
                                              const HeldChange& change);

// Makes the changes handed over for the loaded machine, if there are any.
void TakeHandedChanges();

// The process that holds `folder` ("process 123 (lbdos shell) since 10:00:00"), when one does.
std::optional<std::string> MachineHolder(const std::filesystem::path& folder);

}  // namespace lb::platform
