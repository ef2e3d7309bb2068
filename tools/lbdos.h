// The machine command: shared pieces of its subcommands (argument reading, errors, the loaded
// machine) and the handlers, one file per subcommand group.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine.h"
#include "platform/memory.h"

namespace lb::tools {

using Args = std::vector<std::string>;

// Bad arguments: the message and the subcommand's usage go to stderr, status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// A request the machine refuses (no room, no such directory, ...): status 1.
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Context {
  std::filesystem::path machine;  // the machine folder
  const char* argv0 = "lbdos";
};

// The folder lbdos itself lies in (bin/), where the built programs are; asked only by the
// subcommands that link them.
std::filesystem::path SelfDir(const Context& ctx);

// Whether a subcommand takes a machine whose settings name a drive folder that is not there:
// every one refuses it with the same line, except those that show the machine or can put the
// drive right.
enum class DriveFolders { Required, MayBeMissing };

// The machine loaded for one subcommand; unloaded without saving unless Save() was called,
// so a refused change leaves the machine as it was.
class LoadedMachine {
 public:
  // `memory` false: the settings only, memory.img read when it is asked for (Memory()).
  explicit LoadedMachine(const Context& ctx, bool memory = true,
                         DriveFolders folders = DriveFolders::Required);
  ~LoadedMachine();
  LoadedMachine(const LoadedMachine&) = delete;
  LoadedMachine& operator=(const LoadedMachine&) = delete;
  platform::MachineConfig& config();
  void Memory();  // reads memory.img when the constructor left it out
  void Save();
  void Unload();

 private:
  bool loaded_ = false;
};

// Argument helpers.
std::string Upper(std::string_view s);
bool IsFlag(std::string_view arg);
// "A:" or "a" -> 'A'; throws UsageError otherwise.
char DriveLetterArg(std::string_view arg);
bool OnOffArg(std::string_view arg, std::string_view what);
std::uint64_t NumberArg(std::string_view arg, std::string_view what, std::uint64_t min,
                        std::uint64_t max);
void ExpectCount(const Args& args, std::size_t min, std::size_t max);

// Names of machine settings, as the command shows and reads them.
std::string DriveKindName(platform::DriveKind k);
std::string FormatName(platform::FloppyFormat f);
std::optional<platform::FloppyFormat> ParseFormat(std::string_view s);
std::string DisketteName(platform::DisketteState s);

// The subcommands.
int CmdShow(const Context& ctx, const Args& args);
int CmdInit(const Context& ctx, const Args& args);
int CmdInstall(const Context& ctx, const Args& args);
int CmdEnv(const Context& ctx, const Args& args);
int CmdMem(const Context& ctx, const Args& args);
int CmdCd(const Context& ctx, const Args& args);
int CmdDrive(const Context& ctx, const Args& args);
int CmdFloppy(const Context& ctx, const Args& args);
int CmdSet(const Context& ctx, const Args& args);
int CmdScreen(const Context& ctx, const Args& args);
int CmdRun(const Context& ctx, const Args& args);
int CmdShell(const Context& ctx, const Args& args);
int CmdBoot(const Context& ctx, const Args& args);

}  // namespace lb::tools
