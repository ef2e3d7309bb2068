/*
 * Joins the message texts without a line end; the code in program.cpp that prints them adds it.
 */
#include "runtime/messages.h"

namespace lb::runtime::msg {

std::string RunErrorLine(std::uint16_t code, platform::FarPtr address) {
  return "Runtime error " + std::to_string(code) + " at " + platform::FormatFarPtr(address) + ".";
}

std::string HostMessage(std::string_view exe_name, std::string_view text) {
  std::string s(exe_name);
  s += ": ";
  s += text;
  return s;
}

}  // namespace lb::runtime::msg
