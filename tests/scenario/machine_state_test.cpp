// The machine's state on disk under stress: runs killed between start and end, damaged files,
// and runs started at the same time.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "tests/support/damaged_state.h"
#include "tests/support/scenario.h"

namespace lb::scenario {
namespace {

using namespace std::chrono_literals;

class MachineState : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(m.Lbdos({"init"}).status, 0);
    auto inst = m.Lbdos({"install", BinPath("envtest").string(), "C:\\TEST\\ENVTEST.EXE"});
    ASSERT_EQ(inst.status, 0) << inst.err;
  }
  std::vector<std::string> RunArgs(const std::vector<std::string>& args) const {
    std::vector<std::string> argv{BinPath("lbdos").string(), "--machine", m.folder().string(),
                                  "run", "C:\\TEST\\ENVTEST.EXE"};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
  }
  // Waits until the held run has made its changes (its marker file is there).
  bool WaitForHold() const {
    for (int i = 0; i < 2000; ++i) {
      if (std::filesystem::exists(m.Drive('C') / "ENVTEST.HLD")) return true;
      std::this_thread::sleep_for(10ms);
    }
    return false;
  }
  std::optional<std::string> Variable(const std::string& name) const {
    auto env = m.Lbdos({"env"});
    EXPECT_EQ(env.status, 0) << env.err;
    for (const auto& l : Lines(env.out))
      if (l.starts_with(name + "=")) return l.substr(name.size() + 1);
    return std::nullopt;
  }
  ScenarioMachine m;
};

TEST_F(MachineState, RunKilledAfterItsChangesLeavesTheOldState) {
  Process p(RunArgs({"LBTEST=killed", "/HOLD:30000"}), {});
  ASSERT_TRUE(WaitForHold());
  p.Kill(SIGKILL);
  p.Wait();
  EXPECT_EQ(Variable("LBTEST"), std::nullopt);
  // The lock went with the killed process: the next run gets the machine at once.
  auto r = RunProcess(RunArgs({"LBTEST=after"}), {}, 20);
  EXPECT_EQ(r.status, 44) << r.err;
  EXPECT_EQ(Variable("LBTEST"), "after");
}

TEST_F(MachineState, RunsKilledAtAnyPointLeaveTheOldOrTheNewState) {
  auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(RunProcess(RunArgs({"LBTEST=v0"})).status, 44);
  auto run_us =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
          .count();
  std::mt19937 rng(1234);
  std::uniform_int_distribution<long> delay(0, run_us * 3 / 2);
  std::string last = "v0";
  for (int i = 1; i <= 16; ++i) {
    std::string value = "v" + std::to_string(i);
    Process p(RunArgs({"LBTEST=" + value}), {});
    std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
    p.Kill(SIGKILL);
    p.Wait();
    auto now = Variable("LBTEST");
    ASSERT_TRUE(now == last || now == value) << "run " << i << ": " << now.value_or("(none)");
    last = *now;
    auto mem = m.Lbdos({"mem"});
    ASSERT_EQ(mem.status, 0) << "run " << i << ": " << mem.out << mem.err;
  }
  EXPECT_EQ(RunProcess(RunArgs({"LBTEST=end"})).status, 44);
  EXPECT_EQ(Variable("LBTEST"), "end");
}

TEST_F(MachineState, RunsStartedTogetherTakeTurnsAndKeepEveryChange) {
  Process first(RunArgs({"FIRST=1", "/HOLD:400"}), {});
  ASSERT_TRUE(WaitForHold());
  Process second(RunArgs({"SECOND=2"}), {});
  auto r1 = first.Wait();
  auto r2 = second.Wait();
  EXPECT_EQ(r1.status, 44) << r1.err;
  EXPECT_EQ(r2.status, 44) << r2.err;
  // The second waited for the first to end and found its change.
  EXPECT_TRUE(HasLine(r2.out, "FOUND FIRST=1") || HasLine(r2.out, "ENV FIRST=1")) << r2.out;
  EXPECT_EQ(Variable("FIRST"), "1");
  EXPECT_EQ(Variable("SECOND"), "2");

  // A crowd at once, with lbdos changes among them.
  struct Started {
    std::unique_ptr<Process> process;
    int status;
  };
  std::vector<Started> crowd;
  for (int i = 0; i < 6; ++i) {
    std::string n = std::to_string(i);
    crowd.push_back({std::make_unique<Process>(RunArgs({"CROWD" + n + "=x"}),
                                               std::map<std::string, std::string>{}),
                     44});
    std::vector<std::string> set{
        BinPath("lbdos").string(), "--machine", m.folder().string(), "env", "set", "SET" + n, "y"};
    crowd.push_back({std::make_unique<Process>(set, std::map<std::string, std::string>{}), 0});
  }
  for (auto& s : crowd) {
    auto r = s.process->Wait();
    EXPECT_EQ(r.status, s.status) << r.err;
  }
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Variable("CROWD" + std::to_string(i)), "x") << i;
    EXPECT_EQ(Variable("SET" + std::to_string(i)), "y") << i;
  }
}

// Nothing a caller leaves behind lets a second run in beside a holder: not a removed or
// replaced lock file, nor a variable that claims a parent holds the machine.
TEST_F(MachineState, NoLockFileOrVariableLetsASecondRunIn) {
  const std::map<std::string, std::string> claims[] = {
      {}, {{"LB_LOCK_HELD", "1"}}, {{"LB_LOCK_FD", "2"}}, {{"LB_LOCK_FD", "x"}}};
  int round = 0;
  for (const auto& claim : claims) {
    std::string first_var = "FIRST" + std::to_string(round),
                second_var = "SECOND" + std::to_string(round);
    ++round;
    std::filesystem::remove(m.Drive('C') / "ENVTEST.HLD");
    Process first(RunArgs({first_var + "=1", "/HOLD:500"}), {});
    ASSERT_TRUE(WaitForHold());
    std::filesystem::remove(m.folder() / "machine.lock");
    WriteFile(m.folder() / "machine.lock", "");
    Process second(RunArgs({second_var + "=2"}), claim);
    auto r1 = first.Wait();
    auto r2 = second.Wait();
    EXPECT_EQ(r1.status, 44) << r1.err;
    EXPECT_EQ(r2.status, 44) << r2.err;
    EXPECT_TRUE(HasLine(r2.out, "ENV " + first_var + "=1")) << round << ": " << r2.out;
    EXPECT_EQ(Variable(first_var), "1");
    EXPECT_EQ(Variable(second_var), "2");
  }
}

// A holder that stops (SIGSTOP, a debugger) is named by the run that waits for it, and that
// run can be stopped; once the holder is gone, nothing it left behind blocks.
TEST_F(MachineState, AWaitingRunSaysWhoHoldsTheMachineAndStopsOnCtrlC) {
  Process holder(RunArgs({"/HOLD:30000"}), {});
  ASSERT_TRUE(WaitForHold());
  ::kill(holder.pid(), SIGSTOP);
  Process waiter({BinPath("lbdos").string(), "--machine", m.folder().string(), "env"}, {});
  std::this_thread::sleep_for(1800ms);
  waiter.Kill(SIGINT);
  auto w = waiter.Wait(10);
  EXPECT_TRUE(w.signalled);
  EXPECT_EQ(w.status, 128 + SIGINT);
  EXPECT_TRUE(Contains(w.err, "the machine " + m.folder().string() + " is in use by process " +
                                  std::to_string(holder.pid())))
      << w.err;
  EXPECT_TRUE(Contains(w.err, " since ")) << w.err;
  EXPECT_EQ(Lines(w.err).size(), 1u) << w.err;
  holder.Kill(SIGKILL);
  holder.Wait();
  auto after =
      RunProcess({BinPath("lbdos").string(), "--machine", m.folder().string(), "env"}, {}, 5);
  EXPECT_EQ(after.status, 0);
  EXPECT_EQ(after.err, "");
}

// A descriptor of the machine folder handed to runs by a process that is no run of the machine
// (and holds no lock through it) is not a lock: each run waits as without it.
class HandedLock : public MachineState {
 protected:
  ProcessResult Bash(const std::string& script) const {
    return RunProcess({"/bin/bash", "-c", script},
                      {{"M", m.folder().string()},
                       {"LB_MACHINE", m.folder().string()},
                       {"LBDOS", BinPath("lbdos").string()},
                       {"OUT", m.folder().parent_path().string()}},
                      60);
  }
  std::string Out(const std::string& name) const {
    return ReadFile(m.folder().parent_path() / name);
  }
};

TEST_F(HandedLock, OneDescriptorSharedByTwoRunsKeepsBothAdditions) {
  std::filesystem::create_directories(m.Drive('C') / "A");
  std::filesystem::create_directories(m.Drive('C') / "B");
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(m.Lbdos({"env", "set", "PATH", "C:\\LB;C:\\DOS"}).status, 0);
    auto r = Bash(R"((exec 3<"$M"; LB_LOCK_FD=3 "$LBDOS" run TRAILMAP '+C:\A' >/dev/null &
                     LB_LOCK_FD=3 "$LBDOS" run TRAILMAP '+C:\B' >/dev/null & wait))");
    EXPECT_EQ(r.err, "") << round;
    std::string path = Variable("PATH").value_or("");
    EXPECT_TRUE(path == "C:\\LB;C:\\DOS;C:\\A;C:\\B" || path == "C:\\LB;C:\\DOS;C:\\B;C:\\A")
        << round << ": " << path;
  }
}

TEST_F(HandedLock, ASharedDescriptorLetsNoRunInBesideAHolder) {
  // The second run starts while the first holds the machine: it waits, and finds the first's
  // change. A token of its own (one byte in a pipe, the shell's id) changes nothing, since the
  // descriptor holds no lock.
  const std::string claims[] = {"LB_LOCK_FD=3", "LB_LOCK_FD=3 LB_LOCK_TOKEN=4:$$"};
  int round = 0;
  for (const auto& claim : claims) {
    const std::string first = "FIRST" + std::to_string(round),
                      second = "SECOND" + std::to_string(round);
    ++round;
    std::filesystem::remove(m.Drive('C') / "ENVTEST.HLD");
    auto r = Bash(R"(exec 3<"$M" 4< <(printf x)
      LB_LOCK_FD=3 "$LBDOS" run C:\\TEST\\ENVTEST.EXE )" +
                  first + R"(=1 /HOLD:500 >"$OUT/first.out" 2>&1 &
      until [ -e "$M/drives/C/ENVTEST.HLD" ]; do sleep 0.01; done
      )" + claim + R"( exec "$LBDOS" run C:\\TEST\\ENVTEST.EXE )" +
                  second + "=2");
    EXPECT_EQ(r.status, 44) << claim << ": " << r.err;
    EXPECT_TRUE(HasLine(r.out, "ENV " + first + "=1")) << claim << ": " << r.out;
    EXPECT_TRUE(HasLine(Out("first.out"), "END")) << Out("first.out");
    EXPECT_EQ(Variable(first), "1");
    EXPECT_EQ(Variable(second), "2");
  }
}

// The holder (here a shell that took the lock itself) offers one hand-over to two of its
// children: one takes it, the other waits until the holder lets the machine go, and so finds
// the change of the first.
TEST_F(HandedLock, IsTakenByOneRunOnly) {
  auto r = Bash(R"(exec 3<"$M"; flock -x 3; exec 4< <(printf x)
    export LB_LOCK_FD=3 LB_LOCK_TOKEN=4:$$
    "$LBDOS" run C:\\TEST\\ENVTEST.EXE ONE=1 /HOLD:300 >"$OUT/one.out" 2>&1 &
    "$LBDOS" run C:\\TEST\\ENVTEST.EXE TWO=2 /HOLD:300 >"$OUT/two.out" 2>&1 &
    wait -n; exec 3<&- 4<&-; wait)");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string one = Out("one.out"), two = Out("two.out");
  EXPECT_TRUE(HasLine(one, "END") && HasLine(two, "END")) << one << two;
  EXPECT_NE(HasLine(one, "ENV TWO=2"), HasLine(two, "ENV ONE=1")) << one << two;
  EXPECT_EQ(Variable("ONE"), "1");
  EXPECT_EQ(Variable("TWO"), "2");
}

// Damaged state files are refused with a message naming the file, and left as they are.
class DamagedMachine : public ::testing::TestWithParam<lb::testing::Damage> {};

TEST_P(DamagedMachine, IsRefusedNamingTheFileAndLeftUntouched) {
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);
  ASSERT_EQ(m.Lbdos({"install", BinPath("envtest").string(), "C:\\LB\\ENVTEST.EXE"}).status, 0);
  const lb::testing::Damage& d = GetParam();
  d.apply(m.folder() / d.file);
  std::string img = ReadFile(m.folder() / "memory.img");
  std::string cfg = ReadFile(m.folder() / "machine.cfg");
  std::vector<ProcessResult> tries = {
      m.Lbdos({}),
      m.Lbdos({"env"}),
      m.Lbdos({"env", "set", "X", "1"}),
      m.Lbdos({"set", "mouse", "on"}),
      m.Lbdos({"run", "C:\\LB\\ENVTEST.EXE"}),
      m.RunBin("envtest", {}),
  };
  for (std::size_t i = 0; i < tries.size(); ++i) {
    EXPECT_NE(tries[i].status, 0) << "try " << i;
    EXPECT_TRUE(Contains(tries[i].err + tries[i].out, d.message))
        << "try " << i << ": " << tries[i].err;
  }
  EXPECT_TRUE(ReadFile(m.folder() / "memory.img") == img) << "memory.img changed";
  EXPECT_EQ(ReadFile(m.folder() / "machine.cfg"), cfg);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedMachine, ::testing::ValuesIn(lb::testing::kDamages),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DamagedConfig, BadLineIsRefusedNamingTheLine) {
  ScenarioMachine m;
  ASSERT_EQ(m.Lbdos({"init"}).status, 0);
  std::string cfg = ReadFile(m.folder() / "machine.cfg");
  std::string bad = cfg + (cfg.ends_with('\n') ? "" : "\n") + "frobnicate the widgets\n";
  WriteFile(m.folder() / "machine.cfg", bad);
  std::string line_no = std::to_string(Lines(bad).size());
  std::string img = ReadFile(m.folder() / "memory.img");
  for (const auto& r : {m.Lbdos({"env"}), m.Lbdos({"cd", "C:\\"}), m.RunBin("envtest", {})}) {
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(Contains(r.err, "machine.cfg")) << r.err;
    EXPECT_TRUE(Contains(r.err, line_no)) << r.err;
  }
  EXPECT_EQ(ReadFile(m.folder() / "machine.cfg"), bad);
  EXPECT_TRUE(ReadFile(m.folder() / "memory.img") == img);
}

}  // namespace
}  // namespace lb::scenario
