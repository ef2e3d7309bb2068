#include "platform/memory.h"

#include <sys/mman.h>

#include <cstdio>
#include <new>
#include <stdexcept>

namespace lb::platform {

std::string FormatFarPtr(FarPtr p) {
  char buf[10];
  std::snprintf(buf, sizeof buf, "%04X:%04X", p.seg, p.off);
  return buf;
}

namespace {

void* MapZeroPages(void* at) {
  int flags = MAP_PRIVATE | MAP_ANONYMOUS | (at ? MAP_FIXED : 0);
  void* p = ::mmap(at, kMemoryBytes, PROT_READ | PROT_WRITE, flags, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  return p;
}

}  // namespace

Memory::Memory() : bytes_(static_cast<std::uint8_t*>(MapZeroPages(nullptr))) {}

Memory::~Memory() {
  ::munmap(bytes_, kMemoryBytes);
}

void Memory::Clear() {
  MapZeroPages(bytes_);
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
