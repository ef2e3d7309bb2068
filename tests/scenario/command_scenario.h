// A fresh machine for the command interpreter's scenario tests: C:\COMMAND.COM run as the
// machine's permanent interpreter through lbdos shell, for one line or for a session typed at
// its prompt, and the files, environment and directories it leaves checked.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/scenario/trailmap_scenario.h"
#include "tests/support/scenario.h"

namespace lb::scenario {

// A line as typed: the key-script text item for it, then Enter.
inline std::string Typed(const std::string& line) {
  std::string item = "\"";
  for (char c : line) {
    if (c == '"' || c == '\\') item += '\\';
    item += c;
  }
  return item + "\" Enter";
}

inline std::string TypedLines(const std::vector<std::string>& lines) {
  std::string keys;
  for (const auto& l : lines) keys += (keys.empty() ? "" : " ") + Typed(l);
  return keys;
}

// The lines of a batch file as DOS keeps them, with CR LF.
inline std::string Batch(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

class CommandMachine : public TrailmapMachine {
 protected:
  void SetUp() override {
    TrailmapMachine::SetUp();
    ASSERT_TRUE(std::filesystem::is_symlink(m.Drive('C') / "COMMAND.COM"))
        << "a new machine has its interpreter";
  }

  // lbdos shell -c line: one line, and the interpreter's ErrorLevel as the status.
  ProcessResult OneLine(const std::string& line) const { return m.Lbdos({"shell", "-c", line}); }
  // The prompt, with `keys` typed (see TypedLines) until they are used up.
  ProcessResult SessionKeys(const std::string& keys) const {
    return m.Lbdos({"shell", "--keys", keys});
  }
  // The lines typed at the prompt, each ended by Enter.
  ProcessResult Session(const std::vector<std::string>& lines) const {
    return SessionKeys(TypedLines(lines));
  }
};

}  // namespace lb::scenario
