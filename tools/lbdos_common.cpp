// Pieces every subcommand uses: the loaded machine, argument reading, setting names.
#include <cctype>
#include <charconv>

#include "tools/lbdos.h"

namespace lb::tools {

using namespace lb::platform;

// loaded_ is set only once loading has returned, so a load that throws leaves nothing marked for
// unloading.
LoadedMachine::LoadedMachine(const Context& ctx, bool memory, DriveFolders folders) {
  if (memory)
    LoadMachine(ctx.machine);
  else
    LoadMachineSettings(ctx.machine);
  loaded_ = true;
  if (folders == DriveFolders::Required) {
    if (auto missing = MissingDriveFolder()) {
      // A constructor that throws gets no destructor call, so the machine has to be unloaded here
      // by hand.
      Unload();
      throw MachineError(*missing);
    }
  }
}

// An exception leaving a destructor would end the process, so a failed unload is dropped here;
// call Unload() directly to see it.
LoadedMachine::~LoadedMachine() {
  try {
    Unload();
  } catch (...) {
  }
}

void LoadedMachine::Memory() {
  LoadMachineMemory();
}

MachineConfig& LoadedMachine::config() {
  return machine().config;
}

void LoadedMachine::Save() {
  SaveMachine();
}

void LoadedMachine::Unload() {
  if (loaded_) {
    // Cleared before the call, so that an unload that throws is not tried again by the destructor.
    loaded_ = false;
    UnloadMachine();
  }
}

std::string Upper(std::string_view s) {
  std::string r(s);
  // toupper is undefined for negative values, which a plain char above 7Fh can be; hence the cast.
  for (auto& c : r) c = char(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

bool IsFlag(std::string_view arg) {
  return arg.size() > 1 && arg.starts_with("--");
}

// Accepts "c" and "C:" as 'C'; "C:\" and an empty word are refused, the size tests guarding a[0].
char DriveLetterArg(std::string_view arg) {
  std::string a = Upper(arg);
  if ((a.size() == 1 || (a.size() == 2 && a[1] == ':')) && a[0] >= 'A' && a[0] <= 'Z') return a[0];
  throw UsageError("'" + std::string(arg) + "' is not a drive letter (A: to Z:)");
}

bool OnOffArg(std::string_view arg, std::string_view what) {
  std::string a = Upper(arg);
  if (a == "ON") return true;
  if (a == "OFF") return false;
  throw UsageError(std::string(what) + " is on or off, not '" + std::string(arg) + "'");
}

std::uint64_t NumberArg(std::string_view arg, std::string_view what, std::uint64_t min,
                        std::uint64_t max) {
  std::uint64_t v = 0;
  // from_chars takes plain decimal digits only: "+5", "-5", " 5" and an empty word fail, and a
  // number too large for 64 bits sets ec. For "12K" it stops at the K, so p falls short of the end
  // and the word is refused.
  auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), v);
  if (ec != std::errc() || p != arg.data() + arg.size() || v < min || v > max)
    throw UsageError(std::string(what) + " must be a number from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", not '" + std::string(arg) + "'");
  return v;
}

void ExpectCount(const Args& args, std::size_t min, std::size_t max) {
  if (args.size() < min) throw UsageError("missing arguments");
  // args[max] is the first word too many, which exists because size() is above max.
  if (args.size() > max) throw UsageError("too many arguments ('" + args[max] + "')");
}

std::string DriveKindName(DriveKind k) {
  switch (k) {
    case DriveKind::None:
      return "none";
    case DriveKind::Fixed:
      return "fixed disk";
    case DriveKind::Floppy:
      return "floppy";
    case DriveKind::RamDisk:
      return "RAM disk";
    case DriveKind::Cartridge:
      return "removable cartridge";
    case DriveKind::Mapped:
      return "mapped";
  }
  return "?";
}

namespace {
struct FormatEntry {
  FloppyFormat format;
  const char* name;
  const char* other;
};
// The first name is the one shown; the second is accepted as input only.
constexpr FormatEntry kFormats[] = {
    {FloppyFormat::F160K, "160K", "160"},     {FloppyFormat::F180K, "180K", "180"},
    {FloppyFormat::F320K, "320K", "320"},     {FloppyFormat::F360K, "360K", "360"},
    {FloppyFormat::F720K, "720K", "720"},     {FloppyFormat::F1200K, "1.2M", "1200K"},
    {FloppyFormat::F1440K, "1.44M", "1440K"}, {FloppyFormat::F2880K, "2.88M", "2880K"},
};
}  // namespace

std::string FormatName(FloppyFormat f) {
  for (const auto& e : kFormats)
    if (e.format == f) return e.name;
  return "?";
}

// "1440kb" becomes "1440KB", then "1440K", and matches the second name of F1440K. An unknown size
// gives nullopt, leaving the error to the caller.
std::optional<FloppyFormat> ParseFormat(std::string_view s) {
  std::string u = Upper(s);
  if (u.ends_with("B")) u.pop_back();  // 1.44MB, 360KB
  for (const auto& e : kFormats)
    if (u == e.name || u == e.other) return e.format;
  return std::nullopt;
}

std::string DisketteName(DisketteState s) {
  switch (s) {
    case DisketteState::None:
      return "no diskette";
    case DisketteState::Readable:
      return "diskette in";
    case DisketteState::Unreadable:
      return "unreadable diskette";
    case DisketteState::WriteProtected:
      return "write-protected diskette";
  }
  return "?";
}

}  // namespace lb::tools
