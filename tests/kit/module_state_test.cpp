// Module states: each joins the list as it is made and leaves it as it goes, and one reset puts
// every joined state back to its start values, members the module names by reference included.
#include "kit/module_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lb::kit {
namespace {

struct SampleState {
  int Count = 3;
  std::string Text = "start";
  std::vector<int> Items;
  std::unique_ptr<int> Owned;
};
ModuleState<SampleState> sample_state;
int& Count = sample_state.Count;

struct OtherState {
  bool Flag = false;
};
ModuleState<OtherState> other_state;

TEST(ModuleState, OneResetPutsEveryStateBack) {
  Count = 9;
  sample_state.Text = "changed";
  sample_state.Items = {1, 2};
  sample_state.Owned = std::make_unique<int>(5);
  other_state.Flag = true;
  ResetModuleStates();
  EXPECT_EQ(Count, 3) << "a name bound to a member sees the start value";
  EXPECT_EQ(sample_state.Text, "start");
  EXPECT_TRUE(sample_state.Items.empty());
  EXPECT_EQ(sample_state.Owned, nullptr);
  EXPECT_FALSE(other_state.Flag);
}

TEST(ModuleState, AssigningANewStatePutsTheModuleBack) {
  Count = 7;
  sample_state.Text = "changed";
  sample_state = SampleState{};
  EXPECT_EQ(Count, 3);
  EXPECT_EQ(sample_state.Text, "start");
}

TEST(ModuleState, AStateLeavesTheListAsItGoes) {
  const std::size_t before = ModuleStateCount();
  {
    ModuleState<OtherState> scoped;
    EXPECT_EQ(ModuleStateCount(), before + 1);
    scoped.Flag = true;
    ResetModuleStates();
    EXPECT_FALSE(scoped.Flag);
  }
  EXPECT_EQ(ModuleStateCount(), before);
  ResetModuleStates();  // reaches no state that is gone
}

}  // namespace
}  // namespace lb::kit
