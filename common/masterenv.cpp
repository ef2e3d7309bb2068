#include "common/masterenv.h"

#include <algorithm>
#include <cstddef>

#include "kit/screen.h"
#include "kit/strings.h"
#include "platform/dos_environment.h"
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
namespace dos = platform::dos;

constexpr std::uint16_t kNotFound = 0xFFFF;
// Room for the paragraph rounding and the MCB built in front of an allocated block.
constexpr std::uint32_t kAllocSlack = 31;

Linear Base(std::uint16_t seg) {
  return Memory::Lin(seg, 0);
}

dos::EnvView View(const EnvBlock& env) {
  return {FarPtr{env.Segment, 0}, env.Size};
}

EnvBlock Block(const dos::EnvView& view) {
  if (view.IsNone()) return {};
  return {view.start.seg, std::uint16_t(view.size), {}};
}

// NAME=, upper-cased; the block itself is compared as stored.
std::string EnvKey(std::string_view name) {
  std::string key = kit::UpperString(name);
  if (key.empty() || key.back() != '=') key.push_back('=');
  return key;
}

platform::Segment OwnPsp() {
  return dos::CurrentPsp();
}

}  // namespace

void ClearEnvBlock(EnvBlock& env) {
  env = EnvBlock{};
}

void FindMasterEnvironment(EnvBlock& env) {
  env = Block(dos::MasterEnvironment());
}

void FindOwnEnvironment(EnvBlock& env) {
  ClearEnvBlock(env);
  platform::Segment psp = OwnPsp();
  if (psp == 0) return;
  std::uint16_t seg = mem().Word(psp, offsetof(platform::Psp, env_seg));
  if (seg == 0) return;
  Memory& m = mem();
  auto mcb = std::uint16_t(seg - 1);
  if (m.Byte(mcb, 0) != 'M' || m.Word(mcb, offsetof(platform::Mcb, owner_psp)) != psp) return;
  env = Block(dos::EnvironmentAt(seg));
}

std::uint16_t EnvironmentUsedBytes(FarPtr strings) {
  if (strings.IsNil()) return 0;
  return std::uint16_t(dos::EnvView{strings, dos::kEnvironmentMax}.Used());
}

std::uint16_t EnvironmentFreeBytes(const EnvBlock& env) {
  if (env.Segment == 0) return 0;
  return std::uint16_t(View(env).Free());
}

std::uint16_t FindEnvVariable(const EnvBlock& env, std::string& name) {
  name = EnvKey(name);
  if (env.Segment == 0) return kNotFound;
  auto at = View(env).Find(name);
  return at ? std::uint16_t(*at) : kNotFound;
}

std::string GetEnvVariable(const EnvBlock& env, std::string_view name) {
  if (env.Segment == 0 || name.empty()) return {};
  std::string key(name);
  std::uint16_t pos = FindEnvVariable(env, key);
  if (pos == kNotFound) return {};
  return View(env).StringAt(std::uint32_t(pos + key.size()), 255);
}

bool SetEnvVariable(const EnvBlock& env, std::string_view name, std::string_view value) {
  if (env.Segment == 0 || name.empty()) return false;
  std::string key = EnvKey(name);
  // An empty value removes the variable, and succeeds also when there was none.
  if (value.empty()) {
    View(env).Remove(key);
    return true;
  }
  return View(env).Set(key, value);
}

void PrintEnvironment(const EnvBlock& env) {
  if (env.Segment == 0) return;
  kit::ConsoleWriteLn();
  for (const std::string& s : View(env).Strings()) kit::ConsoleWriteLn(s);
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
  return View(own).ProgramPath(255);
}

bool PutProgramPath(const EnvBlock& env, std::string_view path) {
  if (env.Segment == 0) return false;
  return View(env).PutProgramPath(kit::UpperString(path));
}

}  // namespace lb::common
