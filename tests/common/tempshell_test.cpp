#include "common/tempshell.h"

#include "common/masterenv.h"
#include "platform/dos_process.h"
#include "platform/guest.h"
#include "runtime/heap.h"
#include "tests/common/frame_fixture.h"

namespace lb::common::testing {
namespace {

using platform::mem;

class PromptedShell : public FrameTest {};

TEST_F(PromptedShell, NoMemoryForTheCopy) {
  StartMachine([](platform::MachineConfig& c) { c.heap_limit = 1024; });
  HeapTaken taken;
  EXPECT_EQ(RunPromptedShell("$p$g"), -6);
}

TEST_F(PromptedShell, NoOwnEnvironment) {
  auto& psp = mem().At<platform::Psp>(platform::dos::CurrentPsp());
  std::uint16_t own = psp.env_seg;
  psp.env_seg = 0;
  EXPECT_EQ(RunPromptedShell("$p$g"), -5);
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
  int result = RunPromptedShell("Type EXIT to return$_$p$g");
  EXPECT_GT(result, 0);
  EXPECT_EQ(std::uint16_t(mem().At<platform::Psp>(platform::dos::CurrentPsp()).env_seg),
            own.Segment);
  EXPECT_EQ(runtime::TotalFreeHeap(), free_before);
}

}  // namespace
}  // namespace lb::common::testing
