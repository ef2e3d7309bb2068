// Tests of TRAILMAP's menus, dispatcher and message boxes: the frame fixture's machine in
// memory, with the path manager's globals at their start values, the master environment
// found, TRAILMAP's identity set and the path store counted as loaded.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/exitframe.h"
#include "common/makedir.h"
#include "common/masterenv.h"
#include "common/scramble.h"
#include "common/tempshell.h"
#include "kit/keys.h"
#include "kit/menu.h"
#include "pathman/dispatch.h"
#include "pathman/menus.h"
#include "pathman/pathmodel.h"
#include "pathman/pathstore.h"
#include "tests/common/frame_fixture.h"
#include "tests/kit/screens_seen.h"
#include "tests/pathman/pathman_fixture.h"

namespace lb::pathman::testing {

// Distinct colours, so each role of a cell shows in its attribute.
inline constexpr kit::MenuColorSet kTestMenuColors{0x1A, 0x1B, 0x17, 0x70, 0x1E, 0x0C, 0x18, 0x08};
inline constexpr kit::Attr kItemColor = 0x17, kLitColor = 0x70, kHotColor = 0x1E, kHelpColor = 0x0C,
                           kDisabledColor = 0x18;

// The screens the menu showed each time it asked for a key.
using kit::testing::screens_seen;

class MenuTest : public common::testing::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ResetPathManager();
  }
  void TearDown() override {
    kit::DisposeMenu(menus_state.MainMenuHandle);
    FrameTest::TearDown();
  }

  void ResetPathManager() {
    ResetFrame();
    common::ProgName = "TRAILMAP";
    common::DataName = "TRAILMAP.DAT";
    common::HomeDir = "C:\\LB\\";
    common::HomeFound = true;
    common::ProgramTitle = common::ScrambleText(" TrailMap Test ");
    common::FindMasterEnvironment(common::MasterEnvBlock);
    kit::MenuColors = kTestMenuColors;
    kit::MenuKeyReader = &kit::testing::SnapshotThenReadKey;
    screens_seen.clear();
    ActivePath = "C:\\LB";
    DefaultPath = "C:\\LB;C:\\";
    SelectPath[1] = "C:\\";
    PathStoreLoaded = true;
  }

  // A file on the machine (its folders made as needed).
  void WriteDosFile(std::string_view dos_path, std::string_view text) {
    const std::filesystem::path host = HostPath(dos_path);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host, std::ios::binary) << text;
  }

  static std::string MasterPath() { return common::GetEnvVariable(common::MasterEnvBlock, "PATH"); }
};

}  // namespace lb::pathman::testing
