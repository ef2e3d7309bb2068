#include "command/search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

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

// Each search looks at the folders as they are: what the host changed between two searches
// (a program link removed or pointed at a build that is gone, the build itself removed or no
// program any more, a folder made again in another spelling) is what the next one finds.
TEST_F(FindProgramTest, WhatTheHostChangedBetweenTwoSearchesIsWhatTheNextFinds) {
  namespace fs = std::filesystem;
  const fs::path build = m_.folder / "build";
  fs::create_directories(build);
  std::ofstream(build / "tool") << "program";
  fs::permissions(build / "tool", fs::perms::owner_all);
  const fs::path bin = m_.HostPath("C:\\BIN"), link = bin / "TOOL.EXE";
  fs::create_directories(bin);
  fs::create_symlink(build / "tool", link);
  struct Step {
    const char* what;
    std::function<void()> change;
    std::optional<std::string> found;
    std::string gone;
  } steps[] = {
      {"a program link", [] {}, "C:\\BIN\\TOOL.EXE", ""},
      {"its build no program", [&] { fs::permissions(build / "tool", fs::perms::owner_read); },
       std::nullopt, "C:\\BIN\\TOOL.EXE"},
      {"its build removed", [&] { fs::remove(build / "tool"); }, std::nullopt, "C:\\BIN\\TOOL.EXE"},
      {"its build made again",
       [&] {
         std::ofstream(build / "tool") << "program";
         fs::permissions(build / "tool", fs::perms::owner_all);
       },
       "C:\\BIN\\TOOL.EXE", ""},
      {"the link removed", [&] { fs::remove(link); }, std::nullopt, ""},
      {"a link to a build elsewhere that is gone",
       [&] { fs::create_symlink(m_.folder / "gone" / "tool", link); }, std::nullopt,
       "C:\\BIN\\TOOL.EXE"},
      {"the folder made again as bin with tool.com",
       [&] {
         fs::remove_all(bin);
         fs::create_directories(bin.parent_path() / "bin");
         std::ofstream(bin.parent_path() / "bin" / "tool.com") << "x";
       },
       "C:\\BIN\\TOOL.COM", ""},
      {"the folder removed", [&] { fs::remove_all(bin.parent_path() / "bin"); }, std::nullopt, ""},
  };
  for (const auto& step : steps) {
    step.change();
    std::string gone;
    EXPECT_EQ(FindProgram("tool", "C:\\LB;C:\\BIN", &gone), step.found) << step.what;
    EXPECT_EQ(gone, step.gone) << step.what;
  }
}

// A search takes which names a folder holds from the folder's index kept from an earlier
// search, while the folder is as it was listed; a name the host made or removed since is seen.
TEST_F(FindProgramTest, ANameTheHostMadeOrRemovedSinceTheLastSearchIsSeen) {
  namespace fs = std::filesystem;
  Make("C:\\BIN\\TOOL.COM");
  const fs::path bin = m_.HostPath("C:\\BIN");
  std::this_thread::sleep_for(std::chrono::milliseconds(250));  // its stamp a tick old: kept
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* word;
    std::optional<std::string> found;
  } steps[] = {
      {"a name not there", [] {}, "other", std::nullopt},
      {"a name there", [] {}, "tool", "C:\\BIN\\TOOL.COM"},
      {"made since in lower case", [&] { std::ofstream(bin / "other.exe") << "x"; }, "other",
       "C:\\BIN\\OTHER.EXE"},
      {"removed since", [&] { fs::remove(bin / "TOOL.COM"); }, "tool", std::nullopt},
      {"made since in upper case", [&] { std::ofstream(bin / "TOOL.BAT") << "x"; }, "tool",
       "C:\\BIN\\TOOL.BAT"},
  };
  for (const auto& step : steps) {
    step.change();
    EXPECT_EQ(FindProgram(step.word, "C:\\BIN"), step.found) << step.what;
  }
}

}  // namespace
}  // namespace lb::command
