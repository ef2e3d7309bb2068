// Path manager tests run on the frame's test machine (every module at its start values) and
// read the master environment's PATH as the next program would find it.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "common/masterenv.h"
#include "tests/common/frame_fixture.h"

namespace lb::pathman::testing {

class PathmanTest : public common::testing::FrameTest {
 protected:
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
