// The master environment block, read and changed in place as DOS's SET does: strings, then
// the empty string; the rest of the block is zero.
#include "platform/guest.h"
#include "tools/lbdos.h"

namespace lb::tools {

using namespace lb::platform;

// Finds the environment block behind the interrupt 2Eh vector and reads or rewrites its strings.
// The vector's segment is taken as a PSP only if its memory control block is signed M and owned by
// itself; the PSP then leads to the environment. Segments below 2 are refused before the control
// block one segment lower is read. Lookups and changes go through EnvStrings, and changes write
// the whole list back with Store.
std::optional<EnvBlock> MasterEnvironment() {
  Memory& m = mem();
  Segment psp = m.Word(kIvtSeg, VectorSegmentOffset(0x2E));
  if (psp < 2) return std::nullopt;
  const auto& own = m.At<Mcb>(Segment(psp - 1));
  if (own.signature != 'M' || own.owner_psp != psp) return std::nullopt;
  Segment env = m.At<Psp>(psp).env_seg;
  if (env < 2) return std::nullopt;
  const auto& block = m.At<Mcb>(Segment(env - 1));
  if (block.signature != 'M' && block.signature != 'Z') return std::nullopt;
  // The size must fit 16 bits: 0x1000 paragraphs are 65536 bytes, which would become 0 without the
  // cap.
  std::uint32_t bytes = std::uint32_t(block.size_paras) * 16;
  return EnvBlock{env, std::uint16_t(bytes > 0x8000 ? 0x8000 : bytes)};
}

// Gives the offset of the closing empty string. The outer loop stands at the start of a string, so
// a zero there is that end: A=1 and BC=2 with their zeros take 4 + 5 bytes, and the result is 9.
std::size_t EnvUsed(const EnvBlock& env) {
  const Memory& m = mem();
  std::size_t off = 0;
  while (off < env.size) {
    if (m.Byte(env.seg, Offset(off)) == 0) return off;
    while (off < env.size && m.Byte(env.seg, Offset(off)) != 0) ++off;
    ++off;  // past the string's zero
  }
  return env.size;  // no terminator: treat the block as full
}

std::vector<std::string> EnvStrings(const EnvBlock& env) {
  const Memory& m = mem();
  std::vector<std::string> out;
  std::size_t used = EnvUsed(env);
  std::string cur;
  for (std::size_t off = 0; off < used; ++off) {
    char c = char(m.Byte(env.seg, Offset(off)));
    if (c == 0) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // Text left over here ran to the block's end without a zero.
  if (!cur.empty()) out.push_back(cur);
  return out;
}

namespace {

bool Matches(const std::string& entry, std::string_view name) {
  return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
         entry[name.size()] == '=';
}

// Writes the strings back with the terminating empty string and zeroes the rest.
bool Store(const EnvBlock& env, const std::vector<std::string>& strings) {
  // Starts at 1 for the closing empty string. The size is checked before the first write, so a
  // list that doesn't fit leaves the block as it was.
  std::size_t need = 1;
  for (const auto& s : strings) need += s.size() + 1;
  if (need > env.size) return false;
  Memory& m = mem();
  std::size_t off = 0;
  for (const auto& s : strings) {
    m.Write(Memory::Lin(env.seg, Offset(off)), s.data(), s.size());
    off += s.size();
    m.SetByte(env.seg, Offset(off++), 0);
  }
  m.Fill(Memory::Lin(env.seg, Offset(off)), env.size - off, 0);
  return true;
}

}  // namespace

std::optional<std::string> EnvGet(const EnvBlock& env, std::string_view name) {
  for (const auto& s : EnvStrings(env))
    if (Matches(s, name)) return s.substr(name.size() + 1);
  return std::nullopt;
}

bool EnvSet(const EnvBlock& env, std::string_view name, std::string_view value) {
  auto strings = EnvStrings(env);
  // Drops every entry of that name, duplicates too; the new one goes to the end of the list.
  std::erase_if(strings, [&](const std::string& s) { return Matches(s, name); });
  strings.push_back(std::string(name) + "=" + std::string(value));
  return Store(env, strings);
}

bool EnvUnset(const EnvBlock& env, std::string_view name) {
  auto strings = EnvStrings(env);
  if (std::erase_if(strings, [&](const std::string& s) { return Matches(s, name); }) == 0)
    return false;
  // This fits: the removed entry frees at least its '=' and its zero.
  Store(env, strings);
  return true;
}

}  // namespace lb::tools
