#include "common/tempshell.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/masterenv.h"
#include "kit/strings.h"
#include "platform/dos_process.h"
#include "platform/guest.h"
#include "platform/machine.h"
#include "runtime/heap.h"
#include "tests/common/frame_fixture.h"
#include "tests/scenario/snapshot.h"

namespace lb::common::testing {
namespace {

using platform::mem;

class PromptedShell : public FrameTest {};

TEST_F(PromptedShell, NoMemoryForTheCopy) {
  StartMachine([](platform::MachineConfig& c) { c.heap_limit = 1024; });
  HeapTaken taken;
  EXPECT_EQ(RunPromptedShell("$p$g"), ShellOutcome::NoMemory);
}

TEST_F(PromptedShell, NoOwnEnvironment) {
  auto& psp = mem().At<platform::Psp>(platform::dos::CurrentPsp());
  std::uint16_t own = psp.env_seg;
  psp.env_seg = 0;
  EXPECT_EQ(RunPromptedShell("$p$g"), ShellOutcome::NoEnvironment);
  psp.env_seg = own;
}

// Without an interpreter on the machine the exec fails: the copy is freed and the own
// environment is active again.
TEST_F(PromptedShell, FailedExecPutsTheOwnEnvironmentBack) {
  EnvBlock own;
  FindOwnEnvironment(own);
  ASSERT_NE(own.Segment, 0);
  ASSERT_TRUE(SetEnvVariable(own, "COMSPEC", "C:\\NONE.COM"));
  std::uint32_t free_before = runtime::TotalFreeHeap();
  const ShellOutcome result = RunPromptedShell("Type EXIT to return$_$p$g");
  EXPECT_GT(result, ShellOutcome::Ran);  // the DOS error
  EXPECT_EQ(std::uint16_t(mem().At<platform::Psp>(platform::dos::CurrentPsp()).env_seg),
            own.Segment);
  EXPECT_EQ(runtime::TotalFreeHeap(), free_before);
}

}  // namespace
}  // namespace lb::common::testing

namespace lb::common::testing {
namespace {

namespace fs = std::filesystem;

// The menu's shell in the test process, with the machine's interpreter (the built one) as the
// child. The screens of both are seen in the snapshots their waits leave.
class DosShell : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    const fs::path command = fs::path(LB_BIN_DIR) / "command";
    if (!fs::exists(command)) GTEST_SKIP() << "the interpreter is not built";
    platform::InstallProgram(command, "C:\\COMMAND.COM");
    snaps_ = platform::machine().folder / "snaps";
    ::setenv("LB_SNAPSHOTS", snaps_.c_str(), 1);
    FillPattern();
    before_ = Screen();
  }
  void TearDown() override {
    ::unsetenv("LB_SNAPSHOTS");
    GiveHeapBack();
    FrameTest::TearDown();
  }

  // Takes the heap from its bottom until `free` bytes are left above what is taken.
  void LeaveFreeHeap(std::uint32_t free) {
    GiveHeapBack();
    const std::uint32_t total = runtime::TotalFreeHeap();
    ASSERT_EQ(runtime::LargestFreeBlock(), total);
    ASSERT_GT(total, free);
    taken_bytes_ = total - free;
    taken_ = runtime::TryGetMem(taken_bytes_);
    ASSERT_FALSE(taken_.IsNil());
    ASSERT_EQ(runtime::TotalFreeHeap(), free);
  }
  void GiveHeapBack() {
    if (!taken_.IsNil()) runtime::FreeMem(taken_, taken_bytes_);
    taken_ = {};
  }
  scenario::Snapshot Shot(int n) const { return scenario::ReadSnapshot(snaps_, n); }
  int ShotCount() const { return scenario::SnapshotCount(snaps_); }
  void ForgetShots() const { fs::remove_all(snaps_); }

  fs::path snaps_;
  lb::testing::ScreenImage before_;

 private:
  platform::FarPtr taken_;
  std::uint32_t taken_bytes_ = 0;
};

struct FigureCase {
  std::uint32_t free_heap;
  const char* first_line;
};

// The prompt's figure is the free heap div 1024 * 96 div 100; above 60 the shell runs, and
// EXIT gives the screen back as it was.
TEST_F(DosShell, ThePromptsMemoryFigureAndItsThreeLines) {
  for (const FigureCase& c : {FigureCase{100000, "Approximately 93K available"},
                              FigureCase{65536, "Approximately 61K available"}}) {
    SCOPED_TRACE(c.free_heap);
    ForgetShots();
    LeaveFreeHeap(c.free_heap);
    Keys(R"("EXIT" Enter)");
    RunDosShell();
    EXPECT_EQ(temp_shell_state.ShellResult, ShellOutcome::Ran);
    const scenario::Snapshot shell = Shot(1);
    EXPECT_EQ(shell.rows.at(0), kit::BlankPadRight(c.first_line, 80));
    EXPECT_EQ(shell.rows.at(1), kit::BlankPadRight("Type EXIT to return to system", 80));
    EXPECT_EQ(shell.rows.at(2), kit::BlankPadRight("<HatchOut><C:\\>", 80));
    EXPECT_EQ(Screen(), before_);
    EXPECT_EQ(KeysLeft(), 0u);
  }
}

// The box's lines share their left column: the blanks are part of them.
TEST_F(DosShell, AFigureOf60IsRefusedWithTheMemoryBox) {
  // 65535 bytes give 60 as well, but the heap hands out multiples of 8 bytes.
  LeaveFreeHeap(65528);
  Keys(R"("x")");
  RunDosShell();
  EXPECT_EQ(temp_shell_state.ShellResult, ShellOutcome::NoMemory);
  ASSERT_EQ(ShotCount(), 1) << "no interpreter ran";
  const scenario::Snapshot box = Shot(1);
  EXPECT_TRUE(scenario::Contains(box.rows[0], " Operating System Shell ")) << box.rows[0];
  EXPECT_EQ(box.ColumnOf(11, " Insufficient Memory available or Memory Allocation "), 15);
  EXPECT_EQ(box.ColumnOf(12, "ERROR"), 15 + 21);
  EXPECT_EQ(box.ColumnOf(13, "Selection Aborted!"), 15 + 15);
  EXPECT_EQ(box.ColumnOf(24, " Strike any key "), 32);
  EXPECT_EQ(Screen(), before_);
}

TEST_F(DosShell, ADisabledShellShowsItsBox) {
  ShellDisabled = true;
  Keys(R"("x")");
  RunDosShell();
  EXPECT_EQ(temp_shell_state.ShellResult, ShellOutcome::Undetermined);
  ASSERT_EQ(ShotCount(), 1);
  const scenario::Snapshot box = Shot(1);
  EXPECT_TRUE(scenario::Contains(box.rows[0], " Operating System Shell ")) << box.rows[0];
  EXPECT_EQ(box.ColumnOf(11, " System Shell Disabled by Calling Program "), 20);
  EXPECT_EQ(box.ColumnOf(12, "Selection Aborted!"), 20 + 15);
  EXPECT_EQ(Screen(), before_);
}

TEST_F(DosShell, APromptThatDoesNotFitTheEnvironmentCopyAbortsTheShell) {
  // No PROMPT, and the environment full up to its last bytes: the copy is larger by the new
  // PROMPT's value only, too little for its name as well.
  EnvBlock own;
  FindOwnEnvironment(own);
  ASSERT_TRUE(SetEnvVariable(own, "PROMPT", ""));
  std::size_t n = own.Size;
  while (n > 0 && !SetEnvVariable(own, "FILL", std::string(n, 'F'))) --n;
  ASSERT_GT(n, 0u);
  Keys(R"("x")");
  RunDosShell();
  EXPECT_EQ(temp_shell_state.ShellResult, ShellOutcome::Undetermined);
  ASSERT_EQ(ShotCount(), 1) << "no interpreter ran";
  const scenario::Snapshot s = Shot(1);
  EXPECT_EQ(s.ColumnOf(12, "Undetermined Error..."), 40 - 21 / 2 + 1) << s.rows[12];
  EXPECT_EQ(s.ColumnOf(13, "Shell Aborted!"), 40 - 14 / 2 + 1) << s.rows[13];
  EXPECT_EQ(s.ColumnOf(24, " Strike any key "), 32);
  EXPECT_EQ(Screen(), before_);
}

}  // namespace
}  // namespace lb::common::testing
