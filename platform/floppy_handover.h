// A diskette changed while another run holds the machine. At a terminal a program that waits
// for a key holds the machine (NAMEPEEK asking for the right diskette, the interpreter's
// prompt), so lbdos floppy could only wait for it to end. Instead the change is left in the
// machine folder, and the run that holds the machine makes it the next time it waits for a
// key at its terminal, as a key script's Insert and Eject do; it is saved with that run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/diskettes.h"

namespace lb::platform {

// When another process holds `folder`: hands `change` to it and waits until that run has made
// it ("") or refused it (why), or has let the machine go without taking it (nullopt: the caller
// makes it as usual). nullopt at once when nobody holds the machine. After a second of waiting
// it says on stderr what it waits for.
std::optional<std::string> HandFloppyChangeToHolder(const std::filesystem::path& folder,
                                                    const FloppyChange& change);

// Makes a change handed over for the loaded machine, if there is one.
void TakeHandedFloppyChange();

}  // namespace lb::platform
