// A fresh machine with FOLDBACK installed as a new machine has it (and its interpreter, for
// batch files), and what the FOLDBACK scenario tests look at after a run: FOLDBACK.DAT with
// its levels and attributes, LBERRORS.LOG, the current directory and the printed lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/scenario/command_scenario.h"
#include "tests/scenario/trailmap_scenario.h"
#include "tests/support/scenario.h"

namespace lb::scenario {

inline constexpr const char* kFoldback = "C:\\LB\\FOLDBACK.EXE";

// The record FOLDBACK.DAT holds for these levels (plain texts, oldest first), as FOLDBACK
// writes it: the count, then nine levels of a length and 74 bytes, the text with 128 added to
// every character and zeros after it.
inline std::string StackRecord(const std::vector<std::string>& levels) {
  std::string bytes(676, '\0');
  bytes[0] = char(levels.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::size_t at = 1 + 75 * i;
    bytes[at] = char(levels[i].size());
    for (std::size_t c = 0; c < levels[i].size(); ++c)
      bytes[at + 1 + c] = char(std::uint8_t(levels[i][c]) + 128);
  }
  return bytes;
}

class FoldbackMachine : public CommandMachine {
 protected:
  void SetUp() override {
    CommandMachine::SetUp();
    ASSERT_TRUE(std::filesystem::exists(m.Drive('C') / "LB" / "FOLDBACK.EXE"))
        << "a new machine has FOLDBACK installed";
    if (SetVariable()) Lbdos({"env", "set", "FOLDBACK", "C:\\LB\\"});
  }
  // Whether FOLDBACK= names the program directory from the start (no offer screen).
  virtual bool SetVariable() const { return true; }

  void Lbdos(const std::vector<std::string>& args) const {
    ProcessResult r = m.Lbdos(args);
    ASSERT_EQ(r.status, 0) << r.err;
  }

  // FOLDBACK run as a batch file line runs it, keys from `keys` when given; `program` is the
  // copy run.
  ProcessResult Run(const std::vector<std::string>& args, const std::string& keys = "",
                    const std::map<std::string, std::string>& env = {},
                    const std::string& program = kFoldback) const {
    std::vector<std::string> a{BinPath("lbdos").string(), "--machine", m.folder().string(), "run"};
    if (!keys.empty()) a.insert(a.end(), {"--keys", keys});
    a.push_back(program);
    a.insert(a.end(), args.begin(), args.end());
    return RunProcess(a, env);
  }

  void Cd(const std::string& dir) const { Lbdos({"cd", dir}); }

  // The host folder of a DOS directory "C:\X\Y".
  std::filesystem::path Host(const std::string& dos) const {
    std::filesystem::path p = m.Drive(dos[0]);
    if (dos.size() > 3) p /= dos.substr(3);
    std::string s = p.string();
    for (char& c : s)
      if (c == '\\') c = '/';
    return s;
  }
  void MakeDosDir(const std::string& dos) const { std::filesystem::create_directories(Host(dos)); }

  std::filesystem::path StackPath() const { return m.Drive('C') / "LB" / "FOLDBACK.DAT"; }
  bool HasStack() const { return std::filesystem::exists(StackPath()); }
  std::string StackBytes() const { return HasStack() ? ReadFile(StackPath()) : ""; }
  // The stored levels, oldest first, unscrambled; nullopt without FOLDBACK.DAT.
  std::optional<std::vector<std::string>> Levels() const {
    if (!HasStack()) return std::nullopt;
    const std::string bytes = StackBytes();
    std::vector<std::string> levels;
    for (int n = 0; n < std::uint8_t(bytes.at(0)); ++n) {
      const std::size_t at = 1 + 75 * std::size_t(n);
      std::string text;
      for (int c = 0; c < std::uint8_t(bytes.at(at)); ++c)
        text.push_back(char(std::uint8_t(bytes.at(at + 1 + std::size_t(c))) - 128));
      levels.push_back(text);
    }
    return levels;
  }
  // The attributes the machine keeps for FOLDBACK.DAT, as hex digits ("" when none).
  std::string StackAttributes() const {
    const std::string key = "attr C:\\LB\\FOLDBACK.DAT ";
    for (const std::string& line : Lines(ReadFile(m.folder() / "machine.cfg")))
      if (line.starts_with(key)) return line.substr(key.size());
    return "";
  }
  std::string Log() const {
    const std::filesystem::path log = m.Drive('C') / "LB" / "LBERRORS.LOG";
    return std::filesystem::exists(log) ? ReadFile(log) : "";
  }
};

}  // namespace lb::scenario
