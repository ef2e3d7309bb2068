// Kit tests run on the machine of lb::testing::MachineTest with the kit started on it.
#pragma once

#include <functional>

#include "kit/kit.h"
#include "kit/module_state.h"
#include "kit/screen.h"
#include "kit/types.h"
#include "tests/support/machine_test.h"

namespace lb::kit::testing {

using lb::testing::HeapTaken;
using lb::testing::MachineSetup;

class KitTest : public lb::testing::MachineTest {
 protected:
  void SetUp() override { StartMachine(); }

  // A new machine (`setup` changes its settings) with every module at its start values, and
  // `setup_screen` run on it before the kit starts (to leave a screen and cursor behind as an
  // earlier program would).
  void StartMachine(const MachineSetup& setup = {}, const std::function<void()>& setup_screen = {},
                    const KitStart& start = {}) {
    StartTestMachine(setup);
    ResetModuleStates();
    if (setup_screen) setup_screen();
    StartKit(start);
  }
};

}  // namespace lb::kit::testing
