// Environment blocks: one walk for everyone who reads or changes them, and the master
// environment found through the interrupt 2Eh vector and the MCB chain.
#include "platform/dos_environment.h"

#include <algorithm>
#include <cstddef>

#include "platform/guest.h"
#include "platform/machine.h"

namespace lb::platform::dos {

namespace {

// MCB and PSP fields are read word by word: a segment that points anywhere (even at the top of
// memory) reads wrapped bytes instead of running off the image.
struct McbFields {
  std::uint8_t signature;
  std::uint16_t owner, size_paras;
};

McbFields ReadMcb(Segment seg) {
  const Memory& m = mem();
  return {m.Byte(seg, 0), m.Word(seg, offsetof(Mcb, owner_psp)),
          m.Word(seg, offsetof(Mcb, size_paras))};
}

std::uint32_t McbBytes(const McbFields& mcb) {
  return std::min<std::uint32_t>(std::uint32_t(mcb.size_paras) * 16, kEnvironmentMax);
}

}  // namespace

std::uint32_t EnvView::Used() const {
  const Memory& m = mem();
  const Linear base = Base();
  std::uint32_t off = 0;
  while (off < size && m.Byte(base + off) != 0) off += StringLength(off) + 1;
  return std::min(off, size);
}

std::uint32_t EnvView::Free() const {
  const std::uint32_t used = Used();
  return used < size ? size - used - 1 : 0;
}

std::uint32_t EnvView::StringLength(std::uint32_t offset) const {
  const Memory& m = mem();
  const Linear base = Base();
  std::uint32_t n = 0;
  while (offset + n < size && m.Byte(base + offset + n) != 0) ++n;
  return n;
}

std::string EnvView::StringAt(std::uint32_t offset, std::size_t max_len) const {
  if (offset >= size) return {};
  return mem().ReadAsciiz(Base() + offset, std::min<std::size_t>(max_len, size - offset));
}

std::vector<std::string> EnvView::Strings() const {
  std::vector<std::string> out;
  const std::uint32_t used = Used();
  for (std::uint32_t off = 0; off < used;) {
    out.push_back(StringAt(off));
    off += std::uint32_t(out.back().size()) + 1;
  }
  return out;
}

std::optional<std::uint32_t> EnvView::Find(std::string_view key) const {
  const Memory& m = mem();
  const Linear base = Base();
  const std::uint32_t used = Used();
  for (std::uint32_t off = 0; off < used; off += StringLength(off) + 1) {
    if (off + key.size() > size) break;
    std::size_t i = 0;
    while (i < key.size() && m.Byte(Linear(base + off + i)) == std::uint8_t(key[i])) ++i;
    if (i == key.size()) return off;
  }
  return std::nullopt;
}

std::optional<std::string> EnvView::Value(std::string_view name) const {
  std::string key = std::string(name) + "=";
  auto at = Find(key);
  if (!at) return std::nullopt;
  return StringAt(*at + std::uint32_t(key.size()));
}

namespace {

// Moves the strings behind the one at `pos` down over it; returns the new used bytes.
std::uint32_t TakeOut(const EnvView& env, std::uint32_t pos, std::uint32_t used) {
  Memory& m = mem();
  const Linear base = env.Base();
  std::uint32_t next = std::min(pos + env.StringLength(pos) + 1, used);
  for (std::uint32_t i = next; i < used; ++i) m.SetByte(base + i - (next - pos), m.Byte(base + i));
  return used - (next - pos);
}

void ZeroFrom(const EnvView& env, std::uint32_t used) {
  if (used < env.size) mem().Fill(env.Base() + used, env.size - used, 0);
}

}  // namespace

bool EnvView::Set(std::string_view key, std::string_view value) {
  std::uint32_t used = Used();
  auto pos = Find(key);
  std::uint32_t taken = 0;
  if (pos) taken = std::min(*pos + StringLength(*pos) + 1, used) - *pos;
  const std::uint32_t text_len = std::uint32_t(key.size() + value.size());
  // The strings without the old one, the new one with its zero, and the final empty string.
  // Figured in 32 bits, so that a long value cannot wrap round and pass.
  if (std::uint64_t(used) - taken + text_len + 2 > size) return false;
  if (pos) used = TakeOut(*this, *pos, used);
  std::string text = std::string(key) + std::string(value);
  mem().Write(Base() + used, text.data(), text.size());
  ZeroFrom(*this, used + text_len);
  return true;
}

bool EnvView::Remove(std::string_view key) {
  std::uint32_t used = Used();
  auto pos = Find(key);
  if (pos) used = TakeOut(*this, *pos, used);
  ZeroFrom(*this, used);
  return pos.has_value();
}

std::string EnvView::ProgramPath(std::size_t max_len) const {
  const std::uint32_t used = Used();
  if (used + 3 > size) return {};
  if (mem().Word(Base() + used + 1) == 0) return {};
  return StringAt(used + 3, max_len);
}

bool EnvView::PutProgramPath(std::string_view path) {
  const std::uint32_t used = Used();
  if (used >= size || size < path.size() + used + 4) return false;
  Memory& m = mem();
  m.SetWord(Base() + used + 1, 1);
  m.Write(Base() + used + 3, path.data(), path.size());
  m.SetByte(Linear(Base() + used + 3 + path.size()), 0);
  return true;
}

EnvView EnvironmentAt(Segment seg) {
  if (seg == 0) return {};
  McbFields mcb = ReadMcb(Segment(seg - 1));
  bool has_mcb = mcb.signature == 'M' || mcb.signature == 'Z';
  return {FarPtr{seg, 0}, has_mcb ? McbBytes(mcb) : kEnvironmentMax};
}

EnvView InterpreterEnvironment(Segment psp) {
  if (psp == 0) return {};
  Segment seg = mem().Word(psp, offsetof(Psp, env_seg));
  if (seg == 0) {
    // Early DOS: the environment is the block right after the interpreter's own.
    auto next = Segment(psp + ReadMcb(Segment(psp - 1)).size_paras);
    McbFields after = ReadMcb(next);
    if (after.signature != 'M' || after.owner != psp) return {};
    seg = Segment(next + 1);
  }
  // The environment's own MCB gives only its size; its signature and owner are not looked at.
  return {FarPtr{seg, 0}, McbBytes(ReadMcb(Segment(seg - 1)))};
}

EnvView MasterEnvironment() {
  Segment psp = mem().Word(kIvtSeg, VectorSegmentOffset(0x2E));
  if (psp == 0) return {};
  McbFields own = ReadMcb(Segment(psp - 1));
  if (own.signature != 'M' || own.owner != psp) return {};
  return InterpreterEnvironment(psp);
}

}  // namespace lb::platform::dos
