// Frame tests run on the machine of lb::testing::MachineTest with the kit started and every
// module of common/ at its start values. A halt comes out as runtime::HaltSignal with
// ProgramExitCode set.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/exitframe.h"
#include "common/frame_windows.h"
#include "kit/entry.h"
#include "kit/kit.h"
#include "kit/module_state.h"
#include "kit/screen.h"
#include "kit/window.h"
#include "platform/dos_process.h"
#include "platform/keyboard.h"
#include "platform/keyscript.h"
#include "platform/machine.h"
#include "platform/video.h"
#include "runtime/dos_unit.h"
#include "runtime/heap.h"
#include "runtime/io.h"
#include "runtime/system.h"
#include "runtime/textfile.h"
#include "tests/support/machine_test.h"

namespace lb::common::testing {

using lb::testing::HeapTaken;
using lb::testing::MachineSetup;

class FrameTest : public lb::testing::MachineTest {
 protected:
  void SetUp() override { StartMachine(); }
  void TearDown() override {
    CloseAllWindowsBody();
    MachineTest::TearDown();
  }

  // A new machine (`setup` changes its settings, `tail` is the program's command tail) with
  // every module at its start values and the kit started.
  void StartMachine(const MachineSetup& setup = {}, std::string_view tail = "") {
    CloseAllWindowsBody();
    StartTestMachine(setup, tail);
    ResetFrame();
  }

  // Every module (the kit's, common/'s and the programs') at its start values as a run on
  // this machine finds them, and the run-time's cells clean.
  static void ResetFrame() {
    kit::ResetModuleStates();
    kit::StartKit();
    runtime::ProgramExitCode = 0;
    runtime::RunErrorAddress = {};
    (void)runtime::TakeIoResult();
    runtime::LastDosError = 0;
  }

  // The colour the entry-screen unit gives a field it adds, as the display set-up left it.
  static std::uint8_t NewFieldEditingAttr() {
    kit::EntryScreen screen;
    kit::PrepareEntryScreen(screen);
    std::string value = "AB";
    EXPECT_TRUE(kit::AddPictureField(screen, "P", {1, 1}, "XXXX", {1, 3}, 0, 0, {}, value, 4));
    const std::uint8_t attr = screen.fields.empty() ? 0 : screen.fields.at(0).editing_attr;
    kit::PrepareEntryScreen(screen);
    return attr;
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
};

}  // namespace lb::common::testing
