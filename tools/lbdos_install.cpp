// lbdos init and install: a new machine, and the built programs linked onto its drives.
#include <unistd.h>

#include <cctype>
#include <iostream>

#include "platform/dos_drives.h"
#include "platform/dos_files.h"
#include "platform/dos_path.h"
#include "tools/lbdos.h"
#include "tools/lbdos_paths.h"

namespace lb::tools {

using namespace lb::platform;

namespace {

// The six programs, as the build names them and as the machine keeps them in C:\LB.
constexpr const char* kPrograms[] = {"trailmap", "tmx",      "foldback",
                                     "slotspy",  "namepeek", "pagekick"};

// Makes each missing directory of `dir` (a full DOS path) on the machine.
void MakeDirectories(const std::string& dir) {
  std::size_t pos = 3;
  while (pos <= dir.size()) {
    std::size_t end = dir.find('\\', pos);
    if (end == std::string::npos) end = dir.size();
    std::string upto = dir.substr(0, end);
    std::uint8_t a = 0;
    if (dos::GetFileAttributes(upto, a) != dos::err::kNone) {
      if (auto e = dos::MakeDirectory(upto); e != dos::err::kNone)
        throw CommandError("can't make the directory " + upto + " (DOS error " + std::to_string(e) +
                           ")");
    } else if (!(a & dos::attr::kDirectory)) {
      throw CommandError(upto + " is a file, not a directory");
    }
    pos = end + 1;
  }
}

void InstallOne(const std::filesystem::path& exe, const std::string& dos_path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(exe, ec) || access(exe.c_str(), X_OK) != 0)
    throw CommandError(exe.string() + " is not an executable");
  std::string upper = Upper(dos_path);
  if (upper.size() < 4 || upper[1] != ':' || upper[2] != '\\')
    throw UsageError("the DOS path is a full one, like C:\\LB\\TRAILMAP.EXE");
  // The directories first: the file's path only resolves once they are there.
  auto slash = upper.rfind('\\');
  if (slash > 2) MakeDirectories(upper.substr(0, slash));
  dos::ErrorCode err = 0;
  auto full = FullDosPath(dos_path, &err);
  if (!full)
    throw CommandError("'" + dos_path + "' is not a DOS file name (DOS error " +
                       std::to_string(err) + ")");
  dos::DosPath p;
  dos::ParseDosPath(*full, dos::PathUse::File, p);
  dos::DosPath phys = dos::ToPhysical(p);
  std::filesystem::path dir;
  std::optional<dos::HostEntry> old;
  if (dos::LocateEntry(phys, dir, old) != dos::err::kNone)
    throw CommandError("no directory for " + *full);
  if (old) {
    if (old->directory) throw CommandError(*full + " is a directory");
    std::filesystem::remove(old->entry);
  }
  std::filesystem::path target = std::filesystem::absolute(exe);
  std::filesystem::create_symlink(target, dir / phys.parts.back());
  std::cout << *full << " -> " << target.string() << '\n';
}

}  // namespace

int CmdInit(const Context& ctx, const Args& args) {
  ExpectCount(args, 0, 1);
  bool force = false;
  if (!args.empty()) {
    if (args[0] != "--force") throw UsageError("unknown option '" + args[0] + "'");
    force = true;
  }
  std::error_code ec;
  if (!force && (std::filesystem::exists(ctx.machine / "machine.cfg", ec) ||
                 std::filesystem::exists(ctx.machine / "memory.img", ec)))
    throw CommandError("a machine exists in " + ctx.machine.string() +
                       " (lbdos init --force replaces it)");
  InitMachine(ctx.machine, ctx.self_dir);
  std::cout << "new machine in " << ctx.machine.string() << '\n';
  return 0;
}

int CmdInstall(const Context& ctx, const Args& args) {
  if (args.size() != 0 && args.size() != 2) throw UsageError("install takes no or two arguments");
  LoadedMachine lm(ctx);
  if (args.size() == 2) {
    InstallOne(args[0], args[1]);
  } else {
    int found = 0;
    for (const char* p : kPrograms) {
      std::filesystem::path exe = ctx.self_dir / p;
      std::error_code ec;
      if (!std::filesystem::exists(exe, ec)) continue;
      InstallOne(exe, "C:\\LB\\" + Upper(p) + ".EXE");
      ++found;
    }
    if (found == 0)
      std::cout << "no built programs in " << ctx.self_dir.string() << " to install\n";
  }
  lm.Save();
  return 0;
}

}  // namespace lb::tools
