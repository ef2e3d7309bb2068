// A fresh machine with TRAILMAP installed as a new machine has it, and the checks the TRAILMAP
// scenario tests share: its runs, the master environment and the printed lines.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

  ScenarioMachine m;
};

}  // namespace lb::scenario
