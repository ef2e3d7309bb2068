// A temporary machine with SKELETON (tests/programs/skeleton.cpp) installed, for the scenario
// tests of the program frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scenario.h"

namespace lb::scenario {

inline constexpr const char* kSkeleton = "C:\\LB\\SKELETON.EXE";

class SkeletonMachine : public ::testing::Test {
 protected:
  void SetUp() override {
    auto init = m.Lbdos({"init"});
    ASSERT_EQ(init.status, 0) << init.err;
    auto inst = m.Lbdos({"install", BinPath("skeleton").string(), kSkeleton});
    ASSERT_EQ(inst.status, 0) << inst.err;
  }
  // SKELETON with `args`, keys from `keys` when given.
  ProcessResult Run(const std::vector<std::string>& args, const std::string& keys = "") const {
    std::vector<std::string> a{"run"};
    if (!keys.empty()) a.insert(a.end(), {"--keys", keys});
    a.push_back(kSkeleton);
    a.insert(a.end(), args.begin(), args.end());
    return m.Lbdos(a);
  }
  // LBERRORS.LOG of the current directory C:\ ("" when there is none).
  std::string Log() const { return ReadFile(m.Drive('C') / "LBERRORS.LOG"); }

  ScenarioMachine m;
};

}  // namespace lb::scenario
