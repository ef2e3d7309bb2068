// The README's sessions, run as written: each command block in a shell from a folder whose
// build/ is this build, on a machine of the test's own, and the lines the text block after it
// shows found in its output in that order ("..." stands for lines left out).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/scenario/command_scenario.h"
#include "tests/scenario/tmux_pane.h"
#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

namespace fs = std::filesystem;

struct Block {
  std::string commands;
  std::vector<std::string> shown;  // the text block that follows, if any
};

// The fenced blocks of the README section with the given heading.
std::vector<Block> SectionBlocks(const std::string& heading) {
  std::ifstream in(fs::path(LB_SOURCE_DIR) / "README.md");
  std::vector<Block> blocks;
  bool in_section = false, in_block = false, is_text = false;
  for (std::string line; std::getline(in, line);) {
    if (!in_block && line.starts_with("## ")) in_section = line == heading;
    if (!in_section) continue;
    if (line.starts_with("```")) {
      if (!in_block) {
        is_text = line == "```text";
        if (!is_text) blocks.push_back({});
      }
      in_block = !in_block;
      continue;
    }
    if (!in_block || blocks.empty()) continue;
    if (is_text)
      blocks.back().shown.push_back(line);
    else
      blocks.back().commands += line + "\n";
  }
  return blocks;
}

// True when the lines of `shown` other than "..." stand in `out` in that order.
bool ShowsInOrder(const std::string& out, const std::vector<std::string>& shown) {
  std::vector<std::string> lines = Lines(out);
  std::size_t at = 0;
  for (const std::string& want : shown) {
    if (want == "...") continue;
    while (at < lines.size() && lines[at] != want) ++at;
    if (at == lines.size()) return false;
    ++at;
  }
  return true;
}

// The README's first command, the one that opens the prompt.
std::string FirstCommand() {
  std::ifstream in(fs::path(LB_SOURCE_DIR) / "README.md");
  bool in_block = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("```")) {
      if (in_block) break;
      in_block = true;
    } else if (in_block) {
      return line;
    }
  }
  return "";
}

// Its steps after the build, split at " && ".
std::vector<std::string> StepsAfterTheBuild(const std::string& command) {
  std::vector<std::string> steps;
  for (std::size_t at = 0; at <= command.size();) {
    std::size_t end = command.find(" && ", at);
    if (end == std::string::npos) end = command.size();
    const std::string step = command.substr(at, end - at);
    if (!step.starts_with("cmake ")) steps.push_back(step);
    at = end + 4;
  }
  return steps;
}

class ReadmeSession : public CommandMachine {
 protected:
  void SetUp() override {
    CommandMachine::SetUp();
    ASSERT_EQ(m.Lbdos({"set", "clock", "fixed", "2026-12-31 08:00:00"}).status, 0);
    dir_ = m.folder().parent_path() / "source";
    fs::create_directories(dir_);
    fs::create_directory_symlink(fs::path(LB_BIN_DIR).parent_path(), dir_ / "build");
  }
  ProcessResult Run(const std::string& commands) const {
    return RunProcess({"/bin/bash", "-c", "cd " + ShellQuoted(dir_.string()) + " && " + commands},
                      {{"LB_MACHINE", m.folder().string()}});
  }
  fs::path dir_;
};

TEST_F(ReadmeSession, TheCommandInterpreterSectionRunsAsWritten) {
  const std::vector<Block> blocks = SectionBlocks("## The command interpreter");
  ASSERT_EQ(blocks.size(), 2u) << "the session and the batch file";
  std::vector<std::string> outputs;
  for (const Block& b : blocks) {
    ProcessResult r = Run(b.commands);
    EXPECT_EQ(r.status, 0) << b.commands << r.err;
    EXPECT_EQ(r.err, "") << b.commands;
    ASSERT_FALSE(b.shown.empty()) << b.commands;
    EXPECT_TRUE(ShowsInOrder(r.out, b.shown)) << b.commands << "printed:\n" << r.out;
    outputs.push_back(r.out);
  }
  if (fs::exists(m.Drive('C') / "LB" / "FOLDBACK.EXE")) {
    EXPECT_TRUE(HasLinesInOrder(outputs[0], {"C:\\UTIL>CD", "C:\\UTIL"})) << outputs[0];
  }
  EXPECT_EQ(MasterPath(), "C:\\LB;C:\\DOS;C:\\UTIL");
}

// The machine command's session, from the build's parent folder on a machine that does not
// exist yet: every line ends well, and what it set up is on the machine afterwards.
TEST_F(ReadmeSession, TheMachineCommandSectionRunsAsWritten) {
  const std::vector<Block> blocks = SectionBlocks("## The machine command");
  ASSERT_EQ(blocks.size(), 1u) << "the session";
  const fs::path fresh = m.folder().parent_path() / "fresh";
  ProcessResult r = RunProcess(
      {"/bin/bash", "-e", "-c", "cd " + ShellQuoted(dir_.string()) + " && " + blocks[0].commands},
      {{"LB_MACHINE", fresh.string()}});
  EXPECT_EQ(r.status, 0) << blocks[0].commands << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(fs::exists(fresh / "machine.cfg"));
  EXPECT_NE(r.out.find("Thank You for using..."), std::string::npos) << r.out;
}

// A newcomer from the top: the first command (after its build) opens the prompt of the default
// machine and leaves it, then every session of the README runs as written, in its order, in
// one shell on that same machine.
TEST_F(ReadmeSession, TheSamplesRunInOrderAfterTheFirstCommand) {
  const std::vector<std::string> first = StepsAfterTheBuild(FirstCommand());
  ASSERT_EQ(first,
            (std::vector<std::string>{"./build/bin/lbdos install", "./build/bin/lbdos shell"}));
  std::vector<Block> blocks = SectionBlocks("## The machine command");
  for (const Block& b : SectionBlocks("## The command interpreter")) blocks.push_back(b);
  ASSERT_EQ(blocks.size(), 3u);

  const std::string mark = "--- next sample ---";
  std::string script = "set -e\ncd " + ShellQuoted(dir_.string()) + "\nunset LB_MACHINE\n";
  for (const std::string& step : first) script += step + " </dev/null\n";
  for (const Block& b : blocks) script += "echo " + ShellQuoted(mark) + "\n" + b.commands;
  const fs::path home = m.folder().parent_path() / "home";
  fs::create_directories(home);
  ProcessResult r = RunProcess({"/bin/bash", "-c", script}, {{"HOME", home.string()}});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");

  std::vector<std::string> outputs{""};
  for (const std::string& line : Lines(r.out)) {
    if (line == mark) {
      outputs.emplace_back();
    } else {
      outputs.back() += line + "\n";
    }
  }
  ASSERT_EQ(outputs.size(), blocks.size() + 1) << r.out;
  const fs::path machine = home / ".local" / "share" / "lanternbrook" / "machine";
  EXPECT_TRUE(Contains(outputs[0], "new machine in " + machine.string())) << outputs[0];
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (!blocks[i].shown.empty()) {
      EXPECT_TRUE(ShowsInOrder(outputs[i + 1], blocks[i].shown))
          << blocks[i].commands << "printed:\n"
          << outputs[i + 1];
    }
  }
}

// The benchmarks' commands, each run as written from a source folder whose build-release/ is
// this build, cut to a handful of runs: each ends well and prints its figure as its last line.
TEST_F(ReadmeSession, TheBenchmarkCommandsRunAsWritten) {
  const std::vector<Block> blocks = SectionBlocks("## Benchmark");
  ASSERT_EQ(blocks.size(), 1u) << "the three commands";
  const std::vector<std::string> commands = Lines(blocks[0].commands);
  ASSERT_EQ(commands, (std::vector<std::string>{"bench/run_bench.sh", "bench/crash_test.sh",
                                                "bench/concurrency_test.sh"}));
  fs::create_directory_symlink(fs::path(LB_SOURCE_DIR) / "bench", dir_ / "bench");
  fs::create_directory_symlink(fs::path(LB_BIN_DIR).parent_path(), dir_ / "build-release");
  // Lines each prints on the way, and what its last line, the figure, says.
  struct Printed {
    std::vector<std::string> rows, last;
  };
  const Printed printed[] = {
      {{"lbdos run + program run", "batch of 100 SLOTSPY / 100 x /bin/true",
        "lbdos run of the trivial program / /bin/true"},
       {"peak memory of DIR over 10,000 files"}},
      {{},
       {"4 kills: 0 corrupt, 0 stuck; 4 kills while programs write their files: 0 half-written, "
        "0 missing, 0 emptied, 0 previous .BAK lost, 0 work files left"}},
      {{}, {"16 runs, 4 at once: 0 lost updates"}},
  };
  for (std::size_t i = 0; i < commands.size(); ++i) {
    SCOPED_TRACE(commands[i]);
    ProcessResult r =
        RunProcess({"/bin/bash", "-c", "cd " + ShellQuoted(dir_.string()) + " && " + commands[i]},
                   {{"LB_BENCH_QUICK", "1"}});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_FALSE(lines.empty()) << r.err;
    for (const std::string& row : printed[i].rows)
      EXPECT_TRUE(Contains(r.out, row)) << row << " not in:\n" << r.out;
    for (const std::string& figure : printed[i].last)
      EXPECT_TRUE(Contains(lines.back(), figure)) << lines.back();
  }
}

}  // namespace
}  // namespace lb::scenario
