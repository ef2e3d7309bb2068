// A fresh machine in a temporary folder for unit tests, loaded into the test process with a
// test program started on it, so DOS services, the heap and the master environment work as
// in a real run. Needs no terminal, display or keyboard (tests set key scripts themselves).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "tests/support/printers.h"

namespace lb::testing {

// The machine has the defaults of a new machine, a fixed clock at 2026-12-31 08:00:00, and
// the test program C:\LB\TEST.EXE started with `tail`.
struct TempMachine {
  // `setup` changes the settings before the memory is built from them (environment size,
  // screen size, drives, heap limit).
  explicit TempMachine(const std::function<void(platform::MachineConfig&)>& setup = {},
                       std::string_view tail = "");
  ~TempMachine();  // ends the program run, unloads, removes the folder
  TempMachine(const TempMachine&) = delete;
  TempMachine& operator=(const TempMachine&) = delete;

  std::filesystem::path folder;
  // The host path of a full DOS path "C:\X\Y" (upper-case names below the drive's folder).
  std::filesystem::path HostPath(std::string_view dos_path) const;
  // Ends the run, saves, loads again and starts the test program anew: what the next run
  // would find.
  void Reload();

  std::string tail;
};

}  // namespace lb::testing
