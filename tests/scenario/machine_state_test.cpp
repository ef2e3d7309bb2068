// The machine's state on disk under stress: runs killed between start and end, damaged files,
// and runs started at the same time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/file.h>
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

// A lock handed over is taken only from the run that holds the machine and is the taker's
// parent, and by one run only; anything else, as a descriptor of the machine folder that a
// process that is no run hands to two runs, is let go, and the run waits as without it.
class HandedLock : public MachineState {
 protected:
  ProcessResult Bash(const std::string& script) const {
    return RunProcess({"/bin/bash", "-c", script}, {{"M", m.folder().string()},
                                                    {"LB_MACHINE", m.folder().string()},
                                                    {"LBDOS", BinPath("lbdos").string()}});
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

// The second run starts while the first holds the machine, given a descriptor of the folder
// that holds no lock (with or without a token of this test, its parent): it waits, and finds
// the first's change.
TEST_F(HandedLock, ASharedDescriptorLetsNoRunInBesideAHolder) {
  const int shared = ::open(m.folder().c_str(), O_RDONLY | O_DIRECTORY);  // inherited
  ASSERT_GE(shared, 0);
  for (bool token : {false, true}) {
    SCOPED_TRACE(token ? "with a token" : "without a token");
    std::map<std::string, std::string> claim{{"LB_LOCK_FD", std::to_string(shared)}};
    const int counter = token ? ::eventfd(1, EFD_NONBLOCK) : -1;
    if (token) claim["LB_LOCK_TOKEN"] = std::to_string(counter) + ":" + std::to_string(::getpid());
    const std::string first = token ? "FIRST1" : "FIRST0", second = token ? "SECOND1" : "SECOND0";
    std::filesystem::remove(m.Drive('C') / "ENVTEST.HLD");
    Process holder(RunArgs({first + "=1", "/HOLD:500"}), {});
    ASSERT_TRUE(WaitForHold());
    Process taker(RunArgs({second + "=2"}), claim);
    auto r1 = holder.Wait(), r2 = taker.Wait();
    if (counter >= 0) ::close(counter);
    EXPECT_EQ(r1.status, 44) << r1.err;
    EXPECT_EQ(r2.status, 44) << r2.err;
    EXPECT_TRUE(HasLine(r2.out, "ENV " + first + "=1")) << r2.out;
    EXPECT_EQ(Variable(first), "1");
    EXPECT_EQ(Variable(second), "2");
  }
  ::close(shared);
}

// The holder (this test, which took the lock itself) offers one hand-over to two of its
// children: one takes it, the other waits until the machine is let go, and so finds the change
// of the first.
TEST_F(HandedLock, IsTakenByOneRunOnly) {
  const int lock = ::open(m.folder().c_str(), O_RDONLY | O_DIRECTORY);  // inherited
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  const int counter = ::eventfd(1, EFD_NONBLOCK);
  const std::map<std::string, std::string> offer{
      {"LB_LOCK_FD", std::to_string(lock)},
      {"LB_LOCK_TOKEN", std::to_string(counter) + ":" + std::to_string(::getpid())}};
  Process one(RunArgs({"ONE=1", "/HOLD:300"}), offer), two(RunArgs({"TWO=2", "/HOLD:300"}), offer);
  ASSERT_TRUE(WaitForHold());  // the one that took it
  ::close(lock);               // the taker holds the machine on its own now
  ::close(counter);
  auto r1 = one.Wait(), r2 = two.Wait();
  EXPECT_EQ(r1.status, 44) << r1.err;
  EXPECT_EQ(r2.status, 44) << r2.err;
  EXPECT_NE(HasLine(r1.out, "ENV TWO=2"), HasLine(r2.out, "ENV ONE=1")) << r1.out << r2.out;
  EXPECT_EQ(Variable("ONE"), "1");
  EXPECT_EQ(Variable("TWO"), "2");
}

// A hand-over that names another holder than the run's parent is not taken: the run waits for
// the holder (this test, which took the lock itself) to let the machine go, and says so; a run
// that took it would not wait.
TEST_F(HandedLock, IsTakenOnlyFromTheParent) {
  const int lock = ::open(m.folder().c_str(), O_RDONLY | O_DIRECTORY);  // inherited
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  const int counter = ::eventfd(1, EFD_NONBLOCK);
  Process run(RunArgs({}), {{"LB_LOCK_FD", std::to_string(lock)},
                            {"LB_LOCK_TOKEN", std::to_string(counter) + ":1"}});
  EXPECT_TRUE(run.WaitForOutput("is in use by process"));
  ::close(lock);
  ::close(counter);
  auto r = run.Wait();
  EXPECT_EQ(r.status, 44) << r.err;
  EXPECT_TRUE(HasLine(r.out, "END")) << r.out;
  EXPECT_EQ(Variable("LBTEST"), "1");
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
