// The mutable state of a module of the kit, of common/ or of a program: one struct with its
// start values, declared as a ModuleState. Each joins the list ResetModuleStates puts back,
// so a new run in the same process (a test's next machine) finds every module as a program's
// start does, without a list of modules to keep up.
#pragma once

#include <cstddef>
#include <utility>

namespace lb::kit {

// Every state of this executable back at its start values. The kit's units then want their
// start sections (StartKit), which take what they find on the machine.
void ResetModuleStates();
// How many states have joined.
std::size_t ModuleStateCount();

using ModuleStateReset = void (*)(void* state);
// A state joins as it is made and leaves as it goes.
void JoinModuleStates(void* state, ModuleStateReset reset);
void LeaveModuleStates(void* state);

// `inline kit::ModuleState<MenuUnitState> menu_unit;`: the members are the state's own, and
// assigning a new state (`menu_unit = MenuUnitState{}`) puts the whole module back.
template <typename State>
struct ModuleState : State {
  ModuleState() { JoinModuleStates(this, &Reset); }
  ~ModuleState() { LeaveModuleStates(this); }
  ModuleState(const ModuleState&) = delete;
  ModuleState& operator=(const ModuleState&) = delete;
  ModuleState& operator=(State values) {
    State::operator=(std::move(values));
    return *this;
  }

 private:
  static void Reset(void* state) { *static_cast<ModuleState*>(state) = State{}; }
};

}  // namespace lb::kit
