// The texts the run-time itself writes: the run-time error line and the host-side messages of
// a run that the machine could not carry to its end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/memory.h"

namespace lb::runtime::msg {

// "Runtime error 200 at 1A2B:0040."
std::string RunErrorLine(std::uint16_t code, platform::FarPtr address);
// "<exe>: <text>", for standard error.
std::string HostMessage(std::string_view exe_name, std::string_view text);

inline constexpr std::string_view kInternalError = "internal error: ";

}  // namespace lb::runtime::msg
