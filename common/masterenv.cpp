#include "common/masterenv.h"

#include <algorithm>
#include <cstddef>

#include "kit/screen.h"
#include "kit/strings.h"
#include "platform/dos_process.h"
#include "platform/dos_system.h"
#include "platform/guest.h"
#include "platform/machine.h"
#include "runtime/heap.h"

namespace lb::common {

namespace {

using platform::FarPtr;
using platform::Linear;
using platform::mem;
using platform::Memory;

// An environment is at most 32 KB; the cap keeps a walk over a damaged block finite.
constexpr Linear kEnvWalkCap = 0x8000;
constexpr std::uint16_t kNotFound = 0xFFFF;
// Room for the paragraph rounding and the MCB built in front of an allocated block.
constexpr std::uint32_t kAllocSlack = 31;

Linear Base(std::uint16_t seg) {
  return Memory::Lin(seg, 0);
}

std::uint16_t UsedBytesAt(Linear base) {
  Memory& m = mem();
  Linear off = 0;
  while (off < kEnvWalkCap && m.Byte(base + off) != 0) {
    while (off < kEnvWalkCap && m.Byte(base + off) != 0) ++off;
    ++off;  // the string's zero
  }
  return std::uint16_t(std::min(off, kEnvWalkCap));
}

// Length of the zero-ended string at `at`, without its zero.
std::uint32_t StringLength(Linear at) {
  Memory& m = mem();
  std::uint32_t n = 0;
  while (n < kEnvWalkCap && m.Byte(at + n) != 0) ++n;
  return n;
}

bool StartsWith(Linear at, std::string_view prefix) {
  Memory& m = mem();
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (m.Byte(Linear(at + i)) != std::uint8_t(prefix[i])) return false;
  return true;
}

platform::Segment OwnPsp() {
  return platform::dos::CurrentPsp();
}

}  // namespace

void ClearEnvBlock(EnvBlock& env) {
  env = EnvBlock{};
}

// MCB and PSP fields are read word by word: a vector that points anywhere (even at the top of
// memory) reads wrapped bytes instead of running off the image.
namespace {
struct McbFields {
  std::uint8_t signature;
  std::uint16_t owner, size_paras;
};
McbFields ReadMcb(std::uint16_t seg) {
  Memory& m = mem();
  return {m.Byte(seg, 0), m.Word(seg, offsetof(platform::Mcb, owner_psp)),
          m.Word(seg, offsetof(platform::Mcb, size_paras))};
}
std::uint16_t PspEnvWord(std::uint16_t psp) {
  return mem().Word(psp, offsetof(platform::Psp, env_seg));
}
}  // namespace

void FindMasterEnvironment(EnvBlock& env) {
  ClearEnvBlock(env);
  std::uint16_t owner = mem().Word(platform::kIvtSeg, platform::VectorSegmentOffset(0x2E));
  if (owner == 0) return;
  McbFields own = ReadMcb(std::uint16_t(owner - 1));
  if (own.signature != 'M' || own.owner != owner) return;
  std::uint16_t seg = PspEnvWord(owner);
  if (seg == 0) {
    // Early DOS: the environment is the block right after the interpreter's own.
    auto next = std::uint16_t(owner + own.size_paras);
    McbFields env_mcb = ReadMcb(next);
    if (env_mcb.signature != 'M' || env_mcb.owner != owner) return;
    seg = std::uint16_t(next + 1);
  }
  env.Segment = seg;
  env.Size = std::uint16_t(ReadMcb(std::uint16_t(seg - 1)).size_paras * 16u);
}

void FindOwnEnvironment(EnvBlock& env) {
  ClearEnvBlock(env);
  platform::Segment psp = OwnPsp();
  if (psp == 0) return;
  std::uint16_t seg = PspEnvWord(psp);
  if (seg == 0) return;
  McbFields mcb = ReadMcb(std::uint16_t(seg - 1));
  if (mcb.signature != 'M' || mcb.owner != psp) return;
  env.Segment = seg;
  env.Size = std::uint16_t(mcb.size_paras * 16u);
}

std::uint16_t EnvironmentUsedBytes(FarPtr strings) {
  if (strings.IsNil()) return 0;
  return UsedBytesAt(strings.ToLinear());
}

std::uint16_t EnvironmentFreeBytes(const EnvBlock& env) {
  if (env.Segment == 0) return 0;
  std::uint32_t used = UsedBytesAt(Base(env.Segment));
  // A damaged block whose strings run past its size has no room, not 64 KB of it.
  if (used + 1 > env.Size) return 0;
  return std::uint16_t(env.Size - used - 1);
}

std::uint16_t FindEnvVariable(const EnvBlock& env, std::string& name) {
  name = kit::UpperString(name);
  if (name.empty() || name.back() != '=') name.push_back('=');
  if (env.Segment == 0) return kNotFound;
  Linear base = Base(env.Segment);
  Memory& m = mem();
  Linear off = 0;
  while (off < kEnvWalkCap && m.Byte(base + off) != 0) {
    if (StartsWith(base + off, name)) return std::uint16_t(off);
    off += StringLength(base + off) + 1;
  }
  return kNotFound;
}

std::string GetEnvVariable(const EnvBlock& env, std::string_view name) {
  if (env.Segment == 0 || name.empty()) return {};
  std::string key(name);
  std::uint16_t pos = FindEnvVariable(env, key);
  if (pos == kNotFound) return {};
  return mem().ReadAsciiz(Base(env.Segment) + pos + Linear(key.size()), 255);
}

bool SetEnvVariable(const EnvBlock& env, std::string_view name, std::string_view value) {
  if (env.Segment == 0 || name.empty()) return false;
  std::string key(name);
  std::uint16_t pos = FindEnvVariable(env, key);
  Linear base = Base(env.Segment);
  Memory& m = mem();
  std::uint32_t used = UsedBytesAt(base);
  std::uint32_t new_len = std::uint32_t(key.size() + value.size());
  bool exists = pos != kNotFound;
  std::uint32_t old_len = exists ? StringLength(base + pos) : 0;
  std::uint32_t is_new = exists ? 0 : 1;
  // The block with its final zero must fit in Size bytes. Figured in 32 bits so that a
  // large value cannot wrap round and pass.
  if (!value.empty() && used + new_len + is_new >= std::uint32_t(env.Size) + old_len) return false;
  if (exists) {
    Linear from = pos + old_len + 1;
    for (Linear i = from; i < used; ++i) m.SetByte(base + i - old_len - 1, m.Byte(base + i));
    used -= old_len + 1;
  }
  if (!value.empty()) {
    std::string text = key + std::string(value);
    m.Write(base + used, text.data(), text.size());
    used += new_len;
  }
  if (used < env.Size) m.Fill(base + used, env.Size - used, 0);
  return true;
}

void PrintEnvironment(const EnvBlock& env) {
  if (env.Segment == 0) return;
  kit::ConsoleWriteLn();
  Linear base = Base(env.Segment);
  Memory& m = mem();
  Linear off = 0;
  while (off < kEnvWalkCap && off < env.Size && m.Byte(base + off) != 0) {
    std::uint32_t len = StringLength(base + off);
    kit::ConsoleWriteLn(m.ReadAsciiz(base + off, len));
    off += len + 1;
  }
}

void AllocEnvironment(EnvBlock& env, std::uint16_t size) {
  ClearEnvBlock(env);
  std::uint32_t bytes = std::uint32_t(size) + kAllocSlack;
  if (runtime::LargestFreeBlock() < bytes) return;
  FarPtr p = runtime::TryGetMem(bytes);
  if (p.IsNil()) return;
  Memory& m = mem();
  m.Fill(p.ToLinear(), bytes, 0);
  env.Memory = p;
  env.Segment = std::uint16_t(p.seg + (p.off == 0 ? 1 : 2));
  env.Size = size;
  auto& mcb = m.At<platform::Mcb>(std::uint16_t(env.Segment - 1));
  mcb.signature = 'M';
  mcb.owner_psp = OwnPsp();
  mcb.size_paras = std::uint16_t((std::uint32_t(size) + 15) / 16);
}

void FreeEnvironment(EnvBlock& env) {
  if (!env.Memory.IsNil()) runtime::FreeMem(env.Memory, std::uint32_t(env.Size) + kAllocSlack);
  ClearEnvBlock(env);
}

void ActivateEnvironment(const EnvBlock& env) {
  if (env.Segment == 0) return;
  platform::Segment psp = OwnPsp();
  if (psp == 0) return;
  mem().At<platform::Psp>(psp).env_seg = env.Segment;
}

void CopyEnvironment(const EnvBlock& src, const EnvBlock& dst) {
  if (src.Segment == 0 || dst.Segment == 0 || dst.Size == 0) return;
  std::uint32_t n = src.Size;
  if (dst.Size < n) n = dst.Size - 1u;
  Memory& m = mem();
  Linear from = Base(src.Segment), to = Base(dst.Segment);
  for (Linear i = 0; i < n; ++i) m.SetByte(to + i, m.Byte(from + i));
  m.Fill(to + n, dst.Size - n, 0);
}

std::string GetProgramPath() {
  platform::dos::Version v = platform::dos::GetVersion();
  if (v.major < 3) return {};
  EnvBlock own;
  FindOwnEnvironment(own);
  if (own.Segment == 0) return {};
  Linear base = Base(own.Segment);
  return mem().ReadAsciiz(base + UsedBytesAt(base) + 3, 255);
}

bool PutProgramPath(const EnvBlock& env, std::string_view path) {
  if (env.Segment == 0) return false;
  Linear base = Base(env.Segment);
  std::uint32_t used = UsedBytesAt(base);
  if (env.Size < path.size() + used + 4) return false;
  Memory& m = mem();
  m.SetWord(base + used + 1, 1);
  std::string upper = kit::UpperString(path);
  m.Write(base + used + 3, upper.data(), upper.size());
  m.SetByte(Linear(base + used + 3 + upper.size()), 0);
  return true;
}

}  // namespace lb::common
