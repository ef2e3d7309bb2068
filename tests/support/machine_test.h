// The base of the tests that run the run-time, the kit and the frame in the test process: a
// fresh machine in a temporary folder (defaults, a fixed clock, then the test's own settings)
// with a test program started on it and the run-time started, keys from a key script, and the
// screen read back from video memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "platform/video.h"
#include "runtime/heap.h"
#include "runtime/system.h"
#include "tests/support/printers.h"
#include "tests/support/screen_image.h"
#include "tests/support/temp_machine.h"

namespace lb::testing {

using MachineSetup = std::function<void(platform::MachineConfig&)>;

// All the free heap but `leave` bytes, taken while this lives (or until GiveBack).
class HeapTaken {
 public:
  explicit HeapTaken(std::uint32_t leave = 0) {
    const platform::FarPtr kept = leave ? runtime::TryGetMem(leave) : platform::FarPtr{};
    for (std::uint32_t n = runtime::LargestFreeBlock(); n > 0; n = runtime::LargestFreeBlock()) {
      platform::FarPtr p = runtime::TryGetMem(n);
      if (p.IsNil()) break;
      pieces_.push_back({p, n});
    }
    if (!kept.IsNil()) runtime::FreeMem(kept, leave);
  }
  ~HeapTaken() { GiveBack(); }
  HeapTaken(const HeapTaken&) = delete;
  HeapTaken& operator=(const HeapTaken&) = delete;
  void GiveBack() {
    for (const auto& [p, n] : pieces_) runtime::FreeMem(p, n);
    pieces_.clear();
  }

 private:
  std::vector<std::pair<platform::FarPtr, std::uint32_t>> pieces_;
};

class MachineTest : public ::testing::Test {
 protected:
  void TearDown() override { machine_.reset(); }

  // A new machine with the test program started on it (`tail` its command tail), no keys, and
  // the run-time's start done: the heap in the program's block, the standard files, no exit
  // procedures, no error hook, exit code 0.
  void StartTestMachine(const MachineSetup& setup = {}, std::string_view tail = "") {
    machine_.reset();
    machine_ = std::make_unique<TempMachine>(setup, tail);
    platform::keyboard::SetScript({});
    runtime::StartRunTime();
  }

  // The host path of a full DOS path.
  std::filesystem::path HostPath(std::string_view dos_path) const {
    return machine_->HostPath(dos_path);
  }

 public:
  // The keys the program will read, in the key-script notation ("abc" Enter Down F2 ...).
  static void Keys(std::string_view script) { platform::keyboard::SetScriptText(script); }
  static std::size_t KeysLeft() { return platform::keyboard::ScriptRemaining(); }

  // 1-based screen positions.
  static platform::video::Cell CellAt(int row, int col) {
    return platform::video::GetCell(row - 1, col - 1);
  }
  static std::uint8_t CharAt(int row, int col) { return CellAt(row, col).ch; }
  static std::uint8_t AttrAt(int row, int col) { return CellAt(row, col).attr; }
  static std::string Row(int row) {
    std::string s;
    for (int c = 1; c <= platform::video::Columns(); ++c) s.push_back(char(CharAt(row, c)));
    return s;
  }
  // `count` characters of a row from `col` on.
  static std::string Text(int row, int col, int count) { return Row(row).substr(col - 1, count); }
  // The rows of the screen with trailing blanks taken off.
  static std::vector<std::string> ScreenLines() {
    std::vector<std::string> out;
    for (int r = 1; r <= platform::video::Rows(); ++r) {
      std::string s = Row(r);
      s.erase(s.find_last_not_of(' ') + 1);
      out.push_back(s);
    }
    return out;
  }
  static bool OnScreen(const std::string& line) {
    for (const std::string& l : ScreenLines())
      if (l == line) return true;
    return false;
  }

  // Every cell of the screen; EXPECT_EQ(Screen(), before) names the first cell that differs.
  static ScreenImage Screen() { return TakeScreen(); }
  // Clears the screen and puts the cursor home, as after CLS.
  static void ClearScreen() {
    for (int r = 0; r < platform::video::Rows(); ++r)
      for (int c = 0; c < platform::video::Columns(); ++c)
        platform::video::PutCell(r, c, platform::video::Cell{' ', 0x07});
    platform::video::SetCursor(0, 0);
  }
  // A screen where every cell differs from its neighbours in character and attribute, so a
  // restore that misses or shifts a cell, or drops attributes, shows.
  static void FillPattern() {
    for (int r = 0; r < platform::video::Rows(); ++r)
      for (int c = 0; c < platform::video::Columns(); ++c)
        platform::video::PutCell(r, c,
                                 platform::video::Cell{std::uint8_t('!' + (r * 7 + c) % 90),
                                                       std::uint8_t(1 + (r * 3 + c) % 127)});
  }

 private:
  std::unique_ptr<TempMachine> machine_;
};

}  // namespace lb::testing
