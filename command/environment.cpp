/*
 * Reads and changes the environment block that the current PSP points to. Each call looks the
 * block up again, so no view is kept between calls. With no block, reads come back empty, Set
 * fails and Remove does nothing.
 */
#include "command/environment.h"

#include "platform/dos_environment.h"
#include "platform/dos_process.h"
#include "platform/guest.h"
#include "platform/machine.h"

namespace lb::command::env {

namespace {

namespace dos = platform::dos;

dos::EnvView Own() {
  return dos::EnvironmentAt(platform::mem().At<platform::Psp>(dos::CurrentPsp()).env_seg);
}

// Set and Remove pass the name with its "=", Get the bare name.
std::string Key(std::string_view name) {
  return std::string(name) + "=";
}

}  // namespace

std::vector<std::string> Strings() {
  dos::EnvView own = Own();
  return own.IsNone() ? std::vector<std::string>{} : own.Strings();
}

std::optional<std::string> Get(std::string_view name) {
  dos::EnvView own = Own();
  return own.IsNone() ? std::nullopt : own.Value(name);
}

bool Set(std::string_view name, std::string_view value) {
  dos::EnvView own = Own();
  return !own.IsNone() && own.Set(Key(name), value);
}

void Remove(std::string_view name) {
  dos::EnvView own = Own();
  if (!own.IsNone()) own.Remove(Key(name));
}

}  // namespace lb::command::env
