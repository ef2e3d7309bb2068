#include "command/search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/dos_drives.h"
#include "tests/support/temp_machine.h"

namespace lb::command {
namespace {

class FindProgramTest : public ::testing::Test {
 protected:
  void Make(std::string_view dos_path) {
    auto host = m_.HostPath(dos_path);
    std::filesystem::create_directories(host.parent_path());
    std::ofstream(host) << "x";
  }
  lb::testing::TempMachine m_;
};

TEST_F(FindProgramTest, ComThenExeThenBatInEachDirectoryCurrentOneFirst) {
  Make("C:\\BIN\\TOOL.EXE");
  Make("C:\\BIN\\TOOL.BAT");
  Make("C:\\OTHER\\TOOL.COM");
  const std::string path = "C:\\NOWHERE; ;C:\\BIN;C:\\OTHER";
  EXPECT_EQ(FindProgram("tool", path), "C:\\BIN\\TOOL.EXE");
  EXPECT_EQ(FindProgram("TOOL.BAT", path), "C:\\BIN\\TOOL.BAT");
  EXPECT_EQ(FindProgram("TOOL.COM", path), "C:\\OTHER\\TOOL.COM");
  Make("C:\\BIN\\TOOL.COM");
  EXPECT_EQ(FindProgram("tool", path), "C:\\BIN\\TOOL.COM");
  Make("C:\\TOOL.BAT");
  EXPECT_EQ(FindProgram("tool", path), "C:\\TOOL.BAT") << "the current directory comes first";
  ASSERT_EQ(platform::dos::ChangeDirectory("C:\\OTHER"), 0);
  EXPECT_EQ(FindProgram("tool", path), "C:\\OTHER\\TOOL.COM");
  EXPECT_EQ(FindProgram("..\\BIN\\TOOL", ""), "C:\\BIN\\TOOL.COM");
}

TEST_F(FindProgramTest, WhatIsNotAProgramIsNotFound) {
  Make("C:\\BIN\\README.TXT");
  std::filesystem::create_directories(m_.HostPath("C:\\BIN\\SUB.EXE"));
  const std::string path = "C:\\BIN";
  EXPECT_EQ(FindProgram("README.TXT", path), std::nullopt);
  EXPECT_EQ(FindProgram("README", path), std::nullopt);
  EXPECT_EQ(FindProgram("SUB", path), std::nullopt) << "a directory named like a program";
  EXPECT_EQ(FindProgram("TOO*", path), std::nullopt);
  EXPECT_EQ(FindProgram("C:\\BIN", path), std::nullopt);
  EXPECT_EQ(FindProgram("", path), std::nullopt);
  EXPECT_EQ(FindProgram("Q:\\TOOL", path), std::nullopt);
  // A path names one place: PATH is not searched for it.
  Make("C:\\BIN\\TOOL.EXE");
  EXPECT_EQ(FindProgram("C:\\ELSEWHERE\\TOOL", path), std::nullopt);
}

}  // namespace
}  // namespace lb::command
