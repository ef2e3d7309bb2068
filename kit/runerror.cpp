#include "kit/runerror.h"

#include "runtime/system.h"

namespace lb::kit {

namespace {

RunErrorHandler g_handler = nullptr;
bool g_inside = false;

// Stands between the run-time and the program's hook, so that an error inside the hook is
// never handed to it again, also when the hook ends by a halt.
bool Intercept() {
  if (g_inside || g_handler == nullptr) return false;
  struct InsideGuard {
    InsideGuard() { g_inside = true; }
    ~InsideGuard() { g_inside = false; }
  } guard;
  return g_handler();
}

}  // namespace

void SetRunErrorHandler(bool enable, RunErrorHandler hook) {
  g_handler = enable ? hook : nullptr;
  runtime::RunErrorHook = g_handler != nullptr ? &Intercept : nullptr;
}

bool InsideRunErrorHandler() {
  return g_inside;
}

}  // namespace lb::kit
