#include "runtime/system.h"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>
#include <string_view>

#include "runtime/messages.h"

namespace lb::runtime {

namespace {

bool g_inside_hook = false;

// Few units need one; a fixed array has nothing to destroy at the host's exit.
constexpr std::size_t kMaxEndOfRunProcedures = 8;
std::array<ExitProcedure, kMaxEndOfRunProcedures> g_end_of_run{};
std::size_t g_end_of_run_count = 0;

// FNV-1a: a fixed function of the bytes, so an address depends on the source alone.
std::uint32_t Fnv1a(std::string_view s, std::uint32_t h = 2166136261u) {
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// The last two components of a source path ("common/errorlog.cpp"): the same for every
// checkout and build folder of the tree.
std::string_view SourceKey(std::string_view path) {
  std::size_t cut = path.size();
  for (int parts = 0; parts < 2; ++parts) {
    std::size_t slash = path.find_last_of("/\\", cut == 0 ? 0 : cut - 1);
    if (slash == std::string_view::npos) return path;
    cut = slash;
  }
  return path.substr(cut + 1);
}

}  // namespace

void AtEndOfRun(ExitProcedure proc) {
  const auto kept = std::span(g_end_of_run).first(g_end_of_run_count);
  if (std::ranges::find(kept, proc) != kept.end()) return;
  if (g_end_of_run_count == g_end_of_run.size())
    throw std::logic_error("more end-of-run procedures than the run-time keeps");
  g_end_of_run[g_end_of_run_count++] = proc;
}

void RunEndOfRunProcedures() {
  for (std::size_t i = 0; i < g_end_of_run_count; ++i) g_end_of_run[i]();
}

void EndProgram(std::uint16_t code) {
  ProgramExitCode = code;
  throw HaltSignal{};
}

platform::FarPtr ErrorAddressFor(std::string_view file, std::uint_least32_t line) {
  // One code segment per source file in 1000h-8FFFh, the offset from the line, as if each
  // file were a unit and each line a few instructions long.
  std::uint32_t h = Fnv1a(SourceKey(file));
  auto seg = platform::Segment(0x1000 + (h ^ (h >> 15)) % 0x8000);
  auto off = platform::Offset(((line << 4) + ((h >> 24) & 0xF)) & 0xFFFF);
  return {seg, off};
}

platform::FarPtr ErrorAddressAt(const std::source_location& where) {
  return ErrorAddressFor(where.file_name(), where.line());
}

bool InsideRunErrorHook() {
  return g_inside_hook;
}

void RaiseRunErrorAt(std::uint16_t code, platform::FarPtr address) {
  ProgramExitCode = code;
  RunErrorAddress = address;
  if (RunErrorHook != nullptr && !g_inside_hook) {
    g_inside_hook = true;
    bool go_on = false;
    try {
      go_on = RunErrorHook();
    } catch (...) {
      g_inside_hook = false;
      throw;
    }
    g_inside_hook = false;
    if (go_on) return;
  }
  throw HaltSignal{};
}

void RaiseRunError(std::uint16_t code, const std::source_location& where) {
  RaiseRunErrorAt(code, ErrorAddressAt(where));
}

long CheckedDiv(long a, long b, const std::source_location& where) {
  if (b == 0) {
    RaiseRunError(rte::kDivisionByZero, where);
    return 0;
  }
  if (b == -1) return long(0ul - static_cast<unsigned long>(a));  // no trap for LONG_MIN
  return a / b;
}

void RunExitChain() {
  while (ExitChain != nullptr) {
    ExitProcedure next = ExitChain;
    ExitChain = nullptr;
    try {
      next();
    } catch (const HaltSignal&) {
      // A halt ends this exit procedure; the chain goes on with whatever it put back.
    }
  }
}

std::string RunErrorReport() {
  if (RunErrorAddress.IsNil()) return {};
  return msg::RunErrorLine(ProgramExitCode, RunErrorAddress);
}

}  // namespace lb::runtime
