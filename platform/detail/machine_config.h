// machine.cfg: the machine's settings as plain text, one setting a line.
#pragma once

#include <string>
#include <string_view>

#include "platform/machine.h"

namespace lb::platform::detail {

// The settings as machine.cfg holds them; ParseConfig(WriteConfig(c)) gives c back.
std::string WriteConfig(const MachineConfig& config);

// Reads machine.cfg text. A line that is not a setting throws MachineError
// "<file> line N: ..." (`file` names the file in the message).
MachineConfig ParseConfig(std::string_view text, std::string_view file = "machine.cfg");
// The same into `config`, which holds what MachineConfig{} does (nothing was read into it); on
// a throw it holds part of the text.
void ParseConfigInto(std::string_view text, std::string_view file, MachineConfig& config);

}  // namespace lb::platform::detail
