// FOLDBACK's modules in the test process: the frame's test machine with FOLDBACK's identity,
// hooks and title, and its modules at their start values.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/masterenv.h"
#include "common/scramble.h"
#include "dirstack/foldback_program.h"
#include "dirstack/promptmode.h"
#include "tests/common/frame_fixture.h"

namespace lb::dirstack::testing {

class DirstackTest : public common::testing::FrameTest {
 protected:
  void TearDown() override {
    CloseMainWindows();
    FrameTest::TearDown();
  }
  // A new machine (mouse driver or not) with these master-environment variables, FOLDBACK's
  // hooks and title, HomeDir C:\LB\, and a clear screen.
  void StartFoldback(const std::vector<std::pair<std::string, std::string>>& vars = {},
                     bool mouse = false) {
    CloseMainWindows();
    StartMachine([mouse](platform::MachineConfig& c) { c.mouse = mouse; });
    common::Hooks = FoldbackProgram.Hooks;
    common::ProgramTitle = common::ScrambleText(FoldbackProgram.Title);
    common::ProgName = FoldbackProgram.ProgName;
    common::DataName = FoldbackProgram.DataName;
    common::HomeDir = "C:\\LB\\";
    common::EnvBlock master;
    common::FindMasterEnvironment(master);
    for (const auto& [name, value] : vars) ASSERT_TRUE(common::SetEnvVariable(master, name, value));
    ClearScreen();
  }
};

}  // namespace lb::dirstack::testing
