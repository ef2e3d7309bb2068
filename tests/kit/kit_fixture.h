// Kit tests run on a fresh machine in memory (a temporary folder, a program started, a fixed
// clock) with the kit started on it. Keys come from a key script; the screen is read back
// from video memory, characters and attributes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "kit/screen.h"
#include "kit/types.h"
#include "platform/dos_process.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "runtime/heap.h"
#include "runtime/system.h"
#include "tests/support/temp_machine.h"

namespace lb::kit::testing {

using MachineSetup = std::function<void(platform::MachineConfig&)>;

class KitTest : public ::testing::Test {
 protected:
  void SetUp() override { StartMachine(); }
  void TearDown() override { machine_.reset(); }

  // A new machine (fixed clock, then `setup`), with `setup_screen` run on it before the kit
  // starts (to leave a screen and cursor behind as an earlier program would).
  void StartMachine(const MachineSetup& setup = {}, const std::function<void()>& setup_screen = {},
                    const KitStart& start = {}) {
    machine_.reset();
    machine_ = std::make_unique<lb::testing::TempMachine>(
        [&setup](platform::MachineConfig& c) {
          c.clock.fixed = true;
          c.clock.start = "2026-12-31 08:00:00";
          if (setup) setup(c);
        },
        "");
    platform::keyboard::SetScript({});
    // The run-time's start: the heap in the program's block, no exit procedures, code 0.
    const platform::dos::RunInfo& run = platform::dos::CurrentRun();
    runtime::InitHeap(run.heap_start, run.heap_paras);
    runtime::ExitChain = nullptr;
    runtime::ProgramExitCode = 0;
    if (setup_screen) setup_screen();
    StartKit(start);
  }

 public:
  // The keys the program will read, in the key-script notation ("abc" Enter Down F2 ...).
  static void Keys(std::string_view script) { platform::keyboard::SetScriptText(script); }
  static std::size_t KeysLeft() { return platform::keyboard::ScriptRemaining(); }

  // 1-based screen positions.
  static Cell CellAt(int row, int col) { return platform::video::GetCell(row - 1, col - 1); }
  static std::uint8_t CharAt(int row, int col) { return CellAt(row, col).ch; }
  static Attr AttrAt(int row, int col) { return CellAt(row, col).attr; }
  static std::string Row(int row) {
    std::string s;
    for (int c = 1; c <= platform::video::Columns(); ++c) s.push_back(char(CharAt(row, c)));
    return s;
  }
  // `count` characters of a row from `col` on.
  static std::string Text(int row, int col, int count) { return Row(row).substr(col - 1, count); }

  // Every cell of the screen, row by row.
  static std::vector<Cell> Screen() {
    std::vector<Cell> cells;
    for (int r = 0; r < platform::video::Rows(); ++r) {
      for (int c = 0; c < platform::video::Columns(); ++c) {
        cells.push_back(platform::video::GetCell(r, c));
      }
    }
    return cells;
  }
  // A screen where every cell differs from its neighbours in character and attribute, so a
  // restore that is off by one cell or drops attributes shows.
  static void FillPattern() {
    for (int r = 0; r < platform::video::Rows(); ++r) {
      for (int c = 0; c < platform::video::Columns(); ++c) {
        platform::video::PutCell(
            r, c, Cell{std::uint8_t('!' + (r * 7 + c) % 90), std::uint8_t(1 + (r * 3 + c) % 127)});
      }
    }
  }

 private:
  std::unique_ptr<lb::testing::TempMachine> machine_;
};

}  // namespace lb::kit::testing
