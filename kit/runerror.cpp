#include "kit/runerror.h"

#include "kit/module_state.h"
#include "runtime/system.h"

namespace lb::kit {

namespace {

struct RunErrorState {
  RunErrorHandler handler = nullptr;
  bool inside = false;  // the handler is running
};
ModuleState<RunErrorState> state;

// Stands between the run-time and the program's hook, so that an error inside the hook is
// never handed to it again, also when the hook ends by a halt.
bool Intercept() {
  if (state.inside || state.handler == nullptr) return false;
  struct InsideGuard {
    InsideGuard() { state.inside = true; }
    ~InsideGuard() { state.inside = false; }
  } guard;
  return state.handler();
}

}  // namespace

void SetRunErrorHandler(bool enable, RunErrorHandler hook) {
  state.handler = enable ? hook : nullptr;
  runtime::RunErrorHook = state.handler != nullptr ? &Intercept : nullptr;
}

bool InsideRunErrorHandler() {
  return state.inside;
}

}  // namespace lb::kit
