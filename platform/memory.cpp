#include "platform/memory.h"

#include <cstdio>
#include <stdexcept>

namespace lb::platform {

std::string FormatFarPtr(FarPtr p) {
  char buf[10];
  std::snprintf(buf, sizeof buf, "%04X:%04X", p.seg, p.off);
  return buf;
}

std::string Memory::ReadAsciiz(Linear lin, std::size_t max_len) const {
  std::string s;
  for (std::size_t i = 0; i < max_len; ++i) {
    std::uint8_t c = Byte(Linear(lin + i));
    if (c == 0) break;
    s.push_back(char(c));
  }
  return s;
}

Linear Memory::Checked(Linear lin, std::size_t n) {
  if (lin + n > kMemoryBytes) throw std::out_of_range("guest structure runs past 1 MiB");
  return lin;
}

}  // namespace lb::platform
