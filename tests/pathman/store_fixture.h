// Tests of the path store, the configuration section and the set-up screen: TRAILMAP's
// identity with its program directory C:\LB\ found, and the files there read and written
// from the host side.
#pragma once

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <string_view>

#include "common/configfile.h"
#include "common/exitframe.h"
#include "common/scramble.h"
#include "runtime/dos_unit.h"
#include "tests/pathman/pathman_fixture.h"

namespace lb::pathman::testing {

inline constexpr const char* kStore = "C:\\LB\\TRAILMAP.DAT";
inline constexpr const char* kStoreOld = "C:\\LB\\TRAILMAP.OLD";
inline constexpr const char* kConfig = "C:\\LB\\LBCFG.DAT";
inline constexpr const char* kConfigOld = "C:\\LB\\LBCFG.OLD";

class StoreTest : public PathmanTest {
 protected:
  void SetUp() override {
    PathmanTest::SetUp();
    common::ProgName = std::string_view("TRAILMAP");
    common::DataName = std::string_view("TRAILMAP.DAT");
    common::HomeDir = std::string_view("C:\\LB\\");
    common::HomeFound = true;
    common::ProgramTitle = common::ScrambleText(" Lanternbrook TrailMap ");
    common::QuietMaintenance = false;
  }

  void Put(const char* dos_name, const std::string& content) const {
    std::ofstream(HostPath(dos_name), std::ios::binary) << content;
  }
  std::string Get(const char* dos_name) const {
    std::ifstream in(HostPath(dos_name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Exists(const char* dos_name) const { return std::filesystem::exists(HostPath(dos_name)); }
  static std::uint16_t Attributes(const char* dos_name) {
    std::uint16_t a = 0;
    runtime::ReadFileAttributes(dos_name, a);
    return a;
  }
  // Each line ended by CR LF.
  static std::string Dos(std::initializer_list<std::string_view> lines) {
    std::string s;
    for (std::string_view l : lines) (s += l) += "\r\n";
    return s;
  }
};

}  // namespace lb::pathman::testing
