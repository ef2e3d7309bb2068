// Path manager tests run on the frame's test machine with the path manager's globals at their
// start values, and read the master environment's PATH as the next program would find it.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "common/masterenv.h"
#include "kit/menu.h"
#include "pathman/addscreen.h"
#include "pathman/cmdline.h"
#include "pathman/deletescreen.h"
#include "pathman/docviewer.h"
#include "pathman/mainblock.h"
#include "pathman/menus.h"
#include "pathman/pathedit.h"
#include "pathman/pathmodel.h"
#include "pathman/pathscreen.h"
#include "pathman/pathstore.h"
#include "pathman/selectpaths.h"
#include "tests/common/frame_fixture.h"

namespace lb::pathman::testing {

// The path manager's modules at their start values; a module with state of its own joins the
// list.
inline void ResetPathmanModules() {
  cmd_line_state = CmdLineState{};
  main_block_state = MainBlockState{};
  kit::DisposeMenu(MainMenuHandle);
  menus_state = MenusState{};
  path_model_state = PathModelState{};
  path_store_state = PathStoreState{};
  path_screen_state = PathScreenState{};
  // Its fields' records were in the heap of the machine before (none to free now).
  add_screen_state = AddScreenState{};
  delete_screen_state = DeleteScreenState{};
  path_edit_state = PathEditState{};
  kit::DisposeMenu(SelectMenu);
  kit::DestroyTextWindow(ValuesWindow);
  select_paths_state = SelectPathsState{};
  doc_viewer_state = DocViewerState{};
}

class PathmanTest : public common::testing::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ResetPathman();
  }
  // A new machine (see FrameTest::StartMachine) with the path manager reset.
  void StartPathmanMachine(const common::testing::MachineSetup& setup = {},
                           std::string_view tail = "") {
    StartMachine(setup, tail);
    ResetPathman();
  }

  static void ResetPathman() { ResetPathmanModules(); }

  // PATH of the master environment; nullopt when it has none.
  static std::optional<std::string> MasterPath() {
    common::EnvBlock env;
    common::FindMasterEnvironment(env);
    std::string name = "PATH";
    if (common::FindEnvVariable(env, name) == 0xFFFF) return std::nullopt;
    return common::GetEnvVariable(env, "PATH");
  }
  static void SetMasterPath(std::string_view value) {
    common::EnvBlock env;
    common::FindMasterEnvironment(env);
    ASSERT_TRUE(common::SetEnvVariable(env, "PATH", value));
  }

  // Directories on the machine's drives, by full DOS path.
  void MakeDirs(std::initializer_list<std::string_view> dos_paths) const {
    for (std::string_view p : dos_paths) std::filesystem::create_directories(HostPath(p));
  }
};

}  // namespace lb::pathman::testing
