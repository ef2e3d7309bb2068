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

}  // namespace
}  // namespace lb::scenario
