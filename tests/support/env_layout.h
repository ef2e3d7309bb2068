// The bytes an environment block of `size` bytes holds with exactly `strings`: each string
// and its zero, the final empty string, zeros to the end.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lb::testing {

inline std::string EnvironmentLayout(const std::vector<std::string>& strings, std::size_t size) {
  std::string s;
  for (const std::string& x : strings) s += x + '\0';
  s.resize(size, '\0');
  return s;
}

}  // namespace lb::testing
