#include "kit/module_state.h"

#include <vector>

namespace lb::kit {

namespace {

struct JoinedState {
  void* state;
  ModuleStateReset reset;
};

// Made on the first join, which comes from another file's static initialisation, so it can't
// be a plain variable of this file.
std::vector<JoinedState>& Joined() {
  static std::vector<JoinedState> joined;
  return joined;
}

}  // namespace

void JoinModuleStates(void* state, ModuleStateReset reset) {
  Joined().push_back({state, reset});
}

void LeaveModuleStates(void* state) {
  std::erase_if(Joined(), [state](const JoinedState& j) { return j.state == state; });
}

void ResetModuleStates() {
  for (const JoinedState& j : Joined()) j.reset(j.state);
}

std::size_t ModuleStateCount() {
  return Joined().size();
}

}  // namespace lb::kit
