// The 1 MiB real-mode address space of the simulated PC.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace lb::platform {

using Segment = std::uint16_t;
using Offset = std::uint16_t;
using Linear = std::uint32_t;

struct FarPtr {
  Segment seg = 0;
  Offset off = 0;
  constexpr bool IsNil() const { return seg == 0 && off == 0; }
  constexpr Linear ToLinear() const { return (Linear(seg) << 4) + off; }
  friend constexpr bool operator==(FarPtr, FarPtr) = default;
};

// Segment:offset with the offset brought into 0..15, as the heap hands blocks out.
constexpr FarPtr Normalize(Linear lin) {
  return FarPtr{Segment(lin >> 4), Offset(lin & 0xF)};
}

// "SSSS:OOOO" in upper-case hex.
std::string FormatFarPtr(FarPtr p);

inline constexpr Linear kMemoryBytes = 0x100000;  // 1 MiB; linear addresses wrap at 20 bits
inline constexpr std::size_t kPageBytes = 4096;
inline constexpr std::size_t kPages = kMemoryBytes / kPageBytes;

// The address space lives in a mapping of its own, so that pages nobody wrote stay shared zero
// pages: loading and storing an image costs what the machine uses, not a whole MiB.
class Memory {
 public:
  Memory();  // all zero
  // No mapping yet: MapFile or Clear gives it one, and nothing may touch it before (the
  // machine of a process, which its load maps from the image: no zero pages mapped first).
  struct Unmapped {};
  explicit Memory(Unmapped) : bytes_(nullptr) {}
  ~Memory();
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;

  std::uint8_t* Data() { return bytes_; }
  const std::uint8_t* Data() const { return bytes_; }

  // All zero again, as fresh pages that cost nothing until they are touched.
  void Clear();
  // The 1 MiB image file `fd` as the memory, copy-on-write: a page comes from the file when it
  // is first read, and writes change the memory only. The memory takes the descriptor over
  // (closed when it fails, with std::bad_alloc).
  void MapFile(int fd);
  // The descriptor of the file mapped, -1 for a memory of zero pages.
  int MappedFile() const { return file_fd_; }

  // The pages that may differ from the mapped file (written since it was mapped), or for a
  // memory not mapped from a file, that may differ from zero (touched since it was made or
  // cleared), as the host's page map tells; the others are known without being looked at,
  // which would cost a page fault each. Every page when the map can't be read.
  std::bitset<kPages> PagesWritten() const;
  // The pages that may hold data: those written, and those that hold data in the mapped file.
  std::bitset<kPages> PagesInUse() const;

  std::uint8_t Byte(Linear lin) const { return bytes_[lin & (kMemoryBytes - 1)]; }
  void SetByte(Linear lin, std::uint8_t v) { bytes_[lin & (kMemoryBytes - 1)] = v; }
  std::uint16_t Word(Linear lin) const { return std::uint16_t(Byte(lin) | (Byte(lin + 1) << 8)); }
  void SetWord(Linear lin, std::uint16_t v) {
    SetByte(lin, std::uint8_t(v));
    SetByte(lin + 1, std::uint8_t(v >> 8));
  }

  std::uint8_t Byte(Segment s, Offset o) const { return Byte(Lin(s, o)); }
  void SetByte(Segment s, Offset o, std::uint8_t v) { SetByte(Lin(s, o), v); }
  std::uint16_t Word(Segment s, Offset o) const { return Word(Lin(s, o)); }
  void SetWord(Segment s, Offset o, std::uint16_t v) { SetWord(Lin(s, o), v); }

  // Ranges wrap at 1 MiB as single bytes do; one that does not wrap is copied in one piece.
  void Fill(Linear lin, std::size_t n, std::uint8_t v) {
    if (InOnePiece(lin, n)) {
      std::memset(bytes_ + lin, v, n);
      return;
    }
    for (std::size_t i = 0; i < n; ++i) SetByte(Linear(lin + i), v);
  }
  void Read(Linear lin, void* out, std::size_t n) const {
    auto* p = static_cast<std::uint8_t*>(out);
    if (InOnePiece(lin, n)) {
      std::memmove(p, bytes_ + lin, n);
      return;
    }
    for (std::size_t i = 0; i < n; ++i) p[i] = Byte(Linear(lin + i));
  }
  void Write(Linear lin, const void* in, std::size_t n) {
    const auto* p = static_cast<const std::uint8_t*>(in);
    if (InOnePiece(lin, n)) {
      std::memmove(bytes_ + lin, p, n);
      return;
    }
    for (std::size_t i = 0; i < n; ++i) SetByte(Linear(lin + i), p[i]);
  }
  // Zero-ended string starting at lin, at most max_len bytes.
  std::string ReadAsciiz(Linear lin, std::size_t max_len = 256) const;

  // A typed view of guest memory at seg:0000. T is a packed layout struct (see guest.h);
  // the view must not run past the end of the image.
  template <typename T>
  T& At(Segment s, Offset o = 0) {
    static_assert(alignof(T) == 1, "guest layouts are packed");
    return *reinterpret_cast<T*>(bytes_ + Checked(Lin(s, o), sizeof(T)));
  }
  template <typename T>
  const T& At(Segment s, Offset o = 0) const {
    static_assert(alignof(T) == 1, "guest layouts are packed");
    return *reinterpret_cast<const T*>(bytes_ + Checked(Lin(s, o), sizeof(T)));
  }

  static constexpr Linear Lin(Segment s, Offset o) {
    return ((Linear(s) << 4) + o) & (kMemoryBytes - 1);
  }

 private:
  static Linear Checked(Linear lin, std::size_t n);
  static bool InOnePiece(Linear lin, std::size_t n) {
    return lin < kMemoryBytes && n <= kMemoryBytes - lin && n > 0;
  }
  std::uint8_t* bytes_;
  int file_fd_ = -1;  // the image file mapped, -1 for zero pages
};

}  // namespace lb::platform
