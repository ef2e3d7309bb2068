// TRAILMAP used at the keyboard: in a real terminal (a tmux pane), what is left of the terminal
// and of the machine when the run does not end by itself; without a terminal, what a run that
// has no keys to read says.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "tests/scenario/tmux_pane.h"
#include "tests/scenario/trailmap_scenario.h"
#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

// The id of the one process whose command line names `path`; 0 when there is none.
pid_t ProcessRunning(const std::string& path) {
  pid_t pid = 0;
  if (FILE* p = ::popen(("pgrep -f -x " + ShellQuoted(path)).c_str(), "r")) {
    long v = 0;
    if (std::fscanf(p, "%ld", &v) == 1) pid = pid_t(v);
    ::pclose(p);
  }
  return pid;
}

class TrailmapInTerminalKilled : public TrailmapMachine,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(TrailmapInTerminalKilled, LeavesTheTerminalUsableAndTheMachineLoading) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxPane pane("LB_MACHINE=" + ShellQuoted(m.folder().string()), 80, 25, "lbkill");
  ASSERT_TRUE(pane.WaitFor("lbprompt:")) << pane.Screen();
  pane.Type(ShellQuoted(BinPath("lbdos").string()) + " run 'C:\\LB\\TRAILMAP.EXE'; echo status=$?");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("0 EXIT (or <ESC> key)")) << pane.Screen();

  const std::string program = (m.Drive('C') / "LB" / "TRAILMAP.EXE").string();
  pid_t pid = ProcessRunning(program);
  ASSERT_GT(pid, 0) << program;
  ASSERT_EQ(::kill(pid, GetParam()), 0);
  ASSERT_TRUE(pane.WaitFor("status=" + std::to_string(128 + GetParam()))) << pane.Screen();

  // The shell's own screen is back, in line mode with echo.
  std::string screen = pane.Screen();
  EXPECT_FALSE(Contains(screen, "Add subpath")) << screen;
  pane.Type("stty -a | tr ' ' '\\n' | grep -xE -- '-?(icanon|echo)' | tr '\\n' ' '; echo =st''ty");
  pane.Key("Enter");
  ASSERT_TRUE(pane.WaitFor("=stty\n")) << pane.Screen();
  screen = pane.Screen();
  EXPECT_TRUE(Contains(screen, "icanon echo =stty")) << screen;

  // The machine still loads, and the next run works.
  ProcessResult r = RunTrailmap({}, "Esc");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(Contains(r.out, "Thank You for using...")) << r.out;
}

class TrailmapWithoutTerminal : public TrailmapMachine {};

TEST_F(TrailmapWithoutTerminal, ARunWithNoKeysToReadSaysWhy) {
  ProcessResult r = RunTrailmap({});
  EXPECT_EQ(r.status, 124);
  EXPECT_TRUE(Contains(r.err, "no key script and no terminal")) << r.err;
  EXPECT_FALSE(Contains(r.err, "used up")) << r.err;

  r = RunTrailmap({}, "Down");
  EXPECT_EQ(r.status, 124);
  EXPECT_TRUE(Contains(r.err, "the key script is used up")) << r.err;
}

std::string SignalName(const ::testing::TestParamInfo<int>& info) {
  return info.param == SIGKILL ? "Sigkill" : info.param == SIGTERM ? "Sigterm" : "Signal";
}

INSTANTIATE_TEST_SUITE_P(Signals, TrailmapInTerminalKilled, ::testing::Values(SIGTERM, SIGKILL),
                         SignalName);

}  // namespace
}  // namespace lb::scenario
