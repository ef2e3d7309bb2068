#include "common/tempshell.h"

#include "common/masterenv.h"
#include "kit/child.h"

namespace lb::common {

int RunPromptedShell(std::string_view prompt) {
  EnvBlock own;
  FindOwnEnvironment(own);
  if (own.Segment == 0) return -5;
  std::string old = GetEnvVariable(own, "PROMPT=");
  std::uint32_t new_size = own.Size;
  if (prompt.size() > old.size()) new_size += std::uint32_t(prompt.size() - old.size());
  if (new_size > 0x8000) return -6;  // more than DOS allows an environment
  EnvBlock copy;
  AllocEnvironment(copy, std::uint16_t(new_size));
  if (copy.Segment == 0) return -6;
  CopyEnvironment(own, copy);
  std::string path = GetProgramPath();
  if (!SetEnvVariable(copy, "PROMPT=", prompt)) {
    FreeEnvironment(copy);
    return -7;
  }
  (void)PutProgramPath(copy, path);
  ActivateEnvironment(copy);
  int result = kit::RunChildCommand("", true, nullptr);
  ActivateEnvironment(own);
  if (result >= 0) FreeEnvironment(copy);
  return result;
}

void RunDosShell() {}

}  // namespace lb::common
