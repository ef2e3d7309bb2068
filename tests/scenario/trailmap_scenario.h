// A fresh machine with TRAILMAP installed as a new machine has it, and the checks the TRAILMAP
// scenario tests share: its runs, the master environment and the printed lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/scenario/snapshot.h"
#include "tests/support/scenario.h"

namespace lb::scenario {

// A rule of C4h characters as the printed rows show it.
inline std::string Rule(int columns = 80) {
  std::string s;
  for (int i = 0; i < columns; ++i) s += "\u2500";
  return s;
}
inline const std::string kRule = Rule();

// True when `expected` stand one after the other somewhere in the printed lines.
inline bool HasLinesInOrder(const std::string& out, const std::vector<std::string>& expected) {
  std::vector<std::string> lines = Lines(out);
  for (std::size_t at = 0; at + expected.size() <= lines.size(); ++at) {
    bool all = true;
    for (std::size_t i = 0; all && i < expected.size(); ++i) all = lines[at + i] == expected[i];
    if (all) return true;
  }
  return false;
}

class TrailmapMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    ProcessResult init = m.Lbdos({"init"});
    ASSERT_EQ(init.status, 0) << init.err;
    ASSERT_TRUE(std::filesystem::exists(m.Drive('C') / "LB" / "TRAILMAP.EXE"))
        << "a new machine has TRAILMAP installed";
  }

  // lbdos run C:\LB\TRAILMAP.EXE (so also without a PATH) with the arguments, and keys when
  // given.
  ProcessResult RunTrailmap(const std::vector<std::string>& args, const std::string& keys = "") {
    std::vector<std::string> a{"run"};
    if (!keys.empty()) a.insert(a.end(), {"--keys", keys});
    a.push_back("C:\\LB\\TRAILMAP.EXE");
    a.insert(a.end(), args.begin(), args.end());
    return m.Lbdos(a);
  }

  // A value of the master environment as `lbdos env` lists it; nullopt when absent.
  std::optional<std::string> MasterValue(const std::string& name) const {
    for (const std::string& line : Lines(m.Lbdos({"env"}).out))
      if (line.starts_with(name + "=")) return line.substr(name.size() + 1);
    return std::nullopt;
  }
  std::optional<std::string> MasterPath() const { return MasterValue("PATH"); }

  void SetPath(const std::optional<std::string>& path) const {
    ProcessResult r =
        path ? m.Lbdos({"env", "set", "PATH", *path}) : m.Lbdos({"env", "unset", "PATH"});
    ASSERT_EQ(r.status, 0) << r.err;
  }

  // A directory below C:\ (host names, upper case).
  void MakeDir(const std::string& relative) const {
    std::filesystem::create_directories(m.Drive('C') / relative);
  }

  // The host file behind a full DOS path on a drive of the machine (upper-case names).
  std::filesystem::path HostFile(const std::string& dos_path) const {
    std::filesystem::path p = m.Drive(dos_path.at(0));
    for (std::size_t i = 3; i < dos_path.size();) {
      std::size_t j = dos_path.find('\\', i);
      if (j == std::string::npos) j = dos_path.size();
      p /= dos_path.substr(i, j - i);
      i = j + 1;
    }
    return p;
  }

  // A file on a drive of the machine, its folders made as needed.
  void WriteDosFile(const std::string& dos_path, const std::string& text) const {
    const std::filesystem::path p = HostFile(dos_path);
    std::filesystem::create_directories(p.parent_path());
    WriteFile(p, text);
  }

  // A file attribute kept by the machine, as DOS would set it.
  void SetAttributes(const std::string& dos_path, const std::string& hex) const {
    const std::string cfg = ReadFile(m.folder() / "machine.cfg");
    WriteFile(m.folder() / "machine.cfg", cfg + "attr " + dos_path + " " + hex + "\n");
  }

  // The current drive and directory as the next run finds them.
  std::string CurrentDir() const {
    std::vector<std::string> lines = Lines(m.Lbdos({"cd"}).out);
    return lines.empty() ? "" : lines.front();
  }

  // A path of exactly `length` characters (5, or 10 and more): C:\LB and sub-paths of the
  // root of C: whose directories are made for it.
  std::string MakePathOfLength(int length) const {
    std::string path = "C:\\LB";
    for (int k = 0; int(path.size()) < length; ++k) {
      const int left = length - int(path.size());  // ";C:\" and a name of 1 to 8
      const int len = left >= 17 ? 8 : left <= 12 ? left - 4 : left - 9;
      std::string name = std::string(1, char('A' + k % 26)) + std::to_string(k) + "QQQQQQQ";
      name.resize(std::size_t(len));
      MakeDir(name);
      path += ";C:\\" + name;
    }
    return path;
  }

  // Fills the master environment with a variable of its own until `free` bytes are left.
  void LeaveEnvironmentFree(int free) const {
    const std::string shown = m.Lbdos({}).out;
    const std::size_t at = shown.find(" used, ");
    ASSERT_NE(at, std::string::npos) << shown;
    const int now = std::stoi(shown.substr(at + 7));
    ASSERT_GT(now, free + 6);
    ASSERT_EQ(m.Lbdos({"env", "set", "FILL", std::string(std::size_t(now - free - 6), 'F')}).status,
              0);
  }

  ScenarioMachine m;
};

// TRAILMAP at the keyboard: runs with a key script and a snapshot of the screen each time the
// program waits for a key.
class TrailmapScreens : public TrailmapMachine {
 protected:
  // On a fixed clock: the pauses the program makes cost nothing, and the status clock shows the
  // same time in every run.
  void SetUp() override {
    TrailmapMachine::SetUp();
    ASSERT_EQ(m.Lbdos({"set", "clock", "fixed", "2026-12-31 08:00:00"}).status, 0);
  }
  // TRAILMAP (without options unless given), keys from `keys`; the snapshots of an earlier run
  // are removed first.
  ProcessResult RunMenus(const std::string& keys, const std::vector<std::string>& args = {}) {
    std::filesystem::remove_all(m.folder() / "snaps");
    return m.RunBin("trailmap", args,
                    {{"LB_KEYS", keys}, {"LB_SNAPSHOTS", (m.folder() / "snaps").string()}});
  }
  Snapshot Shot(int n) const { return ReadSnapshot(m.folder() / "snaps", n); }
  int ShotCount() const { return SnapshotCount(m.folder() / "snaps"); }
  // The number of the first snapshot from `from` on that shows `text`; 0 when none does.
  int ShotNumberWith(const std::string& text, int from = 1) const {
    for (int n = from, last = ShotCount(); n <= last; ++n)
      if (Shot(n).RowWith(text) >= 0) return n;
    return 0;
  }
  // That snapshot; an empty one when none shows `text`.
  Snapshot ShotWith(const std::string& text, int from = 1) const {
    const int n = ShotNumberWith(text, from);
    return n > 0 ? Shot(n) : Snapshot{};
  }
};

}  // namespace lb::scenario
