// Damaged machine state files, one table for the tests that load a machine in the test
// process and for those that run lbdos and the programs on it: each damage, the file it is
// done to, and what the refusal says.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/memory.h"
#include "tests/support/scenario.h"

namespace lb::testing {

struct Damage {
  const char* name;
  const char* file;  // in the machine folder
  void (*apply)(const std::filesystem::path& file);
  const char* message;  // part of the refusal, which also names the machine folder
};
inline void PrintTo(const Damage& d, std::ostream* os) {
  *os << d.name;
}

inline const Damage kDamages[] = {
    {"EmptyImage", "memory.img",
     [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 0); },
     "memory.img: 0 bytes, a machine's memory is 1048576"},
    {"ShortImage", "memory.img",
     [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 1000); },
     "memory.img: 1000 bytes, a machine's memory is 1048576"},
    {"ShortImageOfAPage", "memory.img",
     [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 4096); },
     "memory.img: 4096 bytes, a machine's memory is 1048576"},
    {"LongImage", "memory.img",
     [](const std::filesystem::path& f) {
       std::filesystem::resize_file(f, platform::kMemoryBytes + 1);
     },
     "memory.img: 1048577 bytes"},
    {"LongerByAParagraph", "memory.img",
     [](const std::filesystem::path& f) {
       std::filesystem::resize_file(f, platform::kMemoryBytes + 16);
     },
     "memory.img: 1048592 bytes"},
    {"ForeignImage", "memory.img",
     [](const std::filesystem::path& f) {
       scenario::WriteFile(f, std::string(platform::kMemoryBytes, '\x55'));
     },
     "memory.img: not the memory of a Lanternbrook machine"},
    {"MissingImage", "machine.cfg",
     [](const std::filesystem::path& f) {
       std::filesystem::remove(f.parent_path() / "memory.img");
     },
     "memory.img is missing"},
    {"BadConfigLine", "machine.cfg",
     [](const std::filesystem::path& f) {
       scenario::WriteFile(f, scenario::ReadFile(f) + "frobnicate the widgets\n");
     },
     "machine.cfg line "},
};

}  // namespace lb::testing
