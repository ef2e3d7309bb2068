/*
 * Checks lookup, replacement and removal of environment strings on a temporary machine with little
 * spare room.
 */
#include "command/environment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_machine.h"

namespace lb::command::env {
namespace {

TEST(CommandEnvironment, SetReplacesAtTheEndAndRefusesWhatDoesNotFit) {
  lb::testing::TempMachine m([](platform::MachineConfig& c) { c.env_slack = 40; });
  EXPECT_EQ(Get("PATH"), "C:\\LB;C:\\DOS");
  // PAT is only the start of PATH: a name has to match whole.
  EXPECT_EQ(Get("PAT"), std::nullopt);
  ASSERT_TRUE(Set("PATH", "C:\\X"));
  EXPECT_EQ(Strings(),
            (std::vector<std::string>{"COMSPEC=C:\\COMMAND.COM", "PROMPT=$P$G", "PATH=C:\\X"}));
  EXPECT_FALSE(Set("PATH", std::string(200, 'Y')));
  EXPECT_EQ(Get("PATH"), "C:\\X") << "the old value stays when the new one does not fit";
  Remove("PROMPT");
  // Removing a name that is not set must leave the other strings alone.
  Remove("NOSUCH");
  EXPECT_EQ(Strings(), (std::vector<std::string>{"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\X"}));
}

}  // namespace
}  // namespace lb::command::env
