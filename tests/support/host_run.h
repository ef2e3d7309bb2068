// Whole runs of a program in the test process, as the host starts one: its machine in a
// temporary folder (made by the first run), the program's file named on it, no keys, no
// terminal, no command tail; standard output and error caught.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace lb::testing {

class HostRunTest : public ::testing::Test {
 protected:
  // The machine's folder and the program's DOS path, for the runs of this test.
  void UseMachineFor(std::string_view dos_path) {
    folder_ = std::filesystem::temp_directory_path() /
              ("lb_run_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    ::setenv("LB_MACHINE", folder_.c_str(), 1);
    ::setenv("LB_DOS_PATH", std::string(dos_path).c_str(), 1);
    ::setenv("LB_KEYS", "", 1);
    ::setenv("LB_NOTERM", "1", 1);
    ::setenv("LB_TAIL", "", 1);
  }
  void TearDown() override {
    for (const char* name : {"LB_MACHINE", "LB_DOS_PATH", "LB_KEYS", "LB_NOTERM", "LB_TAIL"})
      ::unsetenv(name);
    std::filesystem::remove_all(folder_);
  }

  struct Result {
    int status;
    std::string out, err;
  };
  // `run` returns the host exit status of the run it makes.
  template <typename F>
  static Result Captured(F run) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = run();
    Result r{status, {}, {}};
    r.out = ::testing::internal::GetCapturedStdout();
    r.err = ::testing::internal::GetCapturedStderr();
    return r;
  }

  std::filesystem::path folder_;
};

}  // namespace lb::testing
