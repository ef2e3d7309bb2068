// A machine in a temporary folder for the DOS service tests: C: a fixed disk, A: a 1.44M and
// B: a 1.2M floppy drive, both empty, set up in this process without loading anything.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/detail/drive_journal.h"
#include "platform/dos_files.h"
#include "platform/machine.h"

namespace lb::platform::testing {

class DosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::atomic<int> serial{0};
    folder_ = std::filesystem::temp_directory_path() /
              ("lb_dos_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "drives" / "C");
    detail::journal::Settle(folder_);  // nothing of an earlier test's changes goes on
    Machine& m = machine();
    m.folder = folder_;
    m.config = MachineConfig{};
    Drive('C') = DriveConfig{};
    Drive('C').kind = DriveKind::Fixed;
    Drive('C').host = "drives/C";
    for (char l : {'A', 'B'}) {
      Drive(l) = DriveConfig{};
      Drive(l).kind = DriveKind::Floppy;
      Drive(l).host = std::string("drives/") + l;
    }
    Drive('B').format = FloppyFormat::F1200K;
    m.config.current_drive = 'C';
    dos::CloseAllFiles();
  }
  void TearDown() override {
    dos::CloseAllFiles();
    std::filesystem::remove_all(folder_);
  }

  static DriveConfig& Drive(char letter) {
    return machine().config.drives[std::size_t(letter - 'A')];
  }
  // A readable (or otherwise) diskette in a floppy drive.
  void Insert(char letter, DisketteState state = DisketteState::Readable, std::string label = {}) {
    Drive(letter).diskette = state;
    Drive(letter).label = std::move(label);
    std::filesystem::create_directories(Root(letter));
  }
  std::filesystem::path Root(char letter) const {
    return folder_ / "drives" / std::string(1, letter);
  }
  // Writes a host file below a drive's root (folders made as needed).
  void Put(char letter, const std::string& rel, const std::string& content = "x") {
    auto p = Root(letter) / rel;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  void Dir(char letter, const std::string& rel) {
    std::filesystem::create_directories(Root(letter) / rel);
  }
  std::string HostText(const std::filesystem::path& p) const {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

}  // namespace lb::platform::testing
