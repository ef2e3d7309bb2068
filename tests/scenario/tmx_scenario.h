// A fresh machine with TRAILMAP and TMX installed as a new machine has them, TMX run through
// lbdos as a batch file runs it, with the waits of each run (LB_PAUSES) and, for the screens,
// a snapshot each time it waits for a key (LB_SNAPSHOTS).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scenario/snapshot.h"
#include "tests/scenario/trailmap_scenario.h"
#include "tests/support/scenario.h"

namespace lb::scenario {

inline constexpr const char* kTmxTitle = " Lanternbrook TMX (TM) Quick Path Command ";
// The path store the tests start from: select paths 1 (its directories gone) and 3, and the
// default path; and PATH.
inline constexpr const char* kStore =
    "C:\\GONE;C:\\LOST\r\nNo Path\r\nC:\\DOS;C:\\UTIL\r\nNo Path\r\nNo Path\r\nNo Path\r\n"
    "No Path\r\nC:\\LB;C:\\BIN\r\n";
inline constexpr const char* kPath = "C:\\LB;C:\\DOS";
// A fixed clock: the program's 150 ms waits cost no time, and the status clock shows this day.
inline const std::vector<std::string> kFixedClock = {"set", "clock", "fixed",
                                                     "2026-12-31 12:00:00"};

class TmxMachine : public TrailmapMachine {
 protected:
  void SetUp() override {
    TrailmapMachine::SetUp();
    ASSERT_TRUE(std::filesystem::exists(Home("TMX.EXE"))) << "a new machine has TMX installed";
    ASSERT_EQ(m.Lbdos(kFixedClock).status, 0);
  }

  // lbdos run C:\LB\TMX.EXE with the arguments, keys when given; the waits it made are
  // Pauses() and its screens Shot(n) until the next run.
  ProcessResult RunTmx(const std::vector<std::string>& args, const std::string& keys = "") {
    std::vector<std::string> argv{BinPath("lbdos").string(), "--machine", m.folder().string(),
                                  "run"};
    if (!keys.empty()) argv.insert(argv.end(), {"--keys", keys});
    argv.push_back("C:\\LB\\TMX.EXE");
    argv.insert(argv.end(), args.begin(), args.end());
    std::filesystem::remove(PauseFile());
    std::filesystem::remove_all(SnapshotFolder());
    return RunProcess(argv,
                      {{"LB_PAUSES", PauseFile().string()}, {"LB_SNAPSHOTS", SnapshotFolder()}});
  }
  std::vector<unsigned> Pauses() const {
    std::vector<unsigned> out;
    if (!std::filesystem::exists(PauseFile())) return out;
    std::istringstream in(ReadFile(PauseFile()));
    for (unsigned ms; in >> ms;) out.push_back(ms);
    return out;
  }
  Snapshot Shot(int n) const { return ReadSnapshot(SnapshotFolder(), n); }
  int Shots() const {
    int n = 0;
    while (std::filesystem::exists(SnapshotFolder() / Name(n + 1))) ++n;
    return n;
  }

  // A file of the program directory C:\LB.
  std::filesystem::path Home(const std::string& name) const { return m.Drive('C') / "LB" / name; }

 private:
  std::filesystem::path PauseFile() const { return m.folder().parent_path() / "pauses"; }
  std::filesystem::path SnapshotFolder() const { return m.folder().parent_path() / "snaps"; }
  static std::string Name(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.txt", n);
    return name;
  }
};

}  // namespace lb::scenario
