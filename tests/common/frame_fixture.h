// Frame tests run in the test process on a fresh machine in a temporary folder (a program
// started on it, a fixed clock), with the kit started and the frame's globals at their start
// values. A halt comes out as runtime::HaltSignal with ProgramExitCode set.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/color_schemes.h"
#include "common/configfile.h"
#include "common/display_setup.h"
#include "common/endmessage.h"
#include "common/errorlog.h"
#include "common/exitframe.h"
#include "common/frame_windows.h"
#include "common/makedir.h"
#include "common/masterenv.h"
#include "common/pendingerrors.h"
#include "common/propercase.h"
#include "common/scramble.h"
#include "common/tempshell.h"
#include "kit/drives.h"
#include "kit/kit.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "platform/dos_process.h"
#include "platform/keyboard.h"
#include "platform/keyscript.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "runtime/heap.h"
#include "runtime/io.h"
#include "runtime/system.h"
#include "runtime/textfile.h"
#include "tests/support/temp_machine.h"

namespace lb::common::testing {

using MachineSetup = std::function<void(platform::MachineConfig&)>;

// Every cell of the screen, row by row.
inline std::vector<kit::Cell> ScreenCells() {
  std::vector<kit::Cell> cells;
  for (int r = 0; r < platform::video::Rows(); ++r)
    for (int c = 0; c < platform::video::Columns(); ++c)
      cells.push_back(platform::video::GetCell(r, c));
  return cells;
}

// A screen where every cell differs from its neighbours in character and attribute, so a
// restore that misses or shifts a cell shows.
inline void FillScreenPattern() {
  for (int r = 0; r < platform::video::Rows(); ++r)
    for (int c = 0; c < platform::video::Columns(); ++c)
      platform::video::PutCell(
          r, c,
          kit::Cell{std::uint8_t('!' + (r * 7 + c) % 90), std::uint8_t(1 + (r * 3 + c) % 127)});
}

// All free heap memory, taken in 16-byte pieces while this lives (or until GiveBack).
class HeapTaken {
 public:
  HeapTaken() {
    for (platform::FarPtr p = runtime::TryGetMem(16); !p.IsNil(); p = runtime::TryGetMem(16))
      pieces_.push_back(p);
  }
  ~HeapTaken() { GiveBack(); }
  HeapTaken(const HeapTaken&) = delete;
  HeapTaken& operator=(const HeapTaken&) = delete;
  void GiveBack() {
    for (platform::FarPtr p : pieces_) runtime::FreeMem(p, 16);
    pieces_.clear();
  }

 private:
  std::vector<platform::FarPtr> pieces_;
};

// The modules' resets; a module with state of its own joins the list.
inline void ResetCommonModules() {
  frame_state = FrameState{};
  frame_windows_state = FrameWindowsState{};
  display_setup_state = DisplaySetupState{};
  colors_state = ColorsState{};
  end_message_state = EndMessageState{};
  proper_case_state = ProperCaseState{};
  pending_errors_state = PendingErrorsState{};
  error_log_state = ErrorLogState{};
  config_file_state = ConfigFileState{};
  master_env_state = MasterEnvState{};
  scramble_state = ScrambleState{};
  make_dir_state = MakeDirState{};
  temp_shell_state = TempShellState{};
}

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override { StartMachine(); }
  void TearDown() override {
    CloseAllWindowsBody();
    machine_.reset();
  }

  void StartMachine(const MachineSetup& setup = {}, std::string_view tail = "") {
    CloseAllWindowsBody();
    machine_.reset();
    machine_ = std::make_unique<lb::testing::TempMachine>(
        [&setup](platform::MachineConfig& c) {
          c.clock.fixed = true;
          c.clock.start = "2026-12-31 08:00:00";
          if (setup) setup(c);
        },
        tail);
    platform::keyboard::SetScript({});
    // The run-time's start: the heap in the program's block, standard files, no exit
    // procedures, code 0.
    const platform::dos::RunInfo& run = platform::dos::CurrentRun();
    runtime::InitHeap(run.heap_start, run.heap_paras);
    runtime::InitStandardFiles();
    runtime::ExitChain = nullptr;
    runtime::RunErrorHook = nullptr;
    kit::StartKit();
    ResetFrame();
  }

  // Every module of common/ at its start values, and the run-time's cells clean.
  static void ResetFrame() {
    ResetCommonModules();
    runtime::ProgramExitCode = 0;
    runtime::RunErrorAddress = {};
    (void)runtime::TakeIoResult();
    kit::LastDosError = 0;
  }

  static void Keys(std::string_view script) { platform::keyboard::SetScriptText(script); }
  static std::size_t KeysLeft() { return platform::keyboard::ScriptRemaining(); }

  // 1-based screen positions.
  static kit::Cell CellAt(int row, int col) { return platform::video::GetCell(row - 1, col - 1); }
  static std::string Row(int row) {
    std::string s;
    for (int c = 1; c <= platform::video::Columns(); ++c) s.push_back(char(CellAt(row, c).ch));
    return s;
  }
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
  // Clears the screen and puts the cursor home, as after CLS.
  static void ClearScreen() {
    for (int r = 0; r < platform::video::Rows(); ++r)
      for (int c = 0; c < platform::video::Columns(); ++c)
        platform::video::PutCell(r, c, kit::Cell{' ', 0x07});
    platform::video::SetCursor(0, 0);
  }

  // Runs f, which must halt; returns the exit code it halted with.
  template <typename F>
  static int Halted(F f) {
    try {
      f();
    } catch (const runtime::HaltSignal&) {
      return runtime::ProgramExitCode;
    }
    ADD_FAILURE() << "no halt";
    return -1;
  }

  // The host path of a full DOS path.
  std::filesystem::path HostPath(std::string_view dos_path) const {
    return machine_->HostPath(dos_path);
  }

 private:
  std::unique_ptr<lb::testing::TempMachine> machine_;
};

}  // namespace lb::common::testing
