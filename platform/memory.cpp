/*
 * Backs the guest's 1 MiB with one private host mapping, either zero pages or an image file mapped
 * copy-on-write. Clear and MapFile replace that mapping in place, so the base address, once set,
 * stays the same and only contents and descriptor change. The kept descriptor lets PagesInUse add
 * the file's data extents to the pages PagesWritten finds in the host's page map.
 */
#include "platform/memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <stdexcept>

namespace lb::platform {

std::string FormatFarPtr(FarPtr p) {
  // Four digits, a colon, four digits and the ending zero fill the 10 bytes exactly.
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
  if (bytes_) ::munmap(bytes_, kMemoryBytes);
  if (file_fd_ >= 0) ::close(file_fd_);
}

void Memory::Clear() {
  bytes_ = static_cast<std::uint8_t*>(MapZeroPages(bytes_));
  if (file_fd_ >= 0) ::close(file_fd_);
  file_fd_ = -1;
}

void Memory::MapFile(int fd) {
  const int fixed = bytes_ ? MAP_FIXED : 0;  // in place of the mapping there is
  void* p = ::mmap(bytes_, kMemoryBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | fixed, fd, 0);
  if (p == MAP_FAILED) {
    ::close(fd);
    // A failed fixed mmap may already have removed the old pages, so zero pages go back to keep
    // bytes_ usable.
    if (bytes_) MapZeroPages(bytes_);
    if (file_fd_ >= 0) ::close(file_fd_);
    file_fd_ = -1;
    throw std::bad_alloc();
  }
  bytes_ = static_cast<std::uint8_t*>(p);
  if (file_fd_ >= 0) ::close(file_fd_);
  file_fd_ = fd;
}

std::bitset<kPages> Memory::PagesWritten() const {
  std::bitset<kPages> every;
  every.set();
  static const long page = ::sysconf(_SC_PAGESIZE);
  if (page != long(kPageBytes)) return every;
  int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return every;
  // One 64-bit entry a page: bit 63 present, 62 swapped, 61 a page of a file (not a copy).
  std::uint64_t entries[kPages];
  // The page map is indexed by virtual page number, 8 bytes an entry: address 0x10000 is page 16,
  // offset 128.
  const off_t at = off_t(reinterpret_cast<std::uintptr_t>(bytes_) / kPageBytes * sizeof entries[0]);
  ssize_t got = ::pread(fd, entries, sizeof entries, at);
  ::close(fd);
  if (got != ssize_t(sizeof entries)) return every;
  std::bitset<kPages> written;
  for (std::size_t i = 0; i < kPages; ++i)
    if ((entries[i] >> 62) != 0 && !((entries[i] >> 61) & 1)) written.set(i);
  return written;
}

std::bitset<kPages> Memory::PagesInUse() const {
  std::bitset<kPages> used = PagesWritten();
  if (file_fd_ < 0) return used;
  const off_t size = off_t(kMemoryBytes), page = off_t(kPageBytes);
  for (off_t pos = 0; pos < size;) {
    off_t data = ::lseek(file_fd_, pos, SEEK_DATA);
    if (data < 0 && errno == ENXIO) break;  // a hole to the end
    off_t end = data < 0 ? size : ::lseek(file_fd_, data, SEEK_HOLE);
    if (data < 0) data = pos;  // a file system without holes
    // A failed SEEK_HOLE gives -1, which lands here too and counts the rest as data.
    if (end <= data || end > size) end = size;
    // Rounds down to whole pages: data from 5000 to 8192 marks page 1 only.
    for (off_t p = data / page * page; p < end; p += page) used.set(std::size_t(p / page));
    pos = end;
  }
  return used;
}

std::string Memory::ReadAsciiz(Linear lin, std::size_t max_len) const {
  lin &= kMemoryBytes - 1;
  // The mask keeps lin below 1 MiB, so the subtraction can't underflow.
  if (max_len <= kMemoryBytes - lin) {  // the common case: it does not wrap
    const auto* at = bytes_ + lin;
    const void* zero = std::memchr(at, 0, max_len);
    return std::string(reinterpret_cast<const char*>(at),
                       zero ? std::size_t(static_cast<const std::uint8_t*>(zero) - at) : max_len);
  }
  std::string s;
  for (std::size_t i = 0; i < max_len; ++i) {
    std::uint8_t c = Byte(Linear(lin + i));
    if (c == 0) break;
    s.push_back(char(c));
  }
  return s;
}

Linear Memory::Checked(Linear lin, std::size_t n) {
  // Ending exactly at 1 MiB is allowed: 0xFFFF0 with 16 bytes passes, 17 throws.
  if (lin + n > kMemoryBytes) throw std::out_of_range("guest structure runs past 1 MiB");
  return lin;
}

}  // namespace lb::platform
